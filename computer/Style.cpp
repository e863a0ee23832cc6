#include "computer/Style.h"

#include <algorithm>
#include <cmath>

#include "computer/MatchEquity.h"
#include "engine/GameState.h"

namespace computer {

Style CurrentStyle;
bool LinearShapes = false;

namespace {

// Nearest integer (halves to even) of v x 20, plus 1, kept in a byte's range.
int BreadthOf(double v) {
  const double n = std::nearbyint(v * 20) + 1;
  // 0.2 gives 4 + 1 = 5. Clamping while still a double keeps a huge value from overflowing the int
  // conversion.
  return static_cast<int>(std::clamp(n, 1.0, 255.0));
}

Style MakeStyle(bool doublets, double breadth, double unused, double blend, double points, double prime,
                double blitz, double race, double cubeFactor, double margin) {
  Style s;
  s.Breadth = BreadthOf(breadth);
  s.UnusedBreadth = BreadthOf(unused);
  s.LookAheadBlend = blend;
  // The weights, the cube factor and the margin are the profile's as they
  // are: a factor of 1.2 plays bolder doubles, a negative weight penalises.
  double sum = points + prime + blitz + race;
  if (sum == 0) sum = 1;
  s.PointsWeight = points / sum * 100;
  s.BlitzWeight = blitz / sum * 100;
  s.PrimeWeight = prime / sum * 100;
  s.RaceWeight = race / sum * 100;
  s.CubeFactor = cubeFactor;
  s.Margin = margin;
  s.SkipDoublets = !doublets;
  return s;
}

}  // namespace

void SetComputerStyle(bool doublets, double breadth, double unused, double blend, double points, double prime,
                      double blitz, double race, double cubeFactor, double margin) {
  CurrentStyle = MakeStyle(doublets, breadth, unused, blend, points, prime, blitz, race, cubeFactor, margin);
}

Style StyleOf(const engine::ComputerPlayerRecord& p) {
  const auto& r = p.R;  // r[0] is the real at offset 21, r[8] at 69
  // Prime is r[3] and blitz r[2]: the record's order differs from the parameters'.
  return MakeStyle(p.IncludeDoublets, r[5], r[6], r[0], r[1], r[3], r[2], r[4], r[7], r[8]);
}

void SetComputerStyle(const engine::ComputerPlayerRecord& profile) { CurrentStyle = StyleOf(profile); }

EvalContext MakeEvalContext(engine::Side side) {
  const engine::GameState& g = engine::Game;
  EvalContext c;
  c.OwnSide = side == engine::kBlack ? engine::kBlack : engine::kWhite;
  c.CubeValue = g.CubeValue;
  c.GammonOn = g.GammonOn;
  c.MatchMode = g.MatchMode;
  c.MatchLength = NormalisedMatchLength(g.MatchLength);
  c.MatchScore = g.MatchScore;
  // Either length field can mark HyperGammon; the raw one is tested, not the normalised copy.
  const bool hyper = g.ServerMatchLength == engine::kHyperGammon || g.MatchLength == engine::kHyperGammon;
  c.Checkers = hyper ? 3 : engine::kCheckersPerSide;
  c.LinearShapes = LinearShapes;
  c.S = CurrentStyle;
  return c;
}

}  // namespace computer
