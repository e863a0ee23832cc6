// The program's one way of putting a text in front of the user. Kind 0 is a
// timed notice that does not wait; every other kind is a modal box with one
// centred line per NUL-separated piece of the text and one or two buttons.
// The arithmetic of the box lives here so that it can be tested without a
// window; the window only measures texts and shows the result.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

inline constexpr int kMsgKindNotice = 0;
inline constexpr int kMsgKindInformation = 4;   // one button
inline constexpr int kMsgKindNoDefault = 0x40;  // Enter answers nothing
// Every line after the first keeps at most this many characters.
inline constexpr std::size_t kMessageLineMax = 256;

struct MessageBoxLayout {
  struct Box {
    int left = 0, top = 0, width = 0, height = 0;
    int bottom() const { return top + height; }
  };
  std::vector<std::string> lines;
  std::vector<Box> labels;
  int textWidth = 0;  // w: the widest line + 20, at least 220
  int clientWidth = 0;
  int clientHeight = 0;
  Box button1, button2;
  bool showButton2 = true;
  std::string caption1, caption2;
  bool button1Default = true;  // false for kind bit 0x40: focus on the holder
};

// The box for a text and a kind, given a measure of the dialog font and the
// heights of a label and the buttons' size.
MessageBoxLayout LayOutMessageBox(std::string_view text, int kind,
                                  const std::function<int(std::string_view)>& textWidth,
                                  int labelHeight, int buttonWidth = 75, int buttonHeight = 25);

// Kind 0: 0 once shown, 1 when notices are off ([Help] MesSpeed 0). Other
// kinds: the box's answer, 1 for Button1, 2 for Button2, Esc or a close.
int ShowGameMessage(const std::string& text, int kind);

// Suspends the timed notices for a wait (false) and ends the suspension
// (true); the user's own setting is left as it was, so a user who keeps
// them off still has them off afterwards.
void SetNoticesEnabled(bool enabled);

}  // namespace engine
