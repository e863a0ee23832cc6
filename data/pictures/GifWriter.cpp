/*
 * Builds whole GIF89a files in memory and returns their bytes as a string. WriteGifFrames
 * compresses each frame through Lzw, while WriteGif writes every pixel as a literal 9-bit code and
 * needs no dictionary. Both feed a CodeWriter, whose Finish must come after the last code. The
 * order of the appends is the file format itself: header, colour table, optional loop extension,
 * the blocks of each image, closing semicolon.
 */
#include "data/pictures/GifWriter.h"

#include <algorithm>
#include <map>
#include <utility>

namespace pictures {

namespace {

void Le16(std::string& out, int v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}

// Packs codes of a given width into sub-blocks of at most 255 bytes.
class CodeWriter {
 public:
  // Codes go in lowest bit first, and fewer than 8 bits stay pending between calls, so a 12-bit
  // code fits. Codes 4, 1 and 5 at 3 bits each make 332 in 9 bits: byte 0x4C goes out and a single
  // 1 bit waits.
  void Put(int code, int size) {
    bits_ |= static_cast<std::uint32_t>(code) << count_;
    count_ += size;
    while (count_ >= 8) {
      bytes_ += static_cast<char>(bits_ & 0xFF);
      bits_ >>= 8;
      count_ -= 8;
    }
  }
  // The last partial byte is padded with zero bits. 600 bytes leave as blocks of 255, 255 and 90,
  // and the zero length after them ends the image data.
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

// Bits of a colour table of `n` entries (at least 1).
int TableBits(std::size_t n) {
  // 5 colours give 3 bits, a table of 8 entries that PutTable fills up with black. Colours past
  // the 256th are not written.
  int bits = 1;
  while ((std::size_t{1} << bits) < n && bits < 8) ++bits;
  return bits;
}

void PutTable(std::string& out, const std::vector<std::uint32_t>& palette, int bits) {
  for (int i = 0; i < (1 << bits); ++i) {
    const std::uint32_t c = i < static_cast<int>(palette.size()) ? palette[static_cast<std::size_t>(i)] : 0;
    out += static_cast<char>((c >> 16) & 0xFF);
    out += static_cast<char>((c >> 8) & 0xFF);
    out += static_cast<char>(c & 0xFF);
  }
}

std::string Lzw(const std::vector<std::uint8_t>& indices, int minSize, bool clearWhenFull) {
  const int clear = 1 << minSize, end = clear + 1;
  CodeWriter codes;
  std::map<std::pair<int, int>, int> table;
  int size = minSize + 1, next = end + 1;
  codes.Put(clear, size);
  if (indices.empty()) {
    codes.Put(end, size);
    return codes.Finish();
  }
  int prefix = indices[0];
  for (std::size_t i = 1; i < indices.size(); ++i) {
    const int k = indices[i];
    const auto found = table.find({prefix, k});
    if (found != table.end()) {
      prefix = found->second;
      continue;
    }
    codes.Put(prefix, size);
    if (next < 4096) {
      table[{prefix, k}] = next++;
      // The reader adds each entry one code later than this loop, so the width grows only once
      // next has passed the power of two. With minSize 2, adding entry 8 makes next 9 and moves
      // the codes from 3 to 4 bits.
      if (next > (1 << size) && size < 12) ++size;
    } else if (clearWhenFull) {
      codes.Put(clear, size);
      table.clear();
      size = minSize + 1;
      next = end + 1;
    }
    prefix = k;
  }
  codes.Put(prefix, size);
  codes.Put(end, size);
  return codes.Finish();
}

}  // namespace

std::string WriteGifFrames(int width, int height, const std::vector<std::uint32_t>& palette,
                           const std::vector<GifFrame>& frames, bool loop, bool clearWhenFull) {
  std::string out = "GIF89a";
  Le16(out, width);
  Le16(out, height);
  const int globalBits = TableBits(palette.size());
  out += static_cast<char>(0x80 | (globalBits - 1));
  out += '\0';
  out += '\0';
  PutTable(out, palette, globalBits);
  if (loop) {
    out += "\x21\xFF\x0B" "NETSCAPE2.0";
    // The explicit length keeps the zero bytes, which would otherwise end the literal.
    out += std::string("\x03\x01\x00\x00\x00", 5);
  }
  for (const GifFrame& frame : frames) {
    out += "\x21\xF9\x04";
    out += static_cast<char>((frame.disposal << 2) | (frame.transparent >= 0 ? 1 : 0));
    Le16(out, frame.delay);
    out += static_cast<char>(frame.transparent >= 0 ? frame.transparent : 0);
    out += '\0';
    out += '\x2C';
    Le16(out, frame.left);
    Le16(out, frame.top);
    Le16(out, frame.width);
    Le16(out, frame.height);
    const int localBits = frame.palette.empty() ? 0 : TableBits(frame.palette.size());
    out += static_cast<char>((localBits ? 0x80 | (localBits - 1) : 0) | (frame.interlaced ? 0x40 : 0));
    if (localBits) PutTable(out, frame.palette, localBits);
    const int bits = localBits ? localBits : globalBits;
    // GIF allows no minimum code size below 2, even for a two-colour image.
    const int minSize = std::max(bits, 2);
    out += static_cast<char>(minSize);
    std::vector<std::uint8_t> order;
    if (!frame.interlaced) {
      order = frame.pixels;
    } else {
      // A height of 10 gives rows 0 8, then 4, then 2 6, then 1 3 5 7 9.
      static constexpr int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
      for (int pass = 0; pass < 4; ++pass)
        for (int y = kStart[pass]; y < frame.height; y += kStep[pass])
          for (int x = 0; x < frame.width; ++x) order.push_back(frame.pixels[static_cast<std::size_t>(y * frame.width + x)]);
    }
    out += Lzw(order, minSize, clearWhenFull);
  }
  out += ';';
  return out;
}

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
  // A reader adds 253 entries for 254 literals, 258 to 510, so it still reads 9-bit codes when the
  // next clear arrives. One literal more would widen its codes to 10 bits.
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
      if (run == 0) codes.Put(kClear, 9);
      codes.Put(i < image.pixels.size() ? image.pixels[i] : 0, 9);
      if (++run == kLiteralsPerClear) run = 0;
    }
    codes.Put(kEnd, 9);
    out += codes.Finish();
  }
  out += ';';
  return out;
}

}  // namespace pictures
