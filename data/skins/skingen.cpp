// skingen <DATA folder> <skin numbers...>
// Draws the board skins with QPainter and writes, for each skin n, the layout
// text <n>.dat and the sprite stream B<n>.dat. Everything is drawn from the
// styles below and the layout fields, so the pictures always agree with the
// coordinates the program reads. Deterministic: the same build gives the same bytes.
#include <QBuffer>
#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

#include "board/SkinFormat.h"

using board::BoardLayout;

namespace {

// ---------------------------------------------------------------- styles

struct Style {
  // The styles below are filled in by position, so a field added, removed or moved here must be
  // changed at the same place in each of their initialisers. Two neighbouring colours swapped by
  // mistake would still compile.
  const char* NameFr;
  const char* NameEn;
  int MinColors;
  int MinWidth;
  bool Compact;  // client width for 640-pixel screens
  bool Flat;     // 16 colours: solid fills, hard edges
  // Wall is the background around the board. Frame and Grain are the two ends of the wood colour
  // in FillWood. PointA and PointB alternate along a row, and Tray colours the felt of the two
  // tray compartments.
  QColor Wall, Panel, Frame, Grain, Felt, PointA, PointB, Tray;
  QColor Light, LightEdge, Dark, DarkEdge;  // checkers of side 1 and side 2
  QColor Die1, Pip1, Die2, Pip2;
  // Leather is the dice cup, Tile and Ink are the face and the icon of the side buttons, and
  // Accent is shared by the die mark, the cup's stitching and the title text.
  QColor Leather, Cube, CubeText, Tile, Ink, Accent;
};

// Side 1 plays the light checkers and dice, side 2 the dark ones.
const Style kMahogany = {
    "Acajou", "Mahogany", 256, 800, false, false,
    QColor(0x2b, 0x1d, 0x16), QColor(0x3b, 0x2a, 0x20), QColor(0x74, 0x32, 0x1a), QColor(0x3a, 0x14, 0x07),
    QColor(0x1e, 0x5b, 0x3b), QColor(0xe9, 0xdb, 0xb8), QColor(0xa1, 0x30, 0x22), QColor(0x15, 0x3f, 0x29),
    QColor(0xf6, 0xf0, 0xe1), QColor(0xc4, 0xb8, 0x9c), QColor(0x34, 0x31, 0x33), QColor(0x0e, 0x0d, 0x0f),
    QColor(0xfb, 0xf8, 0xf0), QColor(0x20, 0x1c, 0x1a), QColor(0x2e, 0x2a, 0x2b), QColor(0xf2, 0xeb, 0xd8),
    QColor(0x5a, 0x2e, 0x16), QColor(0xf7, 0xf1, 0xe0), QColor(0x3a, 0x1a, 0x0c), QColor(0xb8, 0x86, 0x3c),
    QColor(0x2a, 0x18, 0x0c), QColor(0xf0, 0xc0, 0x40)};

// Takes the style by value, so the one passed in keeps its own names and width. The colours and
// MinColors carry over unchanged.
Style Compact(Style st, const char* fr, const char* en) {
  st.NameFr = fr;
  st.NameEn = en;
  st.MinWidth = 640;
  st.Compact = true;
  return st;
}

// The index is the skin number, so the order matters and a new style goes at the end. The empty
// entry at 0 only makes the numbers start at 1. kMahogany has to be defined above, because its
// compact variant is copied from it when the program starts.
const Style kStyles[] = {
    {},
    kMahogany,
    Compact(kMahogany, "Acajou compact", "Compact mahogany"),
    {"Nuit", "Midnight", 256, 800, false, false,
     QColor(0x14, 0x18, 0x22), QColor(0x1f, 0x25, 0x31), QColor(0x3a, 0x40, 0x4c), QColor(0x1c, 0x20, 0x28),
     QColor(0x1a, 0x33, 0x5e), QColor(0xcf, 0xd3, 0xdb), QColor(0xc8, 0x6b, 0x2c), QColor(0x12, 0x24, 0x44),
     QColor(0xf4, 0xf4, 0xf6), QColor(0xb0, 0xb4, 0xbe), QColor(0xb3, 0x1b, 0x2e), QColor(0x55, 0x08, 0x12),
     QColor(0xfa, 0xfa, 0xfc), QColor(0x1a, 0x1e, 0x28), QColor(0xa8, 0x16, 0x28), QColor(0xfa, 0xf0, 0xf0),
     QColor(0x2c, 0x2f, 0x3a), QColor(0xf4, 0xf4, 0xf6), QColor(0x1a, 0x1e, 0x28), QColor(0x8d, 0x97, 0xa8),
     QColor(0x14, 0x18, 0x22), QColor(0xff, 0xa8, 0x3c)},
    // The 16 colours of the standard VGA palette only.
    {"16 couleurs", "16 colours", 16, 640, true, true,
     QColor(0x00, 0x00, 0x80), QColor(0x80, 0x80, 0x80), QColor(0x80, 0x80, 0x00), QColor(0x00, 0x00, 0x00),
     QColor(0x00, 0x80, 0x00), QColor(0xff, 0xff, 0xff), QColor(0x80, 0x00, 0x00), QColor(0x00, 0x80, 0x80),
     QColor(0xff, 0xff, 0xff), QColor(0x80, 0x80, 0x80), QColor(0x00, 0x00, 0x00), QColor(0x80, 0x80, 0x80),
     QColor(0xff, 0xff, 0xff), QColor(0x00, 0x00, 0x00), QColor(0xff, 0x00, 0x00), QColor(0xff, 0xff, 0xff),
     QColor(0x80, 0x00, 0x00), QColor(0xff, 0xff, 0xff), QColor(0x00, 0x00, 0x00), QColor(0xc0, 0xc0, 0xc0),
     QColor(0x00, 0x00, 0x00), QColor(0xff, 0xff, 0x00)},
};
// The empty entry 0 is not counted: five entries give skins 1 to 4.
constexpr int kStyleCount = static_cast<int>(sizeof(kStyles) / sizeof(kStyles[0])) - 1;

// EncodeBmp uses this as the colour table of flat skins. Colours of a flat style should come from
// this list, since others are moved to a near entry when the picture is encoded.
const QList<QRgb> kVga = {0xff000000, 0xff800000, 0xff008000, 0xff808000, 0xff000080, 0xff800080,
                          0xff008080, 0xffc0c0c0, 0xff808080, 0xffff0000, 0xff00ff00, 0xffffff00,
                          0xff0000ff, 0xffff00ff, 0xff00ffff, 0xffffffff};

// ---------------------------------------------------------------- geometry

// Every skin shares the board geometry that the drawing code's fixed offsets
// expect (checkers of 30 pixels, point numbers in fixed bands); skins differ
// in looks and in the width of the side panel.
BoardLayout MakeLayout(const Style& st) {
  BoardLayout l;
  l.MinColors = st.MinColors;
  l.MinWidth = st.MinWidth;
  l.NameFr = st.NameFr;
  l.NameEn = st.NameEn;
  // A reference, so the assignments land in the layout that is returned. Some lines read fields
  // set before them (f[1], f[2], f[4] and f[47]), which fixes part of their order.
  auto& f = l.F;
  f[1] = 116;                     // hidden left margin
  f[2] = st.Compact ? 634 : 790;  // client width
  f[3] = 462 + 54;                // client height: the board, and the banner below it
  f[4] = 30;                      // P
  f[5] = 347;                     // bar x
  f[6] = 540;
  f[7] = 220;
  f[8] = 240;
  f[9] = 436;
  f[10] = 44;
  f[11] = 1;
  f[12] = 15;
  f[13] = 394, f[14] = 464, f[15] = 174, f[16] = 244;  // dice x
  f[17] = f[18] = f[19] = f[20] = 211;                 // dice y
  f[21] = 458, f[22] = 238, f[23] = 276, f[24] = 276;  // doublet counters
  f[25] = 415, f[26] = 195, f[27] = 181, f[28] = 181;  // cups
  f[29] = 565, f[30] = 335, f[31] = 335;               // cube x: centred, side 1, side 2
  f[32] = 227, f[33] = 446, f[34] = 16;                // cube y
  f[35] = 11, f[36] = 12, f[37] = 12;                  // pips
  f[38] = 28;                                          // cube face step
  f[39] = 563, f[40] = 254, f[41] = 226, f[42] = 12;   // trays
  f[43] = 15 * f[4] + 2;
  // Set before f[44], which copies it.
  f[47] = 32;                                          // S
  f[44] = f[47];
  f[45] = 497, f[46] = 0, f[48] = 65, f[49] = 40;      // side buttons
  f[50] = 694;                                         // mirror width
  // f[53] is what the client width leaves to the right of x 652, less 4 pixels: 790 + 116 - 656 =
  // 250 in the wide skins and 634 + 116 - 656 = 94 in the compact ones.
  f[51] = 652, f[52] = 20, f[53] = f[2] + f[1] - 652 - 4, f[54] = 440;  // side panel
  f[55] = 14;
  return l;
}

// Board regions, in paint-box coordinates.
struct Geometry {
  explicit Geometry(const BoardLayout& l) : L(l) {}
  // Only a reference is kept, so the layout must outlive this object.
  const BoardLayout& L;
  int P() const { return L.P(); }
  // The rectangles here are built from two corner points, and QRect counts both corners as inside.
  // Hence the "- 1" on bottoms taken from F[9] and the steps of one pixel between neighbours.
  QRect Outer() const { return QRect(QPoint(122, 15), QPoint(605, 477)); }
  // With P() at 30 this spans x 146 to 329 and y 44 to 435. The right field is the same rectangle
  // moved by F[7], 220 pixels.
  QRect LeftField() const { return QRect(QPoint(L.F[6] - L.F[7] - 5 * P() - 24, L.F[10]), QPoint(L.F[6] - L.F[7] + 9, L.F[9] - 1)); }
  QRect RightField() const { return QRect(QPoint(L.F[6] - 5 * P() - 24, L.F[10]), QPoint(L.F[6] + 9, L.F[9] - 1)); }
  // Derived from its neighbours, so it fills the space between the two fields without gap or
  // overlap: x 330 to 365 with the present numbers.
  QRect Bar() const { return QRect(QPoint(LeftField().right() + 1, Outer().top()), QPoint(RightField().left() - 1, Outer().bottom())); }
  QRect Tray() const { return QRect(QPoint(L.F[39] - 5, L.F[10]), QPoint(L.F[39] + P() + 4, L.F[9] - 1)); }
  // Centre x of the checkers on point k (1 to 6) of quarter 1 (right half,
  // bottom) and of the same column in the left half.
  int RightColumn(int k) const { return L.F[6] - ((k - 1) * P() + 8) + 1; }
};

// ---------------------------------------------------------------- textures

double Hash(int x, int y, int seed) {
  // The arithmetic is unsigned so that overflow wraps, which C++ defines, and negative coordinates
  // convert cleanly. The same x, y and seed give the same value on each run, which keeps the
  // textures reproducible.
  unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u +
               static_cast<unsigned>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  // The low 24 bits divided by 2^24 give a value from 0 up to, but not including, 1.
  return (h & 0xFFFFFF) / double(0x1000000);
}

// Value noise: the hashes of the four surrounding grid corners are blended, first along x and then
// along y. At whole coordinates the result is the hash of that corner itself, and it stays within
// the range of the four.
double Smooth(double x, double y, int seed) {
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const double fx = x - x0, fy = y - y0;
  // The curve 3t² - 2t³ is flat at both ends, so the grid lines do not show as creases. An fx of
  // 0.25 becomes 0.156.
  const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  const double a = Hash(x0, y0, seed), b = Hash(x0 + 1, y0, seed);
  const double c = Hash(x0, y0 + 1, seed), d = Hash(x0 + 1, y0 + 1, seed);
  return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

// Adds four layers of Smooth, each twice as fine and half as strong as the one before. The weights
// 0.5, 0.25, 0.125 and 0.0625 add up to 0.9375, so the result stays below that and centres a
// little under 0.5. The seed step keeps the layers from repeating one pattern.
double Fbm(double x, double y, int seed) {
  double sum = 0, amp = 0.5;
  for (int o = 0; o < 4; ++o, x *= 2, y *= 2, amp *= 0.5) sum += amp * Smooth(x, y, seed + o * 17);
  return sum;
}

// t is clamped, so values outside 0 to 1 give one of the two colours instead of an invalid one.
// Alpha is blended too.
QColor Mix(const QColor& a, const QColor& b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
                          float(a.blueF() + (b.blueF() - a.blueF()) * t), float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

// A positive f moves the colour towards white and a negative one towards black: -0.25 goes a
// quarter of the way to black, and 0 leaves it alone.
QColor Shade(const QColor& c, double f) {
  return f >= 0 ? Mix(c, Qt::white, f) : Mix(c, Qt::black, -f);
}

// Wood with its grain along x (vertical = false) or along y.
void FillWood(QImage& img, const QRect& r, const Style& st, bool vertical, int seed) {
  // Flat skins get one plain colour, because noise would be lost or turn to speckles when the
  // picture is reduced to 16 colours. This branch opens a painter on the image, so no other
  // painter may be active on it during the call.
  if (st.Flat) {
    QPainter(&img).fillRect(r, st.Frame);
    return;
  }
  // The loops below write straight into the scan lines, without the clipping a painter would do,
  // so the rectangle is first cut to the image. They also need a 32-bit pixel format.
  const QRect area = r & img.rect();
  for (int y = area.top(); y <= area.bottom(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = area.left(); x <= area.right(); ++x) {
      // u runs along the grain and v across it. The noise below is stretched far more along u than
      // along v, which is what turns it into streaks.
      const double u = vertical ? y : x, v = vertical ? x : y;
      const double warp = 9.0 * Fbm(u * 0.004, v * 0.03, seed);
      // Across the grain the sine repeats about every 11 pixels (2π / 0.55). The warp shifts it by
      // up to about 8 pixels, so the rings wander instead of running as straight stripes.
      const double ring = 0.5 + 0.5 * std::sin((v + warp) * 0.55);
      const double fine = Fbm(u * 0.25, v * 1.6, seed + 5);
      // The fifth power narrows the rings into thin dark lines: a ring value of 0.5 drops to 0.03
      // while 1 stays 1. The two noise terms are centred by the "- 0.5", so they lighten as well
      // as darken.
      double dark = std::pow(ring, 5.0) * 0.45 + (fine - 0.5) * 0.35 + (Fbm(u * 0.01, v * 0.1, seed + 9) - 0.5) * 0.3;
      QColor c = Mix(st.Frame, st.Grain, std::clamp(dark + 0.1, 0.0, 1.0));
      line[x] = c.rgb();
    }
  }
}

void FillFelt(QImage& img, const QRect& r, const QColor& felt, const Style& st, int seed) {
  if (st.Flat) {
    QPainter(&img).fillRect(r, felt);
    return;
  }
  const QRect area = r & img.rect();
  // Centre and radii come from the full rectangle and not from the clipped one, so the shading
  // stays in place when part of it lies outside the image.
  const double cx = r.center().x(), cy = r.center().y();
  const double rx = r.width() / 2.0, ry = r.height() / 2.0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = area.left(); x <= area.right(); ++x) {
      const double dx = (x - cx) / rx, dy = (y - cy) / ry;
      // Darkens towards the edges: the factor is 1 in the centre, about 0.90 in the middle of a
      // side and 0.84 in the corners, where the sum is capped.
      const double vignette = 1.0 - 0.16 * std::min(1.0, (dx * dx + dy * dy) * 0.6);
      const double grain = 0.94 + 0.06 * Fbm(x * 0.35, y * 0.35, seed) + 0.05 * (Hash(x, y, seed + 3) - 0.5);
      const double k = vignette * grain;
      // The grain can lift the factor slightly above 1, so a very light felt would overflow a
      // channel without the clamp.
      line[x] = qRgb(std::clamp(int(felt.red() * k), 0, 255), std::clamp(int(felt.green() * k), 0, 255),
                     std::clamp(int(felt.blue() * k), 0, 255));
    }
  }
}

// A bevel: light on the top and left, dark on the bottom and right (or the
// reverse for a recess).
void Bevel(QPainter& p, const QRect& r, const Style& st, bool raised, int width = 2) {
  // Flat skins use opaque white and black, which are both in the 16-colour table. The translucent
  // pair would blend into colours that are not.
  const QColor light = st.Flat ? QColor(Qt::white) : QColor(255, 240, 220, 90);
  const QColor dark = st.Flat ? QColor(Qt::black) : QColor(0, 0, 0, 120);
  // The caller's pen and antialiasing are restored at the end, so a bevel can be drawn in the
  // middle of other work.
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  for (int i = 0; i < width; ++i) {
    // Each ring lies one pixel inside the last, so the bevel grows inwards and stays within r.
    const QRect q = r.adjusted(i, i, -i, -i);
    p.setPen(raised ? light : dark);
    p.drawLine(q.topLeft(), q.topRight());
    p.drawLine(q.topLeft(), q.bottomLeft());
    // Drawn second, so the bottom left and top right corners go to this pen.
    p.setPen(raised ? dark : light);
    p.drawLine(q.bottomLeft(), q.bottomRight());
    p.drawLine(q.topRight(), q.bottomRight());
  }
  p.restore();
}

// Soft inner shadow along the top and left of a recessed area.
void InnerShadow(QPainter& p, const QRect& r, const Style& st) {
  if (st.Flat) return;
  for (int i = 0; i < 7; ++i) {
    // The strength falls from 70 at the edge to 10 on the seventh line. The bottom and right edges
    // get a third of it, since the light comes from the top left. The painter's pen is left
    // changed.
    const int a = 70 - i * 10;
    p.setPen(QColor(0, 0, 0, a));
    p.drawLine(r.left(), r.top() + i, r.right(), r.top() + i);
    p.drawLine(r.left() + i, r.top(), r.left() + i, r.bottom());
    p.setPen(QColor(0, 0, 0, a / 3));
    p.drawLine(r.left(), r.bottom() - i, r.right(), r.bottom() - i);
    p.drawLine(r.right() - i, r.top(), r.right() - i, r.bottom());
  }
}

// ---------------------------------------------------------------- board picture

void DrawPoint(QPainter& p, int cx, int base, int tip, int halfWidth, const QColor& colour, const Style& st) {
  QPolygonF tri;
  // The base lies on the frame and the tip may be above or below it, so one function serves both
  // rows. The half pixels move the triangle onto pixel centres.
  tri << QPointF(cx - halfWidth + 0.5, base) << QPointF(cx + 0.5, tip) << QPointF(cx + halfWidth + 0.5, base);
  if (st.Flat) {
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(tri);
    return;
  }
  // Shadow on the felt.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 45));
  // The shadow is shifted towards the tip, away from the base, so it does not spill onto the
  // frame. It is drawn first, and the point then covers all but its edge.
  p.drawPolygon(tri.translated(1.5, tip < base ? -1.5 : 1.5));
  QLinearGradient g(0, base, 0, tip);
  g.setColorAt(0, Shade(colour, -0.12));
  g.setColorAt(0.7, colour);
  g.setColorAt(1, Shade(colour, 0.08));
  p.setBrush(g);
  p.setPen(QPen(Shade(colour, -0.35), 0.8));
  p.drawPolygon(tri);
  // A fine inlaid line along the middle of the point.
  QPolygonF inner;
  const double shrink = 0.55;
  inner << QPointF(cx - halfWidth * shrink + 0.5, base) << QPointF(cx + 0.5, base + (tip - base) * 0.82)
        << QPointF(cx + halfWidth * shrink + 0.5, base);
  p.setBrush(Qt::NoBrush);
  // The inlay is darker than a light point and lighter than a dark one, so it shows on both.
  p.setPen(QPen(Shade(colour, colour.lightness() > 128 ? -0.10 : 0.12), 0.8));
  p.drawPolygon(inner);
}

void DrawHinge(QPainter& p, const QRect& r, const Style& st) {
  if (st.Flat) return;
  // Runs across the width, dark to bright to dark, so the plate looks like a rounded knuckle.
  QLinearGradient g(r.topLeft(), r.topRight());
  g.setColorAt(0, QColor(0x8a, 0x6a, 0x2a));
  g.setColorAt(0.5, QColor(0xe8, 0xcc, 0x7a));
  g.setColorAt(1, QColor(0x7a, 0x5a, 0x22));
  p.setPen(QPen(QColor(0x40, 0x30, 0x10), 0.8));
  p.setBrush(g);
  p.drawRoundedRect(QRectF(r), 2, 2);
  p.setPen(QColor(0x40, 0x30, 0x10, 160));
  p.drawLine(QPointF(r.left() + 1, r.center().y() + 0.5), QPointF(r.right(), r.center().y() + 0.5));
}

QImage DrawBoardPicture(const BoardLayout& l, const Style& st) {
  const Geometry g(l);
  // The board picture sits one pixel right of the paint box: paint-box x is
  // picture x + 1.
  QImage img(l.L() + 800, 600, QImage::Format_RGB32);
  img.fill(st.Wall);
  {
    // The wall behind the board: a dark leather with a soft grain.
    if (!st.Flat) {
      for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
          const double k = 0.9 + 0.12 * Fbm(x * 0.05, y * 0.05, 71) + 0.04 * (Hash(x, y, 72) - 0.5);
          line[x] = qRgb(std::clamp(int(st.Wall.red() * k), 0, 255), std::clamp(int(st.Wall.green() * k), 0, 255),
                         std::clamp(int(st.Wall.blue() * k), 0, 255));
        }
      }
    }
  }
  // Geometry works in paint-box coordinates. Everything taken from it passes through this shift
  // exactly once; x values computed directly from the layout below carry their own "- 1".
  auto pic = [](const QRect& r) { return r.translated(-1, 0); };
  const QRect outer = pic(g.Outer());
  const QRect left = pic(g.LeftField()), right = pic(g.RightField()), bar = pic(g.Bar()), tray = pic(g.Tray());

  // Frame, bar and rails in wood: rails along x at top and bottom, along y on the sides.
  FillWood(img, outer, st, false, 11);
  // The side rails stop 26 pixels short of the top and bottom, so the corners keep the horizontal
  // grain painted just before. Each call has its own seed so that no two pieces show the same
  // pattern.
  FillWood(img, QRect(QPoint(outer.left(), outer.top() + 26), QPoint(left.left() - 1, outer.bottom() - 26)), st, true, 12);
  FillWood(img, QRect(QPoint(right.right() + 1, outer.top() + 26), QPoint(outer.right(), outer.bottom() - 26)), st, true, 13);
  // Two pixels are left free on each side, where the recess bevels of the fields are drawn later.
  FillWood(img, QRect(QPoint(bar.left() + 2, left.top()), QPoint(bar.right() - 2, left.bottom())), st, true, 14);

  FillFelt(img, left, st.Felt, st, 21);
  FillFelt(img, right, st.Felt, st, 22);
  // The compartments end at row 226 and start again at row 253. The 26 rows of wood between them
  // are as high as a cube face.
  const QRect trayTop(QPoint(tray.left(), tray.top()), QPoint(tray.right(), l.F[41]));
  const QRect trayBottom(QPoint(tray.left(), l.F[40] - 1), QPoint(tray.right(), tray.bottom()));
  FillFelt(img, trayTop, st.Tray, st, 23);
  FillFelt(img, trayBottom, st.Tray, st, 24);

  // Opened only after the fills, since those write to the scan lines or open painters of their
  // own, and Qt allows one active painter per image.
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, !st.Flat);

  // Points: the bottom row grows up from the frame, the top row down.
  const int halfWidth = g.P() / 2 - 1;
  // With the present numbers 240 - 30 - 44 - 26 = 140: the bottom points reach from 436 up to 296,
  // and the top ones from 44 down to 184.
  const int depth = l.F[8] - g.P() - l.F[10] - 26;
  for (int half = 0; half < 2; ++half) {
    for (int k = 1; k <= 6; ++k) {
      // Column 1 is the rightmost: x 532 in the right half, 312 in the left, and each further
      // column is 30 pixels to the left. The last "- 1" is the shift from paint box to picture.
      const int cx = g.RightColumn(k) - half * l.F[7] - 1;
      const bool a = (k % 2) == 1;
      DrawPoint(p, cx, l.F[9], l.F[9] - depth, halfWidth, a ? st.PointA : st.PointB, st);
      // The colours are swapped against the bottom row, so points that face each other differ.
      DrawPoint(p, cx, l.F[10], l.F[10] + depth, halfWidth, a ? st.PointB : st.PointA, st);
    }
  }

  // Recesses of the two fields and the tray, the tray's divider where the
  // centred cube rests.
  p.setRenderHint(QPainter::Antialiasing, false);
  // This comes after the points so that the shadow falls on them as well. The bevel is drawn on a
  // rectangle 2 pixels larger all round, so it frames the recess without covering any of it.
  for (const QRect& r : {left, right, trayTop, trayBottom}) {
    InnerShadow(p, r, st);
    Bevel(p, r.adjusted(-2, -2, 2, 2), st, false, 2);
  }
  Bevel(p, outer, st, true, 2);
  // The bar: a raised strip with a groove down its middle and two hinges.
  Bevel(p, QRect(QPoint(bar.left() + 1, outer.top() + 2), QPoint(bar.right() - 1, outer.bottom() - 2)), st, true, 1);
  p.setPen(st.Flat ? QColor(Qt::black) : QColor(0, 0, 0, 110));
  p.drawLine(bar.center().x(), left.top(), bar.center().x(), left.bottom());
  p.setPen(st.Flat ? QColor(Qt::white) : QColor(255, 230, 200, 50));
  p.drawLine(bar.center().x() + 1, left.top(), bar.center().x() + 1, left.bottom());
  p.setRenderHint(QPainter::Antialiasing, !st.Flat);
  DrawHinge(p, QRect(bar.center().x() - 4, left.top() + 40, 9, 22), st);
  // 62 is the 40-pixel gap plus the hinge's height of 22, so the lower hinge mirrors the upper one
  // to within a pixel.
  DrawHinge(p, QRect(bar.center().x() - 4, left.bottom() - 62, 9, 22), st);

  // The column of side buttons and the side panel's recess.
  const int buttonsLeft = l.F[45] + l.L() + 1 - 1;  // window x -> picture x
  // Nine buttons stand F[49] apart, so the height is eight steps plus one button: 8 * 40 + 32 + 12
  // = 364, with a margin of 6 on each side.
  const QRect column(buttonsLeft - 6, l.F[48] - 10 + 15 - 6, l.S() + 12, 8 * l.F[49] + l.S() + 12);
  p.setPen(Qt::NoPen);
  // DrawButtonFace fills the corners of its tiles with this same colour. Change both together, or
  // the corners will show as squares on the column.
  p.setBrush(st.Flat ? st.Panel : Shade(st.Wall, -0.25));
  p.drawRoundedRect(QRectF(column), 6, 6);
  // The recess reaches a few pixels beyond the panel's own rectangle on each side. Its width
  // follows F[53], so it shrinks with the compact skin.
  const QRect panel(QPoint(l.F[51] - 1 - 4, l.F[52] - 4), QPoint(l.F[51] + l.F[53] - 1 + 2, l.F[52] + l.F[54] + 6));
  p.setBrush(st.Panel);
  if (st.Flat) {
    p.drawRect(panel);
  } else {
    p.setPen(QPen(Shade(st.Panel, -0.4), 1));
    p.drawRoundedRect(QRectF(panel), 8, 8);
  }
  p.setRenderHint(QPainter::Antialiasing, false);
  Bevel(p, panel, st, false, 1);
  Bevel(p, column, st, false, 1);
  return img;
}

// ---------------------------------------------------------------- sprites

// A sprite drawn on a transparent picture; its alpha becomes the mask.
QImage Transparent(int w, int h) {
  QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels, so it has to be cleared before anything is drawn on it.
  img.fill(Qt::transparent);
  return img;
}

QImage DrawChecker(int size, const QColor& face, const QColor& edge, const Style& st) {
  QImage img = Transparent(size, size);
  QPainter p(&img);
  // Moved in by half a pixel, so a one-pixel outline stays inside the picture and is not cut off
  // at its edge.
  const QRectF r(0.5, 0.5, size - 1.0, size - 1.0);
  if (st.Flat) {
    p.setPen(Qt::NoPen);
    p.setBrush(edge);
    p.drawEllipse(QRect(0, 0, size, size));
    p.setBrush(face);
    p.drawEllipse(QRect(3, 3, size - 6, size - 6));
    p.setPen(edge);
    p.setBrush(Qt::NoBrush);
    // A one-pixel outline makes an ellipse one pixel wider than its rectangle, hence 17 and not
    // 16. At size 30 the ring covers pixels 8 to 21, with 8 free on either side.
    p.drawEllipse(QRect(8, 8, size - 17, size - 17));
    return img;
  }
  p.setRenderHint(QPainter::Antialiasing);
  // Rim, lit from the top left.
  QRadialGradient rim(r.center() - QPointF(size * 0.18, size * 0.2), size * 0.75);
  rim.setColorAt(0, Shade(face, 0.25));
  rim.setColorAt(0.6, face);
  rim.setColorAt(1, edge);
  p.setPen(QPen(Shade(edge, -0.45), 1.0));
  p.setBrush(rim);
  p.drawEllipse(r);
  // The dished centre and its groove.
  const QRectF inner = r.adjusted(size * 0.17, size * 0.17, -size * 0.17, -size * 0.17);
  // The light spot sits towards the bottom right, opposite to that of the rim. This is what makes
  // the centre look hollow.
  QRadialGradient dish(inner.center() + QPointF(size * 0.08, size * 0.1), size * 0.42);
  dish.setColorAt(0, Shade(face, 0.12));
  dish.setColorAt(1, Shade(face, -0.12));
  p.setBrush(dish);
  p.setPen(QPen(Shade(edge, -0.15), 1.1));
  p.drawEllipse(inner);
  p.setPen(QPen(QColor(255, 255, 255, face.lightness() > 128 ? 150 : 60), 0.8));
  // drawArc counts in sixteenths of a degree, anticlockwise from three o'clock. The arc from 200
  // to 320 degrees is the lower lip of the hollow, where light from the top left would fall.
  p.drawArc(inner.adjusted(1, 1, -1, -1), 200 * 16, 120 * 16);
  // Gloss.
  QRadialGradient gloss(r.center() - QPointF(size * 0.2, size * 0.24), size * 0.34);
  gloss.setColorAt(0, QColor(255, 255, 255, face.lightness() > 128 ? 120 : 70));
  gloss.setColorAt(1, QColor(255, 255, 255, 0));
  p.setPen(Qt::NoPen);
  // The gradient ends fully transparent and is painted through the checker's own outline, so the
  // gloss cannot spill past the rim.
  p.setBrush(gloss);
  p.drawEllipse(r);
  return img;
}

// A checker seen edge on, in its tray.
QImage DrawTrayChecker(int w, int h, const QColor& face, const QColor& edge, const Style& st) {
  QImage img = Transparent(w, h);
  QPainter p(&img);
  if (st.Flat) {
    p.fillRect(0, 0, w, h, edge);
    p.fillRect(1, 1, w - 2, h - 2, face);
    return img;
  }
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient g(0, 0, 0, h);
  g.setColorAt(0, Shade(face, 0.3));
  g.setColorAt(0.45, face);
  g.setColorAt(1, edge);
  p.setPen(QPen(Shade(edge, -0.45), 1.0));
  p.setBrush(g);
  // The corner radius follows the height, so the ends stay almost half round whatever thickness
  // the layout gives.
  p.drawRoundedRect(QRectF(0.5, 0.5, w - 1.0, h - 1.0), h * 0.45, h * 0.45);
  p.setPen(QPen(Shade(edge, -0.15), 0.8));
  p.drawLine(QPointF(3, h * 0.5), QPointF(w - 3, h * 0.5));
  return img;
}

QImage DrawDieFace(const QColor& body, const Style& st) {
  QImage img = Transparent(58, 58);
  QPainter p(&img);
  // The body takes about 42 of the 58 pixels. The margin holds the shadow, which is shifted by 2.
  const QRectF r(8.5, 8.5, 41, 41);
  if (st.Flat) {
    // The outline contrasts with the body, so that a die can be told from a board of similar
    // colour.
    p.setPen(body.lightness() > 128 ? QColor(Qt::black) : QColor(Qt::white));
    p.setBrush(body);
    p.drawRect(QRect(8, 8, 42, 42));
    return img;
  }
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 70));
  // Drawn translucent, so in the mask it becomes a light grey and the board shows through
  // darkened.
  p.drawRoundedRect(r.translated(2, 2), 8, 8);
  QLinearGradient g(r.topLeft(), r.bottomRight());
  g.setColorAt(0, Shade(body, 0.15));
  g.setColorAt(1, Shade(body, -0.14));
  p.setBrush(g);
  p.setPen(QPen(Shade(body, body.lightness() > 128 ? -0.4 : -0.5), 1));
  p.drawRoundedRect(r, 8, 8);
  p.setPen(QPen(QColor(255, 255, 255, 90), 1));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(r.adjusted(1.5, 1.5, -1.5, -1.5), 6.5, 6.5);
  return img;
}

QImage DrawPip(const QColor& colour, const Style& st) {
  QImage img = Transparent(12, 12);
  QPainter p(&img);
  if (st.Flat) {
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(QRect(2, 2, 8, 8));
    return img;
  }
  p.setRenderHint(QPainter::Antialiasing);
  // The gradient's centre lies slightly right of and below the pip's own centre at (6, 6), which
  // makes the pip look drilled into the die.
  QRadialGradient g(QPointF(7, 7.2), 5);
  g.setColorAt(0, Shade(colour, colour.lightness() > 128 ? -0.05 : 0.25));
  g.setColorAt(1, colour);
  p.setPen(Qt::NoPen);
  p.setBrush(g);
  p.drawEllipse(QRectF(1.8, 1.8, 8.4, 8.4));
  return img;
}

QImage DrawDieMark(const Style& st) {
  QImage img = Transparent(30, 20);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, !st.Flat);
  QPolygonF tri;
  tri << QPointF(8, 5) << QPointF(24, 12) << QPointF(8, 19);
  p.setPen(QPen(Shade(st.Accent, -0.5), 1));
  p.setBrush(st.Accent);
  p.drawPolygon(tri);
  return img;
}

QImage DrawCup(const Style& st) {
  QImage img = Transparent(87, 118);
  QPainter p(&img);
  const double top = 20, bottom = 106, cx = 43.5;
  const double wt = 31, wb = 27, ry = 7;
  QPainterPath body;
  body.moveTo(cx - wt, top);
  body.lineTo(cx - wb, bottom);
  // Starts at the left foot and passes through the bottom to the right foot, so the next line can
  // go straight up to the rim. arcTo takes whole degrees, unlike drawArc further down.
  body.arcTo(QRectF(cx - wb, bottom - ry, 2 * wb, 2 * ry), 180, 180);
  body.lineTo(cx + wt, top);
  body.closeSubpath();
  if (st.Flat) {
    p.setPen(Qt::black);
    p.setBrush(st.Leather);
    p.drawPath(body);
    p.setBrush(Qt::black);
    p.drawEllipse(QRectF(cx - wt, top - ry, 2 * wt, 2 * ry));
    return img;
  }
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 60));
  p.drawEllipse(QRectF(cx - wb - 2, bottom - 2, 2 * wb + 10, 12));
  QLinearGradient g(cx - wt, 0, cx + wt, 0);
  g.setColorAt(0, Shade(st.Leather, -0.45));
  g.setColorAt(0.3, Shade(st.Leather, 0.25));
  g.setColorAt(0.55, st.Leather);
  g.setColorAt(1, Shade(st.Leather, -0.55));
  p.setBrush(g);
  p.setPen(QPen(Shade(st.Leather, -0.6), 1));
  p.drawPath(body);
  // Stitched bands near the rim and the foot.
  for (double y : {top + 9.0, bottom - 8.0}) {
    // The width of the tapering body at height y, so the bands meet its sides: about 30.6 at y 29
    // and 27.4 at y 98.
    const double w = wt + (wb - wt) * (y - top) / (bottom - top);
    p.setPen(QPen(Shade(st.Leather, -0.55), 2.2));
    // Only the lower half of the ellipse is drawn, the part of the band that faces the viewer.
    p.drawArc(QRectF(cx - w, y - ry, 2 * w, 2 * ry), 180 * 16, 180 * 16);
    QPen stitch(Shade(st.Accent, 0.2), 1.0, Qt::DashLine);
    p.setPen(stitch);
    p.drawArc(QRectF(cx - w + 1, y - ry + 1.5, 2 * w - 2, 2 * ry), 180 * 16, 180 * 16);
  }
  // The open mouth.
  const QRectF mouth(cx - wt, top - ry, 2 * wt, 2 * ry);
  QRadialGradient in(mouth.center() + QPointF(0, 3), wt);
  in.setColorAt(0, QColor(10, 6, 4));
  in.setColorAt(1, Shade(st.Leather, -0.6));
  p.setBrush(in);
  p.setPen(QPen(Shade(st.Leather, 0.3), 1.6));
  // The mouth goes on last because it has to cover the straight top edge of the body.
  p.drawEllipse(mouth);
  return img;
}

QImage DrawCubeFace(int value, const Style& st) {
  QImage img = Transparent(26, 26);
  QPainter p(&img);
  const QRectF r(1.5, 1.5, 23, 23);
  p.setRenderHint(QPainter::Antialiasing, !st.Flat);
  p.setPen(QPen(st.Flat ? QColor(Qt::black) : Shade(st.Cube, -0.5), 1));
  if (st.Flat) {
    p.setBrush(st.Cube);
    p.drawRect(QRect(1, 1, 23, 23));
  } else {
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, Shade(st.Cube, 0.3));
    g.setColorAt(1, Shade(st.Cube, -0.15));
    p.setBrush(g);
    p.drawRoundedRect(r, 4, 4);
  }
  // The pictures depend on this font being installed: Qt takes another one where it is missing,
  // and the output bytes change.
  QFont font("DejaVu Sans");
  font.setBold(true);
  // Three digits, as in 128, need the smaller size to fit the 26-pixel face.
  font.setPixelSize(value >= 100 ? 10 : 13);
  // Without smoothing, the digits of a flat skin keep one solid colour and no half tones have to
  // be mapped to the 16 colours.
  font.setStyleStrategy(st.Flat ? QFont::NoAntialias : QFont::PreferAntialias);
  p.setFont(font);
  p.setPen(st.CubeText);
  p.drawText(QRectF(0, 0.5, 26, 26), Qt::AlignCenter, QString::number(value));
  return img;
}

// Side-button icons, drawn in a 32-pixel box (scaled to S).
void DrawIcon(QPainter& p, int k, const QColor& ink, const Style& st) {
  // The starting pen for each icon; most cases replace it. A k outside 1 to 9 draws nothing.
  QPen pen(ink, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  switch (k) {
    case 1: {  // undo
      QPainterPath a;
      a.moveTo(22, 23);
      a.cubicTo(27, 14, 19, 8, 11, 11);
      p.drawPath(a);
      p.setBrush(ink);
      p.setPen(Qt::NoPen);
      p.drawPolygon(QPolygonF() << QPointF(6, 12) << QPointF(14, 6) << QPointF(14, 17));
      break;
    }
    case 2: {  // double: a cube showing 2
      p.setPen(QPen(ink, 1.8));
      p.drawRoundedRect(QRectF(8, 8, 16, 16), 3, 3);
      QFont f("DejaVu Sans");
      f.setBold(true);
      f.setPixelSize(12);
      f.setStyleStrategy(st.Flat ? QFont::NoAntialias : QFont::PreferAntialias);
      p.setFont(f);
      p.drawText(QRectF(8, 8, 16, 16), Qt::AlignCenter, "2");
      break;
    }
    case 3: {  // resign: a white flag
      p.drawLine(QPointF(10, 6), QPointF(10, 26));
      QPainterPath flag;
      flag.moveTo(11, 7);
      flag.cubicTo(16, 4, 19, 10, 24, 7);
      flag.lineTo(24, 16);
      flag.cubicTo(19, 19, 16, 13, 11, 16);
      flag.closeSubpath();
      p.setPen(QPen(ink, 1.4));
      p.setBrush(Qt::white);
      p.drawPath(flag);
      break;
    }
    case 4: {  // stop the match
      QPolygonF oct;
      for (int i = 0; i < 8; ++i) {
        // The offset of half a step (22.5 degrees) puts flat sides at the top, bottom, left and
        // right, as on a stop sign.
        const double a = (22.5 + 45 * i) * M_PI / 180;
        oct << QPointF(16 + 9.5 * std::cos(a), 16 + 9.5 * std::sin(a));
      }
      p.setPen(QPen(ink, 1.4));
      p.setBrush(st.Flat ? QColor(0x80, 0, 0) : QColor(0xb0, 0x20, 0x1c));
      p.drawPolygon(oct);
      p.setPen(QPen(Qt::white, 2.2));
      p.drawLine(QPointF(11.5, 16), QPointF(20.5, 16));
      break;
    }
    case 5: {  // chat
      QPainterPath b;
      b.addRoundedRect(QRectF(6, 7, 20, 14), 4, 4);
      b.moveTo(10, 20);
      b.lineTo(9, 26);
      b.lineTo(15, 21);
      p.setPen(QPen(ink, 1.6));
      p.setBrush(QColor(255, 255, 255, 200));
      // The bubble and its tail are separate outlines. simplified() merges them, so no line is
      // drawn where they overlap.
      p.drawPath(b.simplified());
      p.setPen(QPen(ink, 1.4));
      for (int i = 0; i < 3; ++i) p.drawPoint(QPointF(11 + 5 * i, 14));
      break;
    }
    case 6: {  // sound
      p.setPen(QPen(ink, 1.4));
      p.setBrush(ink);
      p.drawPolygon(QPolygonF() << QPointF(6, 13) << QPointF(10, 13) << QPointF(15, 8) << QPointF(15, 24)
                                << QPointF(10, 19) << QPointF(6, 19));
      p.setBrush(Qt::NoBrush);
      p.setPen(QPen(ink, 1.8, Qt::SolidLine, Qt::RoundCap));
      // From -50 degrees through a span of 100, the arc is centred on three o'clock and opens away
      // from the speaker.
      p.drawArc(QRectF(13, 11, 8, 10), -50 * 16, 100 * 16);
      p.drawArc(QRectF(12, 7, 14, 18), -50 * 16, 100 * 16);
      break;
    }
    case 7: {  // confirm moves
      p.setPen(QPen(ink, 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      p.drawPolyline(QPolygonF() << QPointF(8, 17) << QPointF(14, 23) << QPointF(24, 9));
      break;
    }
    case 8: {  // options: a gear
      QPainterPath gear;
      const int teeth = 8;
      for (int i = 0; i < teeth * 2; ++i) {
        const double a = i * M_PI / teeth;
        // The 16 corners alternate between radius 10 and radius 7, which gives the eight teeth.
        const double r = (i % 2) ? 7.0 : 10.0;
        const QPointF q(16 + r * std::cos(a), 16 + r * std::sin(a));
        if (i == 0) gear.moveTo(q); else gear.lineTo(q);
      }
      gear.closeSubpath();
      gear.addEllipse(QPointF(16, 16), 3.2, 3.2);
      // With odd-even filling the circle inside the outline becomes a hole and the tile shows
      // through.
      gear.setFillRule(Qt::OddEvenFill);
      p.setPen(QPen(ink, 1.0));
      p.setBrush(ink);
      p.drawPath(gear);
      break;
    }
    case 9: {  // help
      QFont f("DejaVu Sans");
      f.setBold(true);
      f.setPixelSize(21);
      f.setStyleStrategy(st.Flat ? QFont::NoAntialias : QFont::PreferAntialias);
      p.setFont(f);
      p.drawText(QRectF(0, 0, 32, 32), Qt::AlignCenter, "?");
      break;
    }
  }
}

QImage DrawButtonFace(int k, int size, bool pressed, const Style& st) {
  QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
  const QColor back = st.Flat ? st.Panel : Shade(st.Wall, -0.25);
  // Button tiles are opaque and square, so the area outside their rounded corners is painted in
  // the colour of the column they stand on.
  img.fill(back);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, !st.Flat);
  const QRectF r(0.5, 0.5, size - 1.0, size - 1.0);
  if (st.Flat) {
    p.fillRect(QRect(0, 0, size, size), st.Tile);
    p.setRenderHint(QPainter::Antialiasing, false);
    // A pressed button uses the recessed bevel. Outside the flat style the same effect comes from
    // a gradient that turns darker at the top.
    Bevel(p, QRect(0, 0, size, size), st, !pressed, 2);
  } else {
    QLinearGradient g(0, 0, 0, size);
    g.setColorAt(0, Shade(st.Tile, pressed ? -0.35 : 0.35));
    g.setColorAt(1, Shade(st.Tile, pressed ? -0.05 : -0.3));
    p.setBrush(g);
    p.setPen(QPen(Shade(st.Tile, -0.6), 1));
    p.drawRoundedRect(r, 5, 5);
    p.setPen(QPen(QColor(255, 255, 255, pressed ? 30 : 110), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 4, 4);
  }
  p.save();
  const double scale = size / 32.0;
  // The move comes before the scaling, so a pressed icon shifts by one real pixel at any button
  // size.
  p.translate(pressed ? 1 : 0, pressed ? 1 : 0);
  p.scale(scale, scale);
  if (!st.Flat) {
    p.save();
    p.translate(0.7, 0.9);
    // A faint white copy, slightly lower and to the right, goes under the icon and makes it look
    // engraved. The save and restore keep its offset away from the real icon.
    DrawIcon(p, k, QColor(255, 255, 255, 90), st);
    p.restore();
  }
  DrawIcon(p, k, pressed ? Shade(st.Ink, 0.15) : st.Ink, st);
  p.restore();
  return img;
}

QImage DrawFrameSkin(const Style& st) {
  QImage img(39, 39, QImage::Format_RGB32);
  // FillWood covers the whole picture, which a new QImage leaves undefined, and it runs before the
  // painter below is opened.
  FillWood(img, img.rect(), st, false, 31);
  QPainter p(&img);
  Bevel(p, img.rect(), st, true, 2);
  // 12 + 15 + 12 = 39, so the opening leaves a wooden border of 12 pixels on each side.
  const QRect in(12, 12, 15, 15);
  p.fillRect(in, st.Panel);
  Bevel(p, in.adjusted(-2, -2, 1, 1), st, false, 2);
  return img;
}

QImage DrawUnread(const Style& st) {
  QImage img = Transparent(64, 44);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, !st.Flat);
  const QRectF env(6.5, 8.5, 50, 30);
  p.setPen(QPen(st.Flat ? QColor(Qt::black) : QColor(0x55, 0x48, 0x30), 1.2));
  p.setBrush(st.Flat ? QColor(Qt::white) : QColor(0xf6, 0xee, 0xd8));
  p.drawRect(env);
  p.drawPolyline(QPolygonF() << env.topLeft() << QPointF(env.center().x(), env.top() + 17) << env.topRight());
  p.drawLine(env.bottomLeft(), QPointF(env.left() + 19, env.top() + 13));
  p.drawLine(env.bottomRight(), QPointF(env.right() - 19, env.top() + 13));
  p.setBrush(st.Flat ? QColor(0xff, 0, 0) : QColor(0xd8, 0x2a, 0x20));
  p.setPen(QPen(Qt::white, 1.2));
  // The red badge goes on last, over the envelope's top right corner.
  p.drawEllipse(QRectF(45, 1.5, 16, 16));
  return img;
}

QImage DrawTitle(const Style& st) {
  QImage img(240, 60, QImage::Format_RGB32);
  FillWood(img, img.rect(), st, false, 41);
  QPainter p(&img);
  Bevel(p, img.rect(), st, true, 2);
  QFont f("DejaVu Serif");
  f.setBold(true);
  f.setPixelSize(22);
  p.setFont(f);
  p.setPen(st.Accent);
  // The French name is the one used for the picture, read as UTF-8 so that accents survive.
  p.drawText(img.rect(), Qt::AlignCenter, QString::fromUtf8(st.NameFr));
  return img;
}

// ---------------------------------------------------------------- assembly

struct Sheets {
  // Indexed by record number from 1, hence the extra slot; WriteSkin reads from slot 1 on.
  QImage Record[board::kSpriteRecords + 1];
};

// Copies the colour of a transparent sprite into its picture and its alpha,
// as grey (white = board shows), into the mask picture.
void Place(QImage& picture, const QImage& sprite, const board::SpriteRect& at) {
  // The sprites are premultiplied, meaning their colours are already darkened by their alpha. This
  // conversion undoes that: white at half alpha is stored as 128 and comes back as 255. The
  // opacity is then carried by the mask alone.
  const QImage plain = sprite.convertToFormat(QImage::Format_ARGB32);
  // Stops at the smaller of the cut and the sprite. A sprite that is too large loses its right and
  // bottom parts, and one that is too small leaves the sheet's fill around it.
  for (int y = 0; y < at.H && y < plain.height(); ++y)
    for (int x = 0; x < at.W && x < plain.width(); ++x) {
      const QRgb c = plain.pixel(x, y);
      picture.setPixel(at.X + x, at.Y + y, qAlpha(c) == 0 ? qRgb(0, 0, 0) : qRgb(qRed(c), qGreen(c), qBlue(c)));
    }
}

void PlaceMask(QImage& masks, const QImage& sprite, const board::SpriteRect& at, bool hard) {
  const QImage plain = sprite.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < at.H && y < plain.height(); ++y)
    for (int x = 0; x < at.W && x < plain.width(); ++x) {
      int a = qAlpha(plain.pixel(x, y));
      // Flat skins need a mask that is purely black or white: an alpha of 128 or more counts as
      // solid, anything less as empty.
      if (hard) a = a >= 128 ? 255 : 0;
      // The value is the reverse of the alpha: a solid pixel gives 0, an empty one 255, and the
      // die shadow with its alpha of 70 gives 185.
      masks.setPixel(at.X + x, at.Y + y, qRgb(255 - a, 255 - a, 255 - a));
    }
}

Sheets DrawSkin(const BoardLayout& l, const Style& st) {
  const int P = l.P(), T = l.T(), S = l.S();
  Sheets s;
  s.Record[board::kTitleRecord] = DrawTitle(st);
  s.Record[board::kBoardRecord] = DrawBoardPicture(l, st);
  // These references point into s.Record, so the loop further down, which picks sheets by
  // cut.Record, draws into the same images. Each sheet has to exist with its full size before that
  // loop runs.
  QImage& sheet = s.Record[board::kSheetRecord] = QImage(400, 244, QImage::Format_RGB32);
  QImage& cup = s.Record[board::kCupRecord] = QImage(89, 120, QImage::Format_RGB32);
  // Eight faces at steps of F[38]: 7 * 28 + 26 = 222 pixels.
  QImage& cube = s.Record[board::kCubeRecord] = QImage(7 * l.F[38] + 26, 26, QImage::Format_RGB32);
  QImage& checkers = s.Record[board::kCheckerRecord] = QImage(37 + P, l.F[43] + T, QImage::Format_RGB32);
  QImage& masks = s.Record[board::kMaskRecord] = QImage(226, 263 + T, QImage::Format_RGB32);
  // Areas that no cut covers keep this fill: black in the pictures and white in the masks, the
  // same pair that Place and PlaceMask write for a transparent pixel.
  for (QImage* img : {&sheet, &cup, &cube, &checkers}) img->fill(Qt::black);
  masks.fill(Qt::white);

  // Sprites used by several cuts are drawn once here. The masks are taken from side 1's versions,
  // so both sides must keep the same shapes; this holds because they come from the same functions
  // and differ only in colour.
  const QImage die1 = DrawDieFace(st.Die1, st), die2 = DrawDieFace(st.Die2, st);
  const QImage pip1 = DrawPip(st.Pip1, st), pip2 = DrawPip(st.Pip2, st);
  const QImage mark = DrawDieMark(st);
  const QImage light = DrawChecker(P, st.Light, st.LightEdge, st), dark = DrawChecker(P, st.Dark, st.DarkEdge, st);
  const QImage tray1 = DrawTrayChecker(P - 1, T - 2, st.Light, st.LightEdge, st);
  const QImage tray2 = DrawTrayChecker(P - 1, T - 2, st.Dark, st.DarkEdge, st);
  const QImage cupImg = DrawCup(st), unread = DrawUnread(st);
  // The first of the eight cube faces shows 64. The others show 2 to the power of their position:
  // position 1 gives 2 and position 7 gives 128.
  const QImage face1 = DrawCubeFace(64, st);

  for (const board::SpriteCut& cut : board::SpriteCuts(l)) {
    QImage* pic = &s.Record[cut.Record];
    const int id = cut.Id;
    QImage sprite;
    if (id == board::kDieFace1a || id == board::kDieFace1b) sprite = die1;
    else if (id == board::kDieFace2a || id == board::kDieFace2b) sprite = die2;
    else if (id == board::kDieMark1 || id == board::kDieMark2) sprite = mark;
    else if (id == board::kPip1) sprite = pip1;
    else if (id == board::kPip2) sprite = pip2;
    else if (id >= board::kButtonFace1 && id < board::kButtonFace1 + 9) sprite = DrawButtonFace(id - board::kButtonFace1 + 1, S, false, st);
    else if (id >= board::kButtonFaceAlt1 && id < board::kButtonFaceAlt1 + 9) sprite = DrawButtonFace(id - board::kButtonFaceAlt1 + 1, S, true, st);
    else if (id == board::kFrameSkin) sprite = DrawFrameSkin(st);
    else if (id == board::kUnreadPicture) sprite = unread;
    else if (id == board::kCup) sprite = cupImg;
    else if (id >= board::kCubeFace1 && id < board::kCubeFace1 + 8) sprite = id == board::kCubeFace1 ? face1 : DrawCubeFace(1 << (id - board::kCubeFace1), st);
    else if (id >= board::kChecker1 && id < board::kChecker1 + 30) sprite = id < board::kChecker1 + 15 ? light : dark;
    else if (id == board::kTrayChecker1) sprite = tray1;
    else if (id == board::kTrayChecker2) sprite = tray2;
    // Masks take the shape of the sprites drawn through them.
    else if (id == board::kDieMask) sprite = die1;
    else if (id == board::kCheckerMask) sprite = light;
    else if (id == board::kTrayMask) sprite = tray1;
    else if (id == board::kUnreadMask) sprite = unread;
    else if (id == board::kPipMask) sprite = pip1;
    else if (id == board::kCupMask) sprite = cupImg;
    else if (id == board::kCubeMask) sprite = face1;
    else if (id == board::kDieMarkMask1 || id == board::kDieMarkMask2) sprite = mark;
    else continue;  // the marker's save buffer: any pixels
    // The record decides what is copied: the mask sheet receives only the alpha of a sprite, and
    // the other sheets only its colour.
    if (cut.Record == board::kMaskRecord) PlaceMask(*pic, sprite, cut.Rect, st.Flat);
    else Place(*pic, sprite, cut.Rect);
  }
  return s;
}

std::string EncodeBmp(const QImage& image, bool flat) {
  // Flat skins become 8-bit pictures with the fixed 16-colour table. The flags ask for the closest
  // entry instead of dithering, which would sprinkle dots over the solid areas.
  QImage out = flat ? image.convertToFormat(QImage::Format_Indexed8, kVga, Qt::ThresholdDither | Qt::AvoidDither)
                    : image.convertToFormat(QImage::Format_RGB32);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // An empty string tells WriteSkin that the encoding failed.
  if (!out.save(&buffer, "BMP")) return {};
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

bool WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// n must be a valid index into kStyles, which main checks. The files are written last, after the
// checks and the encoding, so a skin that fails one of these leaves its existing files untouched.
bool WriteSkin(const std::string& folder, int n) {
  const Style& st = kStyles[n];
  const BoardLayout layout = MakeLayout(st);
  if (const std::string why = board::CheckBoardLayout(layout); !why.empty()) {
    std::fprintf(stderr, "skingen: skin %d: %s\n", n, why.c_str());
    return false;
  }
  const Sheets sheets = DrawSkin(layout, st);
  std::array<board::PictureSize, board::kSpriteRecords + 1> sizes{};
  std::string stream;
  // The records are joined in ascending number with nothing added between them here, so their
  // order in the stream is their number.
  for (int r = 1; r <= board::kSpriteRecords; ++r) {
    sizes[r] = {sheets.Record[r].width(), sheets.Record[r].height()};
    const std::string bmp = EncodeBmp(sheets.Record[r], st.Flat);
    if (bmp.empty()) {
      std::fprintf(stderr, "skingen: skin %d: record %d could not be encoded\n", n, r);
      return false;
    }
    stream += board::EncodeSpriteRecord(bmp);
  }
  // This check needs the real picture sizes, so it can only run once everything is drawn.
  if (const std::string why = board::CheckSpriteBounds(layout, sizes); !why.empty()) {
    std::fprintf(stderr, "skingen: skin %d: %s\n", n, why.c_str());
    return false;
  }
  // The layout goes first, and if that fails the sprite file is not written.
  return WriteFile(folder + "/" + board::LayoutFileName(n), board::FormatBoardLayout(layout)) &&
         WriteFile(folder + "/" + board::SpriteFileName(n), stream);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: skingen <DATA folder> <skin numbers...>\n");
    return 2;
  }
  // Qt needs this object before it can work with fonts, which the title, the cube faces and two of
  // the icons use. It also removes the options meant for Qt from argc and argv, so the loop sees
  // only the remaining arguments.
  QGuiApplication app(argc, argv);
  for (int i = 2; i < argc; ++i) {
    // atoi returns 0 for text that is not a number, which the range check below then refuses.
    const int n = std::atoi(argv[i]);
    if (n < 1 || n > kStyleCount) {
      std::fprintf(stderr, "skingen: no style for skin %s\n", argv[i]);
      return 1;
    }
    // Stops at the first failure; the skins written before it stay on disk.
    if (!WriteSkin(argv[1], n)) return 1;
  }
  return 0;
}
