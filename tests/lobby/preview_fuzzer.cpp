// A preview text comes from the server or an operator's typing: any text is
// read without going past its end and gives either a refusal or a sound
// position.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "lobby/base/Preview.h"

using namespace lobby;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // An exact-size copy: a read past the end is caught.
  const std::string text(reinterpret_cast<const char*>(data), size);
  PreviewPosition p;
  const PreviewReading r = ReadPreviewText(text, p);
  if (r.Text.size() > text.size()) std::abort();
  if (r.State != PreviewState::Shown) return 0;
  if (p.SideToMove != engine::kWhite && p.SideToMove != engine::kBlack) std::abort();
  if (p.CubeOwner < 0 || p.CubeOwner > 2 || p.CubeValue < 1 || p.CubeValue > 128) std::abort();
  for (int e = engine::kFirstEntry1; e < engine::kFirstEntry2 + engine::kCheckersPerSide; ++e) {
    const engine::CheckerEntry& c = p.Checkers[static_cast<std::size_t>(e)];
    if (engine::PointOfPlace(c.Zone, c.PointInZone) == engine::kNoPoint && c.Zone != engine::kZoneOff) std::abort();
    if (c.Height >= engine::kCheckersPerSide) std::abort();
  }
  return 0;
}
