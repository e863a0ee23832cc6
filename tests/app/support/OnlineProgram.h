// The real program against the practice server's game service, driven as a
// user would (UserScript's steps).
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

#include "app/support/ProgramRun.h"
#include "app/support/UserScript.h"
#include "net/support/ServerProcess.h"

namespace apptest {

using Steps = UserScript;

class OnlineProgram : public ProgramRun {
 protected:
  void SetUp() override;
  // More arguments of the model server, given before SetUp.
  QStringList serverArguments;
  // The program's own start-up and lobby cycle; ends after the lobby's
  // first run. The exit code.
  int RunProgram();
  // The user types the login and the password and connects.
  static void LogIn(const char* nickname);
  static void SelectPlayer(const char* name);

  nettest::ServerProcess server;
  std::unique_ptr<EnvVar> practice;
};

}  // namespace apptest
