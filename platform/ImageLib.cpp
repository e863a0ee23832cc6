/*
 * Decodes pictures fed in chunks and reports progress through the record's notify routine.
 * LICreate makes the state, LIStartDecode lets bytes in, LIDataDecode appends them and
 * LIFinishDecode completes the work. GIF bytes go through ScanGif as they arrive, while other
 * formats wait for LIFinishDecode; both paths use ReadImage to decode and ImageReady to store and
 * announce the result. Once `failed` is set, later data and finish calls do nothing until LICreate
 * makes a new state.
 */
#include "platform/ImageLib.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace platform {

namespace {

// Images of one GIF beyond this are not decoded (each is read again from
// the file's start).
constexpr int kGifImagesMax = 400;
// A picture file bigger than this is not a banner or a photo.
constexpr std::size_t kFileBytesMax = 8u << 20;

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

// Image `index` of the bytes, composed over the images before it as the
// reader does; null when it cannot be read.
QImage ReadImage(const QByteArray& bytes, int format, int index) {
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, ReaderFormat(format));
  reader.setAllocationLimit(kImageAllocationMb);
  const QSize size = reader.size();
  // Checked before decoding so that an oversized picture is not read at all; the check after
  // reading covers a reader that could not tell the size beforehand.
  if (size.isValid() && (size.width() > kImageSideMax || size.height() > kImageSideMax)) return {};
  QImage image;
  // Reading starts at the first image because a later GIF image may hold only the part that
  // changed.
  for (int i = 0; i <= index; ++i)
    if (!reader.read(&image)) return {};
  if (image.width() > kImageSideMax || image.height() > kImageSideMax) return {};
  return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}  // namespace

// Held by shared_ptr so that ScanGif can keep it alive through a notification. `scan` is the start
// of the next block not yet consumed.
struct LIImageRecord::State {
  QByteArray bytes;
  bool started = false;
  bool failed = false;
  // The GIF cut into its blocks as the bytes arrive.
  qsizetype scan = 0;
  bool headerRead = false;
  bool ended = false;
  bool inImage = false;
  bool waiting = false;  // a frame delay holds the next image back
  bool sawLoop = false;
  int pendingDelay = 0;
  int images = 0;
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

// Reads the GIF's blocks as far as they have arrived, stopping after an
// image that has a frame delay until the control finishes it.
void ScanGif(LIImageRecord& record) {
  auto keep = record.state;  // a notification may destroy the record's state
  auto& s = *keep;
  const QByteArray& b = s.bytes;
  if (!s.headerRead) {
    // The signature and screen descriptor take 13 bytes; until they and the colour table are here,
    // the next chunk starts this check again.
    if (b.size() < 13) return;
    if (!b.startsWith("GIF8")) {
      s.failed = true;
      return;
    }
    const int flags = static_cast<unsigned char>(b[10]);
    // The low three bits n stand for 2^(n+1) colours of three bytes: 0 gives 6 bytes, 7 gives 768.
    const qsizetype table = (flags & 0x80) ? 3 * (2 << (flags & 7)) : 0;
    if (b.size() < 13 + table) return;
    record.width = Le16(b, 6);
    record.height = Le16(b, 8);
    if (record.width > kImageSideMax || record.height > kImageSideMax) {
      s.failed = true;
      return;
    }
    s.scan = 13 + table;
    s.headerRead = true;
  }
  // A block that is not complete returns with `scan` unchanged, so the next chunk retries it from
  // its first byte. The comparison with `keep` ends the loop when a callback has replaced or
  // dropped the state.
  while (!s.failed && !s.ended && !s.waiting && record.state == keep && s.scan < b.size()) {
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
      // The delay sits in the two bytes after the block's size and flags, and is kept until the
      // next image is complete.
      if (label == 0xF9 && end - s.scan >= 8 && static_cast<unsigned char>(b[s.scan + 2]) == 4) s.pendingDelay = Le16(b, s.scan + 4);
      if (label == 0xFF && b.mid(s.scan + 3, 11) == "NETSCAPE2.0") s.sawLoop = true;
      s.scan = end;
      continue;
    }
    if (introducer != 0x2C) {
      s.failed = true;
      return;
    }
    // Set before the length checks, so that a return below leaves it true and LIFinishDecode knows
    // an image was cut off.
    s.inImage = true;
    if (s.scan + 10 > b.size()) return;
    const int flags = static_cast<unsigned char>(b[s.scan + 9]);
    const qsizetype table = (flags & 0x80) ? 3 * (2 << (flags & 7)) : 0;
    // The image data follows the 10-byte descriptor, an optional colour table and one code-size
    // byte.
    const qsizetype data = s.scan + 10 + table + 1;
    if (data > b.size()) return;
    const qsizetype end = SkipSubBlocks(b, data);
    if (end < 0) return;
    s.scan = end;
    s.inImage = false;
    if (s.images >= kGifImagesMax) {
      s.failed = true;
      return;
    }
    // The bytes up to this image plus ';', the GIF trailer 0x3B, form a complete file for the
    // reader.
    QImage image = ReadImage(b.left(end) + ';', kFormatGif, s.images);
    if (image.isNull()) {
      s.failed = true;
      return;
    }
    const int delay = s.pendingDelay;
    // Cleared so that a following image without its own control block does not inherit the delay.
    s.pendingDelay = 0;
    ImageReady(record, std::move(image));
    if (record.state != keep) return;
    if (delay > 0) {
      record.frameDelay = delay;
      record.delayWord = 1;
      const auto notify = record.notify;
      // A nonzero answer pauses the scan until LIFinishDecode is called; zero lets it run on to
      // the next image.
      if (notify && notify(record, kNotifyDelay, delay) != 0 && record.state == keep) s.waiting = true;
    }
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
    // Finishing again after a decoded image, or before any bytes came, changes nothing.
    if (s.images > 0 || s.bytes.isEmpty()) return;
    QImage image = ReadImage(s.bytes, record.format, 0);
    if (image.isNull()) {
      s.failed = true;
      return;
    }
    ImageReady(record, std::move(image));
    return;
  }
  // For a paused GIF, finishing means that the frame's delay is over, so the scan goes on through
  // bytes already stored.
  if (s.waiting) {
    s.waiting = false;
    ScanGif(record);
    return;
  }
  // A cut image: show what the reader makes of it.
  if (s.inImage && !s.ended && s.images < kGifImagesMax) {
    s.inImage = false;
    QImage image = ReadImage(s.bytes + ';', kFormatGif, s.images);
    if (!image.isNull()) ImageReady(record, std::move(image));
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
