/*
 * A fixture that starts the practice server and runs the program against it until the lobby's
 * first run returns. SetUp must come before RunProgram, because the server's address is handed
 * over in an environment variable.
 */
#include "app/support/OnlineRun.h"

#include <QApplication>
#include <QTimer>

#include <filesystem>
#include <optional>

#include "app/ProgramOperations.h"
#include "board/MainForm.h"
#include "board/StartUpParts.h"

namespace apptest {

void OnlineRun::SetUp() {
  ProgramRun::SetUp();
  ASSERT_TRUE(server.Start("practice_server.py",
                           {"--model", "--log", QString::fromStdString(server.Path("server.jsonl")),
                            "--max-seconds", "60"},
                           "game"));
  practice = std::make_unique<EnvVar>("DICEBROOK_PRACTICE_SERVER", "127.0.0.1:" + std::to_string(server.Port()));
}

int OnlineRun::RunProgram() {
  board::InitGlobalUnit();
  app::InstallProgramOperations();
  // The handler keeps `this` until ProgramRun::TearDown puts the saved Parts back.
  board::Parts.ShowFatal = [this](const QString& text) { fatal = text.toStdString(); };
  const auto lobbyCycle = board::Parts.RunLobby;
  board::Parts.RunLobby = [lobbyCycle](QWidget* board) {
    const int result = lobbyCycle(board);
    // The zero timer leaves the exit to the event loop, so the caller gets the result first.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    return result;
  };
  board::TMainForm form({"dicebrook"}, [](const std::filesystem::path&) -> std::optional<std::filesystem::path> {
    return std::nullopt;
  });
  QTimer::singleShot(40000, [] { QCoreApplication::exit(99); });
  return QApplication::exec();
}

}  // namespace apptest
