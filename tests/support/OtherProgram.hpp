#pragma once
// Another program writing the progress file, for tests of the game's waits on it.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "engine/db/Database.hpp"

namespace testing_support {

// Holds the file locked from the start until `ms` have passed or it is destroyed, and calls
// `meanwhile` `atMs` into it.
class OtherProgram {
 public:
  OtherProgram(const std::string& path, int ms, std::function<void()> meanwhile = nullptr, int atMs = 300) {
    EXPECT_TRUE(db_.open(path));
    EXPECT_TRUE(db_.exec("BEGIN EXCLUSIVE"));
    EXPECT_TRUE(db_.exec("UPDATE level SET splat = splat + 1 WHERE level_nbr = 36"));
    thread_ = std::thread([this, ms, meanwhile, atMs] {
      const auto start = std::chrono::steady_clock::now();
      auto since = [start] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count();
      };
      bool told = false;
      while (!letGo_ && since() < ms) {
        if (meanwhile && !told && since() >= atMs) {
          told = true;
          meanwhile();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      db_.exec("COMMIT");
    });
  }
  ~OtherProgram() {
    letGo_ = true;
    thread_.join();
  }
  OtherProgram(const OtherProgram&) = delete;
  OtherProgram& operator=(const OtherProgram&) = delete;

 private:
  engine::Database db_;
  std::atomic<bool> letGo_{false};
  std::thread thread_;
};

}  // namespace testing_support
