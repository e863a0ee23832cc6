/*
 * Runs the real program against a local practice server. SetUp resets the connection globals,
 * starts the server and puts its port in an environment variable, so it has to come before
 * RunProgram. RunProgram builds the board window and returns the event loop's exit code, while
 * LogIn and SelectPlayer drive the open lobby dialog from inside that loop.
 */
#include "app/support/OnlineProgram.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QTimer>

#include "app/ProgramOperations.h"
#include "board/MainForm.h"
#include "board/StartUpParts.h"
#include "components/LListBox.h"
#include "lobby/Actions.h"
#include "lobby/Dlgserv.h"
#include "net/Connection.h"
#include "support/Patience.h"
#include "ui_Dlgserv.h"

namespace apptest {

void OnlineProgram::SetUp() {
  ProgramRun::SetUp();
  // An earlier program of the same test process left its connection state.
  net::Connected = 0;
  net::Connecting = false;
  net::OperatorLevel = 0;
  net::ServerList.clear();
  lobby::OperatorWatchedPlayer.clear();
  lobby::PreviewPending = false;
  QStringList args{"--model", "--log", QString::fromStdString(server.Path("server.jsonl")), "--max-seconds", testsupport::kServerSeconds};
  // serverArguments must be filled before this SetUp is called; a failed start returns here,
  // leaving the variable unset.
  ASSERT_TRUE(server.Start("practice_server.py", args + serverArguments, "game"));
  practice = std::make_unique<EnvVar>("DICEBROOK_PRACTICE_SERVER", "127.0.0.1:" + std::to_string(server.Port()));
}

int OnlineProgram::RunProgram() {
  board::InitGlobalUnit();
  app::InstallProgramOperations();
  board::Parts.ShowFatal = [this](const QString& text) { fatal = text.toStdString(); };
  // Copied after the installation and before the replacement, otherwise the wrapper would call
  // itself.
  const auto lobbyCycle = board::Parts.RunLobby;
  board::Parts.RunLobby = [lobbyCycle](QWidget* board) {
    const int result = lobbyCycle(board);
    // QCoreApplication::exit does nothing until exec runs, so a zero timer delivers it from the
    // loop.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    return result;
  };
  board::TMainForm form({"dicebrook"}, [](const std::filesystem::path&) -> std::optional<std::filesystem::path> {
    return std::nullopt;
  });
  testsupport::Backstop backstop("the program");
  return QApplication::exec();
}

void OnlineProgram::LogIn(const char* nickname) {
  Ui::TServDlg& ui = *lobby::ServDlg->ui;
  ui.Edit1->setText(nickname);
  QTest::keyClicks(ui.Edit2, "secret");
  QTest::mouseClick(ui.Button1, Qt::LeftButton);
}

void OnlineProgram::SelectPlayer(const char* name) {
  Ui::TServDlg& ui = *lobby::ServDlg->ui;
  // The row is made current first, so UpdateControls runs with the new selection.
  ui.LListBox1->setCurrentRow(lobby::ServDlg->IndexInLListBox(name));
  lobby::ServDlg->UpdateControls();
}

}  // namespace apptest
