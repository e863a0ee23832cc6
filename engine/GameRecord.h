// The record of the current game: one entry per turn holding the position at
// the start of the turn, its dice and the checker moves played. It is the
// memory behind the undo, the move list of the text export and the printed
// page, and the saved game files (*.QMB).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "engine/GameModel.h"
#include "engine/ObjList.h"
#include "engine/Records.h"

namespace engine {

struct TRecordEntry : TObjNode<TRecordEntry> {
  PositionRecord Position;    // with its dice once rolled and the side byte
  std::uint8_t PartCount = 0;  // part moves recorded, 0-4
  // Set when the turn starts: a double was offered in it. Stepping back over
  // the entry stores there whether its dice are a doublet.
  std::uint8_t TurnFlag = 0;
  std::int16_t CubeAtTurn = 0;  // the cube value when the turn started
  std::array<std::uint8_t, 4> From{};  // side 1's numbering, 0-25
  std::array<std::uint8_t, 4> Die{};

  void Init(int cubeValue, Side cubeOwner, const BoardRecord& board, std::uint8_t sideByte);
  // Clears the part moves (count, from-points and dice).
  void ClearExtras();
  // Records one checker move (from-place in side 1's numbering, die used);
  // false when four are recorded already.
  bool AddPartMove(int from, int die);
  bool IsFinal() const { return Position.SideByte > 2; }
};

class TGameRecord {
 public:
  TGameRecord() = default;
  TGameRecord(TGameRecord&& other) noexcept
      : entries_(std::move(other.entries_)), current_(std::exchange(other.current_, nullptr)) {}
  TGameRecord& operator=(TGameRecord&& other) noexcept {
    entries_ = std::move(other.entries_);
    current_ = std::exchange(other.current_, nullptr);
    return *this;
  }

  // Empties the record.
  void Init();
  // With a current entry, removes every entry after it.
  void TruncateAfterCurrent();
  // Cuts the record after the current entry, appends a new entry (dice 0 0)
  // and makes it current. Side byte 1 or 2: the side to move; 3 or 4: the
  // final position of a game won by side byte - 2.
  TRecordEntry& AddPosition(int cubeValue, Side cubeOwner, const BoardRecord& board, std::uint8_t sideByte);
  // Move the current entry one back or forward when there is one; return the
  // (possibly unchanged) current entry, none when the record is empty.
  TRecordEntry* StepBack();
  TRecordEntry* StepForward();

  TRecordEntry* Current() const { return current_; }
  TRecordEntry* First() const { return entries_.First(); }
  TRecordEntry* Last() const { return entries_.Last(); }
  std::size_t Count() const { return entries_.Count(); }
  const TObjList<TRecordEntry>& Entries() const { return entries_; }

 private:
  TObjList<TRecordEntry> entries_;
  TRecordEntry* current_ = nullptr;
};

// The game record of the current game.
extern TGameRecord GameRecord;

// The undo command: one move back in the game record (see GameRecord.cpp).
void ReplayPrevious();

// Moves the checkers of Game.Board so that the board matches the record,
// touching only the checkers that must change place; then recounts the bar
// and off counts.
void RebuildBoardChanged(const PositionRecord& record);

// Saved game files: 81-byte records, a header (kind 1) and one record per
// entry (kind 0).
constexpr int kGameFileRecordSize = 81;

// Writes the record as a game file. The file is written in full beside the
// target and then renamed over it, so a failed write leaves the old file (or
// none) and no half file; the error is returned.
std::error_code SaveGameRecord(const TGameRecord& record, const std::string& fileName, std::string_view name1,
                               std::string_view name2, bool computer1, bool computer2);

// A game file read back, with every check (kinds, sizes, positions).
struct GameFile {
  std::string Name1, Name2;
  bool Computer1 = false, Computer2 = false;
  TGameRecord Record;
};
// Reads a game file; an error for a missing or unreadable file
// (std::errc::*) or one that is not a well-formed game file
// (std::errc::illegal_byte_sequence).
std::error_code LoadGameRecord(const std::string& fileName, GameFile& out);

}  // namespace engine
