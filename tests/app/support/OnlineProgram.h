// The real program against the practice server's game service, driven as a
// user would: steps run one after the other from the event loop (nested
// modal loops included), each once its condition holds.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "app/support/ProgramRun.h"
#include "net/support/ServerProcess.h"

namespace apptest {

// Beside the other tests' pictures (the run's program folder is a copy).
QString ScreenshotPath(const QString& name);

class Steps {
 public:
  void When(std::function<bool()> ready, std::function<void()> act) { steps_.push_back({ready, act}); }
  void Start();
  std::size_t Done() const { return next_; }

 private:
  void Next();
  std::vector<std::pair<std::function<bool()>, std::function<void()>>> steps_;
  std::size_t next_ = 0;
};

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
