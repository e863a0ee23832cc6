/*
 * Paints a panel from a bitmap skin cut by four margins into corners, edges and a centre, and lets
 * the mouse move or resize it. A frame can take its skin from a model or from its parent: SkinStep
 * follows those links, and the Effective methods read properties at the end of a chain. The users_
 * lists lead the other way, so that SkinChanged can repaint the frames that use a model.
 * paintEvent draws off screen, where PaintSkin has a transparent frame's parent paint the
 * background first. FrameList holds the existing frames, and its size bounds the walks along the
 * chains.
 */
#include "components/Frame.h"

#include <QChildEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRubberBand>
#include <QStringList>

#include <algorithm>

#include "platform/Color.h"

namespace components {

// ------------------------------------------------------------------ margins

void TMargins::SetBounds(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
  left_ = left;
  top_ = top;
  right_ = right;
  bottom_ = bottom;
  if (OnChange) OnChange(this);
}

QString TMargins::Text() const {
  return QStringLiteral("%1,%2,%3,%4").arg(left_).arg(top_).arg(right_).arg(bottom_);
}

void TMargins::SetText(const QString& text) {
  const QStringList parts = text.split(QLatin1Char(','));
  if (parts.size() != 4) return;
  // The values are collected first, so that a wrong count or one unreadable number leaves the old
  // margins whole and OnChange uncalled. Spaces around the numbers are allowed.
  std::int32_t v[4];
  for (int i = 0; i < 4; ++i) {
    bool ok = false;
    v[i] = parts[i].trimmed().toInt(&ok);
    if (!ok) return;
  }
  SetBounds(v[0], v[1], v[2], v[3]);
}

// ------------------------------------------------------------------ painter

namespace {

// Frames in order of creation, not owned: the constructor adds a frame and the destructor removes
// it. TakeDefaultModel searches the list from the end.
std::vector<TCustomFrame*>& FrameList() {
  static std::vector<TCustomFrame*> frames;
  return frames;
}

// PiecePainter reads the skin's scan lines as QRgb values, which needs this 32-bit format.
QImage DeviceBitmap(const QImage& image) {
  return image.isNull() ? QImage() : image.convertToFormat(QImage::Format_RGB32);
}

// Copies skin pieces into the target within what is left of the region to
// paint; a transparent panel keeps the target where the piece holds the key
// colour.
class PiecePainter {
 public:
  // origin is where the panel's (0, 0) lies in the target, so bounds_ is the target in panel
  // coordinates. The key loses its alpha, since Put compares colour alone. target and skin are
  // kept by reference and must outlive the painter.
  PiecePainter(QImage& target, QPoint origin, QRegion region, const QImage& skin, bool blend, QRgb key, QRgb panel)
      : target_(target), origin_(origin), bounds_(target.rect().translated(-origin)), left_(std::move(region)),
        skin_(skin), blend_(blend), key_(key & 0xFFFFFFu), panel_(panel) {}

  const QRegion& Left() const { return left_; }
  void Exclude(const QRect& r) { left_ -= r; }

  // dst in panel coordinates; the skin pixel of panel (x, y) is
  // (sx(x), sy(y)).
  template <typename MapX, typename MapY>
  void Map(const QRect& dst, MapX sx, MapY sy) {
    // The column mapping is computed once per part and reused for its rows. Pixels that map
    // outside the skin leave the target as it is.
    std::vector<int> columns;
    ForEachPart(dst, [&](const QRect& r) {
      columns.resize(static_cast<std::size_t>(r.width()));
      for (int x = r.left(); x <= r.right(); ++x) columns[static_cast<std::size_t>(x - r.left())] = sx(x);
      for (int y = r.top(); y <= r.bottom(); ++y) {
        const int v = sy(y);
        if (v < 0 || v >= skin_.height()) continue;
        const QRgb* from = reinterpret_cast<const QRgb*>(skin_.constScanLine(v));
        QRgb* to = Row(y) + r.left() + origin_.x();
        for (int k = 0; k < r.width(); ++k) {
          const int u = columns[static_cast<std::size_t>(k)];
          if (u >= 0 && u < skin_.width()) Put(to[k], from[u]);
        }
      }
    });
  }

  // The skin's rectangle at `src`, unscaled, onto `dst`.
  void Copy(const QRect& dst, QPoint src) {
    // Panel x reads skin x + shift: dst at 40 and src at 10 give -30, so panel 45 reads skin 15.
    // Clipping dst to the shifted skin rectangle keeps the reads within the bitmap.
    const QPoint shift = src - dst.topLeft();
    ForEachPart(dst & skin_.rect().translated(-shift), [&](const QRect& r) {
      for (int y = r.top(); y <= r.bottom(); ++y) {
        const QRgb* from = reinterpret_cast<const QRgb*>(skin_.constScanLine(y + shift.y())) + r.left() + shift.x();
        QRgb* to = Row(y) + r.left() + origin_.x();
        if (!blend_)
          std::copy(from, from + r.width(), to);
        else
          for (int k = 0; k < r.width(); ++k) Put(to[k], from[k]);
      }
    });
  }

  // Writes the panel colour even when blend_ is set. right() is the last pixel inside a QRect,
  // hence the + 1.
  void Fill(const QRect& dst) {
    ForEachPart(dst, [&](const QRect& r) {
      for (int y = r.top(); y <= r.bottom(); ++y)
        std::fill(Row(y) + r.left() + origin_.x(), Row(y) + r.right() + 1 + origin_.x(), panel_);
    });
  }

 private:
  // What is left to paint of dst, inside the target, rectangle by rectangle.
  template <typename F>
  void ForEachPart(const QRect& dst, F f) {
    const QRect clipped = dst & bounds_;
    if (clipped.isEmpty()) return;
    if (left_.rectCount() == 1) {
      const QRect r = clipped & left_.boundingRect();
      if (!r.isEmpty()) f(r);
      return;
    }
    for (const QRect& r : left_ & clipped) f(r);
  }
  QRgb* Row(int y) { return reinterpret_cast<QRgb*>(target_.scanLine(y + origin_.y())); }
  void Put(QRgb& to, QRgb p) const {
    if (!blend_ || (p & 0xFFFFFFu) != key_) to = p | 0xFF000000u;
  }

  QImage& target_;
  QPoint origin_;
  QRect bounds_;
  QRegion left_;
  const QImage& skin_;
  bool blend_;
  QRgb key_, panel_;
};

int Positive(int v) { return std::max(0, v); }

}  // namespace

void TCustomFrame::PaintSkin(QImage& target, QPoint origin, const QRegion& region, bool alternate) const {
  // origin and region refer to the client area: origin is its top-left corner in the target,
  // region the part of it to paint.
  const QRect client = ClientRect();
  const int W = client.width(), H = client.height();
  const QRegion area = region & QRect(0, 0, W, H);
  if (area.isEmpty()) return;

  const bool transparent = EffectiveTransparent();
  // The parent goes first, so its picture shows through this skin's key colour; a transparent
  // parent calls its own parent in the same way. For a child at (20, 10) and origin (0, 0), the
  // parent gets origin (-20, -10) and the region moved by (20, 10). ParentFrame() is not null
  // here, as EffectiveTransparent tests it.
  if (transparent) {
    const TCustomFrame* parent = ParentFrame();
    const QPoint offset = mapTo(parent, client.topLeft()) - parent->ClientRect().topLeft();
    parent->PaintSkin(target, origin - offset, area.translated(offset), alternate);
  }

  const FrameSkin skin = EffectiveSkin(alternate);
  const QRgb panel = Color().rgb();
  const QImage empty;
  const QImage& bitmap = skin.bitmap ? *skin.bitmap : empty;
  PiecePainter paint(target, origin, area, bitmap, transparent, EffectiveTransparentColor().rgb(), panel);
  // Without a skin an opaque frame is plain panel colour, and a transparent one stays as its
  // parent painted it.
  if (bitmap.width() <= 0 || bitmap.height() <= 0) {
    if (!transparent) paint.Fill(QRect(0, 0, W, H));
    return;
  }

  // A skin narrower than its cut keeps what fits: the left (top) margin
  // first. Negative margins would read outside the bitmap.
  const int w = bitmap.width(), h = bitmap.height();
  int L = Positive(skin.margins.Left()), T = Positive(skin.margins.Top());
  int R = Positive(skin.margins.Right()), B = Positive(skin.margins.Bottom());
  // With w = 10, L = 8 and R = 4, R becomes 0 and L stays, leaving 2 columns to tile; with L = 12
  // both become 0 and the 10 columns are the tile.
  if (w < L + R) {
    R = 0;
    if (w < L) L = 0;
  }
  if (h < T + B) {
    B = 0;
    if (h < T) T = 0;
  }
  const int across = w - L - R, down = h - T - B;  // tiling periods; 0 means nothing to tile

  // Pieces from `from` to `to` along one axis, each from the skin's middle
  // starting at the phase of its place: calls piece(place, skinPlace, length).
  auto tile = [](int from, int to, int margin, int period, int skinEnd, auto piece) {
    // period must be above 0, which the callers test first. With margin 4, period 10 and a range
    // from 4 to 30, the pieces start at 4, 14 and 24, and the last is cut to 6 pixels.
    for (int x = from; x < to;) {
      const int s = margin + (x - margin) % period;
      const int n = std::min(skinEnd - s, to - x);
      piece(x, s, n);
      x += n;
    }
  };

  // Paints a full-width band: both corners, then the middle between them. Exclude then takes the
  // band out of the region, so when the margins do not fit in the panel, the top row wins over the
  // bottom row and both win over the columns.
  auto row = [&](int y, int height, int skinY) {
    const QRect band(0, y, W, height);
    if (height <= 0 || (paint.Left() & band).isEmpty()) return;
    paint.Copy(QRect(0, y, L, height), {0, skinY});
    paint.Copy(QRect(W - R, y, R, height), {w - R, skinY});
    if (across > 0)
      tile(L, W - R, L, across, w - R, [&](int x, int s, int n) { paint.Copy(QRect(x, y, n, height), {s, skinY}); });
    else
      paint.Fill(QRect(L, y, W - R - L, height));
    paint.Exclude(band);
  };
  row(0, T, 0);
  row(H - B, B, h - B);

  auto column = [&](int x, int width, int skinX) {
    if (width <= 0) return;
    if (down > 0)
      tile(T, H - B, T, down, h - B, [&](int y, int s, int n) { paint.Copy(QRect(x, y, width, n), {skinX, s}); });
    else
      paint.Fill(QRect(x, T, width, H - B - T));
    paint.Exclude(QRect(x, T, width, H - B - T));
  };
  column(0, L, 0);
  column(W - R, R, w - R);

  const QRect centre(L, T, W - R - L, H - B - T);
  // Outline puts the panel colour in the centre even on a transparent frame, and so does a skin
  // without a middle to tile.
  if (EffectiveOutline() || across <= 0 || down <= 0) {
    paint.Fill(centre);
  } else if (skin.stretched) {
    // With across = 10 and dw = 25, the last pixel, at x - L = 24, gives 240 / 25 = 9, still
    // inside the middle. The 64-bit product prevents overflow, and an empty centre never reaches
    // the division, since ForEachPart returns first.
    const int dw = centre.width(), dh = centre.height();
    paint.Map(
        centre, [&](int x) { return L + static_cast<int>(static_cast<long long>(x - L) * across / dw); },
        [&](int y) { return T + static_cast<int>(static_cast<long long>(y - T) * down / dh); });
  } else {
    tile(T, H - B, T, down, h - B, [&](int y, int sy, int rows) {
      tile(L, W - R, L, across, w - R, [&](int x, int sx, int n) { paint.Copy(QRect(x, y, n, rows), {sx, sy}); });
    });
  }
}

// ------------------------------------------------------------------ frame

TCustomFrame::TCustomFrame(QWidget* parent) : QWidget(parent) {
  resize(50, 50);
  // paintEvent fills its whole clipping rectangle, so Qt need not clear the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);  // the resize zones show their pointer
  setColor(platform::ToQColor(platform::clBtnFace));
  // Without these callbacks SetBounds would leave the frame and its users showing the old cut.
  frameMargins_.OnChange = [this](TMargins*) { SkinChanged(); };
  altMargins_.OnChange = [this](TMargins*) { SkinChanged(); };
  clientMargins_.OnChange = [this](TMargins*) { SkinChanged(); };
  FrameList().push_back(this);
}

TCustomFrame::~TCustomFrame() {
  // Unlinks both ways, or the model and the users would keep pointers to a dead frame. A user's
  // model_ is cleared before its Relayout, so that it no longer reads through this frame.
  if (model_) std::erase(model_->users_, this);
  for (TCustomFrame* user : users_) {
    user->model_ = nullptr;
    user->Relayout();
  }
  users_.clear();
  std::erase(FrameList(), this);
  // The rubber bands are created without a parent, so no parent widget deletes them.
  delete outer_;
  delete inner_;
}

const std::vector<TCustomFrame*>& TCustomFrame::AllFrames() { return FrameList(); }

// Called here and not in the base constructor, where the virtual metaObject() would still be that
// of TCustomFrame.
TFrame::TFrame(QWidget* parent) : TCustomFrame(parent) { TakeDefaultModel(); }

void TCustomFrame::TakeDefaultModel() {
  const auto& frames = FrameList();
  for (auto it = frames.rbegin(); it != frames.rend(); ++it)
    if (*it != this && (*it)->defaultModel_ && (*it)->metaObject() == metaObject()) {
      setModel(*it);
      return;
    }
}

// Keeps at most one default per exact class by clearing the flag on the others. Frames that
// already took the old default keep it as their model.
void TCustomFrame::setDefaultModel(bool on) {
  if (on)
    for (TCustomFrame* f : FrameList())
      if (f != this && f->metaObject() == metaObject()) f->defaultModel_ = false;
  defaultModel_ = on;
}

TCustomFrame* TCustomFrame::ParentFrame() const { return qobject_cast<TCustomFrame*>(parentWidget()); }

// The next frame whose skin this one uses, through the model or the parent.
namespace {
// A model takes precedence over inheritance. An inheriting frame whose parent is not a frame ends
// the chain, since ParentFrame() is then null.
const TCustomFrame* SkinStep(const TCustomFrame* f) {
  if (f->Model()) return f->Model();
  if (f->Inheritance()) return f->ParentFrame();
  return nullptr;
}
}  // namespace

bool TCustomFrame::ChainReaches(const TCustomFrame* frame) const {
  // A chain without repeats visits at most FrameList().size() frames, so one still running after
  // that has looped; it counts as reached, and setModel refuses it.
  const std::size_t limit = FrameList().size();
  const TCustomFrame* f = this;
  for (std::size_t n = 0; f && n <= limit; ++n, f = SkinStep(f))
    if (f == frame) return true;
  return f != nullptr;  // a chain longer than all frames loops already
}

// Returns false and changes nothing when the model's chain leads back here, as it does for the
// frame itself or for a child without a model that inherits from it. nullptr detaches. The users_
// lists must stay in step with model_, because SkinChanged and the destructor depend on them.
bool TCustomFrame::setModel(TCustomFrame* model) {
  if (model == model_) return true;
  if (model && model->ChainReaches(this)) return false;
  if (model_) std::erase(model_->users_, this);
  model_ = model;
  if (model_) model_->users_.push_back(this);
  Relayout();
  SkinChanged();
  return true;
}

FrameSkin TCustomFrame::EffectiveSkin(bool alternate) const {
  // Inheritance can close a loop that no model assignment saw (a parent that
  // uses its own child as model); such a loop falls back to the frame itself.
  const TCustomFrame* source = this;
  const std::size_t limit = FrameList().size();
  std::size_t n = 0;
  for (const TCustomFrame* next = SkinStep(source); next && n <= limit; next = SkinStep(next), ++n) source = next;
  if (n > limit) source = this;
  // An empty alternate bitmap falls back to the main skin. The result points into the source
  // frame, so it must be used before that frame is destroyed.
  if (alternate && source->altBitmap_.width() > 0 && source->altBitmap_.height() > 0)
    return {&source->altBitmap_, source->altMargins_, source->altStretched_};
  return {&source->bitmap_, source->frameMargins_, source->stretched_};
}

namespace {
// The frame at the end of the model chain (model loops are refused).
const TCustomFrame* ModelEnd(const TCustomFrame* f) {
  // Follows models alone, unlike SkinStep: a frame without a model that inherits its parent's skin
  // still uses its own client margins, outline, 3D text and transparency.
  const std::size_t limit = TCustomFrame::AllFrames().size();
  for (std::size_t n = 0; f->Model() && n <= limit; ++n) f = f->Model();
  return f;
}
}  // namespace

const TMargins& TCustomFrame::EffectiveClientMargins() const { return ModelEnd(this)->clientMargins_; }
bool TCustomFrame::EffectiveOutline() const { return ModelEnd(this)->outline_; }
bool TCustomFrame::EffectiveText3d() const { return ModelEnd(this)->text3d_; }
QColor TCustomFrame::EffectiveTransparentColor() const { return ModelEnd(this)->transparentColor_; }
bool TCustomFrame::ChainTransparent() const { return ModelEnd(this)->transparent_; }
bool TCustomFrame::EffectiveTransparent() const { return ParentFrame() && ChainTransparent(); }

void TCustomFrame::SkinChanged() {
  update();
  // The recursion ends because setModel refuses loops of models.
  for (TCustomFrame* user : users_) {
    user->Relayout();
    user->SkinChanged();
  }
}

// ------------------------------------------------------------------ setters

void TCustomFrame::setBitmap(const QImage& image) {
  bitmap_ = DeviceBitmap(image);
  SkinChanged();
}

void TCustomFrame::setAltBitmap(const QImage& image) {
  altBitmap_ = DeviceBitmap(image);
  SkinChanged();
}

#define FRAME_SETTER(name, member, after) \
  void TCustomFrame::name(decltype(member) v) { \
    if (member == v) return; \
    member = v; \
    after(); \
  }
// Members that users read through the model, in EffectiveSkin or ModelEnd, need SkinChanged, which
// passes the change on to those users. A new property of that kind belongs in this group.
FRAME_SETTER(setAltStretched, altStretched_, SkinChanged)
FRAME_SETTER(setStretched, stretched_, SkinChanged)
FRAME_SETTER(setOutline, outline_, SkinChanged)
FRAME_SETTER(setTransparent, transparent_, SkinChanged)
FRAME_SETTER(setText3d, text3d_, SkinChanged)
FRAME_SETTER(setAlternate, alternate_, Repaint)
FRAME_SETTER(setInheritance, inheritance_, Repaint)
FRAME_SETTER(setAlignment, alignment_, Repaint)
FRAME_SETTER(setVAlignment, vAlignment_, Repaint)
FRAME_SETTER(setBevelInner, bevelInner_, Relayout)
FRAME_SETTER(setBevelOuter, bevelOuter_, Relayout)
FRAME_SETTER(setBevelWidth, bevelWidth_, Relayout)
FRAME_SETTER(setBorderWidth, borderWidth_, Relayout)
FRAME_SETTER(setBorderStyle, borderStyle_, Relayout)
FRAME_SETTER(setCtl3D, ctl3d_, Relayout)
#undef FRAME_SETTER

void TCustomFrame::setTransparentColor(const QColor& color) {
  if (transparentColor_ == color) return;
  transparentColor_ = color;
  SkinChanged();
}

void TCustomFrame::setCaption(const QString& caption) {
  if (caption_ == caption) return;
  caption_ = caption;
  update();
}

void TCustomFrame::setBevelText(const QString& text) {
  if (bevelText_ == text) return;
  bevelText_ = text;
  update();
}

QColor TCustomFrame::Color() const { return palette().color(QPalette::Active, QPalette::Window); }

void TCustomFrame::setColor(const QColor& color) {
  QPalette p = palette();
  p.setColor(QPalette::Window, color);
  setPalette(p);
  update();
}

// ------------------------------------------------------------------ geometry

QRect TCustomFrame::ClientRect() const {
  // The edge must equal what paintEvent draws: two nested 3D rectangles of one pixel with ctl3d_,
  // one black line without.
  const int edge = borderStyle_ == bsSingle ? (ctl3d_ ? 2 : 1) : 0;
  return rect().adjusted(edge, edge, -edge, -edge);
}

QRect TCustomFrame::AlignRect() const {
  const TMargins& m = EffectiveClientMargins();
  return ClientRect().adjusted(m.Left(), m.Top(), -m.Right(), -m.Bottom());
}

void TCustomFrame::AlignControls() {
  QRect r = AlignRect();
  // The order shares out the space: top and bottom children take the full width, left and right
  // ones the height that remains. In a 100 x 100 area, alTop 20 high gets (0, 0, 100, 20), alLeft
  // 30 wide (0, 20, 30, 80) and alClient (30, 20, 70, 80). alClient does not shrink r, so two such
  // children overlap.
  static const char* const order[] = {"alTop", "alBottom", "alLeft", "alRight", "alClient"};
  for (const char* align : order)
    for (QObject* o : children()) {
      auto* child = qobject_cast<QWidget*>(o);
      if (!child || child->isWindow() || child->property("Align").toString() != QLatin1String(align)) continue;
      const QString a = QLatin1String(align);
      if (a == "alTop") {
        child->setGeometry(r.left(), r.top(), r.width(), child->height());
        r.setTop(r.top() + child->height());
      } else if (a == "alBottom") {
        child->setGeometry(r.left(), r.bottom() + 1 - child->height(), r.width(), child->height());
        r.setBottom(r.bottom() - child->height());
      } else if (a == "alLeft") {
        child->setGeometry(r.left(), r.top(), child->width(), r.height());
        r.setLeft(r.left() + child->width());
      } else if (a == "alRight") {
        child->setGeometry(r.right() + 1 - child->width(), r.top(), child->width(), r.height());
        r.setRight(r.right() - child->width());
      } else {
        child->setGeometry(r.left(), r.top(), std::max(0, r.width()), std::max(0, r.height()));
      }
    }
}

// ------------------------------------------------------------------ events

namespace {

// The three-dimensional rectangle: top and left in `first`, right and
// bottom (with the far corners) in `second`, then one pixel inside.
void Frame3D(QPainter& p, QRect& r, const QColor& first, const QColor& second, int width) {
  // r shrinks with each pass, so successive calls draw inwards, and the loop stops when nothing is
  // left.
  for (int i = 0; i < width && r.width() > 0 && r.height() > 0; ++i) {
    p.fillRect(r.left(), r.top(), r.width() - 1, 1, first);
    p.fillRect(r.left(), r.top(), 1, r.height() - 1, first);
    p.fillRect(r.right(), r.top(), 1, r.height(), second);
    p.fillRect(r.left(), r.bottom(), r.width(), 1, second);
    r.adjust(1, 1, -1, -1);
  }
}

}  // namespace

void TCustomFrame::paintEvent(QPaintEvent* event) {
  const QRect clip = event->rect() & rect();
  if (clip.isEmpty()) return;
  // The face of the clipping rectangle only, drawn off screen and copied.
  QImage face(clip.size(), QImage::Format_RGB32);
  face.fill(Color());
  const QRect client = ClientRect();
  // With the client area at (2, 2) and a clip at (30, 10), the client origin in face is (-28, -8)
  // and the region starts at (28, 8).
  PaintSkin(face, client.topLeft() - clip.topLeft(), QRegion(clip.translated(-client.topLeft())), alternate_);

  QPainter p(&face);
  p.translate(-clip.topLeft());
  const QColor shadow = platform::ToQColor(platform::clBtnShadow);
  const QColor highlight = platform::ToQColor(platform::clBtnHighlight);
  if (borderStyle_ == bsSingle) {
    QRect edge = rect();
    if (ctl3d_) {
      Frame3D(p, edge, shadow, highlight, 1);
      Frame3D(p, edge, Qt::black, platform::ToQColor(platform::clBtnFace), 1);
    } else {
      Frame3D(p, edge, Qt::black, Qt::black, 1);
    }
  }

  QFont font = this->font();
  // A disabled frame is marked by struck-out text; the text colour comes from the active group and
  // is not greyed.
  font.setStrikeOut(font.strikeOut() || !isEnabled());
  p.setFont(font);
  const QFontMetrics metrics(font);
  const QColor text = palette().color(QPalette::Active, QPalette::WindowText);

  QRect r = client;
  if (borderStyle_ == bsSingle)
    Frame3D(p, r, Color(), Color(), borderWidth_);
  else
    r.adjust(borderWidth_, borderWidth_, -borderWidth_, -borderWidth_);

  const int reserved = (bevelInner_ != bvNone ? bevelWidth_ : 0) + (bevelOuter_ != bvNone ? bevelWidth_ : 0);
  const QRect bevels = r;
  // r shrinks as the bevels are drawn, so bevelInner_, drawn first, lies outside bevelOuter_.
  for (TBevelCut cut : {bevelInner_, bevelOuter_}) {
    if (cut == bvNone) continue;
    Frame3D(p, r, cut == bvLowered ? shadow : highlight, cut == bvLowered ? highlight : shadow, bevelWidth_);
  }
  if (!bevelText_.isEmpty()) {
    const int blank = metrics.horizontalAdvance(QLatin1Char(' '));
    // The text sits in a gap of the bevel lines and is centred on their total thickness: a text
    // height of 16 with reserved = 4 puts its top 6 pixels above the bevel.
    const int gapLeft = bevels.left() + 10 + reserved;
    const int gapWidth = metrics.horizontalAdvance(QLatin1Char(' ') + bevelText_);
    if (reserved > 0) p.fillRect(QRect(gapLeft, bevels.top(), gapWidth, reserved), Color());
    p.setPen(text);
    const int top = bevels.top() - (metrics.height() - reserved) / 2;
    p.drawText(QRect(gapLeft + blank / 2, top, gapWidth, metrics.height()),
               Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip | Qt::TextSingleLine, bevelText_);
  }

  if (!caption_.isEmpty()) {
    const TMargins& m = EffectiveClientMargins();
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip | Qt::TextExpandTabs;
    const QRect bound = metrics.boundingRect(QRect(0, 0, 100000, 100000), flags, caption_);
    const int tw = bound.width(), th = bound.height();
    const int W = client.width(), H = client.height();
    // With W = 100, left margin 10, right margin 20 and tw = 30, x is 10 at the left, 50 at the
    // right, and 10 + 40 / 2 = 30 centred between the margins.
    const int x = alignment_ == taLeftJustify ? m.Left()
                  : alignment_ == taRightJustify ? W - m.Right() - tw
                                                 : m.Left() + (W - m.Left() - m.Right() - tw) / 2;
    const int y = vAlignment_ == vaTop ? m.Top() : vAlignment_ == vaBottom ? H - m.Bottom() - th
                                                                           : m.Top() + (H - m.Bottom() - m.Top() - th) / 2;
    const QRect place(client.left() + x, client.top() + y, tw, th);
    if (EffectiveText3d()) {
      p.setPen(Color());
      p.drawText(place.translated(-1, -1), flags, caption_);
    }
    p.setPen(text);
    p.drawText(place, flags, caption_);
  }
  p.end();

  QPainter screen(this);
  screen.drawImage(clip.topLeft(), face);
  // Ended before OnPaint so that the handler can open its own painter on this widget; Qt allows
  // one at a time.
  screen.end();
  if (OnPaint) OnPaint(this);
}

void TCustomFrame::resizeEvent(QResizeEvent*) {
  // Children are placed before OnResize, so the handler sees the new layout.
  AlignControls();
  update();
  if (OnResize) OnResize(this);
}

void TCustomFrame::moveEvent(QMoveEvent*) {
  // A transparent frame shows the part of the parent beneath it, which changes as it moves.
  if (EffectiveTransparent() || (inheritance_ && ParentFrame())) update();
}

void TCustomFrame::changeEvent(QEvent* event) {
  if (event->type() == QEvent::EnabledChange || event->type() == QEvent::FontChange ||
      event->type() == QEvent::PaletteChange)
    update();
  QWidget::changeEvent(event);
}

void TCustomFrame::childEvent(QChildEvent* event) {
  // At ChildAdded the child may not be fully constructed, so its type and Align property are read
  // once it is polished.
  if (event->type() == QEvent::ChildPolished) AlignControls();
  QWidget::childEvent(event);
}

// ------------------------------------------------------------------ mouse

int TCustomFrame::ZoneAt(QPoint p) const {
  // Later tests win: in a corner, top beats left and right, and bottom beats top. Mode 5, moving,
  // is left for points outside the edge zones.
  int mode = 0;
  if ((allowResize_ & szLeft) && p.x() <= frameMargins_.Left()) mode = 1;
  if ((allowResize_ & szRight) && p.x() >= width() - frameMargins_.Right()) mode = 3;
  if ((allowResize_ & szTop) && p.y() <= frameMargins_.Top()) mode = 2;
  if ((allowResize_ & szBottom) && p.y() >= height() - frameMargins_.Bottom()) mode = 4;
  if (mode == 0 && (allowResize_ & szTrackMove)) mode = 5;
  return mode;
}

QCursor TCustomFrame::ZoneCursor(int mode) const {
  return mode == 1 || mode == 3 ? QCursor(Qt::SplitHCursor) : mode == 2 || mode == 4 ? QCursor(Qt::SplitVCursor) : dragCursor_;
}

void TCustomFrame::ShowOutline(bool on) {
  if (!on || dragMode_ == 5 || dragMode_ == 0) {
    if (outer_) outer_->hide();
    if (inner_) inner_->hide();
    return;
  }
  if (!outer_) {
    // Without a parent they are top-level windows, placed in the global coordinates that tracking_
    // uses.
    outer_ = new QRubberBand(QRubberBand::Rectangle);
    inner_ = new QRubberBand(QRubberBand::Rectangle);
  }
  // An edge dragged past the opposite one turns tracking_ inside out; normalized() makes it a
  // drawable rectangle again.
  outer_->setGeometry(tracking_.normalized());
  inner_->setGeometry(tracking_.adjusted(frameMargins_.Left(), frameMargins_.Top(), -frameMargins_.Right(),
                                         -frameMargins_.Bottom())
                          .normalized());
  outer_->show();
  inner_->show();
}

void TCustomFrame::mousePressEvent(QMouseEvent* event) {
  const int mode = event->button() == Qt::LeftButton ? ZoneAt(event->position().toPoint()) : 0;
  if (mode == 0) {
    QWidget::mousePressEvent(event);
    return;
  }
  // dragMode_ must be set before ShowOutline, which reads it. tracking_ and dragStart_ are global,
  // while startPos_ is in the parent's coordinates, as pos() is.
  dragMode_ = mode;
  tracking_ = QRect(mapToGlobal(QPoint(0, 0)), size());
  dragStart_ = event->globalPosition().toPoint();
  startPos_ = pos();
  ShowOutline(true);
  setCursor(ZoneCursor(mode));
}

void TCustomFrame::mouseMoveEvent(QMouseEvent* event) {
  if (dragMode_ == 0) {
    const int zone = ZoneAt(event->position().toPoint());
    if (zone != 0)
      setCursor(ZoneCursor(zone));
    else
      unsetCursor();
    QWidget::mouseMoveEvent(event);
    return;
  }
  // Positions are global because in mode 5 the frame moves under the pointer, and local ones would
  // shift with it. start undoes the moves made so far: a frame pressed at global x = 200 and since
  // moved by 15 is now at 215, and taking off 15 gives 200 again.
  const QPoint d = event->globalPosition().toPoint() - dragStart_;
  const QRect start(mapToGlobal(QPoint(0, 0)) - (pos() - startPos_), size());
  switch (dragMode_) {
    case 1: tracking_.setLeft(start.left() + d.x()); break;
    case 2: tracking_.setTop(start.top() + d.y()); break;
    case 3: tracking_.setRight(start.right() + d.x()); break;
    case 4: tracking_.setBottom(start.bottom() + d.y()); break;
    default:
      move(startPos_ + d);
      tracking_ = QRect(mapToGlobal(QPoint(0, 0)), size());
  }
  if (OnSizingControl) OnSizingControl(this, tracking_);
  ShowOutline(true);
}

void TCustomFrame::mouseDoubleClickEvent(QMouseEvent* event) {
  if (OnDblClick && event->button() == Qt::LeftButton) OnDblClick(this);
  // The base class passes a double click on to mousePressEvent, so it can begin a drag as well.
  QWidget::mouseDoubleClickEvent(event);
}

void TCustomFrame::mouseReleaseEvent(QMouseEvent* event) {
  if (dragMode_ == 0) {
    // A left press on a resize or move zone sets dragMode_, so its release gives no OnClick, even
    // without movement.
    if (OnClick && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) OnClick(this);
    QWidget::mouseReleaseEvent(event);
    return;
  }
  if (dragMode_ != 5) {
    ShowOutline(false);
    // An OnResizing handler takes over the resize, and the frame does not set its own geometry.
    // Without one, the global tracking_ is first turned into the parent's coordinates, which
    // setGeometry expects.
    if (OnResizing) {
      OnResizing(this, tracking_);
    } else {
      const QPoint topLeft = parentWidget() ? parentWidget()->mapFromGlobal(tracking_.topLeft()) : tracking_.topLeft();
      setGeometry(QRect(topLeft, tracking_.size()));
    }
  }
  dragMode_ = 0;
  unsetCursor();
}

}  // namespace components
