/*
 * Converts between zone places and point numbers, and takes match-length codes apart.
 */
#include "engine/GameModel.h"

#include <cstdlib>

namespace engine {

int PointOfPlace(int zone, int pointInZone) {
  switch (zone) {
    case kZoneQuarter1: return pointInZone;
    case kZoneQuarter2: return pointInZone + 6;
    case kZoneQuarter3: return pointInZone + 12;
    case kZoneQuarter4: return pointInZone + 18;
    case kZoneBar1: return kBarPoint1;
    case kZoneBar2: return kBarPoint2;
    default: return kNoPoint;
  }
}

// Mirrors side 2's points, so its point 1 becomes 24 and its bar, 25, becomes 0.
static int ToSide1Numbering(int point, Side side) { return side == kBlack ? 25 - point : point; }

int ZoneOfPoint(int point, Side side) {
  const int p = ToSide1Numbering(point, side);
  if (p == 0) return kZoneBar2;
  if (p >= 1 && p <= 24) return (p - 1) / 6 + 1;
  if (p == 25) return kZoneBar1;
  return kZoneInFlight;
}

int PointInZoneOf(int point, Side side) {
  const int p = ToSide1Numbering(point, side);
  if (p == 0 || p == 25) return 1;
  // The added 6 keeps the remainder from going negative for points below 1; point 8 gives 7 % 6 +
  // 1 = 2.
  return ((p - 1) % 6 + 6) % 6 + 1;
}

int EffectiveMatchLength(int code) {
  code = std::abs(code);
  // 20007 and -20007 both give 7, while 20000 itself stays as it is.
  return code > kUnratedBase ? code - kUnratedBase : code;
}

bool IsUnratedMatch(int code) {
  code = std::abs(code);
  return code > kUnratedBase && code <= kUnratedMax;
}

}  // namespace engine
