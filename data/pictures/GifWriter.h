// A small GIF89a writer: full-size images of palette indices, each with its
// delay, and the loop extension. The pixels are stored as LZW literals with
// a clear code before the table would grow past 9 bits, which any reader
// takes and which keeps the writer short.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pictures {

struct GifImage {
  std::vector<std::uint8_t> pixels;  // width x height palette indices
  int delay = 0;                     // hundredths of a second
};

// `palette` holds up to 256 colours as 0xRRGGBB.
std::string WriteGif(int width, int height, const std::vector<std::uint32_t>& palette, const std::vector<GifImage>& images,
                     bool loop);

// One image of a GIF placed on its screen, with its own colours or the
// global ones, as real encoders write them.
struct GifFrame {
  int left = 0, top = 0, width = 0, height = 0;
  std::vector<std::uint8_t> pixels;    // width x height palette indices, in row order
  std::vector<std::uint32_t> palette;  // a local table, or empty for the global one
  int delay = 0;
  int disposal = 0;      // 0 to 3
  int transparent = -1;  // the transparent index, or -1
  bool interlaced = false;
};

// A GIF89a whose images are compressed with growing LZW codes; with
// `clearWhenFull` false a full code table is kept instead of being cleared.
std::string WriteGifFrames(int width, int height, const std::vector<std::uint32_t>& palette,
                           const std::vector<GifFrame>& frames, bool loop, bool clearWhenFull = true);

}  // namespace pictures
