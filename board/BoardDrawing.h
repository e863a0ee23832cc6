// The drawing routines of the board paint box and the rectangles a change
// invalidates, so that a move repaints only what it changed. All coordinates
// are board paint-box coordinates; sprites already carry their masks.
#pragma once

#include <QPoint>
#include <QRect>

#include <functional>
#include <string>
#include <vector>

#include "board/BoardSkin.h"
#include "engine/GameState.h"

class QPainter;

namespace board {

// What the paint handler needs beyond the game state.
struct PaintOptions {
  bool Mirrored = false;        // [Display] Inverse
  bool Coord = false;           // [Display] Coord: the point numbers
  bool FixedNumbering = false;  // [Rules] Notation
  std::string LowerMark, UpperMark;  // the row marks of the fixed numbering
  // Drawn after the cube, under the point numbers, dice, cup and trays (the
  // computer's thinking display).
  std::function<void(QPainter&)> UnderDice;
};

// The cube face for a cube value: log2 rounded, held to 1..8.
int CubeFaceIndex(int cubeValue);

// Where a die, the cup and the cube go (side 1 or 2, die 1 or 2).
QPoint DiePlace(const BoardLayout& l, int side, int die);
QPoint DoubletCounterPlace(const BoardLayout& l, int side);
QPoint CupPlace(const BoardLayout& l, int side);
QPoint CubePlace(const BoardLayout& l, int owner);
// Top-left corner of a checker entry's sprite.
QPoint CheckerSpritePos(const BoardLayout& l, const engine::CheckerEntry& c, bool mirrored);

// Invalidation rectangles.
QRect DieRect(const BoardLayout& l, int side, int die);
std::vector<QRect> DiceRects(const BoardLayout& l, int side);
std::vector<QRect> DieMarkRects(const BoardSkin& skin, int side);
std::vector<QRect> DoubletCountRects(const BoardLayout& l, int side);
QRect CubeRect(const BoardLayout& l, int owner);
QRect CupRect(const BoardLayout& l, int side);
QRect CupColumnRect(const BoardLayout& l, int side);
std::vector<QRect> PointNumberRects();
QRect CheckerRect(const BoardSkin& skin, const engine::CheckerEntry& c, bool mirrored);
// A side's off tray, as its borne-off checkers fill it.
QRect OffTrayRect(const BoardLayout& l, int side);

void DrawCheckerOnCanvas(QPainter& p, const BoardSkin& skin, const engine::GameState& game, int entry, bool mirrored);
// Checkers on the board and the bars in three passes by stack index.
void DrawAllCheckers(QPainter& p, const BoardSkin& skin, const engine::GameState& game, bool mirrored);
// The checkers and then the cube: the background of an animation.
void DrawPiecesOnCanvas(QPainter& p, const BoardSkin& skin, const engine::GameState& game, bool mirrored);
void DrawPointNumbers(QPainter& p, const BoardSkin& skin, const engine::GameState& game, const PaintOptions& o);
void DrawOffTray(QPainter& p, const BoardSkin& skin, const engine::GameState& game, int side);
void DrawDie(QPainter& p, const BoardSkin& skin, int side, int die, int value, bool marked);
void DrawPips(QPainter& p, const BoardSkin& skin, int side, int die, int value);
void DrawDice(QPainter& p, const BoardSkin& skin, const engine::GameState& game);
void DrawCube(QPainter& p, const BoardSkin& skin, const engine::GameState& game);
void DrawCup(QPainter& p, const BoardSkin& skin, const engine::GameState& game);

// The paint handler's drawing: checkers, cube, point numbers, the cup or the
// dice by phase, the trays. The thinking display and the arrival marker are
// the board window's.
void PaintBoard(QPainter& p, const BoardSkin& skin, const engine::GameState& game, const PaintOptions& o);

// Message 320 formatted for a tray box's hint; empty for an empty tray.
std::string TrayHint(const std::string& pattern, int count);

}  // namespace board
