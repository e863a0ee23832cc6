// The skinned frame: the nine-part painter against a slow painter written
// here pixel by pixel, for a table of skins, sizes and modes; models,
// inheritance and transparency; the margins; bevels and the caption; the
// alignment of children; resizing and moving with the mouse.
#include <QApplication>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "components/Frame.h"
#include "components/support/FixtureDlg.h"
#include "components/support/Pixels.h"
#include "ui_ControlsFixture.h"
#include "support/Patience.h"

namespace {

using components::TCustomFrame;
using components::TFrame;

// A skin whose every pixel tells where it came from; pixels on the
// diagonal x == y are the transparent colour (pure blue).
const QRgb kKey = qRgb(0, 0, 255);
// Red holds the column and green the row: with seed 0, pixel (5, 3) is (20, 13, 200). The seed
// shifts red and blue, so two skins can be told apart. Sides up to 63 with seed 0 keep the
// channels from wrapping, and blue stays below the key's 255.
QImage Skin(int w, int h, int seed = 0) {
  QImage image(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.setPixel(x, y, x == y ? kKey : qRgb(4 * x + seed, 4 * y + 1, 200 - seed));
  return image;
}

// The case tables fill these fields by position, so their order must stay: skin, four margins,
// stretched, outline, panel.
struct Look {
  QImage skin;  // null: none
  int L = 10, T = 10, R = 10, B = 10;
  bool stretched = false, outline = false;
  QRgb panel = qRgb(212, 208, 200);
};

// The face pixel by pixel as the nine-part rules give it. `under` gives
// the parent's pixel for a transparent frame (empty: opaque).
QRgb SlowPixel(const Look& k, int W, int H, int x, int y, const std::function<QRgb(int, int)>& under) {
  // Without a skin there is nothing to cut: a transparent frame shows its parent everywhere, an
  // opaque one its panel colour.
  if (k.skin.isNull() || k.skin.width() == 0) return under ? under(x, y) : k.panel;
  const int w = k.skin.width(), h = k.skin.height();
  // Negative margins count as none.
  int L = std::max(0, k.L), T = std::max(0, k.T), R = std::max(0, k.R), B = std::max(0, k.B);
  // The right margin gives way before the left, and the bottom before the top. A skin 12 wide with
  // margins of 8 loses only R, leaving a middle of 4; one 6 wide loses both, leaving a middle of
  // 6.
  if (w < L + R) R = 0;
  if (w < L) L = 0;
  if (h < T + B) B = 0;
  if (h < T) T = 0;
  // The size of the skin's middle part. Either may be 0, as with a skin 16 wide and margins of 8;
  // the tests for 0 below then also keep the remainders from dividing by zero.
  const int pw = w - L - R, ph = h - T - B;
  std::optional<QPoint> src;  // none: the panel colour
  auto across = [&](int sy) -> std::optional<QPoint> {
    // The right edge is tested before the left, so it wins where the two overlap. In a frame 12
    // wide with margins of 8 and a skin 40 wide, x = 4 already comes from skin column 32.
    if (x >= W - R) return QPoint(x - (W - R) + w - R, sy);
    if (x < L) return QPoint(x, sy);
    if (pw == 0) return std::nullopt;
    return QPoint(L + (x - L) % pw, sy);
  };
  // Down the frame the top wins over the bottom: in a frame 9 high with margins of 8, only row 8
  // comes from the bottom edge, from row 29 of a skin 30 high.
  if (y < T) {
    src = across(y);
  } else if (y >= H - B) {
    src = across(y - (H - B) + h - B);
  } else if (x >= W - R || x < L) {
    // The side edges repeat downwards even in stretched and outline modes; only the centre depends
    // on those.
    if (ph > 0) src = QPoint(x >= W - R ? x - (W - R) + w - R : x, T + (y - T) % ph);
  } else if (!k.outline && pw > 0 && ph > 0) {
    // With a skin 40 wide, margins of 8 and a frame 100 wide, x = 50 comes from column 8 + 42 * 24
    // / 84 = 20 when stretched and from 8 + 42 % 24 = 26 when tiled. The divisors are above 0,
    // since this branch is reached only between the margins.
    if (k.stretched)
      src = QPoint(L + (x - L) * pw / (W - R - L), T + (y - T) * ph / (H - B - T));
    else
      src = QPoint(L + (x - L) % pw, T + (y - T) % ph);
  }
  // A place with no source takes the panel colour even in a transparent frame; only key-coloured
  // skin pixels and a missing skin let the parent through.
  if (!src) return k.panel;
  const QRgb p = k.skin.pixel(*src);
  // The alpha byte is left out of the comparison. Without `under` the key colour is drawn like any
  // other.
  if (under && (p & 0xFFFFFF) == (kKey & 0xFFFFFF)) return under(x, y);
  return p | 0xFF000000;
}

QImage SlowFace(const Look& k, QSize size, const std::function<QRgb(int, int)>& under = {}) {
  QImage image(size, QImage::Format_RGB32);
  for (int y = 0; y < size.height(); ++y)
    for (int x = 0; x < size.width(); ++x) image.setPixel(x, y, SlowPixel(k, size.width(), size.height(), x, y, under));
  return image;
}

// Sets what SlowPixel models and takes the border away, which it knows nothing of. Transparency,
// inheritance and model are left alone, so a test may apply a look again without losing them.
void Apply(TCustomFrame& f, const Look& k) {
  f.setBitmap(k.skin);
  f.FrameMargins().SetBounds(k.L, k.T, k.R, k.B);
  f.setStretched(k.stretched);
  f.setOutline(k.outline);
  f.setColor(QColor(k.panel));
  f.setBorderWidth(0);
}

QImage Grab(QWidget& w) {
  w.show();
  return w.grab().toImage();
}

TEST(FramePainter, MatchesTheSlowPainter) {
  struct Case {
    const char* name;
    Look look;
    QSize size;
  } cases[] = {
      {"40x30 skin, margins 8, tiled", {Skin(40, 30), 8, 8, 8, 8}, {100, 70}},
      {"stretched centre", {Skin(40, 30), 8, 8, 8, 8, true}, {100, 70}},
      {"stretched centre shrunk", {Skin(40, 30), 8, 8, 8, 8, true}, {30, 20}},
      {"outline over stretched", {Skin(40, 30), 8, 8, 8, 8, true, true}, {100, 70}},
      {"uneven margins", {Skin(39, 39), 3, 12, 20, 5}, {151, 47}},
      {"board banner skin", {Skin(39, 39), 10, 10, 10, 10}, {250, 50}},
      {"narrower than both margins", {Skin(12, 30), 8, 8, 8, 8}, {60, 40}},
      {"narrower than the left margin", {Skin(6, 30), 8, 8, 8, 8}, {60, 40}},
      {"lower than both margins", {Skin(40, 10), 8, 8, 8, 8}, {60, 40}},
      {"no middle to tile across", {Skin(16, 30), 8, 8, 8, 8}, {60, 40}},
      {"no middle to tile down", {Skin(40, 16), 8, 8, 8, 8, true}, {60, 40}},
      {"frame smaller than its margins", {Skin(40, 30), 8, 8, 8, 8}, {12, 9}},
      {"zero margins", {Skin(7, 5), 0, 0, 0, 0}, {50, 23}},
      {"negative margins", {Skin(20, 20), -4, 3, -9, 2}, {50, 30}},
      {"no skin", {QImage(), 8, 8, 8, 8}, {50, 30}},
  };
  // Each look is checked twice, as a whole face and as a clipped repaint.
  for (const Case& c : cases) {
    TFrame frame;
    Apply(frame, c.look);
    frame.resize(c.size);
    const QImage whole = SlowFace(c.look, c.size);
    ExpectSameImage(Grab(frame), whole, c.name);
    // A part repainted alone gives the same pixels.
    const QRect part = QRect(7, 5, 31, 17) & frame.rect();
    // The part starts at (7, 5), off the margins' corners, so tiling or scaling counted from the
    // clip's corner instead of the frame's would show. In the 12 by 9 frame the part shrinks to 5
    // by 4.
    ExpectSameImage(frame.grab(part).toImage(), whole.copy(part), std::string(c.name) + ", a part");
  }
}

// A parent frame with a child frame at (13, 9); the child's face over the
// parent's pixels.
struct Nested {
  // `parent` and the looks are declared before `child`, so they exist when it is made. The parent
  // widget owns the child and deletes it.
  Nested() : child(new TFrame(&parent)) {
    Apply(parent, parentLook);
    parent.resize(120, 80);
    child->setGeometry(13, 9, 70, 50);
    Apply(*child, childLook);
  }
  QImage ChildShot() {
    // Showing the parent shows the child too; only the child's area is then grabbed.
    parent.show();
    return child->grab().toImage();
  }
  std::function<QRgb(int, int)> Parent() {
    // Child pixel (0, 0) lies over parent pixel (13, 9). The offset and the size 120 by 80 must
    // match the constructor.
    return [this](int x, int y) { return SlowPixel(parentLook, 120, 80, x + 13, y + 9, {}); };
  }
  // The seeds differ, so the parent's pixels have blue 170 and the child's 200, and a pixel taken
  // from the wrong skin is noticed.
  Look parentLook{Skin(40, 30, 30), 8, 8, 8, 8};
  Look childLook{Skin(24, 24), 6, 6, 6, 6};
  TFrame parent;
  TFrame* child;
};

TEST(FramePainter, TransparentChildShowsItsParentThroughTheKeyColour) {
  struct Case {
    const char* name;
    bool stretched, outline, noSkin;
  } cases[] = {{"tiled", false, false, false}, {"stretched", true, false, false}, {"outline", false, true, false},
               {"no skin of its own", false, false, true}};
  for (const Case& c : cases) {
    Nested n;
    n.childLook.stretched = c.stretched;
    n.childLook.outline = c.outline;
    if (c.noSkin) n.childLook.skin = QImage();
    // The constructor has already applied the unchanged look, so the altered one has to be applied
    // again.
    Apply(*n.child, n.childLook);
    n.child->setTransparent(true);
    n.child->setTransparentColor(QColor(kKey));
    const QImage whole = SlowFace(n.childLook, {70, 50}, n.Parent());
    ExpectSameImage(n.ChildShot(), whole, c.name);
    const QRect part(9, 4, 40, 33);
    ExpectSameImage(n.child->grab(part).toImage(), whole.copy(part), std::string(c.name) + ", a part");
  }
}

TEST(FramePainter, TransparentFrameOutsideAFrameIsOpaque) {
  QWidget form;
  auto* frame = new TFrame(&form);
  const Look look{Skin(24, 24), 6, 6, 6, 6};
  Apply(*frame, look);
  frame->setTransparent(true);
  frame->setTransparentColor(QColor(kKey));
  frame->setGeometry(5, 5, 60, 40);
  form.show();
  // The parent here is a plain widget, not a frame, so the transparent setting has no effect and
  // the diagonal is expected in the key colour itself.
  EXPECT_FALSE(frame->EffectiveTransparent());
  ExpectSameImage(frame->grab().toImage(), SlowFace(look, {60, 40}), "on a form");
}

TEST(FramePainter, InheritanceAndModelTakeTheOtherFramesSkin) {
  Nested n;
  n.child->setInheritance(true);
  // The parent's skin is cut afresh for the child's 70 by 50; the face is not a window onto the
  // parent's own.
  ExpectSameImage(n.ChildShot(), SlowFace(n.parentLook, {70, 50}), "inherits the parent's skin");

  // A model wins over the parent, and its own centre mode comes with it.
  TFrame model;
  Look modelLook{Skin(30, 20, 60), 5, 4, 5, 4, true};
  Apply(model, modelLook);
  // Inheritance is still on here, which is what lets the check below show that the model comes
  // first.
  ASSERT_TRUE(n.child->setModel(&model));
  modelLook.panel = n.childLook.panel;
  ExpectSameImage(n.ChildShot(), SlowFace(modelLook, {70, 50}), "the model's skin");

  // A model that goes away leaves the frame its own skin.
  {
    TFrame shortLived;
    Apply(shortLived, modelLook);
    // Inheritance goes off first; otherwise the parent's skin, not the child's own, would be next
    // in line once the model is gone.
    n.child->setInheritance(false);
    ASSERT_TRUE(n.child->setModel(&shortLived));
  }
  // The model was destroyed at the end of the block, and its user no longer points to it.
  EXPECT_EQ(n.child->Model(), nullptr);
  ExpectSameImage(n.ChildShot(), SlowFace(n.childLook, {70, 50}), "own skin again");
}

TEST(FrameModel, ChainsThatWouldLoopAreRefused) {
  TFrame a, b, c;
  EXPECT_TRUE(a.setModel(&b));
  EXPECT_TRUE(b.setModel(&c));
  // With a taking b and b taking c, c taking a would close the ring; a frame taking itself is the
  // shortest ring. A refused call leaves c without a model.
  EXPECT_FALSE(c.setModel(&a));
  EXPECT_FALSE(c.setModel(&c));
  EXPECT_EQ(c.Model(), nullptr);
  // Users lists direct users only: a, which takes b itself.
  EXPECT_EQ(b.Users(), std::vector<TCustomFrame*>{&a});

  // Through inheritance: a parent that would take, as its model, a child
  // that inherits from it.
  TFrame parent;
  auto* child = new TFrame(&parent);
  child->setInheritance(true);
  EXPECT_FALSE(parent.setModel(child));

  // A loop closed afterwards by inheritance still paints (its own skin).
  TFrame p2;
  auto* c2 = new TFrame(&p2);
  // The same pair in the other order: the child does not inherit yet, so the model is accepted.
  // Turning inheritance on afterwards closes the loop, and painting must still come to an end.
  ASSERT_TRUE(p2.setModel(c2));
  c2->setInheritance(true);
  const Look look{Skin(20, 20), 4, 4, 4, 4};
  Apply(*c2, look);
  c2->resize(30, 30);
  p2.resize(40, 40);
  p2.show();
  ExpectSameImage(c2->grab().toImage(), SlowFace(look, {30, 30}), "loop falls back to the frame itself");
}

TEST(FrameModel, ModelChangesReachItsUsers) {
  TFrame model, user;
  user.setModel(&model);
  auto* child = new QWidget(&user);
  child->setProperty("Align", "alClient");
  user.resize(100, 60);
  user.AlignControls();
  // The user's own margins are the default 10 on each side, so 100 by 60 leaves 80 by 40.
  EXPECT_EQ(child->geometry(), QRect(10, 10, 80, 40));
  // No AlignControls call follows: the change itself must reach the user and realign its child.
  // The width becomes 100 - 3 - 5 = 92 and the height 60 - 4 - 6 = 50.
  model.ClientMargins().SetBounds(3, 4, 5, 6);  // the model's client margins count for its users
  EXPECT_EQ(child->geometry(), QRect(3, 4, 92, 50));
  // Without the model the user's own margins count again, also without a call to realign.
  user.setModel(nullptr);
  EXPECT_EQ(child->geometry(), QRect(10, 10, 80, 40));
}

TEST(FrameModel, DefaultModelIsTakenByFramesMadeLater) {
  TFrame first, second;
  first.setDefaultModel(true);
  TFrame third;
  EXPECT_EQ(third.Model(), &first);
  // Only one frame holds the mark at a time, so setting it here clears it on the first.
  second.setDefaultModel(true);
  EXPECT_FALSE(first.DefaultModel());
  TFrame fourth;
  EXPECT_EQ(fourth.Model(), &second);
}

TEST(FrameMargins, OneSideSetsAllFourOnce) {
  components::TMargins m(1, 2, 3, 4);
  int changes = 0;
  m.OnChange = [&](components::TMargins*) { ++changes; };
  m.setRight(30);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(m, components::TMargins(1, 2, 30, 4));
  // Four sides change, but the handler is called once.
  m.Assign(components::TMargins(5, 6, 7, 8));
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(m.Text(), "5,6,7,8");
  // Too few numbers, a part that is no number and an empty text are each refused as a whole: the
  // old margins stay, and the count of changes stays at 2.
  for (const char* bad : {"1,2,3", "1,2,x,4", ""}) {
    m.SetText(bad);
    EXPECT_EQ(m, components::TMargins(5, 6, 7, 8)) << bad;
  }
  EXPECT_EQ(changes, 2);
  // Blanks around the numbers are accepted, and so is a negative margin.
  m.SetText(" -1, 0 ,2,3");
  EXPECT_EQ(m, components::TMargins(-1, 0, 2, 3));
}

TEST(FrameAlignment, ChildrenFillTheClientMarginsInOrder) {
  TFrame frame;
  frame.resize(200, 100);
  frame.ClientMargins().SetBounds(5, 6, 7, 8);
  auto child = [&](const char* align, int w, int h) {
    auto* c = new QWidget(&frame);
    c->resize(w, h);
    c->setProperty("Align", align);
    return c;
  };
  // The client child is made first, yet it takes only what the edge children leave.
  QWidget* client = child("alClient", 1, 1);
  QWidget* top = child("alTop", 1, 20);
  QWidget* left = child("alLeft", 30, 1);
  QWidget* bottom = child("alBottom", 1, 10);
  QWidget* free = child("", 17, 13);
  free->move(150, 70);
  frame.show();
  frame.AlignControls();
  // The margins leave 188 by 86 at (5, 6). The top child takes 20 rows and the bottom one 10,
  // ending at 100 - 8; the left child gets the 56 rows between them, and the client the remaining
  // 188 - 30 = 158 columns.
  EXPECT_EQ(top->geometry(), QRect(5, 6, 188, 20));
  EXPECT_EQ(bottom->geometry(), QRect(5, 82, 188, 10));
  EXPECT_EQ(left->geometry(), QRect(5, 26, 30, 56));
  EXPECT_EQ(client->geometry(), QRect(35, 26, 158, 56));
  // A child with an empty Align keeps the place and size it was given.
  EXPECT_EQ(free->geometry(), QRect(150, 70, 17, 13));
  frame.resize(300, 100);  // a resize realigns
  EXPECT_EQ(client->geometry(), QRect(35, 26, 258, 56));
}

// Bevels and captions on a plain panel colour.
struct Plain {
  Plain() {
    frame.resize(120, 60);
    frame.setColor(QColor(200, 200, 200));
    frame.setBorderWidth(0);
    QPalette p = frame.palette();
    // Black text on light grey is what Ink relies on to tell the caption from the face.
    p.setColor(QPalette::WindowText, Qt::black);
    frame.setPalette(p);
  }
  TFrame frame;
};

TEST(FrameDecoration, BevelsInsideTheBorder) {
  const QColor face(200, 200, 200);
  // As drawn: the palette's colours at 8 bits a channel.
  const QColor shadow(QApplication::palette().color(QPalette::Dark).rgb());
  const QColor light(QApplication::palette().color(QPalette::Light).rgb());
  // With equal colours a raised bevel could not be told from a lowered one.
  ASSERT_NE(shadow, light);
  struct Case {
    TCustomFrame::TBevelCut inner, outer;
    int width, border;
    // top-left colour and bottom-right colour of the lines, outside in
    std::vector<std::pair<QColor, QColor>> lines;
  } cases[] = {
      {TCustomFrame::bvLowered, TCustomFrame::bvNone, 1, 0, {{shadow, light}}},
      {TCustomFrame::bvRaised, TCustomFrame::bvNone, 2, 0, {{light, shadow}, {light, shadow}}},
      {TCustomFrame::bvRaised, TCustomFrame::bvLowered, 1, 2, {{light, shadow}, {shadow, light}}},
      {TCustomFrame::bvNone, TCustomFrame::bvLowered, 1, 1, {{shadow, light}}},
  };
  for (const Case& c : cases) {
    Plain p;
    p.frame.setBevelInner(c.inner);
    p.frame.setBevelOuter(c.outer);
    p.frame.setBevelWidth(c.width);
    p.frame.setBorderWidth(c.border);
    const QImage shot = Grab(p.frame);
    // `i` walks inward one pixel at a time from the border. On the 120 by 60 frame the opposite
    // lines lie at 119 - i and 59 - i.
    int i = c.border;
    // Counted inward, the lines of the inner bevel come first and those of the outer one after
    // them. With a border of 2, inner raised and outer lowered, pixel 2 is light at the top left,
    // pixel 3 is shadow, and pixel 4 is face again.
    for (auto [first, second] : c.lines) {
      EXPECT_EQ(shot.pixelColor(60, i), first) << "top line " << i;
      EXPECT_EQ(shot.pixelColor(i, 30), first) << "left line " << i;
      EXPECT_EQ(shot.pixelColor(119 - i, 30), second) << "right line " << i;
      EXPECT_EQ(shot.pixelColor(60, 59 - i), second) << "bottom line " << i;
      // The right line runs through the top-right corner, which therefore has the second colour.
      EXPECT_EQ(shot.pixelColor(119 - i, i), second) << "top-right corner " << i;
      ++i;
    }
    // `i` now stands on the first pixel inside the last bevel line.
    EXPECT_EQ(shot.pixelColor(60, i), face);
    if (c.border > 0) {
      EXPECT_EQ(shot.pixelColor(60, 0), face);  // the border is left free
    }
  }
}

// Dark pixels of black text, smoothed or not.
bool Ink(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 90; }

// The box of the caption's pixels.
QRect InkBox(const QImage& image) {
  // Starts as a null rectangle and grows by each ink pixel; an image without ink gives an empty
  // box, which callers can test for.
  QRect box;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (Ink(image, x, y)) box |= QRect(x, y, 1, 1);
  return box;
}

TEST(FrameDecoration, CaptionPlacedByItsAlignmentsWithinTheClientMargins) {
  struct Case {
    TCustomFrame::TAlignment h;
    TCustomFrame::TVAlignment v;
    int left, top;  // the caption's text rectangle, from the margins
  } cases[] = {
      {TCustomFrame::taLeftJustify, TCustomFrame::vaTop, -1, -1},
      {TCustomFrame::taRightJustify, TCustomFrame::vaBottom, -1, -1},
      {TCustomFrame::taCenter, TCustomFrame::vaCenter, -1, -1},
  };
  // This frame is never drawn; it only supplies the font by which the text is measured.
  Plain reference;
  reference.frame.setCaption("Joueurs");
  reference.frame.ClientMargins().SetBounds(4, 3, 6, 5);
  const QFontMetrics fm(reference.frame.font());
  const int tw = fm.horizontalAdvance("Joueurs"), th = fm.height();
  for (const Case& c : cases) {
    Plain p;
    p.frame.setCaption("Joueurs");
    p.frame.ClientMargins().SetBounds(4, 3, 6, 5);
    p.frame.setAlignment(c.h);
    p.frame.setVAlignment(c.v);
    const QRect ink = InkBox(Grab(p.frame));
    ASSERT_FALSE(ink.isEmpty());
    // Margins 4, 3, 6 and 5 leave 110 by 52 of the 120 by 60 frame. Right-justified text therefore
    // starts at 114 - tw, and centred text at 4 plus half of what 110 leaves over.
    const int x = c.h == TCustomFrame::taLeftJustify ? 4 : c.h == TCustomFrame::taRightJustify ? 120 - 6 - tw
                                                                                                : 4 + (110 - tw) / 2;
    const int y = c.v == TCustomFrame::vaTop ? 3 : c.v == TCustomFrame::vaBottom ? 60 - 5 - th : 3 + (52 - th) / 2;
    // a pixel of slack for the glyphs' bearings
    EXPECT_TRUE(QRect(x - 1, y, tw + 2, th).contains(ink)) << ink.x() << "," << ink.y() << " " << ink.width() << "x"
                                                   << ink.height() << " not in " << x << "," << y;
    // Lying inside the rectangle is not enough, as a clipped caption would too; the ink must also
    // start near the left edge and have nearly the full text width.
    EXPECT_LE(ink.left() - x, 2);
    EXPECT_GE(ink.width(), tw - 3);
  }
}

TEST(FrameDecoration, DisabledCaptionIsStruckOutAndText3dRaised) {
  Plain on, off;
  for (Plain* p : {&on, &off}) p->frame.setCaption("Partie");
  off.frame.setEnabled(false);
  const QImage a = Grab(on.frame), b = Grab(off.frame);
  // The enabled caption's box serves for both pictures, since the two texts stand in the same
  // place.
  const QRect ink = InkBox(a);
  // A row inside the text that is all ink only when struck out.
  auto longestRun = [](const QImage& image, QRect box) {
    int best = 0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
      int run = 0;
      for (int x = box.left(); x <= box.right(); ++x) {
        // Any lighter pixel ends the run, so only an unbroken line across the letters gets near
        // the full width.
        run = Ink(image, x, y) ? run + 1 : 0;
        best = std::max(best, run);
      }
    }
    return best;
  };
  // Letters alone never fill half a row without a break, while the strike-out line spans the text,
  // give or take 2 pixels.
  EXPECT_LT(longestRun(a, ink), ink.width() / 2);
  EXPECT_GE(longestRun(b, ink), ink.width() - 2);

  // Raised look: the caption once more, one pixel up and left, in the panel
  // colour, under the black one.
  Plain raised;
  raised.frame.setCaption("Partie");
  raised.frame.setColor(QColor(200, 200, 200));
  // The white skin makes the copy in the panel colour visible. On a plain face of that same grey,
  // the neighbour test below would pass without any raised text.
  QImage white(30, 30, QImage::Format_RGB32);
  white.fill(Qt::white);
  raised.frame.setBitmap(white);
  raised.frame.setText3d(true);
  const QImage r = Grab(raised.frame);
  const QRect rInk = InkBox(r);
  bool shifted = false;
  // One ink pixel whose upper-left neighbour has exactly the panel colour is enough, since the
  // rest of the face is white.
  for (int y = rInk.top(); y <= rInk.bottom(); ++y)
    for (int x = rInk.left(); x <= rInk.right(); ++x)
      if (Ink(r, x, y) && r.pixelColor(x - 1, y - 1) == QColor(200, 200, 200)) shifted = true;
  EXPECT_TRUE(shifted);
}

TEST(FrameDecoration, BevelTextSitsInAGapOfTheTopLine) {
  Plain p;
  p.frame.setBevelInner(TCustomFrame::bvLowered);
  p.frame.setBevelText("Options");
  p.frame.resize(200, 60);
  const QImage shot = Grab(p.frame);
  const QFontMetrics fm(p.frame.font());
  // The gap starts at pixel 11 and is as wide as the text with a leading space. The bevel line
  // must still be there at pixel 10 and must be back where the gap ends.
  const int gapLeft = 10 + 1, gapWidth = fm.horizontalAdvance(" Options");
  const QColor shadow(QApplication::palette().color(QPalette::Dark).rgb());
  EXPECT_EQ(shot.pixelColor(gapLeft - 1, 0), shadow);
  EXPECT_NE(shot.pixelColor(gapLeft + 1, 0), shadow);
  EXPECT_EQ(shot.pixelColor(gapLeft + gapWidth, 0), shadow);
  // The box covers the whole picture, so this check relies on the bevel's shadow being lighter
  // than Ink's limit; a darker one would stretch the box to the frame's edge.
  const QRect ink = InkBox(shot);
  EXPECT_GE(ink.left(), gapLeft);
  EXPECT_LE(ink.right(), gapLeft + gapWidth);
}

TEST(FrameMouse, DragsResizeOrMoveAsAllowed) {
  QWidget form;
  form.resize(400, 300);
  auto* frame = new TFrame(&form);
  frame->setGeometry(50, 40, 120, 80);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, testsupport::kPatienceMs)) << "the form to show";
  std::vector<QRect> sizing;
  frame->OnSizingControl = [&](TCustomFrame*, const QRect& r) { sizing.push_back(r); };
  auto drag = [&](QPoint from, QPoint by) {
    QTest::mousePress(frame, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(from + by), frame->mapToGlobal(QPointF(from + by)), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(frame, &move);
    QTest::mouseRelease(frame, Qt::LeftButton, {}, from + by);
  };

  int clicks = 0;
  frame->OnClick = [&](TCustomFrame*) { ++clicks; };
  drag({118, 40}, {30, 0});  // not allowed: nothing, not even a click outside
  EXPECT_EQ(frame->geometry(), QRect(50, 40, 120, 80));
  EXPECT_EQ(clicks, 0);
  QTest::mouseClick(frame, Qt::LeftButton, {}, {118, 40});
  EXPECT_EQ(clicks, 1);

  frame->setAllowResize(TCustomFrame::szRight | TCustomFrame::szBottom);
  auto cursorAt = [&](QPoint p) {
    QMouseEvent hover(QEvent::MouseMove, QPointF(p), frame->mapToGlobal(QPointF(p)), Qt::NoButton, Qt::NoButton, {});
    QApplication::sendEvent(frame, &hover);
    return frame->cursor().shape();
  };
  EXPECT_EQ(cursorAt({115, 40}), Qt::SplitHCursor);
  EXPECT_EQ(cursorAt({60, 75}), Qt::SplitVCursor);
  EXPECT_EQ(cursorAt({60, 40}), Qt::ArrowCursor);
  drag({118, 40}, {30, 5});
  EXPECT_EQ(frame->geometry(), QRect(50, 40, 150, 80));
  drag({60, 78}, {3, -20});
  EXPECT_EQ(frame->geometry(), QRect(50, 40, 150, 60));
  ASSERT_FALSE(sizing.empty());
  EXPECT_EQ(sizing.back().size(), QSize(150, 60));
  EXPECT_EQ(frame->DragMode(), 0);
  EXPECT_EQ(clicks, 1);  // a drag is no click

  // The owner may take the rectangle instead.
  QRect asked;
  frame->OnResizing = [&](TCustomFrame*, const QRect& r) { asked = r; };
  drag({148, 30}, {-40, 0});
  EXPECT_EQ(frame->geometry(), QRect(50, 40, 150, 60));
  EXPECT_EQ(asked.size(), QSize(110, 60));

  // Moving the whole panel happens during the drag.
  frame->setAllowResize(TCustomFrame::szTrackMove);
  EXPECT_EQ(cursorAt({60, 30}), Qt::DragMoveCursor);
  drag({60, 30}, {-20, 15});
  EXPECT_EQ(frame->geometry(), QRect(30, 55, 150, 60));
}

// Both controls as a stored layout sets them.
TEST(FrameLayout, PropertiesFromTheDesignedForm) {
  QWidget form;
  Ui::TControlsFixture ui;
  ui.setupUi(&form);
  form.show();
  TFrame& f = *ui.Frame3;
  EXPECT_EQ(f.FrameMargins(), components::TMargins(8, 8, 8, 8));
  EXPECT_EQ(f.ClientMargins(), components::TMargins(4, 5, 6, 7));
  EXPECT_TRUE(f.Stretched());
  EXPECT_TRUE(f.Outline());
  EXPECT_EQ(f.Caption(), "Joueurs");
  EXPECT_EQ(f.Alignment(), TCustomFrame::taLeftJustify);
  EXPECT_EQ(f.VAlignment(), TCustomFrame::vaTop);
  EXPECT_EQ(f.BevelInner(), TCustomFrame::bvLowered);
  EXPECT_EQ(f.AllowResize(), TCustomFrame::szRight | TCustomFrame::szBottom);
  EXPECT_EQ(f.Color(), QColor(10, 20, 30));
  // With client margins 4, 5, 6 and 7, this is the area left inside 200 by 160.
  EXPECT_EQ(ui.LListBox1->geometry(), QRect(4, 5, 190, 148));  // inside the client margins
  EXPECT_EQ(ui.Pub1->StaticText(), "12 joueurs");
  EXPECT_EQ(ui.Pub1->TextColor(), QColor(255, 0, 0));
  EXPECT_EQ(ui.Pub1->PointColor(), QColor(128, 0, 0));
  EXPECT_TRUE(ui.Pub1->Scrolling());
}

// Every mode side by side, for the eye.
TEST(FrameScreenshot, EachMode) {
  QWidget form;
  form.resize(440, 200);
  form.setAutoFillBackground(true);
  QImage skin(39, 39, QImage::Format_RGB32);
  for (int y = 0; y < 39; ++y)
    for (int x = 0; x < 39; ++x) {
      // The distance to the nearest side of the skin gives a brown rim 3 wide, then a band that
      // darkens inward up to the default margin of 10, then a green chequered middle.
      const int edge = std::min({x, y, 38 - x, 38 - y});
      const QColor c = edge < 3 ? QColor(90, 50, 20) : edge < 10 ? QColor(160 - 8 * edge, 110 - 6 * edge, 60)
                                                                 : ((x / 4 + y / 4) % 2 ? QColor(40, 110, 60) : QColor(30, 90, 50));
      skin.setPixelColor(x, y, c);
    }
  skin.setPixelColor(19, 19, QColor(0, 0, 0));
  struct Mode {
    const char* caption;
    QRect place;
    std::function<void(TFrame&)> set;
  } modes[] = {
      {"Tiled", {10, 10, 130, 80}, [](TFrame&) {}},
      {"Stretched", {150, 10, 130, 80}, [](TFrame& f) { f.setStretched(true); }},
      {"Outline", {290, 10, 130, 80}, [](TFrame& f) { f.setOutline(true); }},
      {"Narrow", {10, 100, 130, 80}, [](TFrame& f) { f.FrameMargins().SetBounds(25, 10, 25, 10); }},
      {"Bevels", {150, 100, 130, 80},
       [](TFrame& f) {
         f.setBitmap(QImage());
         f.setBevelInner(TCustomFrame::bvRaised);
         f.setBevelOuter(TCustomFrame::bvLowered);
         f.setBevelText("Texte");
       }},
  };
  std::vector<TFrame*> frames;
  for (const Mode& m : modes) {
    auto* f = new TFrame(&form);
    f->setBitmap(skin);
    f->setGeometry(m.place);
    f->setCaption(QString::fromLatin1(m.caption));
    f->setText3d(true);
    // The mode's own settings come last so that they can replace the common ones, as "Bevels" does
    // when it takes the skin away.
    m.set(*f);
    frames.push_back(f);
  }
  auto* holder = new TFrame(&form);  // a transparent frame inside a frame
  holder->setBitmap(skin);
  holder->setGeometry(290, 100, 130, 80);
  auto* glass = new TFrame(holder);
  QImage ring = skin.copy();
  // Columns and rows 8 to 30 turn black. No key colour is set on this frame, and the check at the
  // end expects the black to let the holder through.
  for (int y = 8; y < 31; ++y)
    for (int x = 8; x < 31; ++x) ring.setPixelColor(x, y, Qt::black);
  glass->setBitmap(ring);
  glass->setTransparent(true);
  glass->setGeometry(20, 15, 90, 50);
  glass->setCaption("Transparent");

  const QImage shot = Grab(form);
  // The checks below use fixed pixel positions, which would miss their targets in a picture
  // grabbed at another scale.
  ASSERT_EQ(shot.size(), QSize(440, 200));
  SaveScreenshot(shot, "frames-each-mode");
  // Corners as cut, the outline's centre in the panel colour, the
  // transparent centre showing the holder's green.
  EXPECT_EQ(shot.pixelColor(10, 10), QColor(90, 50, 20));
  // The indices follow the order of `modes`: 2 is "Outline" and 4 is "Bevels".
  EXPECT_EQ(shot.pixelColor(290 + 65, 10 + 60), frames[2]->Color());
  EXPECT_EQ(shot.pixelColor(150 + 10, 100 + 60), frames[4]->Color());
  // Either green will do, since the tiling of the holder's chequered middle decides which one lies
  // under this pixel.
  const QColor under = shot.pixelColor(290 + 20 + 15, 100 + 15 + 30);
  EXPECT_TRUE(under == QColor(40, 110, 60) || under == QColor(30, 90, 50));
  EXPECT_EQ(shot.pixelColor(290 + 20, 100 + 15), QColor(90, 50, 20));
}

}  // namespace
