#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.hpp"
#include "engine/display/Shapes.hpp"

namespace engine {

// Shown over everything while the game waits on something outside it (another program holding
// the progress file): the screen dimmed, and a panel with the message above a row of dots that
// light one after another as the wait goes on, so the player sees the game is alive and waiting.
// It takes every touch while it is shown.
class WaitNotice {
 public:
  static constexpr int kDots = 4;
  // How long one dot stays lit.
  static constexpr int kDotMs = 250;

  explicit WaitNotice(Engine& engine);
  ~WaitNotice();
  WaitNotice(const WaitNotice&) = delete;
  WaitNotice& operator=(const WaitNotice&) = delete;

  // Shows the notice with the message (made on the first call, its message replaced on later
  // ones) as it looks `waitedMs` into the wait.
  void show(const std::string& message, int waitedMs);
  void hide();
  bool isShown() const { return group_ != nullptr; }
  const std::string& message() const { return message_; }
  // The dot lit now (0 to kDots - 1).
  int litDot() const { return lit_; }
  Group* group() const { return group_.get(); }

 private:
  Engine& engine_;
  GroupPtr group_;
  std::vector<std::weak_ptr<Rect>> dots_;
  std::string message_;
  int lit_ = -1;
};

}  // namespace engine
