/*
 * Checks the device layer: platform names derived from launch options, paths formed from the
 * configured folders, whole-file reads and writes, and the opening of addresses. Settings are
 * passed to the constructor, file calls are static and work on full paths, and openURL hands the
 * address to a backend that a test can replace.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/device/Device.hpp"
#include "engine/platform/Options.hpp"
#include "support/Headless.hpp"

using namespace engine;

namespace {

TEST(Device, NamesThePlatformFromItsLaunchSettings) {
  struct Case {
    std::vector<std::string> args;
    const char* name;
    const char* environment;
  } cases[] = {
      {{}, "iPhone OS", "device"},
      {{"--platform", "android"}, "Android", "device"},
      {{"--platform", "ios", "--simulator"}, "iPhone OS", "simulator"},
  };
  for (const auto& c : cases) {
    std::string err;
    auto opts = parseLaunchOptions(c.args, err);
    ASSERT_TRUE(opts) << err;
    Device d(deviceSettingsFrom(*opts));
    EXPECT_EQ(d.platformName(), c.name);
    EXPECT_EQ(d.environment(), c.environment);
    EXPECT_EQ(d.isAndroid(), std::string(c.name) == "Android");
  }
}

TEST(Device, FormsPathsAndReadsAndWritesWholeFiles) {
  testing_support::TempDir docs;
  DeviceSettings s;
  s.documentsDir = docs.path;
  s.resourcesDir = "/res";
  Device d(s);
  EXPECT_EQ(d.pathFor("tumbix.db", Directory::Resources), "/res/tumbix.db");
  const std::string path = d.pathFor("sub/x.bin", Directory::Documents);
  EXPECT_EQ(path, docs.file("sub/x.bin"));

  EXPECT_FALSE(Device::fileExists(path));
  EXPECT_FALSE(Device::readFile(path));
  // The explicit length keeps the zero byte and what follows it; without it the string would end
  // after "a".
  const std::string data("a\0b\nc", 5);        // bytes, not text
  ASSERT_TRUE(Device::writeFile(path, data));  // the missing folder is made
  EXPECT_TRUE(Device::fileExists(path));
  EXPECT_EQ(Device::readFile(path).value_or(""), data);
  // A second write replaces the content instead of appending, so the 5 bytes give way to these 7.
  ASSERT_TRUE(Device::writeFile(path, "shorter"));
  EXPECT_EQ(Device::readFile(path).value_or(""), "shorter");
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
  EXPECT_FALSE(Device::fileExists(docs.path));  // a folder is not a file
  // x.bin is a regular file, so no folder of that name can be made and the write must report
  // failure.
  EXPECT_FALSE(Device::writeFile(docs.file("sub/x.bin/inside"), "x"));
}

TEST(Device, OpensAddressesThroughItsBackend) {
  auto rec = std::make_unique<RecordingUrlBackend>();
  // The device takes ownership below, so the plain pointer is fetched first; it is valid as long
  // as d lives.
  auto* urls = rec.get();
  urls->script = {false, true};
  Device d(DeviceSettings{}, std::move(rec));
  EXPECT_FALSE(d.openURL("market://details?id=x"));
  EXPECT_TRUE(d.openURL("https://example.org/app"));
  EXPECT_TRUE(d.openURL("https://example.org/again"));  // script used up: the fallback answers
  EXPECT_EQ(urls->opened, (std::vector<std::string>{"market://details?id=x", "https://example.org/app",
                                                    "https://example.org/again"}));
}

// A link the desktop cannot open says so in one line, with the reason: here there is no
// xdg-open on the path for SDL to hand the address to.
TEST(Device, ALinkThatCannotBeOpenedLogsOneLine) {
  testing_support::TempDir empty;
  const char* old = std::getenv("PATH");
  // Copied before setenv, which may invalidate the pointer getenv returned. A null pointer cannot
  // go into a string, so it becomes an empty one.
  const std::string saved = old ? old : "";
  setenv("PATH", empty.path.c_str(), 1);
  Device d(DeviceSettings{});
  testing::internal::CaptureStderr();
  const bool opened = d.openURL("http://www.vorlaskstudios.com");
  const std::string err = testing::internal::GetCapturedStderr();
  setenv("PATH", saved.c_str(), 1);
  EXPECT_FALSE(opened);
  EXPECT_EQ(err, "device: could not open http://www.vorlaskstudios.com: xdg-open is not installed\n");
}

}  // namespace
