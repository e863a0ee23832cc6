// The program's own start-up against the practice server's game service:
// the lobby is shown as the program shows it, and the program ends when
// the lobby closes.
#pragma once

#include <memory>

#include "app/support/ProgramRun.h"
#include "net/support/ServerProcess.h"

namespace apptest {

class OnlineRun : public ProgramRun {
 protected:
  void SetUp() override;
  // The exit code; 99 when the program did not end within 40 seconds.
  int RunProgram();

  nettest::ServerProcess server;
  std::unique_ptr<EnvVar> practice;
};

}  // namespace apptest
