// TLFimage: the program's picture control (player photos, the advertising
// banner). It feeds a picture file to the image library, at once or, for
// animations, a chunk every 10 ms; paints the decoded picture at its place,
// centred, stretched or scaled; and reveals a new picture with a transition
// effect.
//
// Everything is drawn on the control's own canvas (an image of its size)
// and shown from there, so a reveal goes on over the old picture, a batch
// of steps per tick, and a clear or a new load simply stops it.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "components/Effects.h"
#include "platform/ImageLib.h"

class QIODevice;

namespace components {

enum TStretchType { stNone, stNormal, stImgRatio, stImgMaxRatio };

enum TLIFlag : unsigned {
  fFixedPalette = 1u << 0,
  fRowPaint = 1u << 1,
  fMultiImage = 1u << 2,
  fBackground = 1u << 3,
  fTransparent = 1u << 4,
  fSetFrameDelay = 1u << 5,
};
using TLIFlags = unsigned;

// The palette of the pictures shown with the fixed palette (the banners): 0,
// the library's own, until the lobby window sets it.
extern std::intptr_t BannerPalette;

// Where a picture of size `picture` is drawn in a client area of size
// `client` for a stretch mode other than stNone.
QRect StretchTarget(TStretchType mode, QSize client, QSize picture, bool center);

class TLFimage : public QWidget {
  Q_OBJECT

 public:
  explicit TLFimage(QWidget* parent = nullptr);
  ~TLFimage() override;

  // Picture file name; writing it loads the file, an empty name clears.
  const std::string& Picture() const { return picture_; }
  void SetPicture(const std::string& name);

  TStretchType Stretched() const { return stretched_; }
  void SetStretched(TStretchType mode);
  bool Center() const { return center_; }
  void SetCenter(bool center);
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool autoSize);
  TLIFlags Flags() const { return flags_; }
  void SetFlags(TLIFlags flags);

  // The transition effect of the next paint. Reading it may draw a random
  // one (RandomEffect), and gives 0 once an image of the picture is shown.
  int Effect();
  void SetEffect(int effect) { effect_ = effect; }
  int EffectBoxWidth = 2;
  bool RandomEffect = false;
  bool EraseBKGround = true;

  bool LoadFromFile(const std::string& path);
  // Decodes the next `count` bytes of the stream as a picture of that
  // format code.
  bool LoadFromStream(QIODevice& stream, int format, qint64 count);
  void Clear();

  // Click events of the control.
  std::function<void()> OnClick;
  std::function<void()> OnDblClick;

  // What the control holds and does.
  bool HasPicture() const { return created_; }
  QSize PictureSize() const { return {record_.width, record_.height}; }
  int ImagesCompleted() const { return images_; }
  bool Feeding() const { return timer_.isActive(); }
  bool Revealing() const { return revealTimer_.isActive(); }
  std::intptr_t Palette() const;
  // The canvas as shown.
  const QImage& Canvas() const { return canvas_; }

  // The feed timer's and the reveal timer's ticks.
  void Timer1Timer();
  void RevealTimer();
  // A reveal lasts about this many 10 ms ticks, whatever its number of
  // boxes.
  static int RevealTicks;
  // The millisecond clock of the frame delays; tests replace it.
  static std::function<std::uint32_t()> TickSource;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  bool CreateState(int format);
  void DestroyState();
  int Notify(int code, int extra);
  void Paint();
  void Feed(const char* bytes, std::size_t count);
  void FeedZeros();
  void StopReveal();
  QPoint Offsets() const;
  std::uint32_t Tick() const;

  platform::LIImageRecord record_;
  bool created_ = false;
  int images_ = 0;
  std::string picture_;
  TStretchType stretched_ = stNone;
  bool center_ = false;
  bool autoSize_ = false;
  TLIFlags flags_ = fFixedPalette;
  int effect_ = 0;
  int previousEffect_ = 0;

  QTimer timer_;
  bool inTimer_ = false;
  std::uint32_t delayStart_ = 0;
  std::uint32_t delayMs_ = 0;
  QByteArray stored_;
  qsizetype storedAt_ = 0;

  QImage canvas_;
  QTimer revealTimer_;
  QImage revealSource_;
  std::vector<EffectPiece> reveal_;
  std::size_t revealAt_ = 0;
  std::size_t revealBatch_ = 1;
};

}  // namespace components
