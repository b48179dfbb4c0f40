#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.hpp"

namespace engine {

// The answer to an alert: the 1-based index of the button touched, or 0 when it was closed
// without a button (the back key).
using AlertCallback = std::function<void(int index)>;

// The game's alerts, drawn by the engine in its overlay: a dimmed screen, a rounded panel with
// the title and the word-wrapped message, and up to three buttons side by side. The alert takes
// every touch and key while it is open, but nothing stops behind it: timers, tweens and audio go
// on. A second alert is never stacked on an open one.
class AlertOverlay {
 public:
  static constexpr size_t kMaxButtons = 3;
  static constexpr double kPanelWidth = 270;

  explicit AlertOverlay(Engine& engine);
  ~AlertOverlay();
  AlertOverlay(const AlertOverlay&) = delete;
  AlertOverlay& operator=(const AlertOverlay&) = delete;

  // False (and nothing shown) while another alert is open. Buttons past the third are dropped.
  bool showAlert(const std::string& title, const std::string& message, std::vector<std::string> buttons,
                 AlertCallback callback = {});
  bool isAlertOpen() const { return group_ != nullptr; }
  // Shows the alert now, or, while another is open, once it and those waiting before this one
  // have been answered: a message that must reach the player is never dropped.
  void showAlertInTurn(const std::string& title, const std::string& message, std::vector<std::string> buttons,
                       AlertCallback callback = {});

  // Answers as a touch on button `index` would; 0 closes it as the back key does. False when
  // no alert is open or there is no such button.
  bool answerAlert(int index);

  // What the open alert shows, and where its buttons are (content coordinates).
  const std::string& title() const { return title_; }
  const std::string& message() const { return message_; }
  const std::vector<std::string>& buttons() const { return buttons_; }
  const std::vector<std::string>& messageLines() const { return lines_; }
  std::optional<Point> buttonCenter(int index) const;
  Group* group() const { return group_.get(); }

 private:
  void close();
  bool onKey(const KeyEvent& e);
  struct Waiting {
    std::string title, message;
    std::vector<std::string> buttons;
    AlertCallback callback;
  };

  Engine& engine_;
  GroupPtr group_;
  std::vector<std::weak_ptr<DisplayObject>> buttonObjs_;
  std::string title_, message_;
  std::vector<std::string> buttons_, lines_;
  AlertCallback callback_;
  std::deque<Waiting> waiting_;
  bool backDown_ = false;
};

}  // namespace engine
