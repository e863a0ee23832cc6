// The computer player's style parameters and the snapshot of the game that a
// decision evaluates against.
#pragma once

#include <array>
#include <cstdint>

#include "engine/GameModel.h"
#include "engine/Records.h"

namespace computer {

struct Style {
  int Breadth = 5;             // plays the look-ahead re-scores
  int UnusedBreadth = 5;       // kept from the profile, read nowhere
  double LookAheadBlend = 0.45;
  double PointsWeight = 20;
  double BlitzWeight = 20;
  double PrimeWeight = 20;
  double RaceWeight = 40;
  double CubeFactor = 0.5;
  double Margin = 0.12;
  bool SkipDoublets = true;
};

// The parameters of the last profile loaded (the defaults before any).
extern Style CurrentStyle;
// Set by the cube decisions and the evaluation dialog while they compute.
extern bool LinearShapes;

// Takes a profile's values in the profile call's order: the reals at record
// offsets 51, 57, 21, 27, 39, 33, 45, 63, 69. Out-of-range values are brought
// back into range (breadth 1-255, weights >= 0, cube factor 0-1, margin 0-3)
// so that no profile can wrap the breadth or turn the thresholds over.
void SetComputerStyle(bool doublets, double breadth, double unused, double blend, double points, double prime,
                      double blitz, double race, double cubeFactor, double margin);
// The same from a profile record (R1..R9 = offsets 21..69).
void SetComputerStyle(const engine::ComputerPlayerRecord& profile);
Style StyleOf(const engine::ComputerPlayerRecord& profile);

// Everything an evaluation reads, taken once per decision so that nothing a
// message pump does during a search can change it halfway.
struct EvalContext {
  engine::Side OwnSide = engine::kWhite;  // the side whose board is evaluated
  int CubeValue = 1;
  // At cube 1 every game counts single ([Rules] Gammon, read as "gammons
  // count only once the cube has been turned").
  bool GammonOn = false;
  bool MatchMode = false;
  int MatchLength = 0;                 // normalised
  std::array<int, 2> MatchScore{};     // by side - 1
  int Checkers = engine::kCheckersPerSide;  // 3 in HyperGammon
  bool LinearShapes = false;
  Style S;

  // The same context seen from the other side.
  EvalContext Flipped() const {
    EvalContext c = *this;
    c.OwnSide = engine::OtherSide(OwnSide);
    return c;
  }
};

// A context from the program-wide game state, style and LinearShapes.
EvalContext MakeEvalContext(engine::Side side);

}  // namespace computer
