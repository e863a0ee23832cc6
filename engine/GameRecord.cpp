/*
 * Keeps the turns of a game as a linked list with a current entry, and uses that list for undo and
 * for game files. New positions are appended after the current entry, and undo moves the current
 * entry back and copies its side, dice, cube or checkers into Game as the phase requires. Board
 * changes go through RebuildBoardChanged, which moves single checkers by way of the off trays and
 * asks Ops to redraw them. Saving turns the list into fixed-size records, and loading checks each
 * one before the caller's object is touched.
 */
#include "engine/GameRecord.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/base/Files.h"
#include "engine/GameState.h"
#include "engine/Operations.h"
#include "engine/PointBoard.h"
#include "engine/PositionRecord.h"
#include "platform/base/Bytes.h"

namespace engine {

TGameRecord GameRecord;

// ---------------------------------------------------------------------------
// Entries and the record

void TRecordEntry::Init(int cubeValue, Side cubeOwner, const BoardRecord& board, std::uint8_t sideByte) {
  // TurnFlag and CubeAtTurn are not set here; whoever starts the turn or loads the entry fills
  // them in.
  Position = MakePositionRecord(board, cubeValue, cubeOwner, sideByte);
  ClearExtras();
}

void TRecordEntry::ClearExtras() {
  PartCount = 0;
  From = {};
  Die = {};
}

bool TRecordEntry::AddPartMove(int from, int die) {
  // Four is enough for a turn, since a doublet is played as four moves.
  if (PartCount >= From.size()) return false;
  From[PartCount] = static_cast<std::uint8_t>(from);
  Die[PartCount] = static_cast<std::uint8_t>(die);
  ++PartCount;
  return true;
}

void TGameRecord::Init() {
  entries_.Clear();
  // current_ points into the list, so it must be dropped together with the entries.
  current_ = nullptr;
}

void TGameRecord::TruncateAfterCurrent() {
  if (!current_) return;
  while (current_->Next) entries_.Remove(current_->Next);
}

TRecordEntry& TGameRecord::AddPosition(int cubeValue, Side cubeOwner, const BoardRecord& board,
                                       std::uint8_t sideByte) {
  // Playing on after an undo discards the turns that were stepped over, so the new entry always
  // ends up last.
  TruncateAfterCurrent();
  TRecordEntry* e = entries_.Emplace();
  e->Init(cubeValue, cubeOwner, board, sideByte);
  current_ = e;
  return *e;
}

TRecordEntry* TGameRecord::StepBack() {
  if (current_ && current_->Prev) current_ = current_->Prev;
  return current_;
}

TRecordEntry* TGameRecord::StepForward() {
  if (current_ && current_->Next) current_ = current_->Next;
  return current_;
}

// ---------------------------------------------------------------------------
// Rebuilding the board from a record

void RebuildBoardChanged(const PositionRecord& record) {
  // Both point boards hold signed counts for places 0 to 25, positive for side 1 and negative for
  // side 2. The lambdas change current together with Game.Board, and the loops below rely on that
  // to come to an end.
  BoardRecord& board = Game.Board;
  const PointBoard target = CountsOfRecord(record);
  PointBoard current = MakePointBoard(board, kWhite);

  auto sendToTray = [&](int point) {
    const Side side = current[point] > 0 ? kWhite : kBlack;
    const int e = TopCheckerAt(board, point, side);
    // A false result ends the calling loop, which would otherwise spin when the counts and the
    // board disagree.
    if (e == kSentinelEntry) return false;
    Ops.RedrawChecker(e);  // the area of its old place
    int offHeight = 0;
    // The new height is the number of checkers already off, counted before this one is marked as
    // off: with three there, at heights 0 to 2, it gets 3.
    for (int k = FirstEntryOf(side); k < FirstEntryOf(side) + kCheckersPerSide; ++k)
      if (board[k].Zone == kZoneOff) ++offHeight;
    board[e].Zone = kZoneOff;
    board[e].PointInZone = 0;
    board[e].Height = static_cast<std::uint8_t>(offHeight);
    current[point] = static_cast<std::int8_t>(current[point] + (side == kWhite ? -1 : 1));
    return true;
  };
  // Surplus checkers, then checkers of the wrong side, go to their trays.
  for (int p = 0; p < 26; ++p)
    while (std::abs(current[p]) > std::abs(target[p]) && sendToTray(p)) {
    }
  // The first pass compares sizes only. With two checkers of side 1 where three of side 2 belong,
  // it removes none, and this pass clears both. Where the target is empty, the first pass has
  // already done the work. All removals come before any placing, so that the trays hold the
  // checkers needed.
  for (int p = 0; p < 26; ++p)
    while (current[p] != 0 && (current[p] > 0) != (target[p] > 0) && target[p] != 0 && sendToTray(p)) {
    }

  // Missing checkers come from the tray: the top one there, or any checker
  // of the side that stands on no board place.
  auto takeFromTray = [&](int point, Side side) {
    int e = kSentinelEntry;
    for (int k = FirstEntryOf(side); k < FirstEntryOf(side) + kCheckersPerSide; ++k) {
      // Checkers on a quarter or a bar already stand somewhere and are passed over; those off, in
      // flight or without a zone can be used.
      if (PointOfPlace(board[k].Zone, board[k].PointInZone) != kNoPoint) continue;
      // A checker that is off is preferred to one that is merely nowhere, and among those off the
      // highest wins, so the tray is emptied from the top.
      if (e == kSentinelEntry || (board[k].Zone == kZoneOff && (board[e].Zone != kZoneOff || board[k].Height > board[e].Height)))
        e = k;
    }
    if (e == kSentinelEntry) return false;
    // The top checker is looked up before the taken one is placed, so that the search can't find
    // the taken one itself.
    const int top = TopCheckerAt(board, point, side);
    board[e].Zone = static_cast<std::uint8_t>(ZoneOfPoint(point, kWhite));
    board[e].PointInZone = static_cast<std::uint8_t>(PointInZoneOf(point, kWhite));
    board[e].Height = static_cast<std::uint8_t>(top == kSentinelEntry ? 0 : board[top].Height + 1);
    Ops.RedrawChecker(e);  // the area of its new place
    current[point] = static_cast<std::int8_t>(current[point] + (side == kWhite ? 1 : -1));
    return true;
  };
  for (int p = 0; p < 26; ++p) {
    // An empty target counts as side 2 here, which does no harm, as the loop below doesn't run for
    // a target of 0.
    const Side side = target[p] > 0 ? kWhite : kBlack;
    while (std::abs(target[p]) > std::abs(current[p]) && takeFromTray(p, side)) {
    }
  }
  // The bar and off counts are kept apart from the checker entries, so they have to be brought up
  // to date after the moves.
  RecountBarAndOff();
}

// ---------------------------------------------------------------------------
// Undo

namespace {

constexpr int kMsgNothingToUndo = 18;

// The roll may force the larger die; then it is the one to play first.
void RetestLargerDie() {
  Game.MustPlayLarger = Ops.MustPlayLargerDie(Game.Board, Game.SideToMove, Game.Dice[0], Game.Dice[1]);
  // SelectedDie is the die's position, 1 or 2, not its value: dice 3 and 5 select 2.
  if (Game.MustPlayLarger) Game.SelectedDie = Game.Dice[0] < Game.Dice[1] ? 2 : 1;
}

// Side to move, dice and board back to the start of the entry's turn.
void RestoreTurnStart(TRecordEntry& entry) {
  Game.SideToMove = SideOfSideByte(entry.Position.SideByte);
  Game.Dice = entry.Position.Dice;
  entry.TurnFlag = entry.Position.Dice[0] == entry.Position.Dice[1];
  Game.PartMoves = 0;
  Game.SelectedDie = 1;
  Ops.RedrawDice();
  // The larger-die test needs the turn's own position, so the board is
  // rebuilt first.
  RebuildBoardChanged(entry.Position);
  RetestLargerDie();
}

}  // namespace

// Each call goes back one stage: from part moves to the rolled dice, from there to before the
// roll, and from between turns to the previous turn with its dice rolled.
void ReplayPrevious() {
  TRecordEntry* entry = GameRecord.Current();
  const int phase = Game.GamePhase;
  if (!entry || phase == kPhaseNewGame || (phase == kPhaseStartOfTurn && !entry->Prev)) {
    Ops.ShowMessage(Ops.MessageText(kMsgNothingToUndo), 0);
    return;
  }
  // A final entry holds only the finished position, so undo works on the turn before it.
  if (entry->IsFinal() && entry->Prev) entry = GameRecord.StepBack();

  // SteppedBack is set on the way out, so another undo skips this branch and goes on to the stage
  // before the roll.
  if (!Game.SteppedBack && (phase == kPhaseMoving || phase == kPhaseEnded) && Game.PartMoves > 0) {
    // Undo of the part moves of the turn in progress.
    RestoreTurnStart(*entry);
    entry->ClearExtras();
    Game.SteppedBack = true;
    Ops.RedrawBoard();
    return;
  }

  Game.SteppedBack = true;
  Game.SelectedDie = 1;
  if (phase == kPhaseStartOfTurn || phase == kPhaseNewGame) {
    // Between turns: back to the start of the previous turn, dice rolled.
    entry = GameRecord.StepBack();
    Ops.ShowCup(false);
    DecodeRecordCube(entry->Position, entry->CubeAtTurn);
    RestoreTurnStart(*entry);
    SetGamePhase(kPhaseMoving);
    Ops.RedrawBoard();
    return;
  }
  // An older entry keeps its part moves, because later entries still follow from them.
  if (entry == GameRecord.Last()) entry->ClearExtras();
  // A word that holds no cube, such as a refused or resigned mark, leaves the cube in Game
  // unchanged.
  if (const std::optional<RecordCube> cube = CubeOfWord(entry->Position.CubeWord)) {
    Game.CubeValue = static_cast<std::int16_t>(cube->Value);
    Game.CubeOwner = cube->Owner;
    Ops.RedrawCube();
  }
  Game.SideToMove = SideOfSideByte(entry->Position.SideByte);
  // The phase is changed while SideToMove names the entry's opponent, and the flip after the call
  // is the counterpart of this one, so the two belong together.
  Game.SideToMove = OtherSide(Game.SideToMove);
  SetGamePhase(kPhaseStartOfTurn);
  Game.SideToMove = OtherSide(Game.SideToMove);
  Ops.RedrawDice();
  Ops.ShowCup(true);
}

// ---------------------------------------------------------------------------
// Game files

namespace {

using Record81 = std::array<std::uint8_t, kGameFileRecordSize>;
constexpr std::uint32_t kKindHeader = 1;
constexpr std::uint32_t kKindEntry = 0;
constexpr std::size_t kNameRoom = 20;
// An entry fills its 81 bytes exactly: kind 0-3, position 4-67, side byte 68, part count 69, turn
// flag 70, cube 71-72, from-points 73-76 and dice 77-80. Moving one offset shifts the format of
// existing files.
constexpr std::size_t kPositionAt = 4;
constexpr std::size_t kPositionPart = 64;  // the position without its side byte
constexpr std::size_t kSideByteAt = 68;
constexpr std::size_t kPartCountAt = 69;
constexpr std::size_t kTurnFlagAt = 70;
constexpr std::size_t kCubeAtTurnAt = 71;
constexpr std::size_t kFromAt = 73;
constexpr std::size_t kDieAt = 77;

Record81 HeaderRecord(std::string_view name1, std::string_view name2, bool c1, bool c2) {
  Record81 r{};
  platform::PutU32(r, 0, kKindHeader);
  platform::PutShortString(r, 4, name1, kNameRoom);
  // A name takes a length byte and 20 characters, so the second starts at 4 + 21 = 25 and the
  // flags at 25 + 21 = 46.
  platform::PutShortString(r, 25, name2, kNameRoom);
  platform::PutU8(r, 46, c1 ? 1 : 0);
  platform::PutU8(r, 47, c2 ? 1 : 0);
  return r;
}

Record81 EntryRecord(const TRecordEntry& e, bool last) {
  Record81 r{};
  platform::PutU32(r, 0, kKindEntry);
  const PositionBytes pos = EncodePositionRecord(e.Position);
  std::copy_n(pos.begin(), kPositionPart, r.begin() + kPositionAt);
  platform::PutU8(r, kSideByteAt, e.Position.SideByte);
  // The last entry is written without its part moves, so a turn in progress is saved as it stood
  // at its start.
  platform::PutU8(r, kPartCountAt, last ? 0 : e.PartCount);
  platform::PutU8(r, kTurnFlagAt, e.TurnFlag);
  platform::PutI16(r, kCubeAtTurnAt, e.CubeAtTurn);
  for (std::size_t i = 0; i < 4; ++i) {
    platform::PutU8(r, kFromAt + i, last ? 0 : e.From[i]);
    platform::PutU8(r, kDieAt + i, last ? 0 : e.Die[i]);
  }
  return r;
}

// A power of two shares no bit with the number below it: 64 & 63 is 0, but 6 & 5 is 4. Zero passes
// as well, being the field's default.
bool IsCubeOrZero(int v) { return v >= 0 && v <= 128 && (v & (v - 1)) == 0; }

// A stored position as the game record can hold it.
bool ValidPosition(const PositionRecord& p) {
  for (std::size_t i = 0; i < p.Zone.size(); ++i) {
    const int z = p.Zone[i], pz = p.PointInZone[i];
    // Places in flight and the tray pictures are refused, since they are not places of a resting
    // checker.
    const bool onQuarter = z >= kZoneQuarter1 && z <= kZoneQuarter4 && pz >= 1 && pz <= 6;
    if (!onQuarter && z != kZoneBar1 && z != kZoneBar2 && z != kZoneOff) return false;
  }
  // Zero is accepted because a turn that has not been rolled yet has dice 0 0.
  if (p.Dice[0] > 6 || p.Dice[1] > 6) return false;
  if (p.SideByte < 1 || p.SideByte > 4) return false;
  const bool mark = p.CubeWord == kCubeWordRefused || p.CubeWord == kCubeWordResigned;
  // The refused and resigned marks replace the cube only in a final entry, whose side byte is 3 or
  // 4.
  return CubeOfWord(p.CubeWord).has_value() || (mark && p.SideByte > 2);
}

}  // namespace

std::error_code SaveGameRecord(const TGameRecord& record, const std::string& fileName, std::string_view name1,
                               std::string_view name2, bool computer1, bool computer2) {
  std::string bytes;
  bytes.reserve((record.Count() + 1) * kGameFileRecordSize);
  auto add = [&bytes](const Record81& r) { bytes.append(reinterpret_cast<const char*>(r.data()), r.size()); };
  add(HeaderRecord(name1, name2, computer1, computer2));
  for (const TRecordEntry& e : record.Entries()) add(EntryRecord(e, e.Next == nullptr));
  return platform::WriteFileAtomically(fileName, bytes);
}

std::error_code LoadGameRecord(const std::string& fileName, GameFile& out) {
  std::ifstream in(fileName, std::ios::binary);
  if (!in) return std::make_error_code(std::errc::no_such_file_or_directory);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return std::make_error_code(std::errc::io_error);
  const auto bad = std::make_error_code(std::errc::illegal_byte_sequence);
  // The size must be a whole number of records; 162 bytes are a header and one entry, and a header
  // alone gives an empty record.
  if (bytes.empty() || bytes.size() % kGameFileRecordSize != 0) return bad;

  // Everything is read into a local object, so a bad record met halfway leaves out as it was.
  GameFile file;
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const std::size_t n = bytes.size() / kGameFileRecordSize;
  for (std::size_t i = 0; i < n; ++i) {
    const platform::ConstByteSpan r(data + i * kGameFileRecordSize, kGameFileRecordSize);
    const std::uint32_t kind = platform::GetU32(r, 0);
    if (i == 0) {
      // The length bytes are checked against the room for a name before the names are read.
      if (kind != kKindHeader || r[4] > kNameRoom || r[25] > kNameRoom || r[46] > 1 || r[47] > 1) return bad;
      file.Name1 = platform::GetShortString(r, 4, kNameRoom);
      file.Name2 = platform::GetShortString(r, 25, kNameRoom);
      file.Computer1 = r[46] != 0;
      file.Computer2 = r[47] != 0;
      continue;
    }
    if (kind != kKindEntry) return bad;
    PositionBytes pos{};
    std::copy_n(r.begin() + kPositionAt, kPositionPart, pos.begin());
    // The decoder expects the side byte directly behind the 64 position bytes.
    pos[kPositionPart] = r[kSideByteAt];
    const PositionRecord position = DecodePositionRecord(pos);
    const int partCount = r[kPartCountAt];
    const int cubeAtTurn = platform::GetI16(r, kCubeAtTurnAt);
    if (!ValidPosition(position) || partCount > 4 || r[kTurnFlagAt] > 1 || !IsCubeOrZero(cubeAtTurn)) return bad;
    // The arguments only make a placeholder, which the next line overwrites. Each added entry
    // becomes current, so file order is kept and the last one read ends up current.
    TRecordEntry& e = file.Record.AddPosition(1, kNoSide, BoardRecord{}, position.SideByte);
    e.Position = position;
    e.PartCount = static_cast<std::uint8_t>(partCount);
    e.TurnFlag = r[kTurnFlagAt];
    e.CubeAtTurn = static_cast<std::int16_t>(cubeAtTurn);
    for (std::size_t k = 0; k < 4; ++k) {
      e.From[k] = r[kFromAt + k];
      e.Die[k] = r[kDieAt + k];
      if (e.From[k] > 25 || e.Die[k] > 6) return bad;
    }
  }
  out = std::move(file);
  return {};
}

}  // namespace engine
