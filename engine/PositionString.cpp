/*
 * Turns the running game into its position text and back. Writing goes from Game through the view
 * changes in Write to FormatPositionString; reading goes through ParsePositionString, which checks
 * the whole text before ApplyPositionString changes anything in the game. Counts, side and cube
 * owner depend on who is looking, so a change of view must turn them in step. Reading ends in side
 * 1's view, because the board entries are filled from it.
 */
#include "engine/PositionString.h"

#include <cstdlib>

#include "engine/GameState.h"
#include "engine/Operations.h"
#include "engine/TextRoutines.h"

namespace engine {

namespace {

constexpr int kCountBias = 80;
constexpr int kSideBias = 32;
constexpr int kOwnerBias = 33;
constexpr std::size_t kFixedLength = 30;  // view, 26 counts, side, owner, ":"

// A centred cube has no owner to swap and stays centred from either view.
Side FlipOwner(Side owner) { return owner == kNoSide ? kNoSide : OtherSide(owner); }

bool AllDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// A decimal of at most `maxDigits` digits.
std::optional<std::uint64_t> Decimal(std::string_view s, std::size_t maxDigits) {
  // The digit limit, 3 for the cube and 10 for the seed, keeps the sum below far inside 64 bits.
  if (!AllDigits(s) || s.size() > maxDigits) return std::nullopt;
  std::uint64_t v = 0;
  for (char c : s) v = v * 10 + static_cast<std::uint64_t>(c - '0');
  return v;
}

// A seed as a signed or an unsigned 32-bit number, taken modulo 2^32.
std::optional<std::uint32_t> Seed(std::string_view s) {
  const bool negative = !s.empty() && s.front() == '-';
  const std::optional<std::uint64_t> v = Decimal(negative ? s.substr(1) : s, 10);
  if (!v) return std::nullopt;
  if (negative) {
    if (*v > 0x80000000ull) return std::nullopt;
    // Two's complement by hand: -1 becomes 0xFFFFFFFF and -2147483648 becomes 0x80000000, the
    // largest magnitude let through.
    return static_cast<std::uint32_t>(0x100000000ull - *v);
  }
  if (*v > 0xFFFFFFFFull) return std::nullopt;
  return static_cast<std::uint32_t>(*v);
}

}  // namespace

std::optional<PositionFields> ParsePositionString(std::string_view text) {
  PositionFields f;
  // The "D" has to come off first, since the seed must be digits up to the end of the text.
  if (!text.empty() && text.back() == 'D') {
    f.DuringMove = true;
    text.remove_suffix(1);
  }
  if (text.size() < kFixedLength || text[kFixedLength - 1] != ':') return std::nullopt;
  f.ViewFlag = text[0] == '0';
  int own = 0, other = 0;
  for (int i = 0; i < 26; ++i) {
    // 80 is the code of "P", so "P" is an empty point, "U" (85) five own checkers and "K" (75)
    // five of the opponent's.
    const int n = static_cast<unsigned char>(text[1 + i]) - kCountBias;
    if (n < -kCheckersPerSide || n > kCheckersPerSide) return std::nullopt;
    (n > 0 ? own : other) += std::abs(n);
    f.Counts[i] = static_cast<std::int8_t>(n);
  }
  // Each side has 15 checkers, and only its own checkers stand on its bar.
  if (own > kCheckersPerSide || other > kCheckersPerSide || f.Counts[25] < 0 || f.Counts[0] > 0) return std::nullopt;
  // The two biases differ by one, so the same character "!" (33) means side 1 here but no owner in
  // the next field.
  const int side = static_cast<unsigned char>(text[27]) - kSideBias;
  const int owner = static_cast<unsigned char>(text[28]) - kOwnerBias;
  if (side != kWhite && side != kBlack) return std::nullopt;
  if (owner < 0 || owner > 2) return std::nullopt;
  f.SideField = static_cast<Side>(side);
  f.OwnerField = static_cast<Side>(owner);

  const std::string_view rest = text.substr(kFixedLength);
  const std::size_t colon = rest.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const std::optional<std::uint64_t> cube = Decimal(rest.substr(0, colon), 3);
  if (!cube || *cube < 1 || *cube > 128 || (*cube & (*cube - 1)) != 0) return std::nullopt;
  f.CubeValue = static_cast<int>(*cube);
  const std::optional<std::uint32_t> seed = Seed(rest.substr(colon + 1));
  if (!seed) return std::nullopt;
  f.Seed = *seed;
  return f;
}

std::string FormatPositionString(const PositionFields& f) {
  std::string s;
  s.reserve(48);
  s += f.ViewFlag ? '0' : '1';
  for (std::int8_t n : f.Counts) s += static_cast<char>(kCountBias + n);
  s += static_cast<char>(kSideBias + f.SideField);
  s += static_cast<char>(kOwnerBias + f.OwnerField);
  s += ':';
  s += std::to_string(f.CubeValue);
  s += ':';
  // Seed takes the signed form back to the same bits: 0xFFFFFFFF is written as -1 and read as
  // 0xFFFFFFFF.
  s += std::to_string(static_cast<std::int32_t>(f.Seed));
  if (f.DuringMove) s += 'D';
  return s;
}

namespace {

// `toMoveNamed`: the side to move has not moved yet (during its move, or
// before a game's first roll), so the string names the side to move rather
// than the side that has just moved.
std::string Write(bool toMoveNamed, bool duringMove) {
  PositionFields f;
  f.ViewFlag = Game.OpponentStarts;
  f.Counts = MakePointBoard(Game.Board, kWhite);
  f.SideField = Game.SideToMove;
  f.OwnerField = Game.CubeOwner;
  // From here the counts are seen from the side to move.
  if (Game.SideToMove == kBlack) {
    f.Counts = MirrorBoard(f.Counts);
    f.SideField = kWhite;
    f.OwnerField = FlipOwner(f.OwnerField);
  }
  if (toMoveNamed) {
    // The reader hands the turn to the side opposite the named one, and both branches make that
    // the side to move. Field 1 with mirrored counts gives the turn to 2, whose checkers are now
    // the negative ones; field 2 with unmirrored counts gives it to 1, whose checkers are
    // positive.
    if (Game.SideToMove == Game.RemoteSide) {
      f.Counts = MirrorBoard(f.Counts);
      f.OwnerField = FlipOwner(f.OwnerField);
    } else {
      f.SideField = OtherSide(f.SideField);
    }
  }
  f.CubeValue = Game.CubeValue;
  f.Seed = duringMove ? SeedBeforeRoll : DiceSeed;
  f.DuringMove = duringMove;
  return FormatPositionString(f);
}

}  // namespace

std::string WritePositionString(bool duringMove) {
  // Up to protocol version 17 a request for the during-move form yields the ordinary string, with
  // DiceSeed and no "D".
  const bool m = duringMove && Game.ProtocolVersion > 17;
  return Write(m, m);
}

std::string WriteGameStartPositionString() { return Write(true, false); }

bool ApplyPositionString(std::string_view text) {
  std::optional<PositionFields> parsed = ParsePositionString(text);
  if (!parsed) return false;
  PositionFields& f = *parsed;
  // Side, owner and counts turn together, or the checkers would change hands. A second flip undoes
  // the first, so when both tests below hold the fields are used as written.
  auto flip = [&f] {
    f.SideField = OtherSide(f.SideField);
    f.OwnerField = FlipOwner(f.OwnerField);
    f.Counts = MirrorBoard(f.Counts);
  };
  if (f.ViewFlag != Game.OpponentStarts) flip();
  // The opponent plays side 1 (an empty name names no opponent).
  if (!Game.OpponentName.empty() && SameTextNoCase(Game.OpponentName, Game.PlayerName[0])) flip();

  // The counts are now side 1's: place the checkers in entry order.
  std::array<int, 2> next = {kFirstEntry1, kFirstEntry2};
  for (int point = 0; point < 26; ++point) {
    const int n = f.Counts[point];
    const Side side = n > 0 ? kWhite : kBlack;
    for (int h = 0; h < std::abs(n); ++h) {
      // The parser allows at most 15 checkers a side, which keeps each counter within its own
      // side's entries.
      CheckerEntry& c = Game.Board[next[SideIndex(side)]++];
      c.Zone = static_cast<std::uint8_t>(ZoneOfPoint(point, kWhite));
      c.PointInZone = static_cast<std::uint8_t>(PointInZoneOf(point, kWhite));
      c.Height = static_cast<std::uint8_t>(h);
      c.Side = side;
    }
  }
  for (Side side : {kWhite, kBlack}) {
    const int first = FirstEntryOf(side);
    // Entries left over after the board is filled are borne off. With 13 checkers placed, two
    // entries remain, at heights 0 and 1, and OffCount becomes 2.
    for (int e = next[SideIndex(side)], h = 0; e < first + kCheckersPerSide; ++e, ++h)
      Game.Board[e] = CheckerEntry{0, kZoneOff, static_cast<std::uint8_t>(h), side};
    Game.OffCount[SideIndex(side)] = static_cast<std::uint8_t>(first + kCheckersPerSide - next[SideIndex(side)]);
  }
  Game.SideToMove = f.SideField;
  Game.CubeOwner = f.OwnerField;
  Game.CubeValue = static_cast<std::int16_t>(f.CubeValue);
  DiceSeed = f.Seed;

  // The string names the side that has just moved.
  SetGamePhase(kPhaseStartOfTurn);
  // This follows the phase change, so SetGamePhase runs while SideToMove still holds the side
  // named in the text.
  Game.SideToMove = OtherSide(Game.SideToMove);
  // Side 2's bar count is negative in side 1's view, so -2 at index 0 is stored as 2.
  Game.BarCount = {static_cast<std::uint8_t>(f.Counts[25]), static_cast<std::uint8_t>(-f.Counts[0])};
  if (Game.OffCount[0] == kCheckersPerSide || Game.OffCount[1] == kCheckersPerSide) Ops.NewGame();
  Ops.RedrawBoard();
  return true;
}

}  // namespace engine
