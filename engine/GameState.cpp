/*
 * Holds the program-wide Game record with the flags beside it, and the helpers that lay out and
 * query the board. A board is a list of checkers rather than of points: each side owns a block of
 * kCheckersPerSide entries, and a checker's place is its zone, point in zone and height. Questions
 * about a point are therefore answered by scanning one side's block. FillStartPosition writes to
 * the board it is given, while SetInitialPosition works on Game itself.
 */
#include "engine/GameState.h"

#include "engine/Operations.h"
#include "engine/Random.h"

namespace engine {

GameState Game;
std::uint32_t DiceSeed = 0;
std::uint32_t SeedBeforeRoll = 0;
bool TournamentMode = false;
bool ThinkingBusy = false;
bool GameStepBusy = true;
bool BoardClicked = false;
bool BoardRightClicked = false;
int ClickX = 0;
int ClickY = 0;
std::uint8_t ConfirmKey = 0;
bool ForceMoveRequested = false;
bool TestDieSeven = false;
bool BadRemoteMove = false;

EngineOps Ops;

bool IsComputerSide(Side side) {
  // The side is tested first because SideIndex is only meaningful for the two real sides.
  return (side == kWhite || side == kBlack) && Game.ComputerSide[SideIndex(side)];
}

// RemoteSide is itself kNoSide when nobody plays remotely, so without the kNoSide test "no side"
// would count as remote.
bool IsRemoteSide(Side side) { return Game.Spectator || (side != kNoSide && side == Game.RemoteSide); }

bool IsLocalHumanSide(Side side) { return !IsComputerSide(side) && !IsRemoteSide(side); }

namespace {

struct Stack {
  int point;  // side 1's numbering
  int count;
};

// Fills consecutive entries of the side's block, so the stacks must not add up to more than
// kCheckersPerSide; one more would run past the block.
void PlaceCheckers(BoardRecord& board, Side side, std::initializer_list<Stack> stacks) {
  int entry = FirstEntryOf(side);
  for (const Stack& s : stacks) {
    for (int h = 0; h < s.count; ++h, ++entry) {
      CheckerEntry& c = board[entry];
      // Both sides are converted as kWhite because the stacks use side 1's numbering. Black's
      // layout is therefore written mirrored, 25 - p: White's 24 and 13 are Black's 1 and 12.
      c.Zone = static_cast<std::uint8_t>(ZoneOfPoint(s.point, kWhite));
      c.PointInZone = static_cast<std::uint8_t>(PointInZoneOf(s.point, kWhite));
      c.Height = static_cast<std::uint8_t>(h);
      c.Side = side;
    }
  }
  // HyperGammon: the checkers not on the board start borne off.
  for (int h = 0; entry < FirstEntryOf(side) + kCheckersPerSide; ++entry, ++h) {
    CheckerEntry& c = board[entry];
    c.Zone = kZoneOff;
    c.PointInZone = 0;
    c.Height = static_cast<std::uint8_t>(h);
    c.Side = side;
  }
}

}  // namespace

void FillStartPosition(BoardRecord& board, int code) {
  if (code == kNackGammon) {
    PlaceCheckers(board, kWhite, {{24, 2}, {13, 4}, {8, 3}, {6, 4}, {23, 2}});
    PlaceCheckers(board, kBlack, {{1, 2}, {12, 4}, {17, 3}, {19, 4}, {2, 2}});
  } else if (code == kHyperGammon) {
    PlaceCheckers(board, kWhite, {{24, 1}, {23, 1}, {22, 1}});
    PlaceCheckers(board, kBlack, {{1, 1}, {2, 1}, {3, 1}});
  } else {
    PlaceCheckers(board, kWhite, {{24, 2}, {13, 5}, {8, 3}, {6, 5}});
    PlaceCheckers(board, kBlack, {{1, 2}, {12, 5}, {17, 3}, {19, 5}});
  }
}

void SetInitialPosition() {
  const int code = Game.ServerMatchLength;
  FillStartPosition(Game.Board, code);
  if (code == kHyperGammon) {
    RecountBarAndOff();
    // Three of the 15 checkers of each side are on the board, which leaves 12 off.
    Game.OffCount = {12, 12};
  } else if (code != kNackGammon) {
    Game.Board[kSentinelEntry] = CheckerEntry{0, 0, 0, 3};
    Ops.ReloadDefaultProfile();
    SeedRunTimeRandom();
  }
}

void RecountBarAndOff() {
  Game.BarCount = {0, 0};
  Game.OffCount = {0, 0};
  for (int e = kFirstEntry1; e < kTrayEntry1; ++e) {
    const CheckerEntry& c = Game.Board[e];
    // Entries that belong to neither side must be skipped before SideIndex turns the side into an
    // array index.
    if (c.Side != kWhite && c.Side != kBlack) continue;
    const int i = SideIndex(c.Side);
    if (c.Zone == kZoneBar1 || c.Zone == kZoneBar2) ++Game.BarCount[i];
    else if (c.Zone == kZoneOff) ++Game.OffCount[i];
  }
}

void SetGamePhase(int phase) {
  Game.GamePhase = static_cast<std::uint8_t>(phase);
  Ops.RefreshForPhase(phase);
}

int TopCheckerAt(const BoardRecord& board, int point, Side side) {
  int best = kSentinelEntry;
  for (int e = FirstEntryOf(side); e < FirstEntryOf(side) + kCheckersPerSide; ++e) {
    const CheckerEntry& c = board[e];
    if (PointOfPlace(c.Zone, c.PointInZone) != point) continue;
    // The sentinel stands for "none found yet", so the first match is taken without comparing
    // heights; the sentinel's own height must not take part.
    if (best == kSentinelEntry || c.Height > board[best].Height) best = e;
  }
  return best;
}

int CheckersAt(const BoardRecord& board, int point, Side side) {
  int n = 0;
  for (int e = FirstEntryOf(side); e < FirstEntryOf(side) + kCheckersPerSide; ++e)
    if (PointOfPlace(board[e].Zone, board[e].PointInZone) == point) ++n;
  return n;
}

int ClosesWithoutConnection = 0;

void ResetGameStateAtStart() {
  ClosesWithoutConnection = 0;
  Game.AutoFinish = false;
  Game.MatchMode = false;
  Game.RemoteSide = kNoSide;
  Game.SinglePlay = false;
  Game.OpponentName.clear();
  Game.PendingResign = 0;
  Game.BackToLobby = false;
  Game.ProtocolVersion = 8;
  Game.Board[kSentinelEntry] = CheckerEntry{0, 0, 0, 3};
  SeedRunTimeRandom();
  // Must follow SeedRunTimeRandom, because the value drawn depends on that seed.
  DiceSeed = static_cast<std::uint32_t>(RunTimeRandom(12345));
}

}  // namespace engine
