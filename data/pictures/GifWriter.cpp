/*
 * Builds a complete GIF in memory: screen header and 256-entry colour table, the optional loop
 * block, then a control block, an image descriptor and coded pixels for each image. WriteGif
 * appends the parts in stream order, since readers take them in sequence, and gives each image a
 * fresh CodeWriter. Le16 supplies the low-byte-first numbers the format requires.
 */
#include "data/pictures/GifWriter.h"

namespace pictures {

namespace {

void Le16(std::string& out, int v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}

// Packs 9-bit codes into sub-blocks of at most 255 bytes.
class CodeWriter {
 public:
  void Put(int code) {
    // At most 7 bits wait here between calls, so 9 more make 16 and fit easily. Code 256 on an
    // empty buffer emits byte 0 and leaves a single 1 bit.
    bits_ |= static_cast<std::uint32_t>(code) << count_;
    count_ += 9;
    while (count_ >= 8) {
      bytes_ += static_cast<char>(bits_ & 0xFF);
      bits_ >>= 8;
      count_ -= 8;
    }
  }
  std::string Finish() {
    if (count_ > 0) bytes_ += static_cast<char>(bits_ & 0xFF);
    std::string out;
    for (std::size_t at = 0; at < bytes_.size(); at += 255) {
      const std::string piece = bytes_.substr(at, 255);
      out += static_cast<char>(piece.size());
      out += piece;
    }
    out += '\0';
    return out;
  }

 private:
  std::uint32_t bits_ = 0;
  int count_ = 0;
  std::string bytes_;
};

}  // namespace

std::string WriteGif(int width, int height, const std::vector<std::uint32_t>& palette, const std::vector<GifImage>& images,
                     bool loop) {
  std::string out = "GIF89a";
  Le16(out, width);
  Le16(out, height);
  out += static_cast<char>(0xF7);  // global table of 256 colours
  out += '\0';
  out += '\0';
  for (int i = 0; i < 256; ++i) {
    const std::uint32_t c = i < static_cast<int>(palette.size()) ? palette[i] : 0;
    out += static_cast<char>((c >> 16) & 0xFF);
    out += static_cast<char>((c >> 8) & 0xFF);
    out += static_cast<char>(c & 0xFF);
  }
  if (loop) {
    out += "\x21\xFF\x0B" "NETSCAPE2.0";
    out += std::string("\x03\x01\x00\x00\x00", 5);
  }
  // A reader adds no entry for the first code after a clear, so 254 literals fill 258 to 510,
  // short of 512 where codes would widen to 10 bits.
  constexpr int kClear = 256, kEnd = 257, kLiteralsPerClear = 254;
  for (const GifImage& image : images) {
    out += "\x21\xF9\x04";
    out += static_cast<char>(0x04);  // left in place
    Le16(out, image.delay);
    out += '\0';
    out += '\0';
    out += '\x2C';
    Le16(out, 0);
    Le16(out, 0);
    Le16(out, width);
    Le16(out, height);
    out += '\0';
    out += '\x08';
    CodeWriter codes;
    int run = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(width) * height; ++i) {
      if (run == 0) codes.Put(kClear);
      codes.Put(i < image.pixels.size() ? image.pixels[i] : 0);
      if (++run == kLiteralsPerClear) run = 0;
    }
    codes.Put(kEnd);
    out += codes.Finish();
  }
  out += ';';
  return out;
}

}  // namespace pictures
