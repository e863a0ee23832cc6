// The thinking display: a small box next to the dice of the side to move with
// the best play so far, the play being examined and a progress bar. This is
// its logic; the board window gives it a canvas and its dice places.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "computer/Moves.h"
#include "engine/GameModel.h"
#include "platform/base/Members.h"

namespace computer {

// Left, top, right, bottom in board paint-box coordinates.
struct BoxRect {
  int L = 0, T = 0, R = 0, B = 0;
  bool operator==(const BoxRect&) const = default;
};

class ThinkingCanvas {
 public:
  virtual ~ThinkingCanvas() = default;
  virtual void Text(const BoxRect& r, const std::string& text) = 0;
  virtual void Frame(const BoxRect& r) = 0;  // black, clear inside
  virtual void Line(int x1, int y1, int x2, int y2) = 0;
  virtual void Fill(const BoxRect& r, bool red) = 0;  // pure red, else white
};

// What the display needs of the board window.
struct ThinkingHost {
  // The top-left corner of a side's die 1 or 2 in the board layout.
  std::function<std::array<int, 2>(engine::Side side, int die)> DiePlace = [](engine::Side, int) {
    return std::array<int, 2>{0, 0};
  };
  std::function<void(const BoxRect& r)> Invalidate = [](const BoxRect&) {};
  std::function<std::string(int number)> MessageText = [](int) { return std::string(); };
  std::function<engine::Side()> SideToMove = [] { return engine::kWhite; };
};
// Every member by name (see platform/base/Members.h).
#define DICEBROOK_THINKINGHOST_MEMBERS(X) \
  X(DiePlace) X(Invalidate) X(MessageText) X(SideToMove)
DICEBROOK_MEMBER_LIST(ThinkingHost, DICEBROOK_THINKINGHOST_MEMBERS);

class ThinkingDisplay {
 public:
  static constexpr double kNothing = -1000;

  // The search's progress codes 0-7.
  void Progress(int code, const PointBoard& board, const TMoveCandidate* candidate, double value);
  // Code 8: paint the box.
  void Paint(ThinkingCanvas& canvas) const;
  BoxRect Box() const;

  ThinkingHost Host;

  // A play as shown: copied from the search's candidate, never pointing into
  // its list.
  struct Shown {
    PointBoard Board{};
    std::array<int, 4> From{};
    int Die1 = 0, Die2 = 0;
    double Value = kNothing;
  };
  const Shown& Best() const { return best_; }
  const Shown& Examined() const { return examined_; }
  double ProgressValue() const { return progress_; }

 private:
  void Keep(Shown& shown, const PointBoard& board, const TMoveCandidate* candidate, double value);
  void DrawPlayLines(ThinkingCanvas& canvas, const std::string& text, int left, int top, double value) const;
  std::string TextOf(const Shown& shown) const;
  BoxRect At(int dx, int dy, int w, int h) const;

  Shown best_, examined_;
  double progress_ = kNothing;
};

// The program's display, installed as the progress callback by
// LoadComputerPlayer when a profile asks for it.
extern ThinkingDisplay Thinking;

}  // namespace computer
