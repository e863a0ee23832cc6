// TFrame: the skinned panel that carries the program's look. Its face is
// painted from a small skin bitmap cut into nine parts by FrameMargins: four
// corners copied as they are, four edges tiled along the sides and a centre
// tiled, stretched (Stretched) or left to the panel colour (Outline). Inside
// a parent frame it can be Transparent (the parent's skin shows through the
// skin's pixels of TransparentColor) or take its skin from the parent
// (Inheritance); with a Model it takes skin, cuts, centre modes,
// ClientMargins, Outline, Text3d and transparency from that frame, so one
// bitmap can skin every panel of a window. Bevels, a caption (Alignment,
// VAlignment, Text3d; struck out while disabled) and a BevelText set into the
// top bevel line are drawn over the skin. AllowResize lets the user drag
// sides or move the whole panel.
//
// Child widgets with a dynamic property "Align" ("alTop", "alBottom",
// "alLeft", "alRight", "alClient") are laid out inside the client area less
// ClientMargins, in that order, whenever the frame or its margins change.
//
// In a .ui: <customwidget> components::TFrame (header components/Frame.h),
// with properties Bitmap (pixmap), FrameMarginsText / ClientMarginsText /
// AltMarginsText ("left,top,right,bottom"), Stretched, Outline, Transparent,
// TransparentColor, Inheritance, DefaultModel, Caption, Alignment,
// VAlignment, BevelInner, BevelOuter, BevelWidth, BevelText, BorderStyle,
// BorderWidth, Text3d, Locked, AllowResize, Color. Model is set in code.
#pragma once

#include <QColor>
#include <QCursor>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

class QRubberBand;

namespace components {

// Four signed sides in pixels. Setting one side sets all four at once and
// reports one change.
class TMargins {
 public:
  TMargins() = default;
  TMargins(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
      : left_(left), top_(top), right_(right), bottom_(bottom) {}
  TMargins(const TMargins& other) : left_(other.left_), top_(other.top_), right_(other.right_), bottom_(other.bottom_) {}
  TMargins& operator=(const TMargins& other) {  // the sides, not the handler
    Assign(other);
    return *this;
  }

  std::int32_t Left() const { return left_; }
  std::int32_t Top() const { return top_; }
  std::int32_t Right() const { return right_; }
  std::int32_t Bottom() const { return bottom_; }
  void setLeft(std::int32_t v) { SetBounds(v, top_, right_, bottom_); }
  void setTop(std::int32_t v) { SetBounds(left_, v, right_, bottom_); }
  void setRight(std::int32_t v) { SetBounds(left_, top_, v, bottom_); }
  void setBottom(std::int32_t v) { SetBounds(left_, top_, right_, v); }
  void SetBounds(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);
  void Assign(const TMargins& other) { SetBounds(other.left_, other.top_, other.right_, other.bottom_); }

  // "left,top,right,bottom"; a malformed text changes nothing.
  QString Text() const;
  void SetText(const QString& text);

  bool operator==(const TMargins& o) const {
    return left_ == o.left_ && top_ == o.top_ && right_ == o.right_ && bottom_ == o.bottom_;
  }

  std::function<void(TMargins*)> OnChange;

 private:
  std::int32_t left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
};

// One skin as the painter uses it: the picture, where it is cut and how its
// centre is filled.
struct FrameSkin {
  const QImage* bitmap = nullptr;
  TMargins margins;
  bool stretched = false;
};

class TCustomFrame : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QPixmap Bitmap READ BitmapPixmap WRITE setBitmap)
  Q_PROPERTY(QPixmap AltBitmap READ AltBitmapPixmap WRITE setAltBitmap)
  Q_PROPERTY(QString FrameMarginsText READ FrameMarginsText WRITE setFrameMarginsText)
  Q_PROPERTY(QString ClientMarginsText READ ClientMarginsText WRITE setClientMarginsText)
  Q_PROPERTY(QString AltMarginsText READ AltMarginsText WRITE setAltMarginsText)
  Q_PROPERTY(bool AltStretched READ AltStretched WRITE setAltStretched)
  Q_PROPERTY(bool Alternate READ Alternate WRITE setAlternate)
  Q_PROPERTY(bool Stretched READ Stretched WRITE setStretched)
  Q_PROPERTY(bool Outline READ Outline WRITE setOutline)
  Q_PROPERTY(bool Transparent READ Transparent WRITE setTransparent)
  Q_PROPERTY(QColor TransparentColor READ TransparentColor WRITE setTransparentColor)
  Q_PROPERTY(bool Inheritance READ Inheritance WRITE setInheritance)
  Q_PROPERTY(bool DefaultModel READ DefaultModel WRITE setDefaultModel)
  Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
  Q_PROPERTY(TAlignment Alignment READ Alignment WRITE setAlignment)
  Q_PROPERTY(TVAlignment VAlignment READ VAlignment WRITE setVAlignment)
  Q_PROPERTY(TBevelCut BevelInner READ BevelInner WRITE setBevelInner)
  Q_PROPERTY(TBevelCut BevelOuter READ BevelOuter WRITE setBevelOuter)
  Q_PROPERTY(int BevelWidth READ BevelWidth WRITE setBevelWidth)
  Q_PROPERTY(QString BevelText READ BevelText WRITE setBevelText)
  Q_PROPERTY(TBorderStyle BorderStyle READ BorderStyle WRITE setBorderStyle)
  Q_PROPERTY(int BorderWidth READ BorderWidth WRITE setBorderWidth)
  Q_PROPERTY(bool Ctl3D READ Ctl3D WRITE setCtl3D)
  Q_PROPERTY(bool Text3d READ Text3d WRITE setText3d)
  Q_PROPERTY(bool Locked READ Locked WRITE setLocked)
  Q_PROPERTY(TAllowResize AllowResize READ AllowResize WRITE setAllowResize)
  Q_PROPERTY(QColor Color READ Color WRITE setColor)
  Q_PROPERTY(QCursor DragCursor READ DragCursor WRITE setDragCursor)

 public:
  enum TAlignment { taLeftJustify, taRightJustify, taCenter };
  Q_ENUM(TAlignment)
  enum TVAlignment { vaTop, vaCenter, vaBottom };
  Q_ENUM(TVAlignment)
  enum TBevelCut { bvNone, bvLowered, bvRaised };
  Q_ENUM(TBevelCut)
  enum TBorderStyle { bsNone, bsSingle };
  Q_ENUM(TBorderStyle)
  enum TResizeSide { szLeft = 1, szTop = 2, szRight = 4, szBottom = 8, szTrackMove = 16 };
  Q_DECLARE_FLAGS(TAllowResize, TResizeSide)
  Q_FLAG(TAllowResize)

  explicit TCustomFrame(QWidget* parent = nullptr);
  ~TCustomFrame() override;

  // Skins. Assigning copies the picture.
  const QImage& Bitmap() const { return bitmap_; }
  QPixmap BitmapPixmap() const { return QPixmap::fromImage(bitmap_); }
  void setBitmap(const QImage& image);
  void setBitmap(const QPixmap& pixmap) { setBitmap(pixmap.toImage()); }
  const QImage& AltBitmap() const { return altBitmap_; }
  QPixmap AltBitmapPixmap() const { return QPixmap::fromImage(altBitmap_); }
  void setAltBitmap(const QImage& image);
  void setAltBitmap(const QPixmap& pixmap) { setAltBitmap(pixmap.toImage()); }

  // The margins report their changes to the frame.
  TMargins& FrameMargins() { return frameMargins_; }
  const TMargins& FrameMargins() const { return frameMargins_; }
  TMargins& ClientMargins() { return clientMargins_; }
  const TMargins& ClientMargins() const { return clientMargins_; }
  TMargins& AltMargins() { return altMargins_; }
  const TMargins& AltMargins() const { return altMargins_; }
  QString FrameMarginsText() const { return frameMargins_.Text(); }
  void setFrameMarginsText(const QString& text) { frameMargins_.SetText(text); }
  QString ClientMarginsText() const { return clientMargins_.Text(); }
  void setClientMarginsText(const QString& text) { clientMargins_.SetText(text); }
  QString AltMarginsText() const { return altMargins_.Text(); }
  void setAltMarginsText(const QString& text) { altMargins_.SetText(text); }

  bool AltStretched() const { return altStretched_; }
  void setAltStretched(bool on);
  bool Alternate() const { return alternate_; }
  void setAlternate(bool on);
  bool Stretched() const { return stretched_; }
  void setStretched(bool on);
  bool Outline() const { return outline_; }
  void setOutline(bool on);
  bool Transparent() const { return transparent_; }
  void setTransparent(bool on);
  QColor TransparentColor() const { return transparentColor_; }
  void setTransparentColor(const QColor& color);
  bool Inheritance() const { return inheritance_; }
  void setInheritance(bool on);

  // A model whose chain would lead back to this frame is refused (false).
  TCustomFrame* Model() const { return model_; }
  bool setModel(TCustomFrame* model);
  const std::vector<TCustomFrame*>& Users() const { return users_; }
  bool DefaultModel() const { return defaultModel_; }
  void setDefaultModel(bool on);

  QString Caption() const { return caption_; }
  void setCaption(const QString& caption);
  TAlignment Alignment() const { return alignment_; }
  void setAlignment(TAlignment a);
  TVAlignment VAlignment() const { return vAlignment_; }
  void setVAlignment(TVAlignment a);
  TBevelCut BevelInner() const { return bevelInner_; }
  void setBevelInner(TBevelCut cut);
  TBevelCut BevelOuter() const { return bevelOuter_; }
  void setBevelOuter(TBevelCut cut);
  int BevelWidth() const { return bevelWidth_; }
  void setBevelWidth(int width);
  QString BevelText() const { return bevelText_; }
  void setBevelText(const QString& text);
  TBorderStyle BorderStyle() const { return borderStyle_; }
  void setBorderStyle(TBorderStyle style);
  int BorderWidth() const { return borderWidth_; }
  void setBorderWidth(int width);
  bool Ctl3D() const { return ctl3d_; }
  void setCtl3D(bool on);
  bool Text3d() const { return text3d_; }
  void setText3d(bool on);
  bool Locked() const { return locked_; }
  void setLocked(bool on) { locked_ = on; }
  TAllowResize AllowResize() const { return allowResize_; }
  void setAllowResize(TAllowResize sides) { allowResize_ = sides; }
  QColor Color() const;
  void setColor(const QColor& color);
  // The pointer over a panel that may be moved, and while it is moved.
  QCursor DragCursor() const { return dragCursor_; }
  void setDragCursor(const QCursor& cursor) { dragCursor_ = cursor; }

  // Settings as they apply, through the model chain and the parent.
  FrameSkin EffectiveSkin(bool alternate) const;
  const TMargins& EffectiveClientMargins() const;
  bool EffectiveOutline() const;
  bool EffectiveText3d() const;
  QColor EffectiveTransparentColor() const;
  bool EffectiveTransparent() const;  // only inside a parent frame
  TCustomFrame* ParentFrame() const;

  // The client rectangle inside the border that BorderStyle draws.
  QRect ClientRect() const;
  // The rectangle left to child widgets: ClientRect less ClientMargins.
  QRect AlignRect() const;
  void AlignControls();

  // Paints the skin of `region` (this frame's client coordinates) into
  // `target`, where this frame's client origin sits at `origin`.
  void PaintSkin(QImage& target, QPoint origin, const QRegion& region, bool alternate) const;

  // 0 none, 1 left side, 2 top, 3 right side, 4 bottom, 5 moving.
  int DragMode() const { return dragMode_; }
  QRect TrackingRect() const { return tracking_; }

  std::function<void(TCustomFrame*)> OnClick;
  std::function<void(TCustomFrame*)> OnDblClick;
  std::function<void(TCustomFrame*)> OnPaint;
  std::function<void(TCustomFrame*, const QRect& screenRect)> OnResizing;
  std::function<void(TCustomFrame*, const QRect& screenRect)> OnSizingControl;
  std::function<void(TCustomFrame*)> OnResize;

  // Every frame of the program, oldest first.
  static const std::vector<TCustomFrame*>& AllFrames();

 protected:
  // A new frame takes, as its model, the last frame of exactly its class that
  // is a default model; the most derived constructor calls it.
  void TakeDefaultModel();

  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void changeEvent(QEvent* event) override;
  void childEvent(QChildEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void SkinChanged();  // users realigned and repainted
  void Repaint() { update(); }
  void Relayout() {
    AlignControls();
    update();
  }
  bool ChainTransparent() const;
  bool ChainReaches(const TCustomFrame* frame) const;
  int ZoneAt(QPoint p) const;
  QCursor ZoneCursor(int mode) const;
  void ShowOutline(bool on);

  QImage bitmap_, altBitmap_;
  TMargins frameMargins_{10, 10, 10, 10}, clientMargins_{10, 10, 10, 10}, altMargins_{10, 10, 10, 10};
  bool altStretched_ = false, alternate_ = false, stretched_ = false, outline_ = false;
  bool transparent_ = false, inheritance_ = false, defaultModel_ = false;
  QColor transparentColor_ = Qt::black;
  TCustomFrame* model_ = nullptr;
  std::vector<TCustomFrame*> users_;
  QString caption_, bevelText_;
  TAlignment alignment_ = taCenter;
  TVAlignment vAlignment_ = vaCenter;
  TBevelCut bevelInner_ = bvNone, bevelOuter_ = bvNone;
  int bevelWidth_ = 1, borderWidth_ = 1;
  TBorderStyle borderStyle_ = bsNone;
  bool ctl3d_ = true, text3d_ = false, locked_ = false;
  TAllowResize allowResize_;
  QCursor dragCursor_{Qt::DragMoveCursor};

  int dragMode_ = 0;
  QRect tracking_;
  QPoint dragStart_;
  QPoint startPos_;
  QRubberBand* outer_ = nullptr;
  QRubberBand* inner_ = nullptr;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TCustomFrame::TAllowResize)

// The published frame of the layouts.
class TFrame : public TCustomFrame {
  Q_OBJECT
 public:
  explicit TFrame(QWidget* parent = nullptr);
};

}  // namespace components
