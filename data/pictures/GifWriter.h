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

}  // namespace pictures
