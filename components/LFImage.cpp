/*
 * Bytes of a picture go through Feed into record_, whose decoder calls back into Notify, and Paint
 * then puts the decoded image on canvas_, which paintEvent copies to the screen. A plain picture
 * is decoded within LoadFromStream, while one with fMultiImage is kept in stored_ and fed by
 * Timer1Timer. record_ is live only while created_ is true, between CreateState and DestroyState.
 * Paint leaves the canvas to RevealTimer while a reveal runs, so StopReveal has to come before a
 * Paint that must show at once.
 */
#include "components/LFImage.h"

#include <QFile>
#include <QIODevice>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <filesystem>

namespace components {

std::intptr_t BannerPalette = 0;
int TLFimage::RevealTicks = 50;
std::function<std::uint32_t()> TLFimage::TickSource;

namespace {
// One tick feeds at most this many bytes, so an animation of 102400 bytes needs at least 50 ticks,
// about half a second, before frame delays are added.
constexpr int kChunk = 2048;
constexpr int kFeedMs = 10;
}  // namespace

// stNormal fills the client and ignores proportions. stImgMaxRatio scales up or down to fit, while
// the remaining modes only shrink a picture that is too large.
QRect StretchTarget(TStretchType mode, QSize client, QSize picture, bool center) {
  const int cw = client.width(), ch = client.height();
  // At least 1 each way, because both are divisors below.
  const int pw = std::max(picture.width(), 1), ph = std::max(picture.height(), 1);
  if (mode == stNormal) return QRect(0, 0, cw, ch);
  int w = pw, h = ph;
  if (mode == stImgMaxRatio || pw > cw || ph > ch) {
    // Cross-multiplied comparison of the two aspect ratios, in 64 bits so the products cannot
    // overflow. Client 200x100 and picture 400x100 give 20000 < 40000, so the width limits: w =
    // 200, h = 100 * 200 / 400 = 50, and centring puts y at 25.
    if (static_cast<long long>(cw) * ph < static_cast<long long>(pw) * ch) {
      w = cw;
      h = static_cast<int>(static_cast<long long>(ph) * cw / pw);
    } else {
      h = ch;
      w = static_cast<int>(static_cast<long long>(pw) * ch / ph);
    }
  }
  int x = 0, y = 0;
  if (center) {
    if (w < cw) x = (cw - w) / 2;
    if (h < ch) y = (ch - h) / 2;
  }
  return QRect(x, y, w, h);
}

TLFimage::TLFimage(QWidget* parent) : QWidget(parent) {
  timer_.setInterval(kFeedMs);
  timer_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer_, &QTimer::timeout, this, [this] { Timer1Timer(); });
  revealTimer_.setInterval(kFeedMs);
  revealTimer_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&revealTimer_, &QTimer::timeout, this, [this] { RevealTimer(); });
  setAttribute(Qt::WA_TranslucentBackground);
}

TLFimage::~TLFimage() {
  timer_.stop();
  revealTimer_.stop();
  if (created_) platform::LIStopDecode(record_, 0);
  DestroyState();
}

std::uint32_t TLFimage::Tick() const {
  if (TickSource) return TickSource();
  using namespace std::chrono;
  // The cast wraps after about 49.7 days, so ticks may only be compared by unsigned subtraction,
  // as Timer1Timer does.
  return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void TLFimage::SetPicture(const std::string& name) {
  stored_.clear();
  if (name.empty()) {
    Clear();
    picture_.clear();
    return;
  }
  // picture_ takes the name only once the load has succeeded; SetFlags later reloads from it.
  if (LoadFromFile(name)) picture_ = name;
}

void TLFimage::SetStretched(TStretchType mode) {
  stretched_ = mode;
  Paint();
}

void TLFimage::SetCenter(bool center) {
  center_ = center;
  if (created_) Paint();
}

void TLFimage::SetAutoSize(bool autoSize) {
  autoSize_ = autoSize;
  if (autoSize_ && created_ && record_.width > 0) resize(record_.width, record_.height);
}

void TLFimage::SetFlags(TLIFlags flags) {
  flags_ = flags;
  // CreateState copies the flags into the record, so a picture already loaded must be loaded again
  // to follow them.
  if (created_ && !picture_.empty()) LoadFromFile(picture_);
}

int TLFimage::Effect() {
  // Notify raises images_ after its Paint, so the first image still gets its effect and later
  // paints are plain.
  if (images_ >= 1) {
    effect_ = 0;
    return 0;
  }
  if (RandomEffect) {
    effect_ = RandomEffectAfter(previousEffect_, EffectRandomness());
    previousEffect_ = effect_;
  }
  return effect_;
}

std::intptr_t TLFimage::Palette() const {
  if (flags_ & fFixedPalette) return BannerPalette ? BannerPalette : platform::LIGetFixedPalette();
  return record_.ownPalette;
}

bool TLFimage::CreateState(int format) {
  DestroyState();
  if (!platform::LICreate(record_, format)) return false;
  created_ = true;
  record_.owner = this;
  record_.notify = [this](platform::LIImageRecord&, int code, int extra) { return Notify(code, extra); };
  // Read once here: a BannerPalette set later reaches the record only with the next load.
  record_.fixedPalette = (flags_ & fFixedPalette) ? Palette() : 0;
  record_.multiImage = (flags_ & fMultiImage) != 0;
  record_.transparent = (flags_ & fTransparent) != 0;
  images_ = 0;
  return true;
}

void TLFimage::DestroyState() {
  if (created_) platform::LIDestroy(record_);
  record_.notify = nullptr;
  created_ = false;
}

void TLFimage::Clear() {
  // Comes first because Paint returns early while the reveal timer runs, which would leave the old
  // picture on the canvas.
  StopReveal();
  // A running animation ends with its picture.
  timer_.stop();
  stored_.clear();
  storedAt_ = 0;
  if (created_) {
    DestroyState();
    delayMs_ = 0;
    Paint();
  }
}

bool TLFimage::LoadFromFile(const std::string& path) {
  Clear();
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return false;
  const int format = platform::LIGetFileInfo(path);
  if (format == platform::kFormatNone) return false;
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) return false;
  return LoadFromStream(file, format, file.size());
}

void TLFimage::Feed(const char* bytes, std::size_t count) { platform::LIDataDecode(record_, bytes, count); }

// A GIF cut short gets zero bytes, which end its sub-blocks.
void TLFimage::FeedZeros() {
  static const char zeros[16] = {};
  Feed(zeros, sizeof zeros);
}

bool TLFimage::LoadFromStream(QIODevice& stream, int format, qint64 count) {
  timer_.stop();
  Clear();
  stored_.clear();
  if (!CreateState(format)) return false;
  platform::LIStartDecode(record_);
  if (flags_ & fMultiImage) {
    // The whole picture is read now, since LoadFromFile closes its file on return. True then means
    // that feeding has begun, not that anything was decoded.
    stored_ = stream.read(std::max<qint64>(count, 0));
    storedAt_ = 0;
    timer_.start();
    return true;
  }
  char buffer[kChunk];
  qint64 left = count;
  while (left > 0 && created_) {
    const qint64 n = stream.read(buffer, std::min<qint64>(left, kChunk));
    // A stream shorter than count ends the loop early, and what arrived is still finished below.
    if (n <= 0) break;
    Feed(buffer, static_cast<std::size_t>(n));
    left -= n;
  }
  if (!created_) return false;  // cleared by a notification's paint
  if (format == platform::kFormatGif && record_.rowsDecoded < record_.height) FeedZeros();
  platform::LIFinishDecode(record_);
  platform::LIStopDecode(record_, 0);
  if (record_.picture.isNull()) {
    // A damaged picture shows nothing and says so.
    Clear();
    return false;
  }
  if (autoSize_) resize(record_.width, record_.height);
  Paint();
  return true;
}

void TLFimage::Timer1Timer() {
  // inTimer_ keeps a nested call from feeding in the middle of a chunk; Release resets it on every
  // return path.
  if (inTimer_ || !created_) return;
  inTimer_ = true;
  struct Release {
    bool& flag;
    ~Release() { flag = false; }
  } release{inTimer_};
  if (delayMs_ > 0) {
    // Unsigned subtraction survives the wrap of the clock: a start of 4294967290 and a tick of 10
    // give 16 ms elapsed.
    if (static_cast<std::uint32_t>(Tick() - delayStart_) < delayMs_) return;
    delayMs_ = 0;
    record_.delayWord = 0;
    platform::LIFinishDecode(record_);
    return;
  }
  auto next = [this] {
    // 5000 stored bytes come out as 2048, 2048 and 904, then as an empty chunk, which marks the
    // end.
    const qsizetype n = std::min<qsizetype>(kChunk, stored_.size() - storedAt_);
    QByteArray chunk = stored_.mid(storedAt_, n);
    storedAt_ += n;
    return chunk;
  };
  QByteArray chunk = next();
  if (chunk.isEmpty() && images_ >= 2 && (flags_ & fMultiImage) && record_.moreImages) {
    // The animation starts over.
    const int format = record_.format;
    platform::LIFinishDecode(record_);
    platform::LIStopDecode(record_, 0);
    storedAt_ = 0;
    chunk = next();
    const QImage shown = record_.picture;
    if (!CreateState(format)) {
      timer_.stop();
      return;
    }
    record_.picture = shown;  // kept on screen until the first image comes again
    platform::LIStartDecode(record_);
  }
  if (!chunk.isEmpty()) {
    Feed(chunk.constData(), static_cast<std::size_t>(chunk.size()));
    return;
  }
  if (record_.format == platform::kFormatGif && record_.rowsDecoded < record_.height) FeedZeros();
  if (created_) FeedZeros();
  if (created_) platform::LIFinishDecode(record_);
  if (created_) platform::LIStopDecode(record_, 0);
  stored_.clear();
  storedAt_ = 0;
  timer_.stop();
  if (created_ && images_ == 0 && record_.picture.isNull()) {
    Clear();
    return;
  }
  Paint();
}

int TLFimage::Notify(int code, int) {
  switch (code) {
    case platform::kNotifyRows:
      if (flags_ & fRowPaint) {
        QPainter painter(&canvas_);
        const QPoint at = Offsets();
        platform::LIPaint(record_, painter, at.x(), at.y(), true);
        update();
      }
      return 0;
    case platform::kNotifyDelay:
      // Only the feed timer waits; a load at once goes straight on.
      if (!timer_.isActive()) return 0;
      // Hundredths of a second become milliseconds: a frameDelay of 12 waits 120 ms. Negative
      // delays count as 0.
      delayMs_ = static_cast<std::uint32_t>(std::max(record_.frameDelay, 0)) * 10u;
      delayStart_ = Tick();
      return 1;
    case platform::kNotifyImage:
      // The first image is revealed with the effect; the count grows after.
      if (!(flags_ & fRowPaint)) Paint();
      ++images_;
      return 0;
    default:
      return 0;
  }
}

QPoint TLFimage::Offsets() const {
  if (!center_) return {};
  // Negative for a picture larger than the control: width 100 and picture 140 give -20, cropping
  // both sides equally.
  return {(width() - record_.width) / 2, (height() - record_.height) / 2};
}

void TLFimage::StopReveal() {
  revealTimer_.stop();
  reveal_.clear();
  revealAt_ = 0;
  revealSource_ = QImage();
}

void TLFimage::Paint() {
  if (canvas_.size() != size()) {
    // The old contents are carried over so a reveal still has something to run over. The minimum
    // of 1x1 avoids a null image, which cannot be painted on.
    QImage grown(size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    grown.fill(Qt::transparent);
    if (!canvas_.isNull()) {
      QPainter copy(&grown);
      copy.drawImage(0, 0, canvas_);
    }
    canvas_ = grown;
  }
  update();
  if (revealTimer_.isActive()) return;  // the reveal ends with a paint of its own
  if (!created_ || record_.picture.isNull()) {
    canvas_.fill(Qt::transparent);
    return;
  }
  const QPoint at = Offsets();
  const int effect = Effect();
  QPainter painter(&canvas_);
  if (flags_ & fBackground) {
    platform::LIPaintBackground(record_, painter, rect());
  } else if (effect != 0) {
    // Revealed over what the control shows now.
    revealSource_ = record_.picture;
    reveal_ = EffectPieces(effect, revealSource_.width(), revealSource_.height(), EffectBoxWidth, EffectRandomness());
    std::size_t pauses = 0;
    for (const EffectPiece& piece : reveal_) pauses += piece.pause ? 1 : 0;
    // Pauses per tick, rounded up: 120 pauses with RevealTicks 50 give 169 / 50 = 3, so the reveal
    // takes 40 ticks.
    revealBatch_ = std::max<std::size_t>(1, (pauses + RevealTicks - 1) / std::max(RevealTicks, 1));
    revealAt_ = 0;
    // An effect set by SetEffect is used up by one reveal.
    effect_ = 0;
    revealTimer_.start();
  } else if (stretched_ != stNone) {
    // Cleared first, as the target rectangle may leave margins where the old picture would remain.
    canvas_.fill(Qt::transparent);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(StretchTarget(stretched_, size(), record_.picture.size(), center_), record_.picture);
  } else {
    canvas_.fill(Qt::transparent);
    platform::LIPaint(record_, painter, at.x(), at.y());
  }
}

void TLFimage::RevealTimer() {
  if (reveal_.empty() || revealSource_.isNull()) {
    StopReveal();
    Paint();
    return;
  }
  {
    // The block ends this painter before Paint opens its own on the same canvas.
    QPainter painter(&canvas_);
    // Source mode replaces pixels with their alpha, so the old picture does not show through
    // transparent parts of the new one.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    std::size_t shown = 0;
    while (revealAt_ < reveal_.size() && shown < revealBatch_) {
      const EffectPiece& piece = reveal_[revealAt_++];
      painter.drawImage(piece.to, revealSource_, piece.from);
      // Only pieces with a pause count towards the batch; the others are drawn along with them.
      if (piece.pause) ++shown;
    }
  }
  update();
  if (revealAt_ >= reveal_.size()) {
    // Whatever the order left out is drawn with the rest of the picture.
    StopReveal();
    Paint();
  }
}

void TLFimage::paintEvent(QPaintEvent*) {
  if (canvas_.size() != size()) Paint();
  QPainter painter(this);
  painter.drawImage(0, 0, canvas_);
}

void TLFimage::resizeEvent(QResizeEvent*) { Paint(); }

void TLFimage::mouseReleaseEvent(QMouseEvent* event) {
  // A release outside the control is no click. Qt also sends a release after a double click, so
  // OnClick runs both before and after OnDblClick.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && OnClick) OnClick();
}

void TLFimage::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && OnDblClick) OnDblClick();
}

}  // namespace components
