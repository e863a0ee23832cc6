#include "app/ProgramOperations.h"

#include <QApplication>
#include <QLocale>
#include <QMessageBox>

#include <cstdio>
#include <string>

#include "board/MainForm.h"
#include "board/Vainqeur.h"
#include "board/Services.h"
#include "board/StartUpParts.h"
#include "board/Vainqeur.h"
#include "components/MessageDlg.h"
#include "computer/BearOff.h"
#include "engine/Folders.h"
#include "engine/GameMessages.h"
#include "engine/GameState.h"
#include "engine/MatchSetup.h"
#include "engine/Operations.h"
#include "engine/MatchSetup.h"
#include "engine/PlayerFiles.h"
#include "engine/Settings.h"
#include "engine/ShowMessage.h"
#include "lobby/Actions.h"
#include "lobby/Browser.h"
#include "lobby/Dlgchat.h"
#include "lobby/Install.h"
#include "lobby/LobbyCycle.h"
#include "lobby/PubDlg.h"
#include "lobby/Welcome.h"
#include "lobby/base/Players.h"
#include "lobby/base/Preferences.h"
#include "net/Commands.h"
#include "net/ConnectDlg.h"
#include "net/Connection.h"
#include "net/FirstConnection.h"
#include "net/LoginSettings.h"
#include "net/Login.h"
#include "net/MatchMessages.h"
#include "net/PhotoDownload.h"
#include "net/Relay.h"
#include "net/ServerEvents.h"
#include "net/ServerProtocol.h"
#include "net/Sockets.h"
#include "net/Windows.h"
#include "platform/Secret.h"
#include "platform/Text.h"

namespace app {

namespace {

constexpr int kMsgStopMatchQuestion = 273;

bool Connected() { return net::Connected == 1; }

bool exceptionLogger = false;

// The stop-match command until the lobby cycle brings its own: asks unless
// the user only watches, ends the game on the server and goes back to the
// lobby.
void StopMatch() {
  engine::GameState& g = engine::Game;
  if (!g.Spectator &&
      engine::Ops.ShowMessage(engine::Ops.MessageText(kMsgStopMatchQuestion), engine::kKindQuestion) != 1)
    return;
  engine::Ops.EndGameAndPurge();
  g.OpponentName.clear();
  g.BackToLobby = true;
}

}  // namespace

bool ExceptionLoggerInstalled() { return exceptionLogger; }

void HandleException(const std::string& message) {
  const std::string line = "##Except :" + message;
  if (exceptionLogger) {
    net::TraceError(line);
    net::TraceMessage(line);
    return;
  }
  std::fprintf(stderr, "%s\n", line.c_str());
  QMessageBox::critical(nullptr, board::ApplicationTitle, QString::fromLocal8Bit(message.c_str()));
}

// The lobby's ratings and dates follow the system's locale, read once here;
// the program's own locale settings are left as they are.
static void UseSystemLocale() {
  const QLocale locale = QLocale::system();
  const std::string point = platform::FromQString(locale.decimalPoint());
  if (point.size() == 1) lobby::DecimalSeparator = point[0];
  for (int m = 1; m <= 12; ++m) {
    const std::string name = platform::FromQString(locale.monthName(m, QLocale::ShortFormat));
    if (!name.empty()) lobby::ShortMonthNames[m - 1] = name;
  }
}

void InstallProgramOperations() {
  // The board window hides itself while the lobby runs, and the program ends
  // where the board says so. Qt's own quit on the last window closed would
  // end it as soon as a box without an owner closes then, and take the
  // lobby's result with it.
  QApplication::setQuitOnLastWindowClosed(false);
  exceptionLogger = false;
  net::LoginUi.InstallExceptionHandler = [] {
    exceptionLogger = !(board::MainForm && board::MainForm->FirstArgument() == "ZRW");
  };
  net::NetInitialization();
  net::InstallNetworkClient();
  UseSystemLocale();

  lobby::InstallFirstConnectionScreens();
  lobby::InstallBrowser();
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
    // The trace is a window of its own, so that the modal lobby, which
    // blocks the board and the board's windows, leaves it usable.
    net::ConnectDlg = new net::TConnectDlg(nullptr);
    QObject::connect(board, &QObject::destroyed, net::ConnectDlg, [] { delete net::ConnectDlg; });
    lobby::CreateLobby(board, QApplication::arguments());
    // A quit with the chat window open keeps its latest place and columns.
    engine::Ops.GatherWindowSettings = [boardPlace = engine::Ops.GatherWindowSettings] {
      boardPlace();
      if (lobby::ChatDlg) lobby::ChatDlg->StoreWindowSettings();
    };
    lobby::InstallPrivateFile();
    lobby::InstallBanner(board);
  };
  board::Parts.RunLobby = lobby::OpenLobby;
  board::Parts.TickerStep = lobby::NewsTickerStep;
  board::Parts.SettingsLoaded = net::UseStoredLanguage;
  components::MessageBoxOps.Place = [](QWidget* box) {
    if (board::MainForm) board::MainForm->PlaceMessageBox(box);
  };
  // The language is settled only now (asked, or English for want of the
  // French messages): the lobby's windows take it from here.
  board::Parts.MessagesLoaded = [] {
    net::UseStoredLanguage();
    lobby::LoadPendingListText();
  };
  board::Parts.FreeMessageRings = [] { net::FreeMessageRings(); };
  board::Parts.MatchInProgress = [] { return !engine::Game.OpponentName.empty() && Connected(); };
  board::Parts.StopMatch = StopMatch;

  // The login describes this screen and the skin in use.
  net::LoginUi.ScreenWidth = [] { return board::ScreenSize().width(); };
  net::LoginUi.BoardSkinLetter = [] {
    const int skin = board::MainForm ? board::MainForm->SkinNumber() : engine::Settings::Display::ResolutionN;
    return static_cast<char>('0' + skin);
  };

  net::Windows.SaveSettings = [] { engine::Ops.SaveSettings(); };

  engine::EngineOps& ops = engine::Ops;
  ops.ReloadDefaultProfile = [] { engine::ReloadDefaultProfile(); };
  ops.ProtectSecret = [](std::string_view clear) { return platform::ProtectSecret(clear); };
  ops.UnprotectSecret = [](std::string_view stored) { return platform::UnprotectSecret(stored); };
  ops.PairPlayersStatistics = [](bool computer1, bool computer2, bool championship) {
    engine::PairPlayersStatistics(computer1, computer2, championship);
  };
  ops.SetNoticesEnabled = [](bool enabled) { engine::SetNoticesEnabled(enabled); };
  ops.IsConnected = Connected;
  // The quit question answered yes: the program leaves the server as it ends.
  ops.Disconnect = [] { net::Connected = 0; };

  // The result dialog's score report, rematch request and match-log line.
  board::Results.SendEndGame = net::SendEndGame;
  board::Results.SendRaw = [](const std::string& text) { net::SendRaw(text); };
  board::Results.OpponentSessionId = [] { return net::OpponentSessionId; };
  board::Results.MatchLogContext = [] {
    engine::MatchLogContext context;
    context.LoginName = net::LoginName;
    context.SubstituteName = engine::SubstituteName;
    context.SubstituteRatingText = net::GetEloAnswer;
    context.DecimalSeparator = lobby::DecimalSeparator;
    context.FindPlayer = [](std::string_view name) -> std::optional<engine::MatchLogPlayer> {
      const auto player = lobby::FindPlayer(name);
      if (!player) return std::nullopt;
      return engine::MatchLogPlayer{player->Elo, player->Experience};
    };
    return context;
  };
  // The server's messages about the opponent reach the open result dialog.
  net::Windows.ResultDialogOpen = [] { return board::DlgVainqeur != nullptr; };
  net::Windows.NewMatchButtonEnabled = [] { return board::DlgVainqeur && board::DlgVainqeur->NewMatchEnabled(); };
  net::Windows.DisableNewMatchButton = [] {
    if (board::DlgVainqeur) board::DlgVainqeur->OpponentLeft();
  };
  net::Windows.CloseResultDialog = [](int result) {
    if (board::DlgVainqeur) board::DlgVainqeur->SetModalResult(result);
  };
  lobby::Actions.ResultDialogOpen = [] { return board::DlgVainqeur != nullptr; };
  lobby::Actions.SendMidMovePosition = [] { net::SendSavePosition(true); };
  // An opponent who leaves or turns free mid-match: the position is saved
  // only while the user is moving and no result is shown.
  net::Windows.SendMidMovePosition = lobby::SendMidMovePosition;
}

}  // namespace app
