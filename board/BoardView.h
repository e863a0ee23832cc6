// Where the pieces of a position go on a skin, and a plain drawing of the
// position: checkers, trays, cube, and the dice or the cup of the side to move.
#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>

#include <string>

#include "board/BoardSkin.h"
#include "engine/GameState.h"

class QPainter;

namespace board {

// The reference point of a checker (zone, point in zone, stack index, side)
// in board paint-box coordinates; `mirrored` is [Display] Inverse.
QPoint CheckerScreenPos(const BoardLayout& l, int zone, int pointInZone, int stack, int side, bool mirrored);

// Draws the board picture and the position of `game` onto a painter whose
// origin is the board paint box's top-left corner. Without `withPicture`
// only the pieces are drawn (the board picture lies under the paint box).
void PaintBoardPosition(QPainter& p, const BoardSkin& skin, const engine::GameState& game, bool mirrored,
                        bool withPicture = true);

// A single line of text centred in a rectangle of the board paint box, on a
// transparent background (at most 255 characters, Windows-1252).
void DrawCenteredText(QPainter& p, const QRect& rect, const std::string& text, const QColor& colour);
// The same with the caller's horizontal alignment (Qt::AlignLeft...), always
// one line and centred vertically.
void DrawTextFlags(QPainter& p, const QRect& rect, const std::string& text, const QColor& colour, int alignment);

}  // namespace board
