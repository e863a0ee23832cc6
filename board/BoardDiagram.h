// The black-and-white line diagram of a backgammon position, for the print
// preview, the printed page and the exported bitmap. It uses no skin: lines,
// ellipses, hatching and text, placed in fractions of the target rectangle,
// so one drawing fits any canvas and any resolution.
//
// The helpers are public so that another drawing of the same kind (the match
// preview of the lobby) can build on the same frame, fonts and pieces.
#pragma once

#include <QColor>
#include <QPainter>
#include <QRect>

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/GameModel.h"

namespace engine {
struct GameState;
}

namespace board {

// Ink of the printed pages: black, or grey when ink saving is on.
inline const QColor kInkBlack{0, 0, 0};
inline const QColor kInkGrey{0x80, 0x80, 0x80};
inline const QColor kSilver{0xC0, 0xC0, 0xC0};

// The program-wide values the print dialog sets for the diagram and the page.
extern QColor PrintInk;
extern bool BitmapExportFlag;  // true only while a bitmap export draws
extern bool NoDithering;       // "Sans tramage" at the time of that export

// The largest font size in 1..cap at which measure(size) stays below limit,
// at least 1. A binary search: measures grow with the size, and a printer's
// resolution would make a step-by-step search thousands of calls long.
int LargestFittingSize(int limit, const std::function<int(int size)>& measure);
// Sets the painter's font to the largest point size whose line height (the
// height of "W" on the painter's device) is below `pixels`.
void FitFontToPixelHeight(QPainter& canvas, int pixels);

// Places given in fractions (u, v) of a rectangle, as pixels; u is mirrored
// when the board is shown reversed.
class DiagramFrame {
 public:
  DiagramFrame(const QRect& target, bool mirrored);

  int X(double u) const;  // round(u x W) + L, u mirrored first
  int Y(double v) const;  // round(v x H) + T
  // The box between two places, in the program's old rectangle convention:
  // pixels x1 to x2 - 1 and y1 to y2 - 1, its corners put in order first.
  QRect Box(double u1, double v1, double u2, double v2) const;
  int Width() const { return w_; }
  int Height() const { return h_; }
  double Pitch() const { return pitch_; }    // the width of a point and of a checker
  double Aspect() const { return aspect_; }  // H / W: divides vertical lengths
  bool Mirrored() const { return mirrored_; }

 private:
  int l_, t_, w_, h_;
  bool mirrored_;
  double pitch_, aspect_;
};

// A rectangle given by its corners, the right and bottom ones excluded.
QRect CornerRect(int x1, int y1, int x2, int y2);

// What the diagram shows of a position.
struct DiagramPosition {
  engine::BoardRecord Board{};
  int CubeValue = 1;
  engine::Side CubeOwner = engine::kNoSide;
  std::array<std::uint8_t, 2> Dice{};
  engine::Side SideToMove = engine::kWhite;
  int GamePhase = engine::kPhaseStartOfTurn;
  int PartMoves = 0;
};
DiagramPosition DiagramPositionOf(const engine::GameState& game);

struct DiagramStyle {
  bool Mirrored = false;
  QColor Ink = kInkBlack;
  bool BitmapExport = false;  // dark points filled instead of hatched
  bool NoDithering = false;   // ... with solid silver instead of a hatch brush
  std::string HalfWhite = "B";  // the corner labels: message 2 ...
  std::string HalfBlack = "N";  // ... and message 3
  // The lobby's match preview: points filled (dark silver, light white) and
  // outlined, bar checkers one pixel right, always the cup of the side to
  // move; the ink and the export flags play no role.
  bool Preview = false;
};
// The style of the printed pages now: [Display] Inverse, the print ink, the
// export flags and the messages.
DiagramStyle CurrentDiagramStyle();

// Draws `position` into `target`. Changes the painter's brush, pen and font
// size.
void DrawDiagram(QPainter& canvas, const QRect& target, const DiagramPosition& position, const DiagramStyle& style);

// The position of the game state, in the current style.
void DrawBoardDiagram(QPainter& canvas, int left, int top, int width, int height);

}  // namespace board
