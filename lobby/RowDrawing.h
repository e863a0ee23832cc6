// What the owner-drawn lists of the lobby share: the start of a row (its
// fill, and the pending line written grey across it) and clipped texts.
#pragma once

#include <QColor>
#include <QRect>

#include <string>

class QPainter;

namespace components {
class TLListBox_;
}

namespace lobby {

struct ListRow {
  QPainter* painter = nullptr;
  std::string line;    // the item's text
  bool selected = false;
  QColor own;          // the list's text colour for the row (highlight when selected)
  bool done = false;   // nothing more to draw: no item, or the pending line
};

ListRow BeginListRow(components::TLListBox_* box, int index, const QRect& rect, unsigned state);

// The text from x, clipped to the row between x and right.
void DrawClipped(QPainter& painter, int x, const QRect& row, int right, const std::string& text);

}  // namespace lobby
