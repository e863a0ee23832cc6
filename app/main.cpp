// The program block: the application, its title and icon, the board window
// (the only window made at start; it makes every other), and the loop.
#include <QApplication>
#include <QMessageBox>

#include <cstdio>
#include <exception>

#include "board/Artwork.h"
#include "board/DataFolder.h"
#include "board/MainForm.h"
#include "board/StartUpParts.h"
#include "computer/BearOff.h"
#include "engine/Folders.h"
#include "engine/Operations.h"
#include "engine/PlayerFiles.h"
#include "lobby/Browser.h"
#include "lobby/PubDlg.h"
#include "net/ConnectDlg.h"
#include "net/FirstConnection.h"
#include "net/PhotoDownload.h"
#include "net/ServerEvents.h"
#include "net/ServerProtocol.h"
#include "net/Sockets.h"
#include "platform/Secret.h"

namespace {

// Exceptions must not cross Qt's event loop: one that escapes a handler is
// shown, and the program goes on, as the platform's default handler did.
class Application : public QApplication {
 public:
  using QApplication::QApplication;
  bool notify(QObject* receiver, QEvent* event) override {
    try {
      return QApplication::notify(receiver, event);
    } catch (const board::StartupAbort& abort) {
      QCoreApplication::exit(abort.Code);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "##Except :%s\n", e.what());
      QMessageBox::critical(nullptr, board::ApplicationTitle, QString::fromLocal8Bit(e.what()));
    } catch (...) {
      std::fprintf(stderr, "##Except :unknown\n");
    }
    return false;
  }
};

// Joins the pieces that the board window's start-up reaches but does not
// own: the network client, the bear-off table, the stored password.
void InstallParts() {
  net::InstallNetworkClient();
  board::Parts.RunFirstConnection = [] { net::RunFirstConnection(true); };
  board::Parts.ProcessServerQueue = [] { net::ProcessServerQueue(); };
  board::Parts.LoadBearOffTable = [] {
    std::string error;
    if (!computer::LoadEndgameTable(engine::DataFile(engine::ProgramFolder, "ENDGAME.DAT").string(), &error))
      std::fprintf(stderr, "%s\n", error.c_str());
  };
  board::Parts.FreeBearOffTable = [] { computer::FreeEndgameTable(); };
  board::Parts.CreateDialogs = [](QWidget* board) {
    // The board window owns the server and photo sockets and the trace.
    net::BindServerSocket(*new net::TSockets(board));
    net::BindPhotoSocket(*new net::TSockets(board));
    net::ConnectDlg = new net::TConnectDlg(board);
    lobby::InstallBanner(board);
  };
  engine::Ops.ReloadDefaultProfile = [] { engine::ReloadDefaultProfile(); };
  lobby::InstallBrowser();
  engine::Ops.ProtectSecret = [](std::string_view clear) { return platform::ProtectSecret(clear); };
  engine::Ops.UnprotectSecret = [](std::string_view stored) { return platform::UnprotectSecret(stored); };
}

}  // namespace

int main(int argc, char** argv) {
  Application app(argc, argv);
  board::ApplicationTitle = "DICEBROOK32";
  QApplication::setWindowIcon(board::MainIcon());
  board::InitGlobalUnit();
  InstallParts();
  try {
    board::TMainForm form(QApplication::arguments());
    return QApplication::exec();
  } catch (const board::StartupAbort& abort) {
    return abort.Code;
  }
}
