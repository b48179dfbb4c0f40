// tumbix_sfx: synthesises one sound from its recipe into the two forms the game ships.
//
//   tumbix_sfx [--stats] RECIPE.txt OUT.caf OUT.ogg
//   tumbix_sfx --stats RECIPE.txt          (render and measure only)
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "Recipe.hpp"
#include "Synth.hpp"
#include "Writers.hpp"

namespace {

bool writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  // Written beside the target and renamed, so an interrupted build never leaves half a file.
  auto tmp = path;
  // Appended to the full name, as in a.caf.tmp, so the file stays in the same directory and the
  // rename does not cross file systems.
  tmp += ".tmp";
  {
    // The enclosing block closes the stream, and so flushes its buffer, before the rename.
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) return false;
  }
  // With an error code the rename reports failure by its result instead of throwing.
  std::error_code ec;
  std::filesystem::rename(tmp, path, ec);
  return !ec;
}

// A 32-bit FNV-1a hash, so the serial depends on the name alone and a rebuild gives the same one.
// The mask drops the top bit to keep the int from going negative; an empty name gives 18652613.
int serialFor(const std::string& name) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  return static_cast<int>(h & 0x7fffffff);
}

}  // namespace

int main(int argc, char** argv) {
  bool stats = false;
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--stats")
      stats = true;
    else
      args.push_back(a);
  }
  // Three paths, or one with --stats. Wrong usage exits with 2, a failure during the work with 1.
  if (!(args.size() == 3 || (stats && args.size() == 1))) {
    std::cerr << "usage: tumbix_sfx [--stats] RECIPE.txt OUT.caf OUT.ogg\n"
                 "       tumbix_sfx --stats RECIPE.txt\n";
    return 2;
  }
  const std::filesystem::path recipePath = args[0];
  std::ifstream in(recipePath, std::ios::binary);
  if (!in) {
    std::cerr << recipePath.string() << ": cannot read\n";
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();
  const auto parsed = sfx::parseRecipe(text.str());
  if (!parsed.recipe) {
    std::cerr << recipePath.string() << ": " << parsed.error << "\n";
    return 1;
  }
  const sfx::Pcm pcm = sfx::render(*parsed.recipe);

  if (stats) {
    const auto s = sfx::measure(pcm);
    std::printf(
        "%-22s %6.2f s  ch %d  peak %6.1f dB  rms %6.1f dB  presence %6.1f dB  dc %+.5f  seam %.4f (step "
        "%.4f)\n",
        recipePath.stem().string().c_str(), s.seconds, pcm.channels, s.peakDb, s.rmsDb, s.presenceDb, s.dc,
        s.seamJump, s.typicalStep);
  }
  if (args.size() == 1) return 0;

  const std::filesystem::path cafPath = args[1], oggPath = args[2];
  // Title and serial come from the recipe's name, so renaming the output leaves the Ogg bytes
  // unchanged.
  const std::string title = recipePath.stem().string();
  // The CAF file is in place before the Ogg encoding starts, so a failure there leaves it behind
  // with exit code 1.
  if (!writeFile(cafPath, sfx::encodeCaf(pcm))) {
    std::cerr << cafPath.string() << ": cannot write\n";
    return 1;
  }
  const auto ogg = sfx::encodeOgg(pcm, 0.4f, serialFor(title), title);
  if (ogg.empty() || !writeFile(oggPath, ogg)) {
    std::cerr << oggPath.string() << ": cannot encode or write\n";
    return 1;
  }
  return 0;
}
