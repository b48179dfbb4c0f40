/*
 * Creates a uniquely named folder through mkdtemp; if that fails, path stays empty and the
 * destructor removes nothing.
 */
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/Headless.hpp"

namespace testing_support {

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "tumbix-test-XXXXXX").string();
  if (char* p = mkdtemp(tmpl.data())) path = p;
}

TempDir::~TempDir() {
  std::error_code ec;
  if (!path.empty()) std::filesystem::remove_all(path, ec);
}

}  // namespace testing_support
