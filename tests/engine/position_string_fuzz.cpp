// Position strings come from the server and other players' clients: any text
// is either refused with the game untouched or gives a sound board.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/GameState.h"
#include "engine/PointBoard.h"
#include "engine/PositionString.h"

using namespace engine;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // The globals outlive a call, so each input starts from a fresh game and a failure can be
  // repeated from its input alone.
  Game = GameState{};
  Game.ServerMatchLength = 1;
  SetInitialPosition();
  Game.PlayerName = {"a", "b"};
  // The input's size picks the view, so sizes of all remainders by 6 cover both opponents with
  // both starters.
  Game.OpponentName = size % 2 ? "A" : "b";
  Game.OpponentStarts = size % 3 == 0;
  const BoardRecord before = Game.Board;

  const auto fields = ParsePositionString(text);
  if (fields && ParsePositionString(FormatPositionString(*fields))->Counts != fields->Counts) std::abort();
  if (!ApplyPositionString(text)) {
    // Parsing and applying must agree: text that parses may not be refused, and a refusal must
    // leave the board as it was.
    if (fields || Game.Board != before) std::abort();
    return 0;
  }
  if (Game.SideToMove != kWhite && Game.SideToMove != kBlack) std::abort();
  if (Game.CubeOwner > kBlack || Game.CubeValue < 1 || Game.CubeValue > 128) std::abort();
  int onBoard[2] = {0, 0};
  for (int e = kFirstEntry1; e < kTrayEntry1; ++e) {
    const CheckerEntry& c = Game.Board[e];
    if (c.Side != (e < kFirstEntry2 ? kWhite : kBlack)) std::abort();
    if (PointOfPlace(c.Zone, c.PointInZone) != kNoPoint) ++onBoard[c.Side - 1];
    else if (c.Zone != kZoneOff) std::abort();
  }
  if (onBoard[0] + Game.OffCount[0] != 15 || onBoard[1] + Game.OffCount[1] != 15) std::abort();
  const PointBoard counts = MakePointBoard(Game.Board, kWhite);
  // Counts are in side 1's numbering: point 25 is side 1's bar, and point 0 is side 2's with
  // negative counts, so -1 there means BarCount[1] is 1.
  if (counts[25] < 0 || counts[0] > 0 || Game.BarCount[0] != counts[25] || Game.BarCount[1] != -counts[0]) std::abort();
  return 0;
}
