/*
 * Draws the program's pictures with QPainter instead of loading them from image files. Small
 * helpers paint one checker, die, strip of points or wooden ground into the caller's painter, and
 * each public function sets up an image and combines them from back to front. The helpers other
 * than Die leave their own pen and brush behind, so callers set theirs again before drawing more
 * shapes.
 */
#include "board/Artwork.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace board {
namespace {

const QColor kMahogany(0x74, 0x32, 0x1a);
const QColor kDeepWood(0x3a, 0x14, 0x07);
const QColor kFelt(0x1e, 0x5b, 0x3b);
const QColor kIvory(0xe9, 0xdb, 0xb8);
const QColor kRed(0xa1, 0x30, 0x22);
const QColor kGold(0xf0, 0xc0, 0x40);

// The gradient's centre lies up and to the left of the checker's, which gives the lit spot. The
// far rim is about 1.53 r from that centre and the gradient ends at 1.5 r, so the edge colour is
// reached just at the lower right.
void Checker(QPainter& p, QPointF c, double r, bool light) {
  const QColor face = light ? QColor(0xf6, 0xf0, 0xe1) : QColor(0x34, 0x31, 0x33);
  const QColor edge = light ? QColor(0xc4, 0xb8, 0x9c) : QColor(0x0e, 0x0d, 0x0f);
  QRadialGradient g(c - QPointF(r * 0.35, r * 0.4), r * 1.5);
  g.setColorAt(0, face.lighter(115));
  g.setColorAt(0.6, face);
  g.setColorAt(1, edge);
  p.setPen(QPen(edge.darker(160), 1));
  p.setBrush(g);
  p.drawEllipse(c, r, r);
  p.setPen(QPen(edge.darker(115), 1.2));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(c, r * 0.66, r * 0.66);
}

// The angle is in degrees, clockwise when positive. The value must be 0 to 6, as it picks a row of
// kPips; 0 draws a blank face. Pip distances come from the width alone, so the rectangle should be
// square.
void Die(QPainter& p, QRectF r, int value, double angle) {
  p.save();
  p.translate(r.center());
  p.rotate(angle);
  const QRectF body(-r.width() / 2, -r.height() / 2, r.width(), r.height());
  p.setPen(Qt::NoPen);
  // The shadow is drawn in the turned coordinates, so its offset turns with the die.
  p.setBrush(QColor(0, 0, 0, 80));
  p.drawRoundedRect(body.translated(3, 3), r.width() * 0.18, r.width() * 0.18);
  QLinearGradient g(body.topLeft(), body.bottomRight());
  g.setColorAt(0, Qt::white);
  g.setColorAt(1, QColor(0xd8, 0xd6, 0xcc));
  p.setBrush(g);
  p.setPen(QPen(QColor(0x90, 0x8c, 0x80), 1));
  p.drawRoundedRect(body, r.width() * 0.18, r.width() * 0.18);
  static const int kPips[7][6][2] = {{}, {{1, 1}}, {{0, 0}, {2, 2}}, {{0, 0}, {1, 1}, {2, 2}},
                                     {{0, 0}, {2, 0}, {0, 2}, {2, 2}}, {{0, 0}, {2, 0}, {1, 1}, {0, 2}, {2, 2}},
                                     {{0, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {2, 2}}};
  // Pip places 0 to 2 become -1 to 1 steps from the centre. On a die 30 wide a step is 8.4 and a
  // pip's radius 2.7, so the outer pips end 11.1 from the centre, inside the edge at 15.
  const double step = r.width() * 0.28, pip = r.width() * 0.09;
  p.setBrush(QColor(0x20, 0x1c, 0x1a));
  p.setPen(Qt::NoPen);
  for (int i = 0; i < value; ++i)
    p.drawEllipse(QPointF((kPips[value][i][0] - 1) * step, (kPips[value][i][1] - 1) * step), pip, pip);
  p.restore();
}

// A strip of board: felt with alternating points.
void BoardStrip(QPainter& p, QRectF r, int points, bool fromTop) {
  p.fillRect(r, kFelt);
  const double w = r.width() / points;
  for (int i = 0; i < points; ++i) {
    QPolygonF tri;
    const double x = r.left() + i * w;
    const double base = fromTop ? r.top() : r.bottom();
    const double tip = fromTop ? r.top() + r.height() * 0.8 : r.bottom() - r.height() * 0.8;
    // Each base is cut by one unit at both ends, which leaves a gap of two between neighbouring
    // points.
    tri << QPointF(x + 1, base) << QPointF(x + w / 2, tip) << QPointF(x + w - 1, base);
    p.setPen(QPen(QColor(0, 0, 0, 80), 0.8));
    p.setBrush(i % 2 ? kIvory : kRed);
    p.drawPolygon(tri);
  }
}

void Wood(QPainter& p, QRectF r) {
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0, kMahogany.lighter(115));
  g.setColorAt(1, kDeepWood);
  p.fillRect(r, g);
  // The grain's waves come from the height alone, with no random numbers, so the same rectangle
  // gives the same wood each time.
  p.setPen(QPen(QColor(0, 0, 0, 35), 1));
  for (double y = r.top() + 3; y < r.bottom(); y += 5.5)
    p.drawLine(QPointF(r.left(), y + std::sin(y) * 1.5), QPointF(r.right(), y - std::cos(y * 0.7) * 1.5));
}

QFont TitleFont(int px, bool bold = true) {
  // The size is in pixels, so the titles keep their proportion to the fixed-size pictures at any
  // screen resolution.
  QFont f("DejaVu Serif");
  f.setPixelSize(px);
  f.setBold(bold);
  return f;
}

}  // namespace

// Everything is laid out on a 32 by 32 grid and scaled for each size, so the 48 pixel icon uses a
// factor of 1.5. QPixmap needs the application object, which must exist before this is called.
QIcon MainIcon() {
  QIcon icon;
  for (int size : {16, 32, 48, 64}) {
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it has to be cleared before the rounded shape leaves
    // its corners open.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size / 32.0;
    p.scale(s, s);
    p.setPen(Qt::NoPen);
    p.setBrush(kMahogany);
    p.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
    p.setBrush(kFelt);
    p.drawRoundedRect(QRectF(4, 4, 24, 24), 3, 3);
    Checker(p, QPointF(11, 21), 6, true);
    Checker(p, QPointF(21, 11), 6, false);
    p.end();
    icon.addPixmap(QPixmap::fromImage(img));
  }
  return icon;
}

QImage SplashPicture() {
  QImage img(420, 260, QImage::Format_RGB32);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  // The wood covers the whole image, which is why no fill comes before it.
  Wood(p, img.rect());
  const QRectF inner(14, 14, 392, 232);
  p.fillRect(inner, kFelt);
  BoardStrip(p, QRectF(14, 14, 392, 64), 12, true);
  BoardStrip(p, QRectF(14, 182, 392, 64), 12, false);
  p.setPen(QPen(QColor(0, 0, 0, 120), 2));
  p.setBrush(Qt::NoBrush);
  p.drawRect(inner);
  // Title plate.
  const QRectF plate(70, 86, 280, 86);
  p.setPen(QPen(kGold.darker(170), 1.5));
  p.setBrush(QColor(0x2a, 0x12, 0x08, 230));
  p.drawRoundedRect(plate, 10, 10);
  // The title is drawn twice, first dark and then gold. The two rectangles have the same size and
  // lie 2 pixels apart both ways, so the first copy shows as a shadow.
  p.setPen(QColor(0, 0, 0, 160));
  p.setFont(TitleFont(38));
  p.drawText(plate.adjusted(2, 2, 2, -26), Qt::AlignCenter, "DiceBrook");
  p.setPen(kGold);
  p.drawText(plate.adjusted(0, 0, 0, -28), Qt::AlignCenter, "DiceBrook");
  p.setFont(TitleFont(13, false));
  p.setPen(kIvory);
  p.drawText(plate.adjusted(0, 52, 0, -8), Qt::AlignCenter, QString::fromUtf8("Backgammon en ligne  ·  version 3.1"));
  Checker(p, QPointF(44, 128), 17, true);
  Checker(p, QPointF(376, 128), 17, false);
  Die(p, QRectF(348, 196, 30, 30), 6, 12);
  Die(p, QRectF(384, 204, 30, 30), 5, -8);
  return img;
}

QImage AboutLogo() {
  QImage img(96, 96, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::white);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(kMahogany);
  p.drawRoundedRect(QRectF(4, 4, 88, 88), 14, 14);
  p.setBrush(kFelt);
  p.drawRoundedRect(QRectF(11, 11, 74, 74), 8, 8);
  Checker(p, QPointF(34, 60), 15, true);
  Checker(p, QPointF(62, 36), 15, false);
  Die(p, QRectF(52, 56, 24, 24), 3, 10);
  return img;
}

QImage AboutPicture() {
  QImage img(260, 120, QImage::Format_RGB32);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  Wood(p, img.rect());
  BoardStrip(p, QRectF(8, 8, 244, 50), 12, true);
  BoardStrip(p, QRectF(8, 62, 244, 50), 12, false);
  // The checkers stand on the first point of the upper strip, whose centre is 8 + 244 / 24, about
  // 18. The step of 17 is one diameter, so they just touch.
  for (int i = 0; i < 3; ++i) Checker(p, QPointF(18 + 0, 16 + i * 17), 8.5, true);
  for (int i = 0; i < 3; ++i) Checker(p, QPointF(242, 104 - i * 17), 8.5, false);
  Die(p, QRectF(110, 48, 22, 22), 4, -10);
  Die(p, QRectF(136, 50, 22, 22), 2, 14);
  return img;
}

// Zero gives the die; any other number gives the heart.
QImage AboutCreditsPicture(int which) {
  QImage img(64, 64, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  if (which == 0) {
    Die(p, QRectF(10, 10, 40, 40), 6, 8);
  } else {
    QPainterPath heart;
    // The two curves mirror each other about x = 32: control points 4 and 60, and 8 and 56, each
    // add up to 64.
    heart.moveTo(32, 54);
    heart.cubicTo(4, 34, 8, 10, 32, 22);
    heart.cubicTo(56, 10, 60, 34, 32, 54);
    p.setPen(Qt::NoPen);
    p.setBrush(kRed);
    p.drawPath(heart);
  }
  return img;
}

}  // namespace board
