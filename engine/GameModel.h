// The backgammon vocabulary shared by every subsystem: sides, zones, points,
// the board record of 33 checker entries and the match-length codes.
#pragma once

#include <array>
#include <cstdint>

namespace engine {

using Side = std::uint8_t;
constexpr Side kNoSide = 0;
constexpr Side kWhite = 1;
constexpr Side kBlack = 2;
constexpr Side OtherSide(Side s) { return static_cast<Side>(3 - s); }
// Two-element arrays of the game state are indexed by side - 1.
constexpr int SideIndex(Side s) { return s - 1; }

// Zone codes of a checker's place.
enum Zone : std::uint8_t {
  kZoneQuarter1 = 1,  // points 1-6, side 1's home
  kZoneQuarter2 = 2,  // points 7-12
  kZoneQuarter3 = 3,  // points 13-18
  kZoneQuarter4 = 4,  // points 19-24, side 2's home
  kZoneInFlight = 5,  // being moved by the board's animation
  kZoneBar1 = 11,     // side 1's bar, point 25
  kZoneBar2 = 12,     // side 2's bar, point 0
  kZoneOff = 20,      // borne off
  kZoneTray = 21,     // an off tray's own picture (entries 31 and 32)
};

constexpr int kNoPoint = 255;
constexpr int kBarPoint1 = 25;  // side 1's bar in side 1's numbering
constexpr int kBarPoint2 = 0;   // side 2's bar in side 1's numbering

// Point number (side 1's numbering) of a zone and point-in-zone; 255 when the
// zone is not on the board.
int PointOfPlace(int zone, int pointInZone);
// Zone of a point given in the numbering of `side`.
int ZoneOfPoint(int point, Side side);
// Point-in-zone of a point given in the numbering of `side`.
int PointInZoneOf(int point, Side side);

struct CheckerEntry {
  std::uint8_t PointInZone = 0;
  std::uint8_t Zone = 0;
  std::uint8_t Height = 0;
  std::uint8_t Side = 0;
  bool operator==(const CheckerEntry&) const = default;
};

// Entry 0 is the sentinel (no checker), 1-15 side 1's checkers, 16-30 side
// 2's, 31 and 32 the off trays' pictures. The checker sprites are kept by the
// board view in a parallel array, not here.
constexpr int kSentinelEntry = 0;
constexpr int kFirstEntry1 = 1;
constexpr int kFirstEntry2 = 16;
constexpr int kCheckersPerSide = 15;
constexpr int kTrayEntry1 = 31;
constexpr int kTrayEntry2 = 32;
constexpr int kBoardEntries = 33;
using BoardRecord = std::array<CheckerEntry, kBoardEntries>;

constexpr int FirstEntryOf(Side s) { return s == kWhite ? kFirstEntry1 : kFirstEntry2; }

// Game phases, written only through the SetGamePhase operation.
enum GamePhaseValue : std::uint8_t {
  kPhaseStartOfTurn = 0,
  kPhaseMoving = 1,
  kPhaseGameOver = 2,
  kPhaseNextGame = 3,
  kPhaseManualSetup = 4,  // never entered
  kPhaseNoMove = 5,
  kPhaseNewGame = 6,
  kPhaseEnded = 7,
};

// Match-length codes.
constexpr int kUnlimitedMatch = 9999;
constexpr int kHyperGammon = 10000;
constexpr int kNackGammon = 10001;
constexpr int kUnratedBase = 20000;  // 20000 + n: an unrated n-point match
constexpr int kUnratedMax = 30000;

// The length a doubling or resignation test compares: 20000 off an unrated
// code. Negative codes (resumed against the computer opponent) count as their
// absolute value.
int EffectiveMatchLength(int code);
bool IsUnratedMatch(int code);

}  // namespace engine
