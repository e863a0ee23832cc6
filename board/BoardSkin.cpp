/*
 * Builds a skin from a layout file and a stream of bitmap records. The layout is checked first,
 * then the pictures are decoded, their sizes are checked against the layout, and only then are
 * sprites cut and joined with their masks. A failed check or record ends the load with no skin,
 * and the stream is closed on success and failure alike.
 */
#include "board/BoardSkin.h"

#include <QByteArray>
#include <fstream>
#include <iterator>

namespace board {
namespace {

// Layout files are a few hundred bytes; anything much larger is not one.
constexpr std::streamsize kMaxLayoutBytes = 64 * 1024;

// The mask's grey becomes inverted alpha: black (0) gives 255, opaque, and white (255) gives 0,
// transparent. The mask must be at least as large as the colour picture, whose size drives the
// loops.
QImage Joined(const QImage& colour, const QImage& mask) {
  QImage out = colour.convertToFormat(QImage::Format_ARGB32);
  const QImage grey = mask.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < out.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    const auto* m = reinterpret_cast<const QRgb*>(grey.constScanLine(y));
    for (int x = 0; x < out.width(); ++x) line[x] = qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), 255 - qGray(m[x]));
  }
  return out.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}  // namespace

BoardLayout ReadBoardLayout(const std::string& layoutPath) {
  std::ifstream in(layoutPath, std::ios::binary);
  std::string text;
  if (in) {
    text.resize(kMaxLayoutBytes);
    in.read(text.data(), kMaxLayoutBytes);
    // Cuts the buffer to the bytes really read; a longer file is cut at 65536.
    text.resize(static_cast<std::size_t>(in.gcount()));
  }
  return ParseBoardLayout(text);
}

std::optional<BoardSkin> LoadBoardSkin(const std::string& layoutPath, SpriteStream& stream, std::string* why) {
  auto fail = [&](std::string reason) -> std::optional<BoardSkin> {
    if (why) *why = std::move(reason);
    stream.Close();
    return std::nullopt;
  };
  BoardSkin skin;
  skin.Layout = ReadBoardLayout(layoutPath);
  if (std::string bad = CheckBoardLayout(skin.Layout); !bad.empty()) return fail(layoutPath + ": " + bad);

  std::array<QImage, kSpriteRecords + 1> pictures;
  std::array<PictureSize, kSpriteRecords + 1> sizes{};
  for (int r = kBoardRecord; r <= kSpriteRecords; ++r) {
    const auto bytes = stream.ReadRecord();
    if (!bytes) return fail("sprite record " + std::to_string(r) + " missing or cut short");
    QImage picture;
    if (!picture.loadFromData(reinterpret_cast<const uchar*>(bytes->data()), static_cast<int>(bytes->size()), "BMP"))
      return fail("sprite record " + std::to_string(r) + " is not a bitmap");
    pictures[r] = picture.convertToFormat(QImage::Format_RGB32);
    sizes[r] = {picture.width(), picture.height()};
  }
  stream.Close();
  // Must come before the cutting: QImage::copy does not fail on a rectangle outside the picture
  // but fills the excess with empty pixels.
  if (std::string bad = CheckSpriteBounds(skin.Layout, sizes); !bad.empty()) return fail(bad);

  skin.Board = pictures[kBoardRecord];
  const auto cuts = SpriteCuts(skin.Layout);
  // Masks first, so that each sprite finds its own.
  for (const SpriteCut& cut : cuts)
    if (cut.Record == kMaskRecord)
      skin.Sprite[cut.Id] = pictures[kMaskRecord].copy(cut.Rect.X, cut.Rect.Y, cut.Rect.W, cut.Rect.H);
  for (const SpriteCut& cut : cuts) {
    if (cut.Record == kMaskRecord) continue;
    QImage piece = pictures[cut.Record].copy(cut.Rect.X, cut.Rect.Y, cut.Rect.W, cut.Rect.H);
    skin.Sprite[cut.Id] = cut.Mask == kNoMask ? piece : Joined(piece, skin.Sprite[cut.Mask]);
  }
  return skin;
}

}  // namespace board
