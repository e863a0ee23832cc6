/*
 * Counts a board record's checkers into 26 signed numbers from side 1's view, then turns them
 * round when side 2's view is asked for.
 */
#include "engine/PointBoard.h"

namespace engine {

PointBoard MakePointBoard(const BoardRecord& record, Side side) {
  PointBoard b{};
  for (int e = kFirstEntry1; e < kTrayEntry1; ++e) {
    const CheckerEntry& c = record[e];
    const int point = PointOfPlace(c.Zone, c.PointInZone);
    // A corrupt point-in-zone must not index outside the 26 counts.
    if (point == kNoPoint || point < 0 || point > 25) continue;
    if (c.Zone <= kZoneQuarter4 && (c.PointInZone < 1 || c.PointInZone > 6)) continue;
    b[point] = static_cast<std::int8_t>(b[point] + (e < kFirstEntry2 ? 1 : -1));
  }
  return side == kBlack ? MirrorBoard(b) : b;
}

PointBoard MirrorBoard(const PointBoard& b) {
  PointBoard out;
  // The two bars change places: 2 own checkers at 25 come out as -2 at 0.
  for (int k = 0; k < 26; ++k) out[k] = static_cast<std::int8_t>(-b[25 - k]);
  return out;
}

}  // namespace engine
