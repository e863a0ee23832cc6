// The two files of a board skin: the layout text DATA/<n>.dat and the sprite
// stream DATA/B<n>.dat, with the table of sprite rectangles cut from it.
// Standard C++ only, so that the skin generator can share it.
#pragma once

#include <array>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace board {

constexpr int kLayoutFields = 55;
constexpr int kFirstSkin = 1;
constexpr int kLastSkin = 10;

// The layout of a skin: four header lines and 55 signed fields, numbered 1 to
// 55 as the file lists them (F[0] is unused).
struct BoardLayout {
  int MinColors = 0;
  int MinWidth = 0;
  std::string NameFr;  // Windows-1252
  std::string NameEn;
  std::array<int, kLayoutFields + 1> F{};

  int L() const { return F[1]; }   // hidden left margin
  int P() const { return F[4]; }   // checker size and point pitch
  int T() const { return F[42]; }  // step of a tray checker
  int S() const { return F[47]; }  // side-button size
};

// Reads the layout text. Missing lines and fields read as 0; the 16-bit
// fields keep only their low 16 bits, as signed values; field 44 takes the
// value of field 47.
BoardLayout ParseBoardLayout(std::string_view text);
// The layout text of a skin (CRLF lines), as the generator writes it.
std::string FormatBoardLayout(const BoardLayout& layout);

// Records of the sprite stream.
enum SpriteRecord : int {
  kTitleRecord = 1,
  kBoardRecord = 2,
  kSheetRecord = 3,
  kCupRecord = 4,
  kCubeRecord = 5,
  kCheckerRecord = 6,
  kMaskRecord = 7,
};
constexpr int kSpriteRecords = 7;

// Every picture cut from a skin. Masks are white where the board shows
// through and black where the sprite covers it (grey between, for a soft edge).
enum SpriteId : int {
  kDieFace1a, kDieFace1b, kDieFace2a, kDieFace2b,  // side 1 first / second, side 2
  kDieMark1, kDieMark2,
  kPip1, kPip2,
  kButtonFace1,                       // 9 faces, normal set
  kButtonFaceAlt1 = kButtonFace1 + 9,  // 9 faces, alternate (pressed) set
  kFrameSkin = kButtonFaceAlt1 + 9,
  kMarkerBuffer,
  kUnreadPicture,
  kCup,
  kCubeFace1,                         // faces for 1, 2, 4 ... 128
  kChecker1 = kCubeFace1 + 8,         // board entries 1 to 30
  kTrayChecker1 = kChecker1 + 30,     // tray of side 1, then side 2
  kTrayChecker2,
  kDieMask,
  kCheckerMask,
  kTrayMask,
  kUnreadMask,
  kPipMask,
  kCupMask,
  kCubeMask,
  kDieMarkMask1,
  kDieMarkMask2,
  kSpriteCount,
};
constexpr int kNoMask = -1;

struct SpriteRect {
  int X = 0, Y = 0, W = 0, H = 0;
  bool operator==(const SpriteRect&) const = default;
};

struct SpriteCut {
  int Id;
  int Record;
  SpriteRect Rect;
  int Mask;  // the SpriteId of the mask it is drawn through, or kNoMask
};

// The sprite table for a layout (its P, T, S, cube step and tray row).
std::vector<SpriteCut> SpriteCuts(const BoardLayout& layout);

// What is wrong with a layout (empty when it can be used): sizes that the
// drawing and the hit tests divide by or cut with.
std::string CheckBoardLayout(const BoardLayout& layout);

// Width and height of a decoded picture of each record, for the bounds check.
struct PictureSize {
  int W = 0, H = 0;
};
// The first sprite rectangle that does not lie inside its picture, described;
// empty when all do. sizes[r] is the size of record r (1 to 7).
std::string CheckSpriteBounds(const BoardLayout& layout,
                              const std::array<PictureSize, kSpriteRecords + 1>& sizes);

// The sprite stream, opened and read one record at a time. Record sizes are
// checked against what is left of the file before anything is read.
class SpriteStream {
 public:
  bool Open(const std::string& path);
  bool IsOpen() const { return file_.is_open(); }
  // The next record's bytes; nullopt at the end of the file or on a size
  // that is negative or larger than the rest of the file.
  std::optional<std::string> ReadRecord();
  void Close();

 private:
  std::ifstream file_;
  std::uint64_t left_ = 0;
};

// One record as the stream stores it: a 32-bit little-endian count, then the bytes.
std::string EncodeSpriteRecord(std::string_view bytes);

// File names of skin n inside the program folder's DATA folder.
std::string LayoutFileName(int skin);  // "<n>.dat"
std::string SpriteFileName(int skin);  // "B<n>.dat"

}  // namespace board
