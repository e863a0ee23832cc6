// Any bytes as a skin: the first two bytes give the length of the layout
// text, the rest is the sprite stream. Loading either refuses it or gives
// sprites that lie inside their pictures.
#include <QImage>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "board/BoardSkin.h"

namespace {

std::string Scratch(const char* name) {
  return (std::filesystem::temp_directory_path() / ("dicebrook-skin-fuzz-" + std::to_string(::getpid()) + name)).string();
}

void Write(const std::string& path, const std::uint8_t* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::size_t layoutSize = std::min<std::size_t>(size - 2, data[0] | (data[1] << 8));
  static const std::string layout = Scratch(".dat"), sprites = Scratch("B.dat");
  Write(layout, data + 2, layoutSize);
  Write(sprites, data + 2 + layoutSize, size - 2 - layoutSize);
  board::SpriteStream stream;
  if (!stream.Open(sprites) || !stream.ReadRecord()) return 0;
  std::string why;
  const auto skin = board::LoadBoardSkin(layout, stream, &why);
  if (skin) {
    for (const board::SpriteCut& cut : board::SpriteCuts(skin->Layout))
      if ((*skin)[cut.Id].width() != cut.Rect.W || (*skin)[cut.Id].height() != cut.Rect.H) std::abort();
  }
  return 0;
}
