/*
 * Draws the computer player's thinking box with a QPainter and gives the shared computer::Thinking
 * object its callbacks into the board. HostThinkingDisplay installs those callbacks; a later
 * repaint reaches PaintThinkingDisplay, which wraps the painter in a canvas for that one call.
 * Boxes arrive with exclusive right and bottom edges, which ToRect converts.
 */
#include "board/ThinkingCanvas.h"

#include <QFont>
#include <QPainter>
#include <QWidget>

#include "board/BoardSkin.h"
#include "board/BoardView.h"
#include "computer/Search.h"
#include "engine/GameState.h"
#include "engine/Messages.h"

namespace board {

namespace {
// R and B lie one past the box while QRect's corner points are inclusive: L 10 and R 20 give
// columns 10 to 19.
QRect ToRect(const computer::BoxRect& r) { return QRect(QPoint(r.L, r.T), QPoint(r.R - 1, r.B - 1)); }
}  // namespace

void PainterThinkingCanvas::Text(const computer::BoxRect& r, const std::string& text) {
  // The lines are 12 pixels apart and the labels end where the values begin,
  // whatever size the desktop gives the board's font.
  p_.save();
  QFont font = p_.font();
  font.setPixelSize(11);
  p_.setFont(font);
  DrawTextFlags(p_, ToRect(r), text, Qt::black, Qt::AlignLeft);
  p_.restore();
}

void PainterThinkingCanvas::Frame(const computer::BoxRect& r) {
  // Clear inside: the board and the texts drawn first show through.
  p_.setPen(Qt::black);
  p_.setBrush(Qt::NoBrush);
  // The pen's outline reaches one pixel past the rectangle's size, so it is shrunk to stay inside
  // the box.
  p_.drawRect(ToRect(r).adjusted(0, 0, -1, -1));
}

void PainterThinkingCanvas::Line(int x1, int y1, int x2, int y2) {
  p_.setPen(Qt::black);
  p_.drawLine(x1, y1, x2, y2);
}

void PainterThinkingCanvas::Fill(const computer::BoxRect& r, bool red) {
  p_.fillRect(ToRect(r), red ? QColor(255, 0, 0) : QColor(Qt::white));
}

void HostThinkingDisplay(QWidget* paintBox, std::function<const BoardSkin*()> skin) {
  computer::ThinkingHost& host = computer::Thinking.Host;
  host.DiePlace = [skin = std::move(skin)](engine::Side side, int die) {
    const BoardSkin* current = skin();
    if (!current || (side != engine::kWhite && side != engine::kBlack) || die < 1 || die > 2)
      return std::array<int, 2>{0, 0};
    const auto& f = current->Layout.F;
    const int k = 2 * (side - 1) + (die - 1);
    // Side value 2 with die 1 gives k = 2, hence the pair f[15], f[19].
    return std::array<int, 2>{f[13 + k], f[17 + k]};
  };
  host.Invalidate = [paintBox](const computer::BoxRect& r) { paintBox->update(ToRect(r)); };
  host.MessageText = [](int number) { return engine::MsgText(number); };
  host.SideToMove = [] { return engine::Game.SideToMove; };
}

void PaintThinkingDisplay(QPainter& p) {
  if (!computer::ProgressCallback) return;
  PainterThinkingCanvas canvas(p);
  computer::Thinking.Paint(canvas);
}

}  // namespace board
