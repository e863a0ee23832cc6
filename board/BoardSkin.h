// A board skin in memory: its layout, the board picture and every sprite cut
// from the sprite stream, each already joined with its mask.
#pragma once

#include <QImage>
#include <array>
#include <optional>
#include <string>

#include "board/SkinFormat.h"

namespace board {

struct BoardSkin {
  BoardLayout Layout;
  QImage Board;  // the board background (record 2)
  // Indexed by SpriteId. A sprite with a mask is premultiplied ARGB whose
  // alpha comes from the mask; masks themselves are kept as cut.
  std::array<QImage, kSpriteCount> Sprite;

  const QImage& operator[](int id) const { return Sprite[static_cast<std::size_t>(id)]; }
};

// Reads the layout file, then records 2 to 7 from a stream that has been
// opened and positioned after record 1, decodes the pictures and cuts the
// sprites. Nothing of a damaged skin is used: any record missing or not a
// bitmap, a layout out of range, or a rectangle outside its picture gives
// nullopt with the reason in *why.
std::optional<BoardSkin> LoadBoardSkin(const std::string& layoutPath, SpriteStream& stream, std::string* why);

// The layout file's text read into a layout; missing file or lines read as 0.
BoardLayout ReadBoardLayout(const std::string& layoutPath);

}  // namespace board
