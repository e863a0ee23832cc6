// Transition effects: the orders in which a picture control reveals a new
// picture, box by box over a grid of square boxes.
//
// An effect is first laid out as a list of pieces (a rectangle of the
// source copied to a place of the target); the picture control plays the
// list on a timer, a batch of steps per tick, so that a clear or a destroy
// in the middle simply stops it.
#pragma once

#include <QPoint>
#include <QRect>

#include <cstdint>
#include <random>
#include <string_view>
#include <vector>

class QImage;

namespace components {

inline constexpr int kEffectCount = 42;  // 0 to 41
inline constexpr int kEffectRandom = 255;
inline constexpr int kEffectListMax = 16380;

// The effects' own random generator, so that their draws leave the other
// users of random numbers alone.
class EffectRandom {
 public:
  EffectRandom();
  explicit EffectRandom(std::uint32_t seed) : engine_(seed) {}
  // 0 to n - 1.
  int Below(int n);

 private:
  std::mt19937 engine_;
};
EffectRandom& EffectRandomness();

struct EffectPiece {
  QRect from;   // in the source
  QPoint to;    // top-left corner in the target
  bool pause;   // the reveal shows what it has drawn after this piece
};

// The grid of one reveal of a `width` x `height` picture.
struct EffectGrid {
  int W = 0, H = 0, s = 1, C = 0, R = 0;
};
EffectGrid MakeEffectGrid(int width, int height, int side);

// The pieces of effect n for a picture of that size; a side below 1 counts
// as 1, an effect outside 0 to 41 as 0.
std::vector<EffectPiece> EffectPieces(int effect, int width, int height, int side, EffectRandom& random);

// Reveals the whole of `source` on `target` at once, in the effect's order.
void TransitionEffect(int effect, const QImage& source, QImage& target, int side);

// The effect named in a text: a number (255 draws one from 1 to 41), or the
// last name of the table found inside the text; 0 for anything else.
int EffectFromName(std::string_view text);
std::string_view EffectName(int effect);

// A random effect from 0 to 40 that differs from `previous`, unless 11
// draws in a row give it.
int RandomEffectAfter(int previous, EffectRandom& random);

}  // namespace components
