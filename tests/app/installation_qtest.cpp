// The program's own installation, run as main() runs it (the operations,
// the board window's creation, the lobby's): every member of every
// operations table is filled, or named below with the reason the running
// program needs nothing else there. A member added without wiring fails.
//
// The installation check is the first test of this file: each test runs in
// a process of its own under CTest, and run together it still finds the
// tables as the program starts with them.
#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/support/ProgramMain.h"
#include "app/support/ProgramRun.h"
#include "app/support/UserScript.h"
#include "board/BoardCommands.h"
#include "board/Commands.h"
#include "board/Dlgopt.h"
#include "board/Dlgprint.h"
#include "board/GamePhase.h"
#include "board/MainForm.h"
#include "board/StartUpParts.h"
#include "board/Vainqeur.h"
#include "components/LFImage.h"
#include "components/MessageDlg.h"
#include "computer/Search.h"
#include "computer/ThinkingDisplay.h"
#include "engine/GameState.h"
#include "engine/MatchSetup.h"
#include "engine/Messages.h"
#include "engine/Operations.h"
#include "lobby/Actions.h"
#include "lobby/Dlgchat.h"
#include "lobby/Dlgelo.h"
#include "lobby/LobbyCycle.h"
#include "lobby/LobbyOps.h"
#include "lobby/PubDlg.h"
#include "lobby/base/Hooks.h"
#include "net/FirstConnection.h"
#include "net/Login.h"
#include "net/Outgoing.h"
#include "net/PhotoDownload.h"
#include "net/ServerEvents.h"
#include "net/ServerProtocol.h"
#include "net/Windows.h"
#include "platform/base/Members.h"
#include "ui_Dlgelo.h"
#include "ui_Main.h"

namespace {

using apptest::ProgramRun;

// Members the running program leaves at their default, each with the reason
// that this is what the user needs.
const std::map<std::string, std::string> kLeftAtDefault = {
    {"board::BoardCommands.ExportBitmap",
     "the menu item \"Exporter en BMP....\" is hidden; bitmaps are exported from the print dialog"},
    {"board::BoardCommands.ChooseGameFile", "empty: the game file is chosen with the platform's save dialog"},
    {"board::Parts.LoadSounds", "its default loads the program's sounds"},
    {"board::Parts.FreeSounds", "its default frees the program's sounds"},
    {"computer::CurrentHooks().Poll", "its default polls the user's stop through the engine's message pump"},
    {"computer::CurrentHooks().Progress", "the program-wide progress callback: empty while no profile asks for the thinking display"},
    {"engine::Ops.ShowMessage", "its default is the engine's ShowGameMessage: the board's notice or message box"},
    {"engine::Ops.MessageText", "its default reads the loaded message table"},
    {"engine::Ops.NewGame", "its default is the engine's own new game"},
    {"engine::Ops.NowMs", "its default reads the system's monotonic clock"},
    {"lobby::ChatOps.Beep", "empty: the chat window sounds the system beep"},
    {"lobby::Hooks.LocalNow", "empty: the lobby reads the system clock"},
    {"net::QueueOps.TickCount", "empty: the queue reads the system's tick count"},
    {"net::Windows.TickCount", "empty: the dispatcher reads the system's tick count"},
};

struct Findings {
  std::set<std::string> unfilled;
  int tables = 0;
};

// The members visit in the same order in both tables: a member is at its
// default when it holds what the struct's own initialiser gives it.
template <class Table>
void Check(Findings& out, const std::string& name, Table& live) {
  Table initial{};
  std::vector<const std::type_info*> defaults;
  ForEachMember(initial, [&](const char*, auto& fn) { defaults.push_back(fn ? &fn.target_type() : nullptr); });
  std::size_t i = 0;
  ForEachMember(live, [&](const char* member, auto& fn) {
    const std::type_info* initialType = defaults[i++];
    if (!fn || (initialType && fn.target_type() == *initialType)) out.unfilled.insert(name + "." + member);
  });
  ++out.tables;
}

// Every table of the running program; those made per use are taken as the
// program makes them.
void CheckEveryTable(Findings& out) {
  Check(out, "engine::Ops", engine::Ops);
  Check(out, "board::BoardCommands", board::BoardCommands);
  Check(out, "board::Results", board::Results);
  board::OptionsBoard options = board::BoardForOptions(*board::MainForm);
  Check(out, "board::BoardForOptions()", options);
  Check(out, "components::MessageBoxOps", components::MessageBoxOps);
  computer::SearchHooks search = computer::CurrentHooks();
  Check(out, "computer::CurrentHooks()", search);
  Check(out, "computer::Thinking.Host", computer::Thinking.Host);
  Check(out, "lobby::Actions", lobby::Actions);
  Check(out, "lobby::ChatOps", lobby::ChatOps);
  Check(out, "lobby::Others", lobby::Others);
  Check(out, "lobby::BannerOps", lobby::BannerOps);
  Check(out, "lobby::Hooks", lobby::Hooks);
  Check(out, "net::FirstConnectionUi", net::FirstConnectionUi);
  Check(out, "net::LoginUi", net::LoginUi);
  Check(out, "net::Outgoing", net::Outgoing);
  Check(out, "net::PhotoWindows", net::PhotoWindows);
  Check(out, "net::SocketOps", net::SocketOps);
  Check(out, "net::QueueOps", net::QueueOps);
  Check(out, "net::Windows", net::Windows);
}

using Installation = ProgramRun;

TEST_F(Installation, FillsEveryMemberOfEveryOperationsTable) {
  Findings found;
  bool checked = false;
  const int code = apptest::RunTheProgram(
      {"dicebrook"}, [this](const QString& text) { fatal = text.toStdString(); }, 60000, [&] {
        // The start-up parts as the program installed them, before this
        // run takes the lobby's place.
        Check(found, "board::Parts", board::Parts);
        board::Parts.RunLobby = [&](QWidget*) {
          CheckEveryTable(found);
          checked = true;
          return 2;
        };
      });
  EXPECT_EQ(code, 0) << fatal;
  ASSERT_TRUE(checked);
  EXPECT_EQ(found.tables, 20);
  for (const std::string& member : found.unfilled)
    EXPECT_TRUE(kLeftAtDefault.contains(member)) << member << " is left at its default";
  for (const auto& [member, reason] : kLeftAtDefault)
    EXPECT_TRUE(found.unfilled.contains(member)) << member << " is filled now: take it off the list";
}

}  // namespace
