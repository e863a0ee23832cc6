// The 65-byte stored form of a position (PositionRecord, in engine/Records.h):
// its bytes, its cube word, and the board it stands for.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "engine/GameModel.h"
#include "engine/PointBoard.h"
#include "engine/Records.h"
#include "platform/base/Bytes.h"

namespace engine {

// Cube words that mark the last entry of a game in the game record.
constexpr std::int16_t kCubeWordRefused = 0;
constexpr std::int16_t kCubeWordResigned = 4096;

using PositionBytes = std::array<std::uint8_t, PositionRecord::kSize>;

// Value 1 gives 1 whatever the owner; owner 2 gives -value; else +value.
std::int16_t CubeWordOf(int cubeValue, Side owner);

struct RecordCube {
  int Value = 1;
  Side Owner = kNoSide;
};
// The cube of a word; none for the end marks and for anything that is not a
// cube of 1 to 128 (a damaged record).
std::optional<RecordCube> CubeOfWord(std::int16_t word);

// The record of a board (zones and points-in-zone of entries 1 to 30), cube
// and side byte; the dice are 0 0.
PositionRecord MakePositionRecord(const BoardRecord& board, int cubeValue, Side cubeOwner, std::uint8_t sideByte);

void EncodePositionRecord(const PositionRecord& record, platform::ByteSpan out);  // 65 bytes at out[0]
PositionRecord DecodePositionRecord(platform::ConstByteSpan in);                  // 65 bytes at in[0]
PositionBytes EncodePositionRecord(const PositionRecord& record);

// The board of a record: the checkers of each place stacked in entry order
// (heights are not stored). Entries 0, 31 and 32 are taken from `base`.
BoardRecord BoardOfRecord(const PositionRecord& record, const BoardRecord& base);

// Side 1's 26 counts of a record: +1 for each of side 1's checkers on its
// place, -1 for side 2's; borne-off checkers and unknown zones not counted.
PointBoard CountsOfRecord(const PositionRecord& record);

// The side a side byte names: 1 or 3 give side 1, 2 or 4 side 2.
Side SideOfSideByte(std::uint8_t sideByte);

// When `value` differs from Game.CubeValue: takes the cube value and owner
// from the record's cube word and redraws the cube. A word that is no cube
// (an end mark) leaves the cube as it is.
void DecodeRecordCube(const PositionRecord& record, int value);

}  // namespace engine
