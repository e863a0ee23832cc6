// TPub: the one-line LED news board. A row of unlit dots of the dot-matrix
// font "fx8000g" (its glyph U+00BE is a full cell of dots) with the text lit
// over it. Every change of text scrolls in upwards: ten steps of 2 pixels,
// 50 ms apart, then a one-second hold. StaticText is the text at rest;
// ShowText brings in a temporary text, after whose hold the static text
// scrolls back. A new static text set while a temporary one is on waits for
// the end of its hold.
//
// In a .ui: <customwidget> components::TPub (header components/Pub.h), with
// properties StaticText, BkColor, TextColor, PointColor. The font file is
// registered with Qt at start-up (DATA/FONT.DAT).
#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QTimer>
#include <QWidget>

namespace components {

inline constexpr char kDotFontFamily[] = "fx8000g";
inline constexpr int kDotFontPixels = 16;  // the font's design size: 2 pixels a dot

class TPub : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString StaticText READ StaticText WRITE setStaticText)
  Q_PROPERTY(QColor BkColor READ BkColor WRITE setBkColor)
  Q_PROPERTY(QColor TextColor READ TextColor WRITE setTextColor)
  Q_PROPERTY(QColor PointColor READ PointColor WRITE setPointColor)

 public:
  explicit TPub(QWidget* parent = nullptr);

  QString StaticText() const { return static_; }
  void setStaticText(const QString& text);
  void ShowText(const QString& text);

  QColor BkColor() const { return bkColor_; }
  void setBkColor(const QColor& color);
  QColor TextColor() const { return textColor_; }
  void setTextColor(const QColor& color);
  QColor PointColor() const { return pointColor_; }
  void setPointColor(const QColor& color);

  // State, for the owner and the tests.
  QString ShownText() const { return shown_; }
  QString IncomingText() const { return incoming_; }
  bool Scrolling() const { return scrolling_; }
  int Offset() const { return offset_; }
  int TimerInterval() const { return timer_.isActive() ? timer_.interval() : 0; }
  // One tick of the strip's timer, as the timer runs it.
  void Tick();
  // The strip as drawn now (at most 16 rows).
  const QImage& Bitmap() const { return bitmap_; }

  // The unlit row shared by every strip, and the dot pitch of `font`.
  static int DotPitch(const QFont& font);
  static QString DotRow(int glyphs);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QFont DotFont() const;
  void StartScroll(const QString& text, bool isStatic);
  void Draw();

  QString static_, shown_, incoming_;
  bool scrolling_ = false;
  bool incomingIsStatic_ = false;
  bool showingTemporary_ = false;
  int offset_ = 0;
  QColor bkColor_ = Qt::black;
  QColor textColor_{0, 255, 0};
  QColor pointColor_{0, 128, 0};
  QTimer timer_;
  QImage bitmap_;
  QString dots_;  // the dot row fitting the bitmap
};

}  // namespace components
