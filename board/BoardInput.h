// What a click on the board means: the hit tests of the points, bars, dice
// and cube, and the human move attempt with its error messages. The move
// rules decide whether a part move is legal; the drawing only says where the
// pointer is.
#pragma once

#include <QPoint>
#include <QRect>

#include <functional>
#include <string>

#include "board/BoardSkin.h"
#include "engine/GameState.h"
#include "platform/base/Members.h"

namespace board {

// Messages of a refused move.
inline constexpr int kMsgNotAllHome = 32;
inline constexpr int kMsgCannotBearOff = 33;
inline constexpr int kMsgPointHeld = 34;
inline constexpr int kMsgEnterFirst = 35;
inline constexpr int kMsgNotTheDice = 36;
inline constexpr int kMsgNotYours = 37;
inline constexpr int kMsgNoChecker = 38;

struct BoardPlace {
  int Zone = 0;
  int Point = 0;
  bool operator==(const BoardPlace&) const = default;
};

// The zone and point in the zone under a board paint-box position; 0, 0
// when none. A click on the bar is the bar of the side to move.
BoardPlace MouseToBoardPlace(const BoardLayout& l, int x, int y, bool mirrored, engine::Side sideToMove);
// The checker (1 to 30) with the highest stack index at a place, the later
// one on a tie; 0 when the place is empty.
int TopCheckerAt(const engine::BoardRecord& board, int zone, int point);
// The top checker of a point of the home zone belongs to the side to move.
bool IsOwnCheckerAt(const engine::GameState& game, int point);
// The destination of a checker moved by a die; a zone outside 1 to 4 is
// bearing off.
BoardPlace DestinationByDie(int zone, int point, int die, engine::Side side);
// 0 bearing off allowed, 1 not all checkers home, 2 a checker remains on a
// higher point.
int BearOffCheck(const engine::GameState& game, int point, int die);
// The die under (x, y) that is not used yet (0 none); selects it.
int DieAt(const BoardLayout& l, const engine::GameState& game, int x, int y);
// The cube at its owner's place is under (x, y).
bool CubeAt(const BoardLayout& l, const engine::GameState& game, int x, int y);

// What a move does to the board window.
struct MoveView {
  const BoardSkin* Skin = nullptr;
  bool Mirrored = false;
  bool Drag = false;  // [Display] Drag: checkers slide
  std::function<void(const QRect&)> Invalidate = [](const QRect&) {};
  // Slides a checker's sprite (it is in flight, not drawn by the board).
  std::function<void(int entry, QPoint from, QPoint to, bool toTray)> Animate = [](int, QPoint, QPoint, bool) {};
  // The die marks changed (a die was selected by a click).
  std::function<void()> DieMarksChanged = [] {};
  // A side's tray count changed.
  std::function<void(int side)> TrayChanged = [](int) {};
  // The refused move's text (the timed notice when hints are on).
  std::function<void(int message)> ReportError = [](int) {};
};
// Every member by name (see platform/base/Members.h).
#define DICEBROOK_MOVEVIEW_MEMBERS(X) \
  X(Invalidate) X(Animate) X(DieMarksChanged) X(TrayChanged) X(ReportError)
DICEBROOK_MEMBER_LIST(MoveView, DICEBROOK_MOVEVIEW_MEMBERS);

// One part move of the side to move: with `given`, of the checker at
// (zone, point) by die 1 or 2; otherwise from the pending click at
// (engine::ClickX, engine::ClickY). True when a checker moved; a refusal
// leaves the board as it was and sets engine::BadRemoteMove.
bool TryHumanMove(MoveView& view, bool given, int zone, int point, int dieIndex);

// Moves checker `entry` to (zone, point) on top of what is there, with its
// animation and sound; `SendHitToBar` moves a hit checker to its bar.
void MoveCheckerSprite(MoveView& view, int entry, int zone, int point);
void SendHitToBar(MoveView& view, int entry);

// Where the arrival marker of the checker under the pointer would go, and
// whether that move is illegal; nullopt-like Valid false when none.
struct MarkerTarget {
  bool Valid = false;
  QPoint Position;
  bool Illegal = false;
};
MarkerTarget ArrivalMarkerTarget(const BoardLayout& l, const engine::GameState& game, int x, int y, bool mirrored,
                                 bool ctrl);

// The steps of a checker's slide: 8 x distance / (speed + 1), at least 1.
int AnimationSteps(QPoint from, QPoint to, int dragSpeed);
// Frame j of n + 2 frames (0 the start, n + 1 the destination).
QPoint AnimationFrame(QPoint from, QPoint to, int steps, int frame);

}  // namespace board
