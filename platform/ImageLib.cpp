#include "platform/ImageLib.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <array>

namespace platform {

namespace {

// A picture file bigger than this is not a banner or a photo.
constexpr std::size_t kFileBytesMax = 8u << 20;
// The pixels one pass over a GIF may touch (its screen, each image's
// pixels, the areas its images give back): four pictures of the largest
// size. A GIF asking for more is cut there; its cost stays linear in its
// bytes whatever its images claim.
constexpr long long kGifPixelWorkMax = 4LL * kImageSideMax * kImageSideMax;

// Low byte first: 0x40 0x01 gives 320. The casts keep bytes from 0x80 up from turning negative,
// and the caller must have checked that at + 1 is inside the array.
int Le16(const QByteArray& b, qsizetype at) {
  return static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8);
}

// The position after the sub-blocks that start at `at`, or -1 while they
// have not all arrived.
qsizetype SkipSubBlocks(const QByteArray& b, qsizetype at) {
  // Each sub-block is a length byte and that many bytes, and a zero length ends the chain. A
  // length of 2 at position 10 leads to 13; a zero there returns 14.
  while (at < b.size()) {
    const int n = static_cast<unsigned char>(b[at]);
    if (n == 0) return at + 1;
    at += 1 + n;
  }
  return -1;
}

const char* ReaderFormat(int format) {
  switch (format) {
    case kFormatBmp: return "bmp";
    case kFormatGif: return "gif";
    case kFormatJpeg: return "jpeg";
    case kFormatPng: return "png";
    case kFormatIco: return "ico";
    default: return nullptr;
  }
}

// The first image of a picture in another format; null when it cannot be
// read.
QImage ReadImage(const QByteArray& bytes, int format) {
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, ReaderFormat(format));
  reader.setAllocationLimit(kImageAllocationMb);
  const QSize size = reader.size();
  if (size.isValid() && (size.width() > kImageSideMax || size.height() > kImageSideMax)) return {};
  QImage image;
  if (!reader.read(&image)) return {};
  if (image.width() > kImageSideMax || image.height() > kImageSideMax) return {};
  return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

using Palette = std::array<QRgb, 256>;

// Reads a colour table of `count` entries at `at`; the rest is black.
void ReadPalette(const QByteArray& b, qsizetype at, int count, Palette& palette) {
  palette.fill(0xFF000000);
  for (int i = 0; i < count; ++i) {
    const auto* c = reinterpret_cast<const unsigned char*>(b.constData() + at + 3 * i);
    palette[static_cast<std::size_t>(i)] = qRgb(c[0], c[1], c[2]);
  }
}

// One image of a GIF being decoded: its place, its colours and the LZW
// decoder's state, so that its data is decoded as it arrives.
struct GifFrame {
  QRect rect;  // in the screen, as the file gives it
  bool interlaced = false;
  int disposal = 0;
  int transparent = -1;
  Palette palette{};
  // LZW.
  int minSize = 0, clear = 0, end = 0, size = 0, next = 0, prev = -1;
  std::uint32_t bits = 0;
  int bitCount = 0;
  bool codesEnded = false;
  std::array<std::uint16_t, 4096> prefix{};
  std::array<std::uint8_t, 4096> suffix{};
  std::array<std::uint8_t, 4096> first{};
  std::array<std::uint8_t, 4096> stack{};
  // Where the next pixel goes.
  long long pixel = 0, pixels = 0;
  int x = 0, y = 0, pass = 0;
};

}  // namespace

struct LIImageRecord::State {
  QByteArray bytes;
  bool started = false;
  bool failed = false;
  // The GIF cut into its blocks as the bytes arrive.
  qsizetype scan = 0;
  bool headerRead = false;
  bool ended = false;
  bool inImage = false;   // inside an image's data sub-blocks
  bool waiting = false;  // a frame delay holds the next image back
  bool sawLoop = false;
  int pendingDelay = 0;
  int pendingDisposal = 0;
  int pendingTransparent = -1;
  int images = 0;
  Palette global{};
  // The screen the images are composed on: here until the first image is
  // complete, then the record's picture itself, so that an image costs
  // its own pixels and never a copy of the screen.
  QImage firstCanvas;
  std::unique_ptr<GifFrame> frame;
  // What the last image gives back before the next one is drawn.
  QRect disposeRect;
  int disposeHow = 0;
  QImage saved;  // the area under it, for disposal 3
  long long work = 0;
};

namespace {

void ImageReady(LIImageRecord& record, QImage image) {
  auto& state = *record.state;
  record.picture = std::move(image);
  // A GIF keeps the screen size from its header, even when one of its images differs.
  if (record.width == 0 || record.format != kFormatGif) {
    record.width = record.picture.width();
    record.height = record.picture.height();
  }
  record.rowsDecoded = record.picture.height();
  // Counted before notifying, because `state` may dangle once a callback has dropped the record's
  // state.
  ++state.images;
  // A copy: the control may drop its routine while it runs.
  const auto notify = record.notify;
  if (!notify) return;
  notify(record, kNotifyRows, record.rowsDecoded);
  if (!record.state) return;  // the control let go of the picture
  notify(record, kNotifyImage, 0);
}

QImage& GifCanvas(LIImageRecord& record) {
  auto& s = *record.state;
  return s.images == 0 ? s.firstCanvas : record.picture;
}

bool Charge(LIImageRecord::State& s, long long pixels) {
  s.work += pixels;
  if (s.work <= kGifPixelWorkMax) return true;
  s.failed = true;
  return false;
}

// Steps to the next pixel place of the frame, row by row or in the four
// passes of an interlaced image.
void NextPixel(GifFrame& f) {
  ++f.pixel;
  if (++f.x < f.rect.width()) return;
  f.x = 0;
  if (!f.interlaced) {
    ++f.y;
    return;
  }
  static constexpr int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
  f.y += kStep[f.pass];
  while (f.y >= f.rect.height() && f.pass < 3) {
    ++f.pass;
    f.y = kStart[f.pass];
  }
}

// Decodes one data sub-block of the current image into the canvas.
void DecodeCodes(LIImageRecord& record, const unsigned char* data, int count) {
  auto& s = *record.state;
  GifFrame& f = *s.frame;
  QImage& canvas = GifCanvas(record);
  const int cw = canvas.width(), ch = canvas.height();
  QRgb* const base = reinterpret_cast<QRgb*>(canvas.bits());
  const qsizetype stride = canvas.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
  long long emitted = 0;
  auto put = [&](const std::uint8_t* run, int n) {
    for (int i = 0; i < n && f.pixel < f.pixels; ++i) {
      const int px = f.rect.x() + f.x, py = f.rect.y() + f.y;
      const int index = run[i];
      if (px < cw && py < ch && index != f.transparent)
        base[py * stride + px] = f.palette[static_cast<std::size_t>(index)];
      NextPixel(f);
      ++emitted;
    }
  };
  for (int at = 0; at < count && !f.codesEnded; ++at) {
    f.bits |= static_cast<std::uint32_t>(data[at]) << f.bitCount;
    f.bitCount += 8;
    while (f.bitCount >= f.size && !f.codesEnded) {
      const int code = static_cast<int>(f.bits & ((1u << f.size) - 1));
      f.bits >>= f.size;
      f.bitCount -= f.size;
      if (code == f.clear) {
        f.size = f.minSize + 1;
        f.next = f.end + 1;
        f.prev = -1;
        continue;
      }
      if (code == f.end || code > f.next || (f.prev < 0 && code > f.end)) {
        f.codesEnded = true;  // the end, or a code no encoder makes
        break;
      }
      const bool full = f.pixel >= f.pixels;  // the rest only keeps the table right
      int firstOfCode;
      if (f.prev < 0) {
        firstOfCode = code;
        const std::uint8_t literal = static_cast<std::uint8_t>(code);
        if (!full) put(&literal, 1);
      } else {
        const bool known = code < f.next;
        firstOfCode = known ? (code < f.clear ? code : f.first[static_cast<std::size_t>(code)])
                            : (f.prev < f.clear ? f.prev : f.first[static_cast<std::size_t>(f.prev)]);
        if (!full) {
          std::size_t top = f.stack.size();
          if (!known) f.stack[--top] = static_cast<std::uint8_t>(firstOfCode);
          int c = known ? code : f.prev;
          while (c > f.end) {
            f.stack[--top] = f.suffix[static_cast<std::size_t>(c)];
            c = f.prefix[static_cast<std::size_t>(c)];
          }
          f.stack[--top] = static_cast<std::uint8_t>(c);
          put(f.stack.data() + top, static_cast<int>(f.stack.size() - top));
        }
        if (f.next < 4096) {
          const auto slot = static_cast<std::size_t>(f.next);
          f.prefix[slot] = static_cast<std::uint16_t>(f.prev);
          f.suffix[slot] = static_cast<std::uint8_t>(firstOfCode);
          f.first[slot] = static_cast<std::uint8_t>(f.prev < f.clear ? f.prev : f.first[static_cast<std::size_t>(f.prev)]);
          ++f.next;
          if (f.next == (1 << f.size) && f.size < 12) ++f.size;
        }
      }
      f.prev = code;
    }
  }
  Charge(s, emitted);
}

// The image descriptor at `at` has arrived with its colour table and code
// size: give back what the last image asked, then set up this one.
bool BeginImage(LIImageRecord& record, const QByteArray& b, qsizetype at) {
  auto& s = *record.state;
  const int flags = static_cast<unsigned char>(b[at + 9]);
  const int local = (flags & 0x80) ? (2 << (flags & 7)) : 0;
  const int minSize = static_cast<unsigned char>(b[at + 10 + 3 * local]);
  if (minSize < 1 || minSize > 11) return false;
  auto f = std::make_unique<GifFrame>();
  f->rect = QRect(Le16(b, at + 1), Le16(b, at + 3), Le16(b, at + 5), Le16(b, at + 7));
  f->interlaced = (flags & 0x40) != 0;
  f->disposal = s.pendingDisposal;
  f->transparent = s.pendingTransparent;
  if (local > 0) ReadPalette(b, at + 10, local, f->palette);
  else f->palette = s.global;
  f->minSize = minSize;
  f->clear = 1 << minSize;
  f->end = f->clear + 1;
  f->size = minSize + 1;
  f->next = f->end + 1;
  f->pixels = static_cast<long long>(f->rect.width()) * f->rect.height();
  s.pendingDisposal = 0;
  s.pendingTransparent = -1;

  if (s.images == 0 && s.firstCanvas.isNull()) {
    if (!Charge(s, static_cast<long long>(record.width) * record.height)) return false;
    s.firstCanvas = QImage(record.width, record.height, QImage::Format_ARGB32_Premultiplied);
    if (s.firstCanvas.isNull()) return false;
    s.firstCanvas.fill(Qt::transparent);
  }
  QImage& canvas = GifCanvas(record);
  if (canvas.size() != QSize(record.width, record.height)) return false;
  const QRect screen(0, 0, canvas.width(), canvas.height());
  if (s.disposeHow == 2 || s.disposeHow == 3) {
    const QRect gone = s.disposeRect & screen;
    if (!Charge(s, static_cast<long long>(gone.width()) * gone.height())) return false;
    if (s.disposeHow == 3 && !s.saved.isNull()) {
      QPainter painter(&canvas);
      painter.setCompositionMode(QPainter::CompositionMode_Source);
      painter.drawImage(gone.topLeft(), s.saved);
    } else if (!gone.isEmpty()) {
      QPainter painter(&canvas);
      painter.setCompositionMode(QPainter::CompositionMode_Source);
      painter.fillRect(gone, Qt::transparent);
    }
  }
  s.saved = QImage();
  s.disposeHow = f->disposal;
  s.disposeRect = f->rect;
  if (f->disposal == 3) {
    const QRect under = f->rect & screen;
    if (!Charge(s, static_cast<long long>(under.width()) * under.height())) return false;
    s.saved = canvas.copy(under);
  }
  s.frame = std::move(f);
  return true;
}

// Reads the GIF's blocks as far as they have arrived, decoding each image
// as its data comes, and stopping after an image that has a frame delay
// until the control finishes it.
void ScanGif(LIImageRecord& record) {
  auto keep = record.state;  // a notification may destroy the record's state
  auto& s = *keep;
  const QByteArray& b = s.bytes;
  if (!s.headerRead) {
    if (b.size() < 13) return;
    if (!b.startsWith("GIF8")) {
      s.failed = true;
      return;
    }
    const int flags = static_cast<unsigned char>(b[10]);
    const int colours = (flags & 0x80) ? (2 << (flags & 7)) : 0;
    if (b.size() < 13 + 3 * colours) return;
    record.width = Le16(b, 6);
    record.height = Le16(b, 8);
    if (record.width > kImageSideMax || record.height > kImageSideMax || record.width == 0 || record.height == 0) {
      s.failed = true;
      return;
    }
    ReadPalette(b, 13, colours, s.global);
    s.scan = 13 + 3 * colours;
    s.headerRead = true;
  }
  while (!s.failed && !s.ended && !s.waiting && record.state == keep && s.scan < b.size()) {
    if (s.inImage) {
      const int n = static_cast<unsigned char>(b[s.scan]);
      if (n > 0) {
        if (s.scan + 1 + n > b.size()) return;
        DecodeCodes(record, reinterpret_cast<const unsigned char*>(b.constData()) + s.scan + 1, n);
        s.scan += 1 + n;
        continue;
      }
      ++s.scan;
      s.inImage = false;
      s.frame.reset();
      if (s.images == 0) ImageReady(record, std::move(s.firstCanvas));
      else ImageReady(record, std::move(record.picture));
      if (record.state != keep) return;
      const int delay = s.pendingDelay;
      s.pendingDelay = 0;
      if (delay > 0) {
        record.frameDelay = delay;
        record.delayWord = 1;
        const auto notify = record.notify;
        if (notify && notify(record, kNotifyDelay, delay) != 0 && record.state == keep) s.waiting = true;
      }
      continue;
    }
    const int introducer = static_cast<unsigned char>(b[s.scan]);
    if (introducer == 0x3B) {
      s.ended = true;
      record.moreImages = s.sawLoop && s.images >= 2;
      return;
    }
    if (introducer == 0x21) {
      if (s.scan + 2 > b.size()) return;
      const int label = static_cast<unsigned char>(b[s.scan + 1]);
      const qsizetype end = SkipSubBlocks(b, s.scan + 2);
      if (end < 0) return;
      if (label == 0xF9 && end - s.scan >= 8 && static_cast<unsigned char>(b[s.scan + 2]) == 4) {
        const int packed = static_cast<unsigned char>(b[s.scan + 3]);
        s.pendingDelay = Le16(b, s.scan + 4);
        s.pendingDisposal = (packed >> 2) & 7;
        s.pendingTransparent = (packed & 1) ? static_cast<unsigned char>(b[s.scan + 6]) : -1;
      }
      if (label == 0xFF && b.mid(s.scan + 3, 11) == "NETSCAPE2.0") s.sawLoop = true;
      s.scan = end;
      continue;
    }
    if (introducer != 0x2C) {
      s.failed = true;
      return;
    }
    if (s.scan + 10 > b.size()) return;
    const int flags = static_cast<unsigned char>(b[s.scan + 9]);
    const qsizetype table = (flags & 0x80) ? 3 * (2 << (flags & 7)) : 0;
    if (s.scan + 10 + table + 1 > b.size()) return;
    if (!BeginImage(record, b, s.scan)) {
      s.failed = true;
      return;
    }
    s.scan += 10 + table + 1;
    s.inImage = true;
  }
}

}  // namespace

bool LICreate(LIImageRecord& record, int format) {
  // An unknown format returns before the record is touched, so an earlier picture stays in place.
  if (!ReaderFormat(format)) return false;
  record.state = std::make_shared<LIImageRecord::State>();
  record.format = format;
  record.width = record.height = 0;
  record.picture = QImage();
  record.frameDelay = record.rowsDecoded = record.delayWord = 0;
  record.moreImages = false;
  record.ownPalette = kFixedPaletteToken + 1;
  return true;
}

void LIDestroy(LIImageRecord& record) {
  record.state.reset();
  record.picture = QImage();
  record.width = record.height = record.rowsDecoded = 0;
}

void LIStartDecode(LIImageRecord& record) {
  if (record.state) record.state->started = true;
}

void LIDataDecode(LIImageRecord& record, const char* bytes, std::size_t count) {
  if (!record.state || !record.state->started || record.state->failed) return;
  auto& s = *record.state;
  // A chunk that would pass the limit fails the whole decode instead of being cut to fit.
  if (static_cast<std::size_t>(s.bytes.size()) + count > kFileBytesMax) {
    s.failed = true;
    return;
  }
  s.bytes.append(bytes, static_cast<qsizetype>(count));
  if (record.format == kFormatGif) ScanGif(record);
}

void LIFinishDecode(LIImageRecord& record) {
  if (!record.state || record.state->failed) return;
  auto& s = *record.state;
  if (record.format != kFormatGif) {
    if (s.images > 0 || s.bytes.isEmpty()) return;
    QImage image = ReadImage(s.bytes, record.format);
    if (image.isNull()) {
      s.failed = true;
      return;
    }
    ImageReady(record, std::move(image));
    return;
  }
  if (s.waiting) {
    s.waiting = false;
    ScanGif(record);
    return;
  }
  // A cut image: show what has arrived of it.
  if (s.inImage && !s.ended) {
    s.inImage = false;
    s.frame.reset();
    if (s.images == 0) ImageReady(record, std::move(s.firstCanvas));
    else ImageReady(record, std::move(record.picture));
  }
}

void LIStopDecode(LIImageRecord& record, int) {
  // Only the intake stops; the bytes and scan position stay, and LIStartDecode lets more data in.
  if (record.state) record.state->started = false;
}

void LIPaint(const LIImageRecord& record, QPainter& painter, int x, int y, bool rowsSoFar) {
  if (record.picture.isNull()) return;
  if (!rowsSoFar) {
    painter.drawImage(x, y, record.picture);
    return;
  }
  const int rows = std::clamp(record.rowsDecoded, 0, record.picture.height());
  painter.drawImage(QPoint(x, y), record.picture, QRect(0, 0, record.picture.width(), rows));
}

void LIPaintBackground(const LIImageRecord& record, QPainter& painter, const QRect& area) {
  if (record.picture.isNull()) return;
  painter.drawTiledPixmap(area, QPixmap::fromImage(record.picture));
}

int LIGetFileInfo(const std::string& path) {
  // The format is found from the file's contents, not from its name.
  const QByteArray format = QImageReader::imageFormat(QString::fromStdString(path));
  if (format == "bmp") return kFormatBmp;
  if (format == "gif") return kFormatGif;
  if (format == "jpeg" || format == "jpg") return kFormatJpeg;
  if (format == "png") return kFormatPng;
  if (format == "ico") return kFormatIco;
  return kFormatNone;
}

std::intptr_t LIGetFixedPalette() { return kFixedPaletteToken; }

}  // namespace platform
