/*
 * Draws sixteen fixed colours as a four by four grid and keeps the index of the chosen one.
 * Painting and clicking both take their rectangles from Cell, so what is seen and what is hit
 * agree. A click sets the index and then calls OnChange, while setting the index from code only
 * repaints.
 */
#include "lobby/ColorGrid.h"

#include <QMouseEvent>
#include <QPainter>

#include <climits>

namespace lobby {

// Black, maroon, green, olive, navy, purple, teal, grey, silver, red, lime,
// yellow, blue, fuchsia, aqua, white.
const std::array<int, TColorGrid::kColours> TColorGrid::Palette = {
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0x808080,
    0xC0C0C0, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};

// Red is the lowest byte: 0x000080 gives red 128, green 0, blue 0.
QColor ColorOfSetting(int color) { return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF); }

TColorGrid::TColorGrid(QWidget* parent) : QWidget(parent) {}

void TColorGrid::SetForegroundIndex(int index) {
  // An index outside the grid or equal to the present one changes nothing, so foreground_ can be
  // used to index Palette without a test.
  if (index < 0 || index >= kColours || index == foreground_) return;
  foreground_ = index;
  update();
}

// Adds up the squared differences of the three colour bytes. For 0x0000F0, red 0x0000FF is 15 * 15
// = 225 away and maroon 0x000080 is 112 * 112 = 12544, so the answer is 9, red.
int TColorGrid::NearestIndex(int color) {
  int best = 0, bestDistance = INT_MAX;
  for (int i = 0; i < kColours; ++i) {
    int distance = 0;
    for (int shift : {0, 8, 16}) {
      const int d = ((color >> shift) & 0xFF) - ((Palette[static_cast<std::size_t>(i)] >> shift) & 0xFF);
      distance += d * d;
    }
    // With equal distances the lower index stays.
    if (distance < bestDistance) best = i, bestDistance = distance;
  }
  return best;
}

QRect TColorGrid::Cell(int index) const {
  // Whole-number division: a width of 102 gives cells of 25, and the 2 pixels left at the right
  // belong to no cell, so a click there does nothing.
  const int w = width() / 4, h = height() / 4;
  return {(index % 4) * w, (index / 4) * h, w, h};
}

QPoint TColorGrid::CellCentre(int index) const { return Cell(index).center(); }

void TColorGrid::paintEvent(QPaintEvent*) {
  QPainter p(this);
  for (int i = 0; i < kColours; ++i) {
    const QRect cell = Cell(i);
    p.fillRect(cell.adjusted(1, 1, -1, -1), ColorOfSetting(Palette[static_cast<std::size_t>(i)]));
    p.setPen(Qt::black);
    p.drawRect(cell.adjusted(1, 1, -2, -2));
  }
  // The foreground cell: a black and a white frame, seen on every colour.
  const QRect cell = Cell(foreground_);
  p.setPen(QPen(Qt::black, 2));
  p.drawRect(cell.adjusted(2, 2, -3, -3));
  p.setPen(QPen(Qt::white, 2));
  p.drawRect(cell.adjusted(5, 5, -6, -6));
}

void TColorGrid::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  for (int i = 0; i < kColours; ++i)
    if (Cell(i).contains(event->position().toPoint())) {
      SetForegroundIndex(i);
      // Called after the index is set, so the receiver reads the new colour; it also comes when
      // the chosen cell is clicked again.
      OnChange();
      return;
    }
}

}  // namespace lobby
