/*
 * Keeps the state of the thinking box and draws it on request. Progress stores what the search
 * reports and invalidates just the part of the box that changed; Paint later redraws the whole box
 * from the stored copies. The value kNothing marks an absent play, and in progress_ it hides the
 * box altogether.
 */
#include "computer/ThinkingDisplay.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "computer/Search.h"
#include "engine/Notation.h"
#include "engine/TextRoutines.h"

namespace computer {

ThinkingDisplay Thinking;

namespace {

constexpr int kBoxWidth = 79, kBoxHeight = 142;
constexpr int kMsgBestPlay = 12, kMsgExaminedPlay = 13;

}  // namespace

// Worked out afresh on each call, so the box follows the side to move. Black's starts at the left
// edge of its die 1, white's 22 pixels left of its die 2; the top is 3 above die 1.
BoxRect ThinkingDisplay::Box() const {
  const engine::Side side = Host.SideToMove();
  const int x = side == engine::kBlack ? Host.DiePlace(engine::kBlack, 1)[0] : Host.DiePlace(engine::kWhite, 2)[0] - 22;
  const int y = Host.DiePlace(side == engine::kBlack ? engine::kBlack : engine::kWhite, 1)[1] - 3;
  return {x, y, x + kBoxWidth, y + kBoxHeight};
}

BoxRect ThinkingDisplay::At(int dx, int dy, int w, int h) const {
  const BoxRect box = Box();
  return {box.L + dx, box.T + dy, box.L + dx + w, box.T + dy + h};
}

void ThinkingDisplay::Keep(Shown& shown, const PointBoard& board, const TMoveCandidate* candidate, double value) {
  shown.Board = board;
  // Cleared first, so that without a candidate nothing of the previous play remains.
  shown.From = {};
  shown.Die1 = shown.Die2 = 0;
  if (candidate) {
    for (int i = 0; i < 4; ++i) shown.From[i] = candidate->From[i];
    shown.Die1 = candidate->Dice[0];
    shown.Die2 = candidate->Dice[1];
  }
  shown.Value = value;
}

void ThinkingDisplay::Progress(int code, const PointBoard& board, const TMoveCandidate* candidate, double value) {
  switch (code) {
    case kProgressValue:
      examined_.Value = value;
      // Only the number changes, so the strip beside the heading is enough; the play's lines start
      // at 76.
      Host.Invalidate(At(30, 66, 48, 10));
      break;
    case kProgressBest:
      Keep(best_, board, candidate, value);
      Host.Invalidate(At(5, 6, 73, 59));
      break;
    case kProgressExamine:
      Keep(examined_, board, candidate, value);
      Host.Invalidate(At(5, 66, 73, 54));
      break;
    case kProgressEnd:
      // With progress_ at kNothing the next Paint returns at once and draws nothing over the
      // invalidated box.
      best_.Value = examined_.Value = progress_ = kNothing;
      Host.Invalidate(At(0, 0, kBoxWidth, kBoxHeight));
      break;
    case kProgressStart:
      best_.Value = examined_.Value = kNothing;
      // Zero is not kNothing, so Paint shows the frame and an empty bar before any play arrives.
      progress_ = 0;
      Host.Invalidate(At(0, 0, kBoxWidth, kBoxHeight));
      break;
    case kProgressStep:
      // The bar is repainted at once: its rectangle is invalidated for the
      // next paint, which the search's poll runs.
      progress_ = value;
      Host.Invalidate(At(2, 122, 75, 16));
      break;
    default:
      break;
  }
}

std::string ThinkingDisplay::TextOf(const Shown& shown) const {
  return engine::PlayText(Host.SideToMove(), shown.Board, shown.From, shown.Die1, shown.Die2);
}

// Puts each blank-separated piece of the play on its own 12-pixel line, with the value above them,
// level with the heading.
void ThinkingDisplay::DrawPlayLines(ThinkingCanvas& canvas, const std::string& text, int left, int top,
                                    double value) const {
  if (value != kNothing) canvas.Text({left + 30, top - 10, left + 100, top}, engine::RealToStrFmt(5, 2, value));
  std::istringstream pieces(text);
  for (std::string piece; std::getline(pieces, piece, ' ');) {
    // Adjoining blanks yield empty pieces, which would otherwise leave a gap between lines.
    if (piece.empty()) continue;
    canvas.Text({left, top, left + 100, top + 12}, piece);
    top += 12;
  }
}

void ThinkingDisplay::Paint(ThinkingCanvas& canvas) const {
  if (progress_ == kNothing) return;
  const BoxRect box = Box();
  const int x = box.L, y = box.T;
  if (best_.Value != kNothing) {
    canvas.Text({x + 5, y + 6, x + 100, y + 16}, Host.MessageText(kMsgBestPlay));
    DrawPlayLines(canvas, TextOf(best_), x + 10, y + 16, best_.Value);
  }
  if (examined_.Value != kNothing) {
    canvas.Text({x + 5, y + 66, x + 100, y + 76}, Host.MessageText(kMsgExaminedPlay));
    DrawPlayLines(canvas, TextOf(examined_), x + 10, y + 76, examined_.Value);
  }
  canvas.Frame({x, y, x + kBoxWidth, y + kBoxHeight});
  canvas.Line(x, y + 120, x + kBoxWidth, y + 120);
  // At 0.5, f is 37: red covers x + 2 to x + 39 and white x + 40 to x + 76, one pixel apart. At 1,
  // f is 74 and no white is left to draw.
  const int f = static_cast<int>(std::nearbyint(std::clamp(progress_, 0.0, 1.0) * 74));
  if (f > 0) canvas.Fill({x + 2, y + 122, x + 2 + f, y + 138}, true);
  if (x + 3 + f < x + 76) canvas.Fill({x + 3 + f, y + 122, x + 76, y + 138}, false);
}

}  // namespace computer
