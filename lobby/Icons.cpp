/*
 * Paints small pixmaps in code, without image files. ListIcon turns a name into colours and a
 * shape number for Draw, while MessageIcon wraps DrawEnvelope, which also serves callers that have
 * their own painter.
 */
#include "lobby/Icons.h"

#include <QPainter>
#include <QPolygon>

namespace lobby {

namespace {

QPixmap Draw(const QColor& fill, const QColor& edge, int shape) {
  QPixmap picture(12, 12);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  // Without smoothing the one-pixel edges stay sharp at this size.
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(edge);
  p.setBrush(fill);
  switch (shape) {
    case 0: {  // member: a diamond
      const QPoint points[] = {{6, 0}, {11, 5}, {6, 11}, {0, 5}};
      p.drawPolygon(points, 4);
      break;
    }
    case 1: p.drawEllipse(1, 1, 9, 9); break;           // person
    case 2: p.drawRect(1, 2, 9, 7); break;              // computer
    default: p.drawRect(2, 2, 7, 7); break;             // operator mark
  }
  return picture;
}

}  // namespace

QPixmap ListIcon(std::string_view name) {
  // "iGirlS" gives the base "iGirl" and a white edge. The length test keeps a lone "S" from
  // becoming an empty base.
  const bool selected = name.size() > 1 && name.back() == 'S' && name != "IDes";
  const std::string_view base = selected ? name.substr(0, name.size() - 1) : name;
  const QColor edge = selected ? QColor(255, 255, 255) : QColor(0, 0, 0);
  if (base == "IMEMBER") return Draw(QColor(255, 204, 0), QColor(128, 96, 0), 0);
  if (base == "IDes") return Draw(QColor(128, 128, 128), QColor(0, 0, 0), 3);
  if (base == "iGirl") return Draw(QColor(255, 105, 180), edge, 1);
  if (base == "Iboy") return Draw(QColor(30, 110, 255), edge, 1);
  if (base == "iOrdi") return Draw(QColor(160, 160, 160), edge, 2);
  return {};
}

void DrawEnvelope(QPainter& p, const QRect& area) {
  p.setBrush(QColor(250, 240, 200));
  p.setPen(QColor(120, 80, 20));
  // A one-pixel pen draws a rectangle one pixel wider and higher than its size, so an 18 by 12
  // area needs 17 by 11 to stay inside.
  p.drawRect(area.adjusted(0, 0, -1, -1));
  // The flap's tip lies four sevenths down: for height 12, 48 / 7 gives 6 pixels below the top.
  p.drawPolyline(QPolygon({area.topLeft(), QPoint(area.center().x(), area.top() + area.height() * 4 / 7),
                           area.topRight() - QPoint(1, 0)}));
}

QPixmap MessageIcon() {
  QPixmap picture(20, 20);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  DrawEnvelope(p, QRect(1, 4, 18, 12));
  return picture;
}

}  // namespace lobby
