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
#include <QDir>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/support/ProgramMain.h"
#include "app/support/ProgramRun.h"
#include "app/support/UserScript.h"
#include "board/BoardCommands.h"
#include "board/BoardPlay.h"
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
#include "engine/Settings.h"
#include "lobby/Actions.h"
#include "lobby/Dlgcarte.h"
#include "lobby/Dlgchat.h"
#include "lobby/Dlgelo.h"
#include "lobby/Dlgserv.h"
#include "lobby/LobbyCycle.h"
#include "lobby/LobbyOps.h"
#include "lobby/PubDlg.h"
#include "lobby/base/Hooks.h"
#include "lobby/base/Players.h"
#include "lobby/base/Preferences.h"
#include "net/Connection.h"
#include "net/Dispatcher.h"
#include "net/FirstConnection.h"
#include "net/Login.h"
#include "net/Notices.h"
#include "net/Outgoing.h"
#include "net/PhotoDownload.h"
#include "net/ServerEvents.h"
#include "net/ServerProtocol.h"
#include "net/Windows.h"
#include "platform/Text.h"
#include "platform/base/Members.h"
#include "ui_Dlgcarte.h"
#include "ui_Dlgelo.h"
#include "ui_Main.h"

namespace {

using apptest::ProgramRun;

// Members the running program leaves at their default, each with the reason
// that this is what the user needs.
const std::map<std::string, std::string> kLeftAtDefault = {
    {"board::BoardCommands.ExportBitmap",
     "the menu item \"Exporter en BMP....\" is hidden; bitmaps are exported from the print dialog"},
    {"board::Parts.LoadSounds", "its default loads the program's sounds"},
    {"board::Parts.FreeSounds", "its default frees the program's sounds"},
    {"computer::CurrentHooks().Poll", "its default polls the user's stop through the engine's message pump"},
    {"computer::CurrentHooks().Progress",
     "the program-wide progress callback: empty while no profile asks for the thinking display"},
    {"engine::Ops.ShowMessage", "its default is the engine's ShowGameMessage: the board's notice or message box"},
    {"engine::Ops.MessageText", "its default reads the loaded message table"},
    {"engine::Ops.NewGame", "its default is the engine's own new game"},
    {"engine::Ops.NowMs", "its default reads the system's monotonic clock"},
    {"lobby::ChatOps.Beep", "empty: the chat window sounds the system beep"},
    {"lobby::Hooks.LocalNow", "empty: the lobby reads the system clock"},
    {"net::QueueOps.TickCount", "empty: the queue reads the system's tick count"},
    {"net::Windows.TickCount", "empty: the dispatcher reads the system's tick count"},
};

// The members visit in the same order in both tables: a member is at its
// default when it holds nothing, or what the struct's own initialiser gives.
template <class Table>
void Check(std::set<std::string>& unfilled, const std::string& name, Table& live) {
  Table initial{};
  std::vector<const std::type_info*> defaults;
  ForEachMember(initial, [&](const char*, auto& fn) { defaults.push_back(platform::HeldType(fn)); });
  std::size_t i = 0;
  ForEachMember(live, [&](const char* member, auto& fn) {
    const std::type_info* held = platform::HeldType(fn);
    const std::type_info* initialType = defaults[i++];
    if (!held || (initialType && *held == *initialType)) unfilled.insert(name + "." + member);
  });
}

// Every table of the running program; those made per use are taken as the
// program makes them. The phase refresh's PhaseHooks are made and filled
// together in one place, at every refresh.
void CheckEveryTable(std::set<std::string>& out) {
  Check(out, "engine::Ops", engine::Ops);
  Check(out, "board::BoardCommands", board::BoardCommands);
  Check(out, "board::Results", board::Results);
  Check(out, "board::MainForm->Play()->View()", board::MainForm->Play()->View());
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
  std::set<std::string> unfilled;
  bool checked = false;
  const int code = apptest::RunTheProgram(
      {"dicebrook"}, [this](const QString& text) { fatal = text.toStdString(); }, [&] {
        // The start-up parts as the program installed them, before this
        // run takes the lobby's place.
        Check(unfilled, "board::Parts", board::Parts);
        board::Parts.RunLobby = [&](QWidget*) {
          CheckEveryTable(unfilled);
          checked = true;
          return 2;
        };
      });
  EXPECT_EQ(code, 0) << fatal;
  ASSERT_TRUE(checked);
  for (const std::string& member : unfilled)
    EXPECT_TRUE(kLeftAtDefault.contains(member)) << member << " is left at its default";
  for (const auto& [member, reason] : kLeftAtDefault)
    EXPECT_TRUE(unfilled.contains(member)) << member << " is filled now: take it off the list";
}

// A printer that writes a file: the set-up dialog works on it as on a
// machine's printer.
std::unique_ptr<QPrinter> PdfPrinter() {
  auto printer = std::make_unique<QPrinter>();
  printer->setOutputFormat(QPrinter::PdfFormat);
  printer->setOutputFileName(QDir::temp().filePath("dicebrook-setup.pdf"));
  return printer;
}

// The board's own commands during a match, pressed as a user presses them:
// each reaches its window, or the browser with its address.
class BoardCommandsInAMatch : public ProgramRun {
 protected:
  QMainWindow* Board() const { return board::MainForm; }
  Ui::TMainForm& Ui() const { return *board::MainForm->ui; }

  // Opens the menu of the menu bar; the item is clicked once it shows.
  void PickMenuItem(apptest::UserScript& user, const char* menuName, const char* itemName) {
    user.When([] { return true; }, [this, menuName] {
      auto* bar = Board()->findChild<QMenuBar*>("MainMenu2");
      QMenu* menu = Board()->findChild<QMenu*>(menuName);
      QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    });
    user.When([this, menuName] { return Board()->findChild<QMenu*>(menuName)->isVisible(); },
              [this, menuName, itemName] {
                QMenu* menu = Board()->findChild<QMenu*>(menuName);
                auto* item = Board()->findChild<QAction*>(itemName);
                const QPoint at = menu->actionGeometry(item).center();
                // The item's window is modal: the click runs from the loop.
                QTimer::singleShot(0, menu, [menu, at] { QTest::mouseClick(menu, Qt::LeftButton, {}, at); });
              });
  }
  // A key or a click whose command opens a modal window runs from the loop.
  void PressKey(apptest::UserScript& user, Qt::Key key) {
    user.When([] { return true; }, [this, key] {
      QTimer::singleShot(0, Board(), [this, key] { QTest::keyClick(Board(), key); });
    });
  }
  static void Click(apptest::UserScript& user, std::function<QWidget*()> control) {
    user.When([] { return true; }, [control] {
      QWidget* w = control();
      QTimer::singleShot(0, w, [w] { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); });
    });
  }
  static QWidget* Modal(const char* name) {
    QWidget* modal = QApplication::activeModalWidget();
    return modal && modal->isVisible() && modal->objectName() == QLatin1String(name) ? modal : nullptr;
  }
  // The question before a web page opens (message 316), answered yes.
  static void OpenThePage(apptest::UserScript& user) {
    user.When(
        [] {
          QWidget* box = Modal("MessageDlg");
          auto* line = box ? box->findChild<QLabel*>("Label1") : nullptr;
          return line && line->text() == platform::ToQString(engine::MsgText(316));
        },
        [] { QTest::mouseClick(Modal("MessageDlg")->findChild<QPushButton*>("Button1"), Qt::LeftButton); });
  }
};

TEST_F(BoardCommandsInAMatch, ReachTheirWindowsAndTheBrowser) {
  struct Case {
    const char* command;
    std::function<void(apptest::UserScript&)> press;
    std::function<void(apptest::UserScript&)> effect;  // steps that see it and close it
    std::function<void()> check;
    std::unique_ptr<QPrinter> (*printer)() = PdfPrinter;  // the printer the machine has
  };
  std::vector<std::string> opened;  // what reached the browser
  std::string eloPage, eloOpponent;
  int eloLength = 0;
  bool printerSetup = false, pingDisabled = false, pingEnabled = false;
  std::string noPrinterText;
  const auto page = [&](const std::string& address) {
    return [&opened, address] { EXPECT_EQ(opened, std::vector<std::string>{address}); };
  };
  const std::string banner = "http://ads.example/Compte.exe?home&X9-DB-FR-1-40-7";
  const std::vector<Case> cases = {
      {"F1", [this](apptest::UserScript& user) { PressKey(user, Qt::Key_F1); }, OpenThePage,
       page(board::ProductWebAddress)},
      {"Aide > &Index", [this](apptest::UserScript& user) { PickMenuItem(user, "Aide1", "Index1"); }, OpenThePage,
       page(board::ProductWebAddress)},
      {"the help side button", [this](apptest::UserScript& user) { Click(user, [this] { return Ui().Gbtn9; }); },
       OpenThePage, page(board::ProductWebAddress)},
      {"&Calcul des Elos...", [this](apptest::UserScript& user) { PickMenuItem(user, "Joueurs1", "CalculdesElos1"); },
       [&](apptest::UserScript& user) {
         user.When([] { return Modal("EloDlg") != nullptr; }, [&] {
           auto* dialog = static_cast<lobby::TEloDlg*>(Modal("EloDlg"));
           eloPage = dialog->ui->TabbedNotebook1->currentWidget()->objectName().toStdString();
           eloOpponent = dialog->ui->Edit2->text().toStdString();
           eloLength = dialog->ui->SpinEdit5->value();
           dialog->reject();
         });
       },
       [&] {
         EXPECT_EQ(eloPage, "TabPlayer");  // the user plays: "Ce joueur"
         EXPECT_EQ(eloOpponent, "1500.00");  // not in the lobby's list
         EXPECT_EQ(eloLength, 5);
       }},
      {"&Configurer l'imprimante...",
       [this](apptest::UserScript& user) { PickMenuItem(user, "Partie1", "Configurer1"); },
       [&](apptest::UserScript& user) {
         user.When([] { return qobject_cast<QPrintDialog*>(QApplication::activeModalWidget()) != nullptr; }, [&] {
           printerSetup = true;
           qobject_cast<QDialog*>(QApplication::activeModalWidget())->reject();
         });
       },
       [&] { EXPECT_TRUE(printerSetup); }},
      {"&Configurer l'imprimante... on a machine without a printer",
       [this](apptest::UserScript& user) { PickMenuItem(user, "Partie1", "Configurer1"); },
       [&](apptest::UserScript& user) {
         user.When([] { return Modal("MessageDlg") != nullptr; }, [&] {
           noPrinterText = platform::FromQString(Modal("MessageDlg")->findChild<QLabel*>("Label1")->text());
           QTest::mouseClick(Modal("MessageDlg")->findChild<QPushButton*>("Button1"), Qt::LeftButton);
         });
       },
       [&] { EXPECT_EQ(noPrinterText, engine::MsgText(370)); },
       [] { return std::unique_ptr<QPrinter>(); }},
      {"Temps de réponse du serveur",
       [this](apptest::UserScript& user) { PickMenuItem(user, "Actions1", "TempsdaccsServeur1"); },
       [&](apptest::UserScript& user) {
         // One answer at a time: the item waits for the server's echo.
         user.When([this] { return !Board()->findChild<QAction*>("TempsdaccsServeur1")->isEnabled(); }, [&] {
           pingDisabled = true;
           QTimer::singleShot(0, [] { net::DispatchServerMessage("Ping:Tester:1000"); });
         });
         user.When([] { return Modal("MessageDlg") != nullptr; }, [&] {
           pingEnabled = Board()->findChild<QAction*>("TempsdaccsServeur1")->isEnabled();
           QTest::mouseClick(Modal("MessageDlg")->findChild<QPushButton*>("Button1"), Qt::LeftButton);
         });
       },
       [&] {
         EXPECT_TRUE(pingDisabled);
         EXPECT_TRUE(pingEnabled);  // the echo gives it back
       }},
      {"a click on the board's banner",
       [&](apptest::UserScript& user) {
         // A banner with its link has been shown.
         user.When([] { return true; }, [&] {
           lobby::PubDlg->findChild<QLabel*>("Label6")->setText("home");
           lobby::BannerClickUrl = banner;
         });
         Click(user, [this] { return Ui().LFImage1; });
       },
       OpenThePage, page(banner)},
  };

  bool bannerShown = false;
  const auto makePrinter = board::MakePrinter;
  for (const Case& c : cases) {
    opened.clear();
    std::size_t done = 0, steps = 0;
    const int code = Run([&] {
      ASSERT_TRUE(apptest::StartComputerMatch(5));
      lobby::Nickname = "Tester";  // as the login leaves it
      // As the lobby's end of the cycle leaves the board for a match.
      lobby::BannerToBoard();
      lobby::PlaceBoardForMatch(Board());
      Board()->show();
      Board()->activateWindow();
      // The browser itself is not started here; its operation is reached.
      lobby::Actions.OpenUrlInBrowser = [&](const std::string& address) {
        opened.push_back(address);
        return true;
      };
      board::MakePrinter = c.printer;
      apptest::UserScript user;
      user.When([this] { return QApplication::activeWindow() == Board(); }, [] {});
      c.press(user);
      c.effect(user);
      bannerShown = Ui().Frame1->isVisible() && Ui().LFImage1->isVisible();
      user.Start();
      QEventLoop loop;
      QTimer poll;
      QObject::connect(&poll, &QTimer::timeout, [&] {
        if (user.Done() == user.Size()) loop.quit();
      });
      poll.start(20);
      loop.exec();
      done = user.Done();
      steps = user.Size();
      if (std::string(c.command) == "a click on the board's banner")
        Board()->grab().save(apptest::ScreenshotPath("board_banner_in_a_match.png"));
      engine::Game.OpponentName.clear();
    });
    board::MakePrinter = makePrinter;
    EXPECT_EQ(code, 0) << c.command << fatal;
    EXPECT_EQ(done, steps) << c.command << ": stopped at step " << done;
    EXPECT_TRUE(bannerShown) << c.command;
    c.check();
  }
  lobby::Actions = lobby::ActionOps{};
}

// What the server tells reaches the program's own windows, each row run in
// the program as main() installs it; every notice is acknowledged.
TEST_F(Installation, ServerMessagesReachThePlayersWindows) {
  struct Row {
    const char* what;
    std::function<void()> act;  // in the program, at the lobby
    std::function<void()> check;
  };
  bool sysopAt10 = true, addressAt10 = true, sysopAt2 = false, addressAt2 = false;
  std::string photoStatus;
  int beeps = 0, beepsWithoutThePreference = 0;
  std::vector<std::string> ranking;
  bool boardShown = false, boardClosed = false;
  const auto countryListHolds = [](const char* entry) { return lobby::ServDlg->ComboBox3->findData(entry) >= 0; };
  const auto addressShown = [] { return !lobby::CarteDlg->ui->LabeliP->isHidden(); };
  const std::vector<Row> rows = {
      {"operator levels 10 and 2",
       [&] {
         net::OpenServiceSettings();
         net::DispatchServerMessage("SysopR:10");
         sysopAt10 = countryListHolds("Sysop|SYS");
         addressAt10 = addressShown();
         net::DispatchServerMessage("SysopR:2");
         sysopAt2 = countryListHolds("Sysop|SYS");
         addressAt2 = addressShown();
         net::OperatorLevel = 0;
       },
       [&] {
         EXPECT_FALSE(sysopAt10);
         EXPECT_FALSE(addressAt10);
         EXPECT_TRUE(sysopAt2);
         EXPECT_TRUE(addressAt2);
       }},
      {"a photo that cannot come",
       [&] {
         net::DownloadPhoto("../photo.jpg");
         photoStatus = lobby::CarteDlg->ui->LabelD->text().toStdString();
       },
       [&] { EXPECT_EQ(photoStatus, engine::MsgText(344)); }},
      {"an invitation, with and without the beep",
       [&] {
         lobby::ChatOps.Beep = [&] { ++beeps; };
         engine::Settings::Sound::BeepI = true;
         net::DispatchServerMessage("Inv:Bob:3$Salut");
         beepsWithoutThePreference = -beeps;
         engine::Settings::Sound::BeepI = false;
         net::DispatchServerMessage("Inv:Carl:3$Salut");
         beepsWithoutThePreference += beeps;
       },
       [&] {
         EXPECT_EQ(beeps, 1);
         EXPECT_EQ(beepsWithoutThePreference, 0);
       }},
      {"the ranking asked at login",
       [&] {
         lobby::Prefs.RankingAtLogin = true;
         net::StartSession();
         ranking = lobby::RankingLines;
       },
       [&] { EXPECT_EQ(ranking, std::vector<std::string>{lobby::PendingListText}); }},
      {"an error that ends the connection during a match",
       [&] {
         ASSERT_TRUE(apptest::StartComputerMatch(5));
         board::MainForm->show();
         boardShown = board::MainForm->isVisible();
         net::Connected = 1;
         net::DispatchServerMessage("Err:9");
         boardClosed = !board::MainForm->isVisible();
         engine::Game.OpponentName.clear();
       },
       [&] {
         EXPECT_TRUE(boardShown);
         EXPECT_TRUE(boardClosed);
         EXPECT_EQ(net::Connected, 0);
       }},
  };
  for (const Row& row : rows) {
    QTimer acknowledge;
    QObject::connect(&acknowledge, &QTimer::timeout, [] {
      QWidget* box = QApplication::activeModalWidget();
      if (box && box->isVisible() && box->objectName() == "MessageDlg")
        QTest::mouseClick(box->findChild<QPushButton*>("Button1"), Qt::LeftButton);
    });
    acknowledge.start(20);
    EXPECT_EQ(Run(row.act), 0) << row.what << fatal;
    row.check();
  }
  lobby::ChatOps.Beep = {};
  lobby::Prefs.RankingAtLogin = false;
}

}  // namespace
