#include "computer/Player.h"

#include "computer/CubeDecisions.h"
#include "computer/Install.h"
#include "computer/Search.h"
#include "computer/Style.h"
#include "computer/ThinkingDisplay.h"
#include "engine/Operations.h"

namespace computer {

engine::ComputerPlayerRecord DefaultProfile() {
  engine::ComputerPlayerRecord expert;
  expert.Name = "Expert";
  expert.R = {0.35, 0.19, 0.35, 0.29, 0.78, 0.52, 1e-31, 0.58, 1.0};
  return expert;
}

void LoadComputerPlayer(const engine::ComputerPlayerRecord& profile) {
  SetComputerStyle(profile);
  if (profile.ShowThinking)
    ProgressCallback = [](int code, const PointBoard& board, const TMoveCandidate* candidate, double value) {
      Thinking.Progress(code, board, candidate, value);
    };
  else
    ProgressCallback = nullptr;
}

void InstallComputerOps() {
  InstallLegalPlayOps();
  engine::EngineOps& ops = engine::Ops;
  ops.LoadComputerPlayer = [](const engine::ComputerPlayerRecord& p) { LoadComputerPlayer(p); };
  ops.LoadDefaultComputerPlayer = [] { LoadComputerPlayer(DefaultProfile()); };
  ops.ChooseComputerMove = [](const PointBoard& b, engine::Side side, int d1, int d2) {
    return ChooseComputerMove(b, side, d1, d2);
  };
  ops.ComputerDoubles = [](const PointBoard& b, engine::Side side, engine::Side owner) {
    return ComputerDoubles(b, side, owner);
  };
  ops.ComputerTakes = [](const PointBoard& b, engine::Side doubler) { return ComputerTakes(b, doubler); };
}

}  // namespace computer
