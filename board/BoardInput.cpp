/*
 * Turns clicks, or places given by the caller, into part moves on the global Game. TryHumanMove
 * finds the die and the place, tests the move and only then changes the board, sending a hit
 * checker to the bar before moving the player's own. Relocate writes the new place into the record
 * and handles repaint, slide and sound through the MoveView. The outcome is left in
 * Game.MoveSucceeded and engine::BadRemoteMove, which TryHumanMove clears first. The marker and
 * slide geometry leave the game as it is.
 */
#include "board/BoardInput.h"

#include <algorithm>
#include <cmath>

#include "board/BoardDrawing.h"
#include "board/BoardView.h"
#include "computer/Moves.h"
#include "engine/GameMessages.h"
#include "engine/GameRecord.h"
#include "engine/Operations.h"
#include "engine/Random.h"

namespace board {
namespace {

using engine::Game;
using engine::Side;

constexpr int kSoundChecker1 = 11;  // 11 or 12 at random
constexpr int kSoundCategoryChecker = 3;

int RoundHalfEven(double v) { return static_cast<int>(std::nearbyint(v)); }

bool IsBarZone(int zone) { return zone == engine::kZoneBar1 || zone == engine::kZoneBar2; }
bool OnBoard(int zone) { return zone >= engine::kZoneQuarter1 && zone <= engine::kZoneQuarter4; }
int BarZoneOf(Side side) { return side == engine::kWhite ? engine::kZoneBar1 : engine::kZoneBar2; }

int CheckersInZone(const engine::BoardRecord& board, Side side, int zone) {
  int n = 0;
  for (int e = engine::FirstEntryOf(side); e < engine::FirstEntryOf(side) + engine::kCheckersPerSide; ++e)
    if (board[e].Zone == zone) ++n;
  return n;
}

// Puts a checker at its new place with its slide and its click.
void Relocate(MoveView& view, int entry, int zone, int point, int height) {
  engine::CheckerEntry& c = Game.Board[entry];
  const bool drawable = view.Skin != nullptr;
  QRect oldRect, newRect;
  QPoint from, to;
  if (drawable) {
    // The rectangle is worked out from the entry, so it must be taken before the fields below
    // change.
    oldRect = CheckerRect(*view.Skin, c, view.Mirrored);
    from = oldRect.topLeft();
  }
  c.Zone = static_cast<std::uint8_t>(zone);
  c.PointInZone = static_cast<std::uint8_t>(point);
  c.Height = static_cast<std::uint8_t>(height);
  if (drawable) {
    newRect = CheckerRect(*view.Skin, c, view.Mirrored);
    to = newRect.topLeft();
    // The board draws its checkers from the record: the old place must go
    // whether the checker slides or jumps.
    view.Invalidate(oldRect);
    if (view.Drag) {
      // DrawAllCheckers shows checkers in the quarters and on the bars, so marking this one in
      // flight keeps a repaint during the slide from also showing it at its destination. The real
      // zone must be back before the new place is repainted.
      c.Zone = engine::kZoneInFlight;
      view.Animate(entry, from, to, zone == engine::kZoneOff);
      c.Zone = static_cast<std::uint8_t>(zone);
    }
    view.Invalidate(newRect);
  }
  engine::Ops.PlayGameSound(kSoundChecker1 + engine::RunTimeRandom(2), kSoundCategoryChecker, false);
  Game.MoveSucceeded = true;
}

// The dice hit test of a click; `hit` tells whether a die was under it at all.
int SelectDieAtMouse(MoveView& view, bool refuseLarger, bool& hit) {
  hit = false;
  if (!view.Skin) return 0;
  const BoardLayout& l = view.Skin->Layout;
  int selected = 0;
  for (int die = 1; die <= 2; ++die) {
    const QPoint d = DiePlace(l, Game.SideToMove, die);
    const bool inside = engine::ClickX >= d.x() && engine::ClickX <= d.x() + 60 && engine::ClickY >= d.y() &&
                        engine::ClickY <= d.y() + 60;
    if (!inside || Game.Dice[die - 1] == 0) continue;
    hit = true;
    // The hit stays reported here, so TryHumanMove stops and doesn't read the click as a board
    // place.
    if (Game.MustPlayLarger && refuseLarger) {
      engine::ShowNumberedMessage(engine::kMsgMustPlayLarger, engine::kKindNotice);
      return 0;
    }
    Game.SelectedDie = static_cast<std::uint8_t>(die);
    view.DieMarksChanged();
    selected = die;
  }
  return selected;
}

// Undoes nothing, so it must be called before the record is touched. The false it returns lets a
// caller report and leave in one statement.
bool Refuse(MoveView& view, int message) {
  view.ReportError(message);
  engine::BadRemoteMove = true;
  return false;
}

void RecordPartMove(int fromPoint, int die) {
  if (engine::TRecordEntry* e = engine::GameRecord.Current()) e->AddPartMove(fromPoint, die);
}

}  // namespace

// The right half spans six columns of width P, and the left half is the same span F[7] pixels
// further left. The gap between them counts as the bar of the side to move, at whatever height the
// click falls. A click in the left half is shifted onto the right, so one column formula serves
// both. Callers recognise a miss by Point being 0.
BoardPlace MouseToBoardPlace(const BoardLayout& l, int clickX, int clickY, bool mirrored, Side sideToMove) {
  const auto& f = l.F;
  const int P = l.P();
  if (P <= 0) return {};
  int x = mirrored ? f[50] - clickX : clickX;
  const int y = clickY;
  x = x + 14 - f[11];
  BoardPlace r;
  bool left = false;
  if (f[6] + P - 8 - f[7] < x && x < f[6] - 5 * P - 8 && (sideToMove == engine::kWhite || sideToMove == engine::kBlack))
    r = {10 + sideToMove, 1};
  if (f[6] - 5 * P - 8 - f[7] <= x && x < f[6] + P - 8 - f[7]) {
    left = true;
    x = x + f[7] - 1;
  }
  if (x < f[6] - 5 * P - 8 || x >= f[6] + P - 8) return r;
  const int u = f[6] + 6 - x;
  // Column 0 is the rightmost. With P = 30 and x 60 pixels left of F[6], u is 66 and the column 2:
  // point 3 in the lower row, point 4 in the upper, which counts the other way. The min and max
  // catch column -1 at the right edge, where P = 40 gives u = -25.
  const int column = RoundHalfEven(static_cast<double>(u) / P);
  if (f[10] - 1 <= y && y < f[10] - 1 + f[8] - P) r = {left ? 3 : 4, std::min(6 - column, 6)};
  if (f[9] - 1 - (f[8] - P) <= y && y < f[9] - 1) r = {left ? 2 : 1, std::max(column + 1, 1)};
  return r;
}

// Returns 0 for an empty place, as entries count from 1. A bar is a single stack, so its point is
// ignored.
int TopCheckerAt(const engine::BoardRecord& board, int zone, int point) {
  int best = 0;
  for (int e = 1; e <= 2 * engine::kCheckersPerSide; ++e) {
    const engine::CheckerEntry& c = board[e];
    if (c.Zone != zone || (!IsBarZone(zone) && c.PointInZone != point)) continue;
    if (best == 0 || c.Height >= board[best].Height) best = e;
  }
  return best;
}

bool IsOwnCheckerAt(const engine::GameState& game, int point) {
  const int zone = game.SideToMove == engine::kWhite ? engine::kZoneQuarter1 : engine::kZoneQuarter4;
  const int top = TopCheckerAt(game.Board, zone, point);
  return top != 0 && game.Board[top].Side == game.SideToMove;
}

// Black moves up through points and zones, white down. White on zone 2, point 3 with a 5 has k = 3
// - 5 + 6 = 4 and lands on zone 1, point 4. A distance of 7 can cross two borders: from point 1
// white reaches point 6 two zones down. A zone outside the four quarters means the checker leaves
// the board.
BoardPlace DestinationByDie(int zone, int point, int die, Side side) {
  if (side == engine::kBlack) {
    int k = point + die, z = zone;
    if (k > 6) {
      k -= 6;
      ++z;
      if (die == 7 && k >= 7) {
        k -= 6;
        ++z;
      }
    }
    return {z, k};
  }
  const int k = point - die + 6;
  if (k > 6) return {zone, k - 6};
  if (die == 7 && k == 0) return {zone - 2, 6};
  return {zone - 1, k};
}

// Returns 0 when the checker may go, 1 when one of the side is still outside home, and 2 when the
// die is larger than needed but a checker stands farther back: white on 3 with a 5 gets 2 if 4, 5
// or 6 is occupied. A die too small isn't tested, because TryHumanMove comes here after
// DestinationByDie has left the board.
int BearOffCheck(const engine::GameState& game, int point, int die) {
  const Side side = game.SideToMove;
  const int home = side == engine::kWhite ? engine::kZoneQuarter1 : engine::kZoneQuarter4;
  for (int e = engine::FirstEntryOf(side); e < engine::FirstEntryOf(side) + engine::kCheckersPerSide; ++e)
    if (game.Board[e].Zone != home && game.Board[e].Zone != engine::kZoneOff) return 1;
  const bool exact = side == engine::kWhite ? point == die : 7 - point == die;
  if (exact) return 0;
  for (int e = engine::FirstEntryOf(side); e < engine::FirstEntryOf(side) + engine::kCheckersPerSide; ++e) {
    const engine::CheckerEntry& c = game.Board[e];
    if (c.Zone != home) continue;
    const bool higher = side == engine::kWhite ? c.PointInZone > point : c.PointInZone < point;
    if (higher) return 2;
  }
  return 0;
}

int DieAt(const BoardLayout& l, const engine::GameState& game, int x, int y) {
  int found = 0;
  for (int die = 1; die <= 2; ++die) {
    const QPoint d = DiePlace(l, game.SideToMove, die);
    if (x >= d.x() && x <= d.x() + 60 && y >= d.y() && y <= d.y() + 60 && game.Dice[die - 1] != 0) found = die;
  }
  return found;
}

bool CubeAt(const BoardLayout& l, const engine::GameState& game, int x, int y) {
  const QPoint c = CubePlace(l, game.CubeOwner);
  return x >= c.x() && x <= c.x() + 23 && y >= c.y() && y <= c.y() + 22;
}

void MoveCheckerSprite(MoveView& view, int entry, int zone, int point) {
  const int top = TopCheckerAt(Game.Board, zone, point);
  // An empty place gives height 0, otherwise one above the top checker; the moving entry doesn't
  // count as its own support.
  const int height = top != 0 && top != entry ? Game.Board[top].Height + 1 : 0;
  Relocate(view, entry, zone, point, height);
}

void SendHitToBar(MoveView& view, int entry) {
  const Side hit = engine::OtherSide(Game.SideToMove);
  ++Game.BarCount[engine::SideIndex(hit)];
  const int bar = BarZoneOf(hit);
  // Counted before the checker's zone changes, so this is the number already on the bar and thus
  // the new checker's height.
  Relocate(view, entry, bar, 1, CheckersInZone(Game.Board, hit, bar));
}

bool TryHumanMove(MoveView& view, bool given, int zone, int point, int dieIndex) {
  Game.MoveSucceeded = false;
  engine::BadRemoteMove = false;
  if (!given && !engine::BoardClicked) return false;
  const Side side = Game.SideToMove;
  if (side != engine::kWhite && side != engine::kBlack) return false;

  BoardPlace place{zone, point};
  if (given) {
    Game.SelectedDie = static_cast<std::uint8_t>(dieIndex == 2 ? 2 : 1);
  } else {
    if (!view.Skin) return false;
    bool dieHit = false;
    // A doublet leaves no die to choose, so its dice aren't tested. Otherwise a click on a die
    // ends the call without moving a checker.
    if (!Game.IsDoublet) SelectDieAtMouse(view, true, dieHit);
    if (dieHit) return false;
    place = MouseToBoardPlace(view.Skin->Layout, engine::ClickX, engine::ClickY, view.Mirrored, side);
  }
  if (place.Point == 0) return false;

  const int selected = Game.SelectedDie == 2 ? 1 : 0;
  const int die = Game.Dice[selected];
  const int otherDie = Game.Dice[1 - selected];
  if (die == 0) {
    engine::BadRemoteMove = true;
    return false;
  }
  const int from = engine::PointOfPlace(place.Zone, place.Point);
  const int c = TopCheckerAt(Game.Board, place.Zone, place.Point);

  // The move rules have the last word: the part move must leave a play of
  // the whole roll where the roll has one.
  bool legal = true;
  // The whole-roll test needs two different dice still to play, so a doublet or a single remaining
  // die skips it.
  if (die != otherDie && otherDie != 0) legal = computer::FirstMoveAllowed(Game.Board, side, from, die, otherDie);
  if (engine::IsComputerSide(side)) legal = true;

  BoardPlace dest;
  // Whether the side must enter is read from the checkers' zones, not from BarCount. White enters
  // at 7 - die in zone 4: a 5 lands on point 2 there, which is 25 - 5 = 20 over the whole board.
  // Without an own checker at the place dest stays unset, and the two checks that follow leave
  // before it is used.
  if (CheckersInZone(Game.Board, side, BarZoneOf(side)) == 0) {
    if (c != 0 && Game.Board[c].Side == side) dest = DestinationByDie(place.Zone, place.Point, die, side);
  } else if (place.Zone == engine::kZoneBar1 && side == engine::kWhite) {
    dest = {engine::kZoneQuarter4, 7 - die};
  } else if (place.Zone == engine::kZoneBar2 && side == engine::kBlack) {
    dest = {engine::kZoneQuarter1, die};
  } else {
    return Refuse(view, kMsgEnterFirst);
  }
  if (c == 0) return Refuse(view, kMsgNoChecker);
  if (Game.Board[c].Side != side) return Refuse(view, kMsgNotYours);
  if (OnBoard(dest.Zone)) {
    const int t = TopCheckerAt(Game.Board, dest.Zone, dest.Point);
    const bool opposing = t != 0 && Game.Board[t].Side != side;
    // Heights start at 0, so a top checker above 0 means at least two stand there.
    if (opposing && Game.Board[t].Height != 0) return Refuse(view, kMsgPointHeld);
    // The rules have the last word over what the drawing allows.
    if (!legal || (die <= 6 && !computer::CanMoveChecker(Game.Board, side, from, die)))
      return Refuse(view, kMsgNotTheDice);
    // The hit checker must leave first, as MoveCheckerSprite stacks on the top checker it finds
    // and would put the mover at height 1.
    if (opposing) SendHitToBar(view, t);
    MoveCheckerSprite(view, c, dest.Zone, dest.Point);
    RecordPartMove(from, die);
    return true;
  }

  const int r = BearOffCheck(Game, place.Point, die);
  if (r == 1) return Refuse(view, kMsgNotAllHome);
  if (r == 2) return Refuse(view, kMsgCannotBearOff);
  const int off = Game.OffCount[engine::SideIndex(side)];
  // With 14 off this checker is the last, and the whole-roll test no longer holds it back.
  if (!legal && off < 14) return Refuse(view, kMsgCannotBearOff);
  ++Game.OffCount[engine::SideIndex(side)];
  MoveCheckerSprite(view, c, engine::kZoneOff, 0);
  view.TrayChanged(side);
  RecordPartMove(from, die);
  Game.MoveSucceeded = true;
  return true;
}

MarkerTarget ArrivalMarkerTarget(const BoardLayout& l, const engine::GameState& game, int x, int y, bool mirrored,
                                 bool ctrl) {
  MarkerTarget m;
  const Side side = game.SideToMove;
  if (side != engine::kWhite && side != engine::kBlack) return m;
  const BoardPlace place = MouseToBoardPlace(l, x, y, mirrored, side);
  if (place.Point == 0) return m;
  if (IsBarZone(place.Zone) && CheckersInZone(game.Board, side, place.Zone) == 0) return m;
  const int distance = ctrl ? game.Dice[0] + game.Dice[1] : game.Dice[game.SelectedDie == 2 ? 1 : 0];
  if (distance == 0) return m;
  const int from = engine::PointOfPlace(place.Zone, place.Point);
  const int top = TopCheckerAt(game.Board, place.Zone, place.Point);
  // An illegal target is flagged but still gets its position and stays Valid.
  m.Illegal = !(top != 0 && game.Board[top].Side == side &&
                computer::CanMoveChecker(game.Board, side, from, distance));
  // Overshooting counts as bearing off: white on 4 with a 6 gives -2, held to 0.
  const int to = std::clamp(side == engine::kWhite ? from - distance : from + distance, 0, 25);
  QPoint q;
  if (to == 0 || to == 25) {
    q = CheckerScreenPos(l, engine::kZoneOff, 0, 0, side, mirrored);
    q.ry() += l.P() / 2;
  } else {
    const int zone = engine::ZoneOfPoint(to, engine::kWhite);
    q = CheckerScreenPos(l, zone, engine::PointInZoneOf(to, engine::kWhite), 0, side, mirrored);
    if (zone == engine::kZoneQuarter1 || zone == engine::kZoneQuarter2) q.ry() -= l.F[12];
    else q.ry() += l.P() / 2;
  }
  q.rx() += l.F[11];
  m.Valid = true;
  m.Position = q;
  return m;
}

// A higher speed gives fewer steps: 500 pixels at speed 19 take 8 * 500 / 20 = 200. The mask keeps
// the speed from being negative, so the divisor is at least 1, and a slide of no length still gets
// one step.
int AnimationSteps(QPoint from, QPoint to, int dragSpeed) {
  const double distance = std::hypot(double(to.x() - from.x()), double(to.y() - from.y()));
  const int speed = dragSpeed & 0xFFFF;
  const int n = RoundHalfEven(8.0 * distance / (speed + 1));
  return n == 0 ? 1 : n;
}

// Frames 0 and 1 both show the start, and frame steps + 1 the end. With 4 steps, frame 3 has t = 2
// / 4 and lies halfway. Frames past the end stay there because t is held to 1.
QPoint AnimationFrame(QPoint from, QPoint to, int steps, int frame) {
  if (frame <= 0 || steps <= 0) return from;
  const double t = std::min(1.0, double(frame - 1) / steps);
  return QPoint(RoundHalfEven(from.x() + t * (to.x() - from.x())), RoundHalfEven(from.y() + t * (to.y() - from.y())));
}

}  // namespace board
