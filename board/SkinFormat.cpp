/*
 * Turns the layout text into numbers and back, derives the sprite rectangles from those numbers,
 * and reads the length-prefixed picture records. ParseBoardLayout puts 0 for what it cannot read
 * instead of failing, so CheckBoardLayout has to judge the result before it is used.
 * CheckSpriteBounds then compares the rectangles of SpriteCuts with the real picture sizes, which
 * are known once the records have been read and decoded.
 */
#include "board/SkinFormat.h"

#include <charconv>
#include <filesystem>

namespace board {
namespace {

bool IsSixteenBitField(int n) { return (n >= 13 && n <= 34) || n == 40 || n == 41; }

// The next line of the text without its line end; false at the end.
bool NextLine(std::string_view& text, std::string_view& line) {
  // A line end at the very end of the text yields no extra empty line, but an empty line in the
  // middle counts, which keeps later fields at their numbers.
  if (text.empty()) return false;
  const auto end = text.find('\n');
  line = text.substr(0, end);
  text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return true;
}

int ParseInt(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  long long value = 0;
  const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // The whole string must be a number: "12a" and an empty line both give 0.
  if (ec != std::errc{} || ptr != s.data() + s.size()) return 0;
  if (value > INT32_MAX || value < INT32_MIN) return 0;
  return static_cast<int>(value);
}

std::string Describe(const SpriteCut& cut) {
  return "sprite " + std::to_string(cut.Id) + " (" + std::to_string(cut.Rect.X) + ", " +
         std::to_string(cut.Rect.Y) + ", " + std::to_string(cut.Rect.W) + ", " +
         std::to_string(cut.Rect.H) + ") of record " + std::to_string(cut.Record);
}

}  // namespace

BoardLayout ParseBoardLayout(std::string_view text) {
  BoardLayout layout;
  std::string_view line;
  if (NextLine(text, line)) layout.MinColors = ParseInt(line);
  if (NextLine(text, line)) layout.MinWidth = ParseInt(line);
  if (NextLine(text, line)) layout.NameFr = std::string(line);
  if (NextLine(text, line)) layout.NameEn = std::string(line);
  for (int n = 1; n <= kLayoutFields && NextLine(text, line); ++n) {
    int value = ParseInt(line);
    // The detour through 16 bits gives 65535 as -1 and 40000 as -25536.
    if (IsSixteenBitField(n)) value = static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
    layout.F[n] = value;
  }
  // Must follow the loop, since field 47 is read after field 44.
  layout.F[44] = layout.F[47];
  return layout;
}

std::string FormatBoardLayout(const BoardLayout& layout) {
  std::string out;
  out += std::to_string(layout.MinColors) + "\r\n";
  out += std::to_string(layout.MinWidth) + "\r\n";
  // The names are written as they stand; a line break inside one would shift every field after it.
  out += layout.NameFr + "\r\n";
  out += layout.NameEn + "\r\n";
  for (int n = 1; n <= kLayoutFields; ++n) out += std::to_string(layout.F[n]) + "\r\n";
  return out;
}

std::vector<SpriteCut> SpriteCuts(const BoardLayout& layout) {
  const int p = layout.P();
  const int t = layout.T();
  const int s = layout.S();
  std::vector<SpriteCut> cuts;
  cuts.reserve(kSpriteCount);
  // The entries are not in SpriteId order, as the face loop alternates two id ranges, so look a
  // sprite up by its Id and not by its position.
  auto add = [&](int id, int record, SpriteRect r, int mask) { cuts.push_back({id, record, r, mask}); };

  add(kDieFace1a, kSheetRecord, {1, 101, 58, 58}, kDieMask);
  add(kDieFace1b, kSheetRecord, {151, 101, 58, 58}, kDieMask);
  add(kDieFace2a, kSheetRecord, {1, 1, 58, 58}, kDieMask);
  add(kDieFace2b, kSheetRecord, {151, 1, 58, 58}, kDieMask);
  add(kDieMark1, kSheetRecord, {1, 221, 30, 20}, kDieMarkMask1);
  add(kDieMark2, kSheetRecord, {151, 221, 30, 20}, kDieMarkMask2);
  add(kPip1, kSheetRecord, {151, 201, 12, 12}, kPipMask);
  add(kPip2, kSheetRecord, {1, 201, 12, 12}, kPipMask);
  static constexpr std::array<std::array<int, 2>, 9> kFaces = {
      {{254, 102}, {254, 34}, {287, 34}, {254, 0}, {254, 136}, {254, 170}, {254, 68}, {254, 204}, {287, 0}}};
  for (int k = 0; k < 9; ++k) {
    add(kButtonFace1 + k, kSheetRecord, {kFaces[k][0], kFaces[k][1], s, s}, kNoMask);
    // The second set lies 78 pixels to the right: the first face at (254, 102) has its partner at
    // (332, 102).
    add(kButtonFaceAlt1 + k, kSheetRecord, {kFaces[k][0] + 78, kFaces[k][1], s, s}, kNoMask);
  }
  add(kFrameSkin, kSheetRecord, {75, 100, 39, 39}, kNoMask);
  add(kMarkerBuffer, kSheetRecord, {0, 0, 10, 10}, kNoMask);
  add(kUnreadPicture, kSheetRecord, {71, 0, 64, 44}, kUnreadMask);
  add(kCup, kCupRecord, {1, 1, 87, 118}, kCupMask);
  for (int k = 0; k < 8; ++k) add(kCubeFace1 + k, kCubeRecord, {layout.F[38] * k, 0, 26, 26}, kCubeMask);
  for (int i = 1; i <= 30; ++i) {
    // Entries 1 to 15 run down the column at x 37 and 16 to 30 down the one at x 0; with a P of
    // 30, entry 17 is cut at (0, 30).
    const int x = i <= 15 ? 37 : 0;
    add(kChecker1 + i - 1, kCheckerRecord, {x, ((i - 1) % 15) * p, p, p}, kCheckerMask);
  }
  // With a P of 30 and a T of 8 this is 29 x 6; the lower limit of 3 on T keeps the height at 1 or
  // more.
  add(kTrayChecker1, kCheckerRecord, {37, layout.F[43], p - 1, t - 2}, kTrayMask);
  add(kTrayChecker2, kCheckerRecord, {0, layout.F[43], p - 1, t - 2}, kTrayMask);
  // Each mask has the width and height of the sprites that name it, so a size changed above must
  // be changed here too.
  add(kDieMask, kMaskRecord, {1, 0, 58, 58}, kNoMask);
  add(kCheckerMask, kMaskRecord, {0, 101, p, p}, kNoMask);
  add(kTrayMask, kMaskRecord, {0, 261, p - 1, t - 2}, kNoMask);
  add(kUnreadMask, kMaskRecord, {0, 142, 64, 44}, kNoMask);
  add(kPipMask, kMaskRecord, {1, 201, 12, 12}, kNoMask);
  add(kCupMask, kMaskRecord, {137, 1, 87, 118}, kNoMask);
  add(kCubeMask, kMaskRecord, {148, 145, 26, 26}, kNoMask);
  add(kDieMarkMask1, kMaskRecord, {1, 221, 30, 20}, kNoMask);
  add(kDieMarkMask2, kMaskRecord, {151, 221, 30, 20}, kNoMask);
  return cuts;
}

std::string CheckBoardLayout(const BoardLayout& layout) {
  const auto& f = layout.F;
  // The checker column of side 1 starts at x 37 of the checker picture, and
  // the side-button faces are 33 pixels apart.
  if (layout.P() < 8 || layout.P() > 37) return "checker size " + std::to_string(layout.P()) + " out of 8..37";
  if (layout.S() < 8 || layout.S() > 33) return "side-button size " + std::to_string(layout.S()) + " out of 8..33";
  if (layout.T() < 3 || layout.T() > 40) return "tray step " + std::to_string(layout.T()) + " out of 3..40";
  if (layout.L() < 0 || layout.L() > 4000) return "left margin " + std::to_string(layout.L()) + " out of range";
  if (f[2] <= 0 || f[2] > 4000 || f[3] <= 0 || f[3] > 4000) return "window size out of range";
  if (f[38] < 0 || f[38] > 400) return "cube face step out of range";
  if (f[43] < 0) return "tray sprite row negative";
  if (f[53] < 0 || f[54] < 0) return "side panel size negative";
  // With a P of 30, field 7 must be at least 181.
  if (f[7] <= 6 * layout.P()) return "the two halves overlap";
  return {};
}

std::string CheckSpriteBounds(const BoardLayout& layout,
                              const std::array<PictureSize, kSpriteRecords + 1>& sizes) {
  for (const SpriteCut& cut : SpriteCuts(layout)) {
    const PictureSize& pic = sizes[cut.Record];
    const SpriteRect& r = cut.Rect;
    // The right and bottom edges are exclusive: the cup mask, 87 wide at x 137, fits a picture 224
    // wide.
    if (r.W <= 0 || r.H <= 0 || r.X < 0 || r.Y < 0 || r.X + r.W > pic.W || r.Y + r.H > pic.H)
      return Describe(cut) + " lies outside its " + std::to_string(pic.W) + " x " + std::to_string(pic.H) + " picture";
  }
  return {};
}

bool SpriteStream::Open(const std::string& path) {
  Close();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) return false;
  file_.open(path, std::ios::binary);
  if (!file_.is_open()) return false;
  left_ = size;
  return true;
}

std::optional<std::string> SpriteStream::ReadRecord() {
  if (!file_.is_open() || left_ < 4) return std::nullopt;
  unsigned char head[4];
  if (!file_.read(reinterpret_cast<char*>(head), 4)) return std::nullopt;
  left_ -= 4;
  // The top byte is widened first, because a byte of 128 or more shifted by 24 would not fit an
  // int.
  const std::uint32_t count = head[0] | (head[1] << 8) | (head[2] << 16) | (std::uint32_t{head[3]} << 24);
  // The count is a signed 32-bit value in the file.
  if (count > 0x7FFFFFFFu || count > left_) return std::nullopt;
  // A count of 0 gives an empty string, which callers must tell apart from nullopt. After a
  // refused count the stream stands just behind the count bytes, so reading on would not find the
  // next record.
  std::string bytes(count, '\0');
  if (count > 0 && !file_.read(bytes.data(), count)) return std::nullopt;
  left_ -= count;
  return bytes;
}

void SpriteStream::Close() {
  if (file_.is_open()) file_.close();
  file_.clear();
  left_ = 0;
}

std::string EncodeSpriteRecord(std::string_view bytes) {
  const auto n = static_cast<std::uint32_t>(bytes.size());
  std::string out;
  out.reserve(4 + bytes.size());
  // Lowest byte first: 300 becomes 2C 01 00 00.
  for (int i = 0; i < 4; ++i) out += static_cast<char>((n >> (8 * i)) & 0xFF);
  out += bytes;
  return out;
}

std::string LayoutFileName(int skin) { return std::to_string(skin) + ".dat"; }
std::string SpriteFileName(int skin) { return "B" + std::to_string(skin) + ".dat"; }

}  // namespace board
