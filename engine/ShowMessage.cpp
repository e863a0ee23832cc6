/*
 * Computes the geometry and captions of a message box and routes each message to a timed notice or
 * a modal box. The layout needs no window: it gets text widths through a callback. Showing is left
 * to Ops, and the only state kept here is the flag that suspends notices.
 */
#include "engine/ShowMessage.h"

#include <algorithm>

#include "engine/Messages.h"
#include "engine/Operations.h"
#include "engine/Settings.h"

namespace engine {

namespace {

// An ampersand in a caption marks its keyboard shortcut, so removing it removes the shortcut.
std::string WithoutAmpersands(std::string text) {
  std::erase(text, '&');
  return text;
}

}  // namespace

MessageBoxLayout LayOutMessageBox(std::string_view text, int kind,
                                  const std::function<int(std::string_view)>& textWidth,
                                  int labelHeight, int buttonWidth, int buttonHeight) {
  MessageBoxLayout b;
  // One line per NUL of the whole text; what follows each NUL is cut to
  // 256 characters, so a NUL beyond the cut leaves an empty line.
  const std::size_t count = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\0')) + 1;
  for (std::size_t j = 0; j < count; ++j) {
    const auto nul = text.find('\0');
    b.lines.emplace_back(text.substr(0, nul));
    text = nul == std::string_view::npos ? std::string_view() : text.substr(nul + 1, kMessageLineMax);
  }
  int widest = 0;
  for (const std::string& line : b.lines) widest = std::max(widest, textWidth(line));
  // A widest line of 300 gives w = 320; anything up to 200 gives the minimum of 220.
  const int w = std::max(widest + 20, 220);
  b.textWidth = w;
  for (std::size_t j = 0; j < b.lines.size(); ++j)
    b.labels.push_back({5, 20 * static_cast<int>(j) + 5, w - 10, labelHeight});
  b.clientWidth = w + 8;
  // Two lines with labels 16 high: the second label spans 25 to 41, so the buttons start at 55.
  const int buttonTop = b.labels.back().bottom() + 14;
  b.button1 = {0, buttonTop, buttonWidth, buttonHeight};
  b.button2 = {0, buttonTop, buttonWidth, buttonHeight};
  b.clientHeight = b.button1.bottom() + 4;

  if (kind == kMsgKindInformation) {
    b.showButton2 = false;
    b.button1.left = w / 2 - buttonWidth / 2;
    b.caption1 = MsgText(kMsgOk);
  } else {
    b.button1.left = w / 2 - buttonWidth - 5;
    b.button2.left = w / 2 + 5;
    // The lowest bit of the kind selects Yes/No; an even kind gets OK/Cancel.
    const bool question = kind & 1;
    b.caption1 = MsgText(question ? kMsgYes : kMsgOk);
    b.caption2 = MsgText(question ? kMsgNo : kMsgCancel);
  }
  if (kind & kMsgKindNoDefault) {
    b.caption1 = WithoutAmpersands(b.caption1);
    b.caption2 = WithoutAmpersands(b.caption2);
    b.button1Default = false;
  }
  return b;
}

namespace {
bool noticesSuspended = false;
}

void SetNoticesEnabled(bool enabled) { noticesSuspended = !enabled; }

int ShowGameMessage(const std::string& text, int kind) {
  if (kind == kMsgKindNotice) {
    if (Settings::Help::MesSpeed <= 0 || noticesSuspended) return 1;
    Ops.ShowNotice(text, Settings::Help::MesSpeed * 500);
    return 0;
  }
  const int answer = Ops.RunMessageBox(text, kind);
  // Any answer but 1 counts as the second button.
  return answer == 1 ? 1 : 2;
}

}  // namespace engine
