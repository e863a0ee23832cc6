/*
 * Runs the board window's start-up and its event loop inside the test process, and turns both
 * endings, a normal quit and an aborted start, into one exit code.
 */
#include "app/support/ProgramMain.h"

#include <QApplication>
#include <QTimer>

#include <filesystem>
#include <optional>

#include "app/ProgramOperations.h"
#include "board/MainForm.h"
#include "board/StartUpParts.h"
#include "support/Patience.h"

namespace apptest {

int RunTheProgram(const QStringList& args, std::function<void(const QString&)> showFatal,
                  const std::function<void()>& adjust) {
  board::InitGlobalUnit();
  app::InstallProgramOperations();
  board::Parts.ShowFatal = std::move(showFatal);
  // Last before the form is made, so what it stores overrides the installation above.
  if (adjust) adjust();
  try {
    board::TMainForm form(args, [](const std::filesystem::path&) -> std::optional<std::filesystem::path> {
      return std::nullopt;
    });
    testsupport::Backstop backstop("the program");
    return QApplication::exec();
  } catch (const board::StartupAbort& abort) {
    return abort.Code;
  }
}

}  // namespace apptest
