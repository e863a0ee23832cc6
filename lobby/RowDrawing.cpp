/*
 * Paints the common start of a list row and text held within a column: BeginListRow fills the row
 * and finishes missing or pending ones itself, so callers stop when done is set.
 */
#include "lobby/RowDrawing.h"

#include <QPainter>

#include "components/LListBox.h"
#include "lobby/base/Players.h"
#include "platform/Color.h"
#include "platform/Text.h"

namespace lobby {

ListRow BeginListRow(components::TLListBox_* box, int index, const QRect& rect, unsigned state) {
  ListRow row;
  row.painter = box->Canvas().painter;
  row.selected = state & components::odSelected;
  row.own = platform::ToQColor(box->Canvas().fontColor);
  row.painter->fillRect(rect, platform::ToQColor(box->Canvas().brushColor));
  const QListWidgetItem* item = box->item(index);
  if (!item) {
    row.done = true;
    return row;
  }
  row.line = platform::FromQString(item->text());
  if (row.line == PendingListText) {
    row.painter->setPen(row.selected ? row.own : QColor(128, 128, 128));
    DrawClipped(*row.painter, rect.left() + 2, rect, rect.right() + 1, row.line);
    row.done = true;
  }
  return row;
}

void DrawClipped(QPainter& p, int x, const QRect& row, int right, const std::string& text) {
  // A column narrowed to nothing draws nothing.
  if (right <= x) return;
  p.save();
  p.setClipRect(QRect(x, row.top(), right - x, row.height()), Qt::IntersectClip);
  // The text box is far wider than a column, so the clip cuts long text at the column's edge.
  p.drawText(QRect(x, row.top(), 2000, row.height()), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
             platform::ToQString(text));
  p.restore();
}

}  // namespace lobby
