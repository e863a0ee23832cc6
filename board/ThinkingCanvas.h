// The board paint box as the canvas of the computer player's thinking
// display, and the board's side of that display (dice places, repaints).
#pragma once

#include <functional>

#include "computer/ThinkingDisplay.h"

class QPainter;
class QWidget;

namespace board {

struct BoardSkin;

class PainterThinkingCanvas : public computer::ThinkingCanvas {
 public:
  explicit PainterThinkingCanvas(QPainter& p) : p_(p) {}
  void Text(const computer::BoxRect& r, const std::string& text) override;
  void Frame(const computer::BoxRect& r) override;
  void Line(int x1, int y1, int x2, int y2) override;
  void Fill(const computer::BoxRect& r, bool red) override;

 private:
  QPainter& p_;
};

// Gives the display the dice places of the skin in use (asked at each call,
// so a skin switch is followed) and repaints of `paintBox`.
void HostThinkingDisplay(QWidget* paintBox, std::function<const BoardSkin*()> skin);
// The paint handler's part: draws the box while the display is installed.
void PaintThinkingDisplay(QPainter& p);

}  // namespace board
