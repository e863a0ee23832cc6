/*
 * Connects the computer player to the engine through function objects. InstallComputerOps fills
 * entries of the global engine::Ops, so the engine reaches move choice, cube decisions, style and
 * profile loading through that table. SetThinkingDisplay switches the progress callback that
 * searches copy when they start.
 */
#include "computer/Player.h"

#include "computer/CubeDecisions.h"
#include "computer/Install.h"
#include "computer/Search.h"
#include "computer/Style.h"
#include "computer/ThinkingDisplay.h"
#include "engine/Operations.h"
#include "engine/PlayerFiles.h"

namespace computer {

void SetThinkingDisplay(bool show) {
  // A search already running keeps the callback it copied, so a switch here shows only from the
  // next search on.
  if (show)
    ProgressCallback = [](int code, const PointBoard& board, const TMoveCandidate* candidate, double value) {
      Thinking.Progress(code, board, candidate, value);
    };
  else
    ProgressCallback = nullptr;
}

void InstallComputerOps() {
  InstallLegalPlayOps();
  engine::EngineOps& ops = engine::Ops;
  // The nine values are passed by position, so their order must match SetComputerStyle's
  // parameters.
  ops.SetComputerStyle = [](std::uint8_t doublets, const std::array<double, 9>& v) {
    SetComputerStyle(doublets != 0, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]);
  };
  ops.SetThinkingDisplay = [](bool show) { SetThinkingDisplay(show); };
  ops.LoadComputerPlayer = [](const engine::ComputerPlayerRecord& p) { engine::LoadComputerPlayer(p); };
  ops.LoadDefaultComputerPlayer = [] { engine::LoadComputerPlayer(engine::DefaultProfile); };
  ops.ChooseComputerMove = [](const PointBoard& b, engine::Side side, int d1, int d2) {
    return ChooseComputerMove(b, side, d1, d2);
  };
  ops.ComputerDoubles = [](const PointBoard& b, engine::Side side, engine::Side owner) {
    return ComputerDoubles(b, side, owner);
  };
  ops.ComputerTakes = [](const PointBoard& b, engine::Side doubler) { return ComputerTakes(b, doubler); };
}

}  // namespace computer
