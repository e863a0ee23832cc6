/*
 * Converts a board and its cube to a PositionRecord, the record to its 65 bytes and back, and a
 * record to a board or to 26 counts. A checker's side is not stored but follows from its slot: the
 * first 15 belong to side 1, the rest to side 2, so the entry order must be kept in each
 * conversion. The cube's owner travels as the sign of the cube word. DecodeRecordCube alone
 * changes the running game.
 */
#include "engine/PositionRecord.h"

#include <cstdlib>

#include "engine/GameState.h"
#include "engine/Operations.h"

namespace engine {

namespace {
constexpr int kCheckers = 30;
constexpr std::size_t kZonesAt = 2;
constexpr std::size_t kPointsAt = 32;
constexpr std::size_t kDiceAt = 62;
constexpr std::size_t kSideAt = 64;

// A power of two has one bit set: 8 & 7 is 0, while 6 & 5 is 4. Both end marks fail on the range,
// 0 below it and 4096 above it.
bool IsCubeValue(int v) { return v >= 1 && v <= 128 && (v & (v - 1)) == 0; }
}  // namespace

std::int16_t CubeWordOf(int cubeValue, Side owner) {
  if (cubeValue == 1) return 1;
  return static_cast<std::int16_t>(owner == kBlack ? -cubeValue : cubeValue);
}

std::optional<RecordCube> CubeOfWord(std::int16_t word) {
  const int v = std::abs(static_cast<int>(word));
  if (!IsCubeValue(v)) return std::nullopt;
  // The sign is ignored at 1, so a word of -1 gives the centred cube too.
  if (v == 1) return RecordCube{1, kNoSide};
  return RecordCube{v, word < 0 ? kBlack : kWhite};
}

PositionRecord MakePositionRecord(const BoardRecord& board, int cubeValue, Side cubeOwner, std::uint8_t sideByte) {
  PositionRecord r;
  r.CubeWord = CubeWordOf(cubeValue, cubeOwner);
  for (int i = 0; i < kCheckers; ++i) {
    r.Zone[i] = board[kFirstEntry1 + i].Zone;
    r.PointInZone[i] = board[kFirstEntry1 + i].PointInZone;
  }
  r.Dice = {0, 0};
  r.SideByte = sideByte;
  return r;
}

void EncodePositionRecord(const PositionRecord& r, platform::ByteSpan out) {
  platform::PutI16(out, 0, r.CubeWord);
  for (int i = 0; i < kCheckers; ++i) {
    platform::PutU8(out, kZonesAt + i, r.Zone[i]);
    platform::PutU8(out, kPointsAt + i, r.PointInZone[i]);
  }
  platform::PutU8(out, kDiceAt, r.Dice[0]);
  platform::PutU8(out, kDiceAt + 1, r.Dice[1]);
  platform::PutU8(out, kSideAt, r.SideByte);
}

PositionBytes EncodePositionRecord(const PositionRecord& record) {
  PositionBytes b{};
  EncodePositionRecord(record, b);
  return b;
}

PositionRecord DecodePositionRecord(platform::ConstByteSpan in) {
  PositionRecord r;
  r.CubeWord = platform::GetI16(in, 0);
  for (int i = 0; i < kCheckers; ++i) {
    r.Zone[i] = platform::GetU8(in, kZonesAt + i);
    r.PointInZone[i] = platform::GetU8(in, kPointsAt + i);
  }
  r.Dice = {platform::GetU8(in, kDiceAt), platform::GetU8(in, kDiceAt + 1)};
  r.SideByte = platform::GetU8(in, kSideAt);
  return r;
}

BoardRecord BoardOfRecord(const PositionRecord& record, const BoardRecord& base) {
  BoardRecord b = base;
  // Next height per place: board points 0-25, then the off tray of each side.
  std::array<std::uint8_t, 26> onPoint{};
  std::array<std::uint8_t, 2> off{};
  for (int i = 0; i < kCheckers; ++i) {
    CheckerEntry& c = b[kFirstEntry1 + i];
    c.Side = i < kCheckersPerSide ? kWhite : kBlack;
    c.Zone = record.Zone[i];
    c.PointInZone = record.PointInZone[i];
    const int point = PointOfPlace(c.Zone, c.PointInZone);
    // Each checker takes the next free height of its place, so three entries on one point get 0, 1
    // and 2. A place outside 0 to 25, borne off or unknown, is stacked in the tray of the
    // checker's side.
    if (point >= 0 && point <= 25) c.Height = onPoint[point]++;
    else c.Height = off[SideIndex(c.Side)]++;
  }
  return b;
}

PointBoard CountsOfRecord(const PositionRecord& record) {
  PointBoard counts{};
  for (int i = 0; i < kCheckers; ++i) {
    const int point = PointOfPlace(record.Zone[i], record.PointInZone[i]);
    if (point < 0 || point > 25) continue;
    counts[point] = static_cast<std::int8_t>(counts[point] + (i < kCheckersPerSide ? 1 : -1));
  }
  return counts;
}

Side SideOfSideByte(std::uint8_t sideByte) { return sideByte % 2 == 1 ? kWhite : kBlack; }

void DecodeRecordCube(const PositionRecord& record, int value) {
  // The parameter only decides whether to act; the new value and owner both come from the record.
  // When it equals the game's value, the owner stays as it is too.
  if (value == Game.CubeValue) return;
  const std::optional<RecordCube> cube = CubeOfWord(record.CubeWord);
  if (!cube) return;
  Game.CubeValue = static_cast<std::int16_t>(cube->Value);
  Game.CubeOwner = cube->Owner;
  Ops.RedrawCube();
}

}  // namespace engine
