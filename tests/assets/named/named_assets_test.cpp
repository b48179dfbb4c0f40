// Every image file that the game's code names as a literal exists in the build's assets, at
// its own size and as the double-size "_2x" file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

std::set<std::string> namedImages() {
  const std::regex literal(R"re("((?:Sprites|Particle_Images)/[A-Za-z0-9_/]+\.png)")re");
  std::set<std::string> names;
  for (const char* folder : {"app", "levels", "game", "screens"}) {
    const fs::path root = fs::path(TUMBIX_SOURCE_DIR) / folder;
    if (!fs::exists(root)) continue;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
      const auto ext = e.path().extension();
      if (ext != ".cpp" && ext != ".hpp") continue;
      std::ifstream in(e.path());
      std::stringstream ss;
      ss << in.rdbuf();
      const std::string text = ss.str();
      for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it)
        names.insert((*it)[1]);
    }
  }
  return names;
}

TEST(NamedAssets, EveryImageTheCodeNamesIsBuiltAtBothSizes) {
  const auto names = namedImages();
  ASSERT_FALSE(names.empty());
  const fs::path assets(TUMBIX_ASSETS_DIR);
  for (const auto& name : names) {
    EXPECT_TRUE(fs::is_regular_file(assets / name)) << name;
    const std::string stem = name.substr(0, name.size() - 4);
    if (stem.size() > 3 && stem.compare(stem.size() - 3, 3, "_2x") == 0) continue;  // already the double size
    EXPECT_TRUE(fs::is_regular_file(assets / (stem + "_2x.png"))) << name;
  }
}

}  // namespace
