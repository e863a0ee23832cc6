// Writes DATA/FONT.DAT, the LED strip's dot-matrix font "fx8000g" (bold,
// fixed pitch), as a TrueType file from its readable glyph source.
//
//   mkdotfont <fx8000g.txt> <FONT.DAT>
//
// Source: lines starting with ":" name the characters of a block (UTF-8,
// separated by blanks; "space" stands for U+0020), followed by 8 rows in
// which each character has 5 columns ('#' lit, '.' unlit) and one blank
// between characters; lines starting with "//" are comments.
//
// Every glyph is a 6 x 8 cell of dots (the sixth column is the gap between
// characters). At the design size of 16 pixels a dot is 1 pixel wide and
// high on a 2-pixel pitch, the cell 12 x 16 pixels, the baseline at the
// bottom of the cell, so that a glyph drawn at pixel size 16 lands exactly
// on the pixels of the dots.
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kUnitsPerEm = 1024;
constexpr int kUnitsPerPixel = kUnitsPerEm / 16;
constexpr int kPitch = 2 * kUnitsPerPixel;  // dot pitch
constexpr int kDot = kUnitsPerPixel;        // dot side
constexpr int kColumns = 5, kRows = 8;
constexpr int kAdvance = 6 * kPitch;
constexpr int kAscent = kRows * kPitch;

using Bitmap = std::vector<std::string>;  // kRows strings of kColumns

int Fail(const std::string& where, const std::string& what) {
  std::cerr << where << ": " << what << "\n";
  return 1;
}

// One code point from UTF-8 at s[i], advancing i; -1 when malformed.
long DecodeUtf8(const std::string& s, std::size_t& i) {
  const auto c = static_cast<unsigned char>(s[i]);
  int n = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : -1;
  if (n < 0 || i + n >= s.size() + (n == 0 ? 1 : 0)) return -1;
  long cp = n == 0 ? c : n == 1 ? (c & 0x1F) : (c & 0x0F);
  for (int k = 1; k <= n; ++k) {
    const auto d = static_cast<unsigned char>(s[i + k]);
    if ((d & 0xC0) != 0x80) return -1;
    cp = (cp << 6) | (d & 0x3F);
  }
  i += n + 1;
  return cp;
}

// Big-endian byte buffer.
struct Out {
  std::string b;
  void u8(unsigned v) { b.push_back(static_cast<char>(v & 0xFF)); }
  void u16(unsigned v) {
    u8(v >> 8);
    u8(v);
  }
  void i16(int v) { u16(static_cast<unsigned>(v) & 0xFFFF); }
  void u32(std::uint32_t v) {
    u16(v >> 16);
    u16(v & 0xFFFF);
  }
  void tag(const char* t) { b.append(t, 4); }
  void pad4() {
    while (b.size() % 4) u8(0);
  }
};

std::uint32_t Checksum(const std::string& data) {
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i < data.size(); i += 4) {
    std::uint32_t word = 0;
    for (std::size_t k = 0; k < 4; ++k)
      word = (word << 8) | (i + k < data.size() ? static_cast<unsigned char>(data[i + k]) : 0u);
    sum += word;
  }
  return sum;
}

struct Glyph {
  std::string data;  // glyf entry
  int xMin = 0, yMin = 0, xMax = 0, yMax = 0, contours = 0;
};

// A square of side kDot for each lit dot, clockwise.
Glyph Outline(const Bitmap& bm) {
  Glyph g;
  std::vector<std::pair<int, int>> corners;
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c)
      if (bm[r][c] == '#') {
        const int x0 = c * kPitch, y1 = kAscent - r * kPitch, x1 = x0 + kDot, y0 = y1 - kDot;
        corners.insert(corners.end(), {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}});
      }
  g.contours = static_cast<int>(corners.size() / 4);
  if (g.contours == 0) return g;
  g.xMin = g.yMin = 1 << 30;
  g.xMax = g.yMax = -(1 << 30);
  for (auto [x, y] : corners) {
    g.xMin = std::min(g.xMin, x);
    g.yMin = std::min(g.yMin, y);
    g.xMax = std::max(g.xMax, x);
    g.yMax = std::max(g.yMax, y);
  }
  Out o;
  o.i16(g.contours);
  o.i16(g.xMin);
  o.i16(g.yMin);
  o.i16(g.xMax);
  o.i16(g.yMax);
  for (int k = 0; k < g.contours; ++k) o.u16(4 * k + 3);
  o.u16(0);                                  // no instructions
  for (std::size_t k = 0; k < corners.size(); ++k) o.u8(0x01);  // on curve, 16-bit deltas
  int last = 0;
  for (auto [x, y] : corners) o.i16(x - last), last = x;
  last = 0;
  for (auto [x, y] : corners) o.i16(y - last), last = y;
  o.pad4();
  g.data = o.b;
  return g;
}

std::string Utf16(const std::string& ascii) {
  std::string s;
  for (char c : ascii) s += '\0', s += c;
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return Fail("mkdotfont", "usage: mkdotfont <glyphs.txt> <FONT.DAT>");
  std::ifstream in(argv[1]);
  if (!in) return Fail(argv[1], "cannot read");

  std::map<long, Bitmap> glyphs;
  std::vector<long> block;
  std::vector<std::string> rows;
  std::string line;
  int lineNo = 0;
  auto where = [&] { return std::string(argv[1]) + ":" + std::to_string(lineNo); };
  auto closeBlock = [&]() -> bool {
    if (block.empty()) return true;
    if (rows.size() != kRows) return false;
    for (std::size_t k = 0; k < block.size(); ++k) {
      Bitmap bm;
      for (const std::string& row : rows) bm.push_back(row.substr(k * (kColumns + 1), kColumns));
      if (!glyphs.emplace(block[k], bm).second) return false;
    }
    block.clear();
    rows.clear();
    return true;
  };
  while (std::getline(in, line)) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.starts_with(":")) {
      if (!closeBlock()) return Fail(where(), "the block before has not 8 rows or repeats a character");
      std::istringstream names(line.substr(1));
      std::string name;
      while (names >> name) {
        if (name == "space") {
          block.push_back(0x20);
          continue;
        }
        std::size_t i = 0;
        const long cp = DecodeUtf8(name, i);
        if (cp < 0 || i != name.size() || cp > 0xFFFF) return Fail(where(), "not one character: " + name);
        block.push_back(cp);
      }
      continue;
    }
    if (line.empty() || line.starts_with("//")) continue;
    if (block.empty()) return Fail(where(), "dots before any \":\" line");
    if (line.size() != block.size() * (kColumns + 1) - 1) return Fail(where(), "row of the wrong width");
    for (std::size_t k = 0; k < line.size(); ++k) {
      const bool gap = k % (kColumns + 1) == kColumns;
      if (gap ? line[k] != ' ' : (line[k] != '#' && line[k] != '.')) return Fail(where(), "bad dot");
    }
    rows.push_back(line);
  }
  if (!closeBlock()) return Fail(where(), "the last block has not 8 rows or repeats a character");
  if (!glyphs.count(0xBE)) return Fail(argv[1], "no unlit-dot glyph (U+00BE)");

  // Glyph 0 is the empty box that stands for characters the font lacks.
  const Bitmap notdef = {"#####", "#...#", "#...#", "#...#", "#...#", "#...#", "#####", "....."};
  std::vector<Glyph> outlines{Outline(notdef)};
  std::vector<long> codes;
  for (const auto& [cp, bm] : glyphs) {
    codes.push_back(cp);
    outlines.push_back(Outline(bm));
  }
  const int numGlyphs = static_cast<int>(outlines.size());
  int maxContours = 0;
  int xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  for (const Glyph& g : outlines) {
    maxContours = std::max(maxContours, g.contours);
    if (g.contours) xMin = std::min(xMin, g.xMin), yMin = std::min(yMin, g.yMin), xMax = std::max(xMax, g.xMax),
                    yMax = std::max(yMax, g.yMax);
  }

  std::map<std::string, std::string> tables;
  {  // glyf, loca
    Out glyf, loca;
    for (const Glyph& g : outlines) {
      loca.u32(static_cast<std::uint32_t>(glyf.b.size()));
      glyf.b += g.data;
    }
    loca.u32(static_cast<std::uint32_t>(glyf.b.size()));
    tables["glyf"] = glyf.b;
    tables["loca"] = loca.b;
  }
  {  // head
    Out o;
    o.u32(0x00010000);
    o.u32(0x00010000);
    o.u32(0);  // checksum adjustment, set at the end
    o.u32(0x5F0F3CF5);
    o.u16(0x000B);  // baseline at 0, left side bearing at 0, integer scaling
    o.u16(kUnitsPerEm);
    for (int k = 0; k < 4; ++k) o.u32(0);  // created, modified
    o.i16(xMin);
    o.i16(yMin);
    o.i16(xMax);
    o.i16(yMax);
    o.u16(1);  // bold
    o.u16(8);
    o.i16(2);
    o.i16(1);  // long offsets
    o.i16(0);
    tables["head"] = o.b;
  }
  {  // hhea
    Out o;
    o.u32(0x00010000);
    o.i16(kAscent);
    o.i16(0);
    o.i16(0);
    o.u16(kAdvance);
    o.i16(0);
    o.i16(kAdvance - xMax);
    o.i16(xMax);
    o.i16(1);
    o.i16(0);
    o.i16(0);
    for (int k = 0; k < 4; ++k) o.i16(0);
    o.i16(0);
    o.u16(numGlyphs);
    tables["hhea"] = o.b;
  }
  {  // hmtx
    Out o;
    for (const Glyph& g : outlines) {
      o.u16(kAdvance);
      o.i16(g.contours ? g.xMin : 0);
    }
    tables["hmtx"] = o.b;
  }
  {  // maxp
    Out o;
    o.u32(0x00010000);
    o.u16(numGlyphs);
    o.u16(4 * maxContours);
    o.u16(maxContours);
    o.u16(0);
    o.u16(0);
    o.u16(2);
    for (int k = 0; k < 7; ++k) o.u16(0);
    tables["maxp"] = o.b;
  }
  {  // OS/2, version 3
    Out o;
    o.u16(3);
    o.i16(kAdvance);
    o.u16(700);  // bold
    o.u16(5);
    o.u16(0);  // installable
    for (int v : {kAscent / 2, kAscent / 2, 0, 0, kAscent / 2, kAscent / 2, 0, kAscent / 2, kDot, kAscent / 2})
      o.i16(v);
    o.i16(0);
    const unsigned char panose[10] = {2, 0, 8, 9, 0, 0, 0, 0, 0, 0};  // text, bold, monospaced
    for (unsigned char p : panose) o.u8(p);
    o.u32(3);  // Basic Latin, Latin-1 Supplement
    o.u32(0);
    o.u32(0);
    o.u32(0);
    o.tag("DBRK");
    o.u16(0x20);  // bold
    o.u16(static_cast<unsigned>(codes.front()));
    o.u16(static_cast<unsigned>(codes.back()));
    o.i16(kAscent);
    o.i16(0);
    o.i16(0);
    o.u16(kAscent);
    o.u16(0);
    o.u32(1);  // Latin 1
    o.u32(0);
    o.i16(5 * kPitch);
    o.i16(7 * kPitch);
    o.u16(0);
    o.u16(0x20);
    o.u16(1);
    tables["OS/2"] = o.b;
  }
  {  // cmap: Windows Unicode BMP, format 4, one segment per run of codes
    std::vector<std::pair<long, long>> runs;  // first code, last code
    for (long cp : codes)
      if (!runs.empty() && runs.back().second + 1 == cp)
        runs.back().second = cp;
      else
        runs.push_back({cp, cp});
    runs.push_back({0xFFFF, 0xFFFF});
    const int segs = static_cast<int>(runs.size());
    int searchRange = 2, entrySelector = 0;
    while (searchRange * 2 <= segs * 2) searchRange *= 2, ++entrySelector;
    Out sub;
    sub.u16(4);
    sub.u16(16 + 8 * segs);
    sub.u16(0);
    sub.u16(2 * segs);
    sub.u16(searchRange);
    sub.u16(entrySelector);
    sub.u16(2 * segs - searchRange);
    for (auto [first, last] : runs) sub.u16(static_cast<unsigned>(last));
    sub.u16(0);
    for (auto [first, last] : runs) sub.u16(static_cast<unsigned>(first));
    int glyph = 1;
    for (auto [first, last] : runs) {
      if (first == 0xFFFF) {
        sub.u16(1);
      } else {
        sub.u16(static_cast<unsigned>(glyph - first) & 0xFFFF);
        glyph += static_cast<int>(last - first + 1);
      }
    }
    for (int k = 0; k < segs; ++k) sub.u16(0);
    Out o;
    o.u16(0);
    o.u16(1);
    o.u16(3);
    o.u16(1);
    o.u32(12);
    o.b += sub.b;
    tables["cmap"] = o.b;
  }
  {  // name
    const std::vector<std::pair<int, std::string>> names = {
        {1, "fx8000g"}, {2, "Bold"}, {3, "Dicebrook fx8000g Bold"}, {4, "fx8000g Bold"}, {5, "Version 1.0"},
        {6, "fx8000g-Bold"}};
    Out o, strings;
    o.u16(0);
    o.u16(static_cast<unsigned>(names.size()));
    o.u16(static_cast<unsigned>(6 + 12 * names.size()));
    for (const auto& [id, text] : names) {
      const std::string s = Utf16(text);
      o.u16(3);
      o.u16(1);
      o.u16(0x0409);
      o.u16(id);
      o.u16(static_cast<unsigned>(s.size()));
      o.u16(static_cast<unsigned>(strings.b.size()));
      strings.b += s;
    }
    o.b += strings.b;
    tables["name"] = o.b;
  }
  {  // post, version 3: no glyph names
    Out o;
    o.u32(0x00030000);
    o.u32(0);
    o.i16(-kDot);
    o.i16(kDot);
    o.u32(1);  // fixed pitch
    for (int k = 0; k < 4; ++k) o.u32(0);
    tables["post"] = o.b;
  }

  // The file: directory sorted by tag, tables 4-aligned.
  const int n = static_cast<int>(tables.size());
  int searchRange = 1, entrySelector = 0;
  while (searchRange * 2 <= n) searchRange *= 2, ++entrySelector;
  Out file;
  file.u32(0x00010000);
  file.u16(n);
  file.u16(searchRange * 16);
  file.u16(entrySelector);
  file.u16(n * 16 - searchRange * 16);
  std::uint32_t offset = 12 + 16 * n;
  std::string body;
  std::size_t headOffset = 0;
  for (const auto& [tag, data] : tables) {  // std::map orders the tags ("OS/2" first)
    file.tag(tag.c_str());
    file.u32(Checksum(data));
    file.u32(offset);
    file.u32(static_cast<std::uint32_t>(data.size()));
    if (tag == "head") headOffset = offset;
    std::string padded = data;
    while (padded.size() % 4) padded.push_back('\0');
    body += padded;
    offset += static_cast<std::uint32_t>(padded.size());
  }
  file.b += body;
  const std::uint32_t adjust = 0xB1B0AFBAu - Checksum(file.b);
  for (int k = 0; k < 4; ++k) file.b[headOffset + 8 + k] = static_cast<char>((adjust >> (24 - 8 * k)) & 0xFF);

  std::ofstream out(argv[2], std::ios::binary);
  out.write(file.b.data(), static_cast<std::streamsize>(file.b.size()));
  if (!out) return Fail(argv[2], "cannot write");
  return 0;
}
