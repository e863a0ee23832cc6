// The game result dialog, opened through the engine's operation as the turn
// driver opens it, read and answered as the user would.
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "board/GameDialogs.h"
#include "board/Vainqeur.h"
#include "board/support/TestFolders.h"
#include "components/Translate.h"
#include "computer/Install.h"
#include "computer/Player.h"
#include "computer/Search.h"
#include "engine/Cube.h"
#include "engine/Folders.h"
#include "engine/GameState.h"
#include "engine/MatchSetup.h"
#include "engine/Messages.h"
#include "engine/Operations.h"
#include "engine/PlayerFiles.h"
#include "engine/Settings.h"
#include "engine/TurnDriver.h"
#include "engine/support/FakeOps.h"
#include "support/ModalSteps.h"

namespace {

using engine::Game;
using engine::Ops;
namespace fs = std::filesystem;

// A child that is missing or of another type fails the test under its object name. EXPECT is used
// because gtest's ASSERT macros cannot stand in a function that returns a value.
template <typename T = QPushButton>
T* Find(QWidget* dialog, const char* name) {
  T* child = dialog->findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(child, nullptr) << name;
  return child;
}
QString Text(QWidget* d, const char* label) { return Find<QLabel>(d, label)->text(); }

// What the dialog showed when it opened.
struct Shown {
  QString Winner, Kind, Cube, Times, Points, Box;
  bool Button1 = false, Button2 = false, Button4 = false, Button5 = false, Button7 = false, Save = false;
  bool SaveEnabled = false;
};

// Copies the values while the dialog exists, so a test can compare them after the modal loop has
// ended. Button7 is sampled with isVisible, the other buttons with isEnabled, because the rematch
// button is expected to be hidden, not greyed. Qt reports a widget as visible only once its window
// is shown, so this has to run inside the modal loop.
Shown Read(QWidget* d) {
  Shown s;
  s.Winner = Text(d, "Label7");
  s.Kind = Text(d, "Label2");
  s.Cube = Text(d, "Label3");
  s.Times = Text(d, "Label5");
  s.Points = Text(d, "Label6");
  s.Box = Find<QGroupBox>(d, "GroupBox2")->title();
  s.Button1 = Find(d, "Button1")->isEnabled();
  s.Button2 = Find(d, "Button2")->isEnabled();
  s.Button4 = Find(d, "Button4")->isEnabled();
  s.Button5 = Find(d, "Button5")->isEnabled();
  s.Button7 = Find(d, "Button7")->isVisible();
  s.Save = Find<QCheckBox>(d, "CheckBox1")->isChecked();
  s.SaveEnabled = Find<QCheckBox>(d, "CheckBox1")->isEnabled();
  return s;
}

// Opens the result through the engine's operation; `steps` run inside the
// modal loop. A dialog left open after them is cancelled and the case fails.
int ShowResult(const std::function<void(board::TDlgVainqeur&)>& steps, Shown* shown = nullptr,
               const std::function<int()>& open = {}) {
  // Opening the dialog blocks until it is answered, so the work is queued first. The zero timer
  // fires from the event loop the dialog runs. `steps` is copied into the lambda, but `shown` is a
  // plain pointer and must stay valid until the call returns.
  QTimer::singleShot(0, [steps, shown] {
    auto* d = qobject_cast<board::TDlgVainqeur*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d, board::DlgVainqeur);
    // Armed before the steps run, because a failed ASSERT inside them returns early and would
    // otherwise leave the modal loop waiting for an answer.
    testsupport::CancelIfLeftOpen(d, "the result dialog");
    // Read before the steps, so the record holds the opening state even when a step disables a
    // button or closes the dialog.
    if (shown) *shown = Read(d);
    if (steps) steps(*d);
  });
  // `open` serves a caller that has replaced Ops.ShowGameResult with its own wrapper and needs the
  // handler underneath.
  return open ? open() : Ops.ShowGameResult();
}

void Press(QWidget& d, Qt::Key key) { QTest::keyClick(&d, key); }
// The key, then -1 once what the key caused is handled, if it left the
// dialog open.
void PressOrEnd(board::TDlgVainqeur& d, Qt::Key key) {
  Press(d, key);
  // The check is deferred so that a close caused by the key can take effect first. The tests
  // expect 1, 2 or 3 from real answers, so -1 can only mean that the key did nothing.
  testsupport::AfterPostedEvents(&d, [&d] {
    if (d.isVisible()) d.done(-1);
  });
}

int RedPixels(const QImage& image, const QRect& area) {
  int n = 0;
  // QRect's bottom() and right() are the last row and column inside the rectangle, hence the
  // inclusive bounds.
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      const QColor c = image.pixelColor(x, y);
      // The limits accept blended edge pixels of red text but not the histogram's dark red: (128,
      // 0, 0) fails the test for red above 150.
      if (c.red() > 150 && c.green() < 90 && c.blue() < 90) ++n;
    }
  return n;
}

class ResultDialog : public ::testing::Test {
 protected:
  // Folders, language and empty globals come first, since installing the dialogs and creating the
  // statistics files build on them. The player names are set before the pair's statistics are
  // selected.
  void SetUp() override {
    engine::DataFolder = folder_.path();
    engine::ProgramFolder = boardtest::ProgramDir();
    components::ArchivePath = (boardtest::ProgramDataDir() / "US.DAT").string();
    SetLanguage(engine::kLanguageFrench);
    // Game, Ops and Results are globals shared by the whole test program, so each case starts from
    // fresh values and not from what the previous one left.
    Game = engine::GameState{};
    Ops = engine::EngineOps{};
    board::Results = board::ResultLinks{};
    // Both hooks append to `sent`, so a test sees reports and raw messages in one list, in sending
    // order. Scores 2 and 4 with the Crawford flag set and code 5 become "EndG 2:4:Y 5".
    board::Results.SendEndGame = [this](int a, int b, bool crawford, int code) {
      sent.push_back("EndG " + std::to_string(a) + ":" + std::to_string(b) + ":" + (crawford ? "Y" : "N") + " " +
                     std::to_string(code));
    };
    board::Results.SendRaw = [this](const std::string& text) { sent.push_back(text); };
    board::Results.OpponentSessionId = [] { return std::string("S42"); };
    engine::Settings::Net::Login = "Blanc";
    owner = std::make_unique<QWidget>();
    board::InstallGameDialogs(owner.get(), {});
    engine::CreateStatisticsFiles();
    Game.PlayerName = {"Blanc", "Noir"};
    engine::SelectPlayersStatistics(false, true, false);
  }
  void TearDown() override {
    Ops = engine::EngineOps{};
    // The hooks capture `this`, so they must be dropped before the fixture object is destroyed.
    board::Results = board::ResultLinks{};
    SetLanguage(engine::kLanguageFrench);
  }
  static void SetLanguage(int language) {
    engine::Settings::Display::Langage = language;
    // The load returns a true value on failure. A fatal assertion here leaves only this function,
    // not the test that called it.
    ASSERT_FALSE(engine::LoadMessageTable(language));
  }
  // An ended game of the match: the winner, its value and the cube.
  static void EndMatchGame(int code, int score1, int score2, engine::Side winner, int cube, int value) {
    // The scores passed in are those before the game; adding the points is the dialog's work. The
    // winner is handed over as the side to move, and GamePhase marks the game as ended.
    Game.MatchMode = true;
    Game.MatchLength = code;
    Game.MatchScore = {score1, score2};
    Game.SideToMove = winner;
    Game.CubeValue = static_cast<std::int16_t>(cube);
    Game.GameValue = static_cast<std::int16_t>(value);
    Game.GamePhase = engine::kPhaseEnded;
  }

  TempFolder folder_;
  std::unique_ptr<QWidget> owner;
  std::vector<std::string> sent;
};

TEST_F(ResultDialog, MatchGamesAreBookedAndShown) {
  struct Case {
    const char* what;
    int code, s1, s2;
    engine::Side winner;
    int cube, value;
    const char* kind;
    const char* times;
    const char* points;
    // Expected score after booking. In the second row black wins 2 x 2 = 4 points from 1:0, giving
    // 1:4; that is one short of 5, so the Crawford game is next. From 4:2 a player was already one
    // short, so the 4:3 that follows does not call for it again. A resigned match shows no points
    // and sets the winner's score to the match code, 20005.
    int after1, after2;
    bool crawfordNext, matchOver;
  } cases[] = {
      {"single win", 5, 0, 0, engine::kWhite, 1, 1, "Partie simple", "x1", "1", 1, 0, false, false},
      {"gammon to match point", 5, 1, 0, engine::kBlack, 2, 2, "Gammon", "x2", "4", 1, 4, true, false},
      {"backgammon", 7, 2, 2, engine::kWhite, 1, 3, "Backgammon", "x3", "3", 5, 2, false, false},
      {"drop of a 4-cube", 9, 0, 0, engine::kWhite, 4, 1, "Partie simple", "x1", "4", 4, 0, false, false},
      {"resigned gammon", 5, 0, 1, engine::kBlack, 1, 2, "Gammon", "x2", "2", 0, 3, false, false},
      {"the Crawford game", 5, 4, 2, engine::kBlack, 1, 1, "Partie simple", "x1", "1", 4, 3, false, false},
      {"HyperGammon plays to 7", engine::kHyperGammon, 5, 0, engine::kWhite, 1, 1, "Partie simple", "x1", "1", 6, 0,
       true, false},
      {"unrated 5 points", 20005, 3, 0, engine::kWhite, 1, 1, "Partie simple", "x1", "1", 4, 0, true, false},
      {"match end", 5, 4, 3, engine::kWhite, 1, 1, "Partie simple", "x1", "1", 5, 3, false, true},
      {"match resigned", 20005, 0, 2, engine::kBlack, 2, 1000, "Abandon", "", "", 0, 20005, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A finished match clears MatchMode and changes the score, so each row needs a fresh state. No
    // remote side is set, which keeps the case offline.
    Game = engine::GameState{};
    Game.PlayerName = {"Blanc", "Noir"};
    Game.ComputerSide = {false, true};
    EndMatchGame(c.code, c.s1, c.s2, c.winner, c.cube, c.value);
    Shown shown;
    const int result = ShowResult([](board::TDlgVainqeur& d) { PressOrEnd(d, Qt::Key_Return); }, &shown);
    const char* name = c.winner == engine::kWhite ? "Blanc" : "Noir";
    EXPECT_EQ(shown.Winner, QString::fromUtf8(name) + " gagne la partie");
    EXPECT_EQ(shown.Kind, QString::fromUtf8(c.kind));
    EXPECT_EQ(shown.Cube, QString::number(c.cube));
    EXPECT_EQ(shown.Times, c.times);
    EXPECT_EQ(shown.Points, c.points);
    EXPECT_EQ(shown.Box, "Match");
    EXPECT_EQ(shown.Button1, !c.matchOver);
    EXPECT_EQ(shown.Button5, !c.matchOver);  // "Partie suivante"
    EXPECT_EQ(shown.Button7, c.matchOver);   // the rematch
    EXPECT_TRUE(shown.Button2);
    EXPECT_TRUE(shown.SaveEnabled);
    // Enter: the next game while there is one; after the match, Enter does
    // nothing (Button1 disabled).
    EXPECT_EQ(result, c.matchOver ? -1 : 1);
    EXPECT_EQ(Game.MatchScore[0], c.after1);
    EXPECT_EQ(Game.MatchScore[1], c.after2);
    EXPECT_EQ(Game.CrawfordGame, c.crawfordNext);
    // Booking the last game also leaves match mode, before any answer is given.
    EXPECT_EQ(Game.MatchMode, !c.matchOver);
    EXPECT_TRUE(sent.empty());  // offline: nothing for the server
  }
}

TEST_F(ResultDialog, FinishedMatchIsLoggedOnce) {
  const fs::path log = folder_.path() / "DATA" / "Match.log";
  Game.ComputerSide = {false, true};
  // Blanc stands at 1:2 and wins 2 x 1 points, so the score becomes 3:2 and the match to 3 is
  // over.
  EndMatchGame(3, 1, 2, engine::kWhite, 2, 1);
  ShowResult([](board::TDlgVainqeur& d) { d.done(1); });
  const std::string text = boardtest::ReadFile(log);
  EXPECT_NE(text.find("Blanc Noir 3 2 3"), std::string::npos) << text;
  // The first newline is also the last character, so the file holds exactly one line.
  EXPECT_EQ(text.find('\n'), text.size() - 1);
  // A game that does not end the match writes nothing.
  EndMatchGame(5, 0, 0, engine::kWhite, 1, 1);
  ShowResult([](board::TDlgVainqeur& d) { d.done(1); });
  EXPECT_EQ(boardtest::ReadFile(log), text);
}

TEST_F(ResultDialog, MoneyGameCountsInThePairsStatistics) {
  struct Case {
    engine::Side winner;
    int cube, value;
    // The slot counts from 1. The histogram index is signed, positive for slot 1 and negative for
    // slot 2, and stops at 12 either way: 16 x 3 = 48 points is counted at -12, though the points
    // total takes the full 48.
    int slot, histogramIndex;
    const char* points;
  } cases[] = {
      {engine::kBlack, 4, 2, 2, -8, "8"},
      {engine::kBlack, 16, 3, 2, -12, "48"},
      {engine::kWhite, 1, 1, 1, 1, "1"},
  };
  // A running expectation: each row adds its game to this copy, so the record on disk must
  // accumulate the results and not be rewritten from one game.
  engine::ScoresRecord expected = *engine::ReadScoresRecordAt(engine::ScoresIndex);
  for (const Case& c : cases) {
    Game.SideToMove = c.winner;
    Game.CubeValue = static_cast<std::int16_t>(c.cube);
    Game.GameValue = static_cast<std::int16_t>(c.value);
    Shown shown;
    const int result = ShowResult([](board::TDlgVainqeur& d) { Press(d, Qt::Key_Escape); }, &shown);
    EXPECT_EQ(result, 2);  // back to the game
    EXPECT_FALSE(Game.NextGame);
    EXPECT_EQ(shown.Points, c.points);
    EXPECT_EQ(shown.Box, "Statistiques");
    EXPECT_TRUE(shown.Button2);
    const auto s = static_cast<std::size_t>(c.slot - 1);
    ++expected.GamesWon[s];
    expected.Points[s] = static_cast<std::int16_t>(expected.Points[s] + c.cube * c.value);
    if (c.value == 2) ++expected.Gammons[s];
    if (c.value == 3) ++expected.Backgammons[s];
    // Adding 12 turns the signed index into an array position: -12 becomes 0, -8 becomes 4 and 1
    // becomes 13.
    ++expected.Histogram[static_cast<std::size_t>(c.histogramIndex + 12)];
    // Comparing the whole record also catches a change to a counter that this game should not have
    // touched.
    EXPECT_EQ(*engine::ReadScoresRecordAt(engine::ScoresIndex), expected);
  }
  EXPECT_FALSE(fs::exists(folder_.path() / "DATA" / "Match.log"));  // no match, no log line
}

TEST_F(ResultDialog, StatisticsThatCannotBeWrittenAreGivenUp) {
  int waits = 0;
  // Counts the pauses between write attempts without really waiting.
  Ops.Delay = [&](int) { ++waits; };
  engine::ScoresIndex = 99;  // beyond the file: every write fails
  Game.SideToMove = engine::kWhite;
  Game.CubeValue = 1;
  Game.GameValue = 1;
  // The failed write must not block the player: Enter still gives the next game.
  EXPECT_EQ(ShowResult([](board::TDlgVainqeur& d) { Press(d, Qt::Key_Return); }), 1);
  EXPECT_GT(waits, 0);
  // Together with the check above, this requires at least one retry and a bounded number of them.
  EXPECT_LT(waits, 100);
}

TEST_F(ResultDialog, OnlineMatchReportsTheScoreInTheServersOrder) {
  struct Case {
    bool opponentStarts;
    int s1, s2;
    engine::Side winner;
    // With the opponent second, Blanc's win from 3:2 makes 4:2 and is reported as 2:4. The flag is
    // Y because 4 is one short of 5 for the first time.
    const char* report;
  } cases[] = {
      {false, 0, 0, engine::kWhite, "EndG 0:1:N 5"},   // the opponent (side 2) first
      {true, 0, 0, engine::kWhite, "EndG 1:0:N 5"},    // the opponent started: the other order
      {false, 3, 2, engine::kWhite, "EndG 2:4:Y 5"},   // the Crawford game comes next
      {false, 4, 2, engine::kBlack, "EndG 3:4:N 5"},   // the Crawford game was played
  };
  for (const Case& c : cases) {
    sent.clear();
    Game = engine::GameState{};
    Game.PlayerName = {"Blanc", "Rival"};
    Game.OpponentName = "Rival";
    // A remote side makes the game an online one, which is what brings the report, the locked save
    // box and the disabled Button2.
    Game.RemoteSide = engine::kBlack;
    Game.OpponentStarts = c.opponentStarts;
    EndMatchGame(5, c.s1, c.s2, c.winner, 1, 1);
    Shown shown;
    EXPECT_EQ(ShowResult([](board::TDlgVainqeur& d) { PressOrEnd(d, Qt::Key_Escape); }, &shown), -1)
        << "Escape does nothing online";
    // Fatal, because the next line reads the first element.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], c.report);
    EXPECT_TRUE(shown.Save);
    EXPECT_FALSE(shown.SaveEnabled);
    EXPECT_FALSE(shown.Button2);
    EXPECT_TRUE(shown.Button4);
  }
  // "Arrêt du match" leaves the match; online, no next game.
  Game.MatchMode = true;
  Game.GamePhase = engine::kPhaseEnded;
  Game.MatchScore = {0, 0};
  Game.SideToMove = engine::kWhite;
  EXPECT_EQ(ShowResult([](board::TDlgVainqeur& d) { Find(&d, "Button4")->click(); }), 3);
  EXPECT_FALSE(Game.MatchMode);
  EXPECT_FALSE(Game.NextGame);
}

TEST_F(ResultDialog, WatchedOrComputerPlayedGamesCloseByThemselves) {
  // Watching: the dialog closes after its second with the next game, or
  // with 3 once the match is over and the next game is disabled.
  struct Case {
    int s1;
    int expected;
  } cases[] = {{0, 1}, {4, 3}};
  for (const Case& c : cases) {
    Game = engine::GameState{};
    Game.PlayerName = {"Blanc", "Noir"};
    Game.Spectator = true;
    Game.RemoteSide = engine::kBlack;
    Game.OpponentName = "Noir";
    EndMatchGame(5, c.s1, 0, engine::kWhite, 1, 1);
    // No steps are passed, so nothing answers the dialog and the result must come from its own
    // timer. From 4:0 the won point makes 5 and ends the match, hence 3.
    EXPECT_EQ(ShowResult({}), c.expected);
    EXPECT_TRUE(sent.empty());  // a watcher reports nothing
  }
}

TEST_F(ResultDialog, RematchAfterTheMatchIsAskedThenSent) {
  struct Case {
    const char* opponent;
    int answer;
    // The request takes two forms, chosen by the opponent. One carries the session id S42 supplied
    // by the hook, the other the opponent's name. A null pointer means that nothing may be sent.
    const char* sent;
  } cases[] = {
      {"Rival", 1, "@SToSP:S42:#Revanche:|"},
      {"Quillmarble", 1, "@RevancheF:Quillmarble:5|"},
      {"Rival", 2, nullptr},
  };
  for (const Case& c : cases) {
    sent.clear();
    std::vector<int> asked;
    // Answers the question in place of a message box: 1 accepts and 2 declines. It refers to
    // locals of this pass, so it is installed anew for each row.
    Ops.ShowMessage = [&](const std::string& text, int kind) {
      asked.push_back(kind);
      EXPECT_EQ(text, engine::MsgText(349));
      return c.answer;
    };
    Game = engine::GameState{};
    Game.PlayerName = {"Blanc", c.opponent};
    Game.OpponentName = c.opponent;
    Game.RemoteSide = engine::kBlack;
    EndMatchGame(5, 4, 0, engine::kWhite, 1, 1);
    bool enabledAfter = true;
    ShowResult([&](board::TDlgVainqeur& d) {
      QPushButton* rematch = Find(&d, "Button7");
      ASSERT_TRUE(rematch->isVisible());
      QTest::mouseClick(rematch, Qt::LeftButton);
      // Sampled before done(), while the button still exists. Once the request has gone the button
      // is disabled, which prevents a second one; after a refusal it stays usable.
      enabledAfter = rematch->isEnabled();
      d.done(3);
    });
    EXPECT_EQ(asked, std::vector<int>{12});
    EXPECT_EQ(enabledAfter, c.sent == nullptr);
    ASSERT_EQ(sent.size(), c.sent ? 2u : 1u);  // the score report, then the request
    if (c.sent) {
      EXPECT_EQ(sent[1], c.sent);
    }
  }
}

// Pictures of the dialog, in French and in English: the winner line in red,
// the record drawn in the paint box.
TEST_F(ResultDialog, Screenshots) {
  struct Case {
    int language;
    bool match;
    // The game is worth 2 x 2 = 4 points, so 1 becomes 5 and the match goes on, while 6 becomes 10
    // and ends it.
    int score2;  // before the game; 6 ends the 7-point match
    const char* file;
  } cases[] = {
      {engine::kLanguageFrench, false, 0, "Vainqeur-money-fr.png"},
      {engine::kLanguageEnglish, true, 1, "Vainqeur-match-en.png"},
      {engine::kLanguageFrench, true, 1, "Vainqeur-match-fr.png"},
      {engine::kLanguageFrench, true, 6, "Vainqeur-match-end-fr.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    SetLanguage(c.language);
    Game.SideToMove = engine::kBlack;
    Game.CubeValue = 4;
    Game.GameValue = 2;
    // Game is not reset between rows, so match mode is cleared here for the money row. That row
    // runs first, while the pair's statistics are still empty, so its game alone makes the
    // histogram.
    Game.MatchMode = false;
    if (c.match) EndMatchGame(7, 2, c.score2, engine::kBlack, 2, 2);
    QImage picture;
    ShowResult([&](board::TDlgVainqeur& d) {
      EXPECT_EQ(Find<QGroupBox>(&d, "GroupBox1")->title(), c.language == engine::kLanguageFrench ? "Partie" : "Game");
      // The picture must be taken before done(), while the dialog is still laid out and shown.
      picture = d.grab().toImage();
      d.done(1);
    });
    picture.save(QString::fromStdString((boardtest::ScreenshotDir() / c.file).string()));
    // The checks below use fixed coordinates, so any other size makes them meaningless and stops
    // the test.
    ASSERT_EQ(picture.size(), QSize(433, 117));
    EXPECT_GT(RedPixels(picture, QRect(15, 16, 130, 17)), 10);  // the winner line
    const QRect record(169, 13, 250, 95);
    if (c.match) {
      // The centre text of the score row is red; the histogram is not drawn.
      EXPECT_GT(RedPixels(picture, QRect(230, 33, 130, 15)), 10);
      // Column 369 is 169 + 200, where the money row expects its dark red bar.
      EXPECT_NE(picture.pixelColor(369, 100), QColor(128, 0, 0));
      // The winner's row under the score, in black, once the match is won.
      int dark = 0;
      // Scans one pixel row, 47 below the top of the record area. Any pixel darker than grey level
      // 60 counts as text.
      for (int x = 169; x < 300; ++x)
        if (qGray(picture.pixel(x, 13 + 47)) < 60) ++dark;
      EXPECT_EQ(dark > 0, c.score2 == 6);
    } else {
      // Slot 2's gammon on a 4-cube: the bar of 8 points right of the centre.
      EXPECT_EQ(picture.pixelColor(169 + 200, 13 + 90), QColor(128, 0, 0));
      EXPECT_EQ(picture.pixelColor(169 + 125, 13 + 70), QColor(Qt::black));  // the centre line
    }
    (void)record;
  }
}

// Whole games of the computer player against itself through the turn
// driver, each ended in the real dialog.
TEST_F(ResultDialog, WholeGamesEndInTheDialogWithTheirFigures) {
  for (bool match : {false, true}) {
    SCOPED_TRACE(match ? "match" : "money");
    fake::Table& t = fake::Install();
    computer::InstallComputerOps();
    // Installed again after the fake operations, because the wrapper below takes whatever result
    // handler is then in place as the real one.
    board::InstallGameDialogs(owner.get(), {});
    Game.PlayerName = {"Blanc", "Noir"};
    engine::SelectPlayersStatistics(true, true, false);
    Game.ComputerSide = {true, true};
    Game.ComputerProfile = {engine::ExpertProfile(), engine::ExpertProfile()};
    Game.BothComputer = true;
    Game.CubeLimit = 64;
    // A fixed seed for each kind of play keeps the dice, and so the games, repeatable.
    engine::DiceSeed = match ? 4242u : 777u;
    // The final checks compare against this copy, so they hold whatever the pair's record
    // contained beforehand.
    const engine::ScoresRecord before = *engine::ReadScoresRecordAt(engine::ScoresIndex);
    if (match) {
      Game.MatchMode = true;
      engine::MatchRecord r;
      r.Name = {"Blanc", "Noir"};
      r.MatchLength = 3;
      r.InUse = true;
      engine::ShowMatchHeader(r);
    }
    engine::NewGame();
    Game.SideToMove = engine::kWhite;
    std::vector<Shown> results;
    int points = 0;
    // The init-capture copies the dialog's handler before the assignment replaces it. It is passed
    // on as `open`; without it ShowResult would call Ops.ShowGameResult, this same wrapper,
    // without end.
    Ops.ShowGameResult = [&, real = Ops.ShowGameResult] {
      // Taken before the dialog opens, so the figure is independent of whatever booking the game
      // does to the state.
      const int expectedPoints = Game.CubeValue * Game.GameValue;
      points += expectedPoints;
      Shown shown;
      // Button1 is disabled once the match is over, so the answer is then 3 and not the next game.
      const int r = ShowResult([](board::TDlgVainqeur& d) { d.done(Find(&d, "Button1")->isEnabled() ? 1 : 3); },
                               &shown, real);
      EXPECT_EQ(shown.Points, QString::number(expectedPoints));
      results.push_back(shown);
      return r;
    };
    // A match ends when booking clears MatchMode; money play has no end of its own and stops after
    // three results.
    fake::RunSteps([&] { return match ? !Game.MatchMode : results.size() >= 3; },
                   [&] {
                     // Both sides are computer players, so the click that starts the next game is
                     // supplied here.
                     if (Game.GamePhase == engine::kPhaseNewGame) engine::BoardClicked = true;
                   },
                   200000);
    ASSERT_FALSE(results.empty());
    if (match) {
      // The last game may carry the winner past 3, as 2 + 4 = 6 would. The sum below also shows
      // that the excess is kept, not cut off.
      EXPECT_TRUE(std::max(Game.MatchScore[0], Game.MatchScore[1]) >= 3);
      EXPECT_EQ(Game.MatchScore[0] + Game.MatchScore[1], points);
      EXPECT_FALSE(results.back().Button1);
      EXPECT_TRUE(fs::exists(folder_.path() / "DATA" / "Match.log"));
    } else {
      const engine::ScoresRecord after = *engine::ReadScoresRecordAt(engine::ScoresIndex);
      // A game has one winner, so the two slots together must gain exactly three wins, whoever
      // took them.
      EXPECT_EQ(after.GamesWon[0] + after.GamesWon[1] - before.GamesWon[0] - before.GamesWon[1], 3);
      EXPECT_EQ(after.Points[0] + after.Points[1] - before.Points[0] - before.Points[1], points);
    }
    (void)t;
  }
  // The wrapper refers to locals of the loop body that no longer exist, so it must not stay
  // installed.
  Ops = engine::EngineOps{};
  // This callback is not part of Ops, so TearDown does not reset it.
  computer::ProgressCallback = nullptr;
}

}  // namespace
