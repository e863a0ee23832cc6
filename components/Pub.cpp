#include "components/Pub.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace components {

namespace {

constexpr int kMaxDots = 200;
constexpr int kMaxRows = 16;
constexpr int kStep = 2, kTravel = 20;
constexpr int kStepMs = 50, kHoldMs = 1000;
constexpr char16_t kDotGlyph = 0x00BE;

}  // namespace

TPub::TPub(QWidget* parent) : QWidget(parent) {
  resize(50, 16);
  QFont f(QString::fromLatin1(kDotFontFamily));
  f.setPixelSize(kDotFontPixels);
  f.setBold(true);
  setFont(f);
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, &TPub::Tick);
}

QString TPub::DotRow(int glyphs) {
  static const QString row(kMaxDots, QChar(kDotGlyph));
  return row.left(std::clamp(glyphs, 0, kMaxDots));
}

int TPub::DotPitch(const QFont& font) {
  const QFontMetrics m(font);
  return m.horizontalAdvance(DotRow(2)) - m.horizontalAdvance(DotRow(1));
}

QFont TPub::DotFont() const {
  // Our own glyphs only, drawn crisp: a character the font lacks shows the
  // font's empty box, not a glyph of some other face between the dots.
  QFont f = font();
  f.setFamily(QString::fromLatin1(kDotFontFamily));
  f.setBold(true);
  f.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoFontMerging));
  f.setHintingPreference(QFont::PreferNoHinting);
  return f;
}

void TPub::StartScroll(const QString& text, bool isStatic) {
  incoming_ = text;
  incomingIsStatic_ = isStatic;
  offset_ = 0;
  scrolling_ = true;
  timer_.start(kStepMs);
}

void TPub::setStaticText(const QString& text) {
  if (text == static_) return;
  static_ = text;
  const bool temporaryOn = scrolling_ ? !incomingIsStatic_ : (showingTemporary_ && timer_.isActive());
  if (!temporaryOn) StartScroll(static_, true);
}

void TPub::ShowText(const QString& text) { StartScroll(text, false); }

void TPub::Tick() {
  if (!scrolling_) {
    if (static_ != shown_) {
      StartScroll(static_, true);
    } else {
      showingTemporary_ = false;
      timer_.stop();
      return;
    }
  }
  offset_ += kStep;
  repaint();
  if (offset_ >= kTravel) {
    timer_.start(kHoldMs);
    scrolling_ = false;
    shown_ = incoming_;
    showingTemporary_ = !incomingIsStatic_;
    if (incomingIsStatic_) static_ = incoming_;
  }
}

void TPub::setBkColor(const QColor& color) {
  bkColor_ = color;
  bitmap_ = QImage();
  update();
}

void TPub::setPointColor(const QColor& color) {
  pointColor_ = color;
  bitmap_ = QImage();
  update();
}

void TPub::setTextColor(const QColor& color) {
  textColor_ = color;
  update();
}

void TPub::Draw() {
  const int w = width(), h = std::min(height(), kMaxRows);
  if (w <= 0 || h <= 0) {
    bitmap_ = QImage();
    return;
  }
  const QFont font = DotFont();
  if (bitmap_.isNull() || bitmap_.width() != w || bitmap_.height() != h) {
    bitmap_ = QImage(w, h, QImage::Format_RGB32);
    const int pitch = std::max(1, DotPitch(font));
    dots_ = DotRow(w / pitch + 1);
  }
  // The whole face again each time: a glyph that strays from the dots
  // (a missing font) leaves nothing behind.
  bitmap_.fill(bkColor_);
  QPainter p(&bitmap_);
  p.setFont(font);
  // Each text from the top of its line, as tall as the font.
  const int lineHeight = QFontMetrics(font).height();
  auto line = [&](int top, const QString& text) {
    p.drawText(QRect(0, top, w, lineHeight), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip | Qt::TextSingleLine,
               text);
  };
  p.setPen(pointColor_);
  line(0, dots_);
  p.setPen(textColor_);
  if (scrolling_) {
    line(-offset_, shown_);
    line(kTravel - offset_, incoming_);
  } else {
    // At rest the text shown; during a temporary text's hold that is the
    // temporary text, which stays until the static one scrolls back.
    line(0, shown_);
  }
}

void TPub::paintEvent(QPaintEvent*) {
  Draw();
  if (bitmap_.isNull()) return;
  QPainter(this).drawImage(0, 0, bitmap_);
}

}  // namespace components
