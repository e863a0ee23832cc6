// The evaluation dialog, opened through the engine's operation (as the
// double dialog's "Evaluation" button does) with the computer player
// installed as the program installs it.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "board/CubeDialogs.h"
#include "board/Dlgcons.h"
#include "board/GameDialogs.h"
#include "board/support/TestFolders.h"
#include "components/Translate.h"
#include "computer/Evaluation.h"
#include "computer/Install.h"
#include "computer/MatchEquity.h"
#include "computer/Player.h"
#include "computer/Search.h"
#include "computer/Style.h"
#include "engine/Folders.h"
#include "engine/GameState.h"
#include "engine/Messages.h"
#include "engine/Operations.h"
#include "engine/PlayerFiles.h"
#include "engine/PositionString.h"
#include "engine/Settings.h"
#include "engine/TextRoutines.h"
#include "ui_Dlgcons.h"
#include "support/ModalScript.h"

namespace {

using engine::Game;
using engine::Ops;

// Builds the expected text of a figure through the engine's own formatter, in a field of 6. The
// percent sign is added after the formatting, so it lies outside those six characters.
QString Fig(int decimals, double value, bool percent) {
  return QString::fromStdString(engine::RealToStrFmt(6, decimals, value)) + (percent ? "%" : "");
}

// What the dialog showed, and the state while it was open.
struct Seen {
  QString Title;
  std::map<std::string, QString> Text;
  std::map<std::string, bool> Enabled;
  engine::Side SideDuring = 0;
  bool Linear = false;
  int Nested = 0;  // dialogs open after a second request
};

// Each test drives the dialog through the global Ops.ShowEvaluation and the global Game, so SetUp
// builds both anew and TearDown empties the hooks again.
class EvaluationDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ProgramFolder = boardtest::ProgramDir();
    engine::DataFolder = folder_.path();
    components::ArchivePath = (boardtest::ProgramDataDir() / "US.DAT").string();
    SetLanguage(engine::kLanguageFrench);
    // The reset has to come before the installers below: assigning a fresh EngineOps after them
    // would discard the hooks they had set.
    Game = engine::GameState{};
    Ops = engine::EngineOps{};
    computer::InstallLegalPlayOps();
    computer::InstallComputerOps();
    owner = std::make_unique<QWidget>();
    board::InstallGameDialogs(owner.get(), {});
    Game.PlayerName = {"Blanc", "Noir"};
    engine::SetInitialPosition();
    Game.SideToMove = engine::kWhite;
  }
  void TearDown() override {
    // The hooks go first: owner, the parent handed to the dialogs, is a fixture member and is
    // destroyed only after TearDown.
    Ops = engine::EngineOps{};
    computer::ProgressCallback = nullptr;
    SetLanguage(engine::kLanguageFrench);
  }
  static void SetLanguage(int language) {
    engine::Settings::Display::Langage = language;
    ASSERT_FALSE(engine::LoadMessageTable(language));
  }

  // Runs the dialog once and returns what it showed. ShowEvaluation blocks while the dialog is
  // open, so the reading is queued first as a zero timer, which fires inside the dialog's own
  // event loop; its Escape key then lets the outer call return. The texts are copied because the
  // dialog is closed by then.
  Seen Evaluate(QImage* picture = nullptr) {
    Seen seen;
    QTimer::singleShot(0, [&] {
      auto* d = qobject_cast<board::TConseilDlg*>(QApplication::activeModalWidget());
      ASSERT_NE(d, nullptr);
      seen.Title = d->windowTitle();
      for (QLabel* l : d->findChildren<QLabel*>()) {
        seen.Text[l->objectName().toStdString()] = l->text();
        seen.Enabled[l->objectName().toStdString()] = l->isEnabled();
      }
      seen.SideDuring = Game.SideToMove;
      seen.Linear = computer::LinearShapes;
      // Must come back without waiting for a dialog of its own, as the Escape that closes the open
      // one is sent only further down.
      Ops.ShowEvaluation();  // a second request while it is open
      seen.Nested = static_cast<int>(QApplication::topLevelWidgets().count(d));
      if (picture) *picture = d->grab().toImage();
      QTest::keyClick(d, Qt::Key_Escape);
    });
    Ops.ShowEvaluation();
    return seen;
  }

  TempFolder folder_;
  std::unique_ptr<QWidget> owner;
};

TEST_F(EvaluationDialog, FiguresAreTheComputerPlayersForTheEvaluatedSide) {
  struct Case {
    const char* what;
    bool race;  // else the start position
    engine::Side toMove;
    int cube;
  } cases[] = {
      {"start position", false, engine::kWhite, 1},
      {"start, black to move, cube 4", false, engine::kBlack, 4},
      {"a bear-off race", true, engine::kWhite, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::SetInitialPosition();
    if (c.race) {
      engine::PositionFields race;
      // Five checkers on each of three points, fifteen a side. The points mirror each other (25 -
      // 19 = 6, 25 - 22 = 3, 25 - 24 = 1), so neither side is ahead.
      race.Counts = {};
      for (int p : {1, 3, 6}) race.Counts[p] = 5;
      for (int p : {19, 22, 24}) race.Counts[p] = -5;
      race.SideField = c.toMove;
      race.CubeValue = c.cube;
      ASSERT_TRUE(engine::ApplyPositionString(engine::FormatPositionString(race)));
    }
    Game.SideToMove = c.toMove;
    Game.CubeValue = static_cast<std::int16_t>(c.cube);
    const engine::Side side = c.toMove;
    // The expected figures, from the computer player with the Expert style.
    engine::ComputerPlayerRecord expert = engine::ExpertProfile();
    engine::LoadComputerPlayer(expert);
    computer::LinearShapes = true;
    // EvaluatePosition runs with the cube at 1 and the case's value is put back straight after, so
    // e does not carry a cube of 2 or 4. PositionEquity gets the cube as an argument instead.
    Game.CubeValue = 1;
    const double e = computer::EvaluatePosition(Game.Board, side);
    Game.CubeValue = static_cast<std::int16_t>(c.cube);
    // lose is the equity of the evaluated side and win that of its opponent. The labels show the
    // distance from 1 in percent, so 1.25 appears as 25.0000%.
    const double lose = computer::PositionEquity(Game.Board, side, c.cube);
    const double win = computer::PositionEquity(Game.Board, engine::OtherSide(side), c.cube);
    // Switched off again before the dialog opens, so the true seen while it was open can only come
    // from the dialog, and the false afterwards shows that the dialog gave it back.
    computer::LinearShapes = false;
    const auto pips = computer::PipCounts(Game.Board);

    const Seen seen = Evaluate();
    EXPECT_EQ(seen.Title, QString::fromUtf8("Évaluation pour ") + (side == engine::kWhite ? "Blanc" : "Noir"));
    EXPECT_EQ(seen.Text.at("Label8"), Fig(4, e, false));
    // Maps an evaluation of -1 to 0% and of 1 to 100%: 0.2 gives (0.2 + 1) * 50 = 60%.
    EXPECT_EQ(seen.Text.at("Label7"), Fig(2, (e + 1) * 50, true));
    EXPECT_EQ(seen.Text.at("Label12"), Fig(4, (lose - 1) * 100, true));
    EXPECT_EQ(seen.Text.at("Label11"), Fig(4, (win - 1) * 100, true));
    EXPECT_EQ(seen.Text.at("Label3"), QString::number(pips[0]));
    EXPECT_EQ(seen.Text.at("Label4"), QString::number(pips[1]));
    EXPECT_EQ(seen.Text.at("Label1"), "Blanc");
    EXPECT_EQ(seen.Text.at("Label17"), "Noir");
    EXPECT_EQ(seen.Text.at("Label8").size(), 6);  // padded to six characters
    // Outside a match the five match figures are "---".
    for (const char* l : {"Label14", "Label18", "Label19", "Label20", "Label21"}) EXPECT_EQ(seen.Text.at(l), "---") << l;
    EXPECT_TRUE(seen.Linear);
    EXPECT_FALSE(computer::LinearShapes);
    EXPECT_EQ(Game.CubeValue, c.cube);
    EXPECT_EQ(Game.SideToMove, c.toMove);
    EXPECT_EQ(seen.Nested, 1);  // the second request opened nothing
  }
}

// Online, the side that isn't remote is evaluated whoever is to move; a spectator gets the side to
// move. Offline it is the side to move if a person plays it and the other side otherwise, which
// with two computers and Black to move gives White.
TEST_F(EvaluationDialog, TheEvaluatedSideIsAlwaysOneOfTheTwo) {
  struct Case {
    const char* what;
    engine::Side remote;
    bool spectator;
    std::array<bool, 2> computer;
    engine::Side toMove, evaluated;
  } cases[] = {
      {"online: the local side", engine::kBlack, false, {false, false}, engine::kBlack, engine::kWhite},
      {"watching: the side to move", engine::kBlack, true, {false, false}, engine::kBlack, engine::kBlack},
      {"offline, a person to move", engine::kNoSide, false, {true, false}, engine::kBlack, engine::kBlack},
      {"offline, the computer to move", engine::kNoSide, false, {true, false}, engine::kWhite, engine::kBlack},
      {"offline, two computers", engine::kNoSide, false, {true, true}, engine::kBlack, engine::kWhite},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Game.RemoteSide = c.remote;
    Game.Spectator = c.spectator;
    Game.ComputerSide = c.computer;
    Game.SideToMove = c.toMove;
    const Seen seen = Evaluate();
    EXPECT_EQ(seen.Title, QString::fromUtf8("Évaluation pour ") + (c.evaluated == engine::kWhite ? "Blanc" : "Noir"));
    EXPECT_EQ(Game.SideToMove, c.toMove);  // given back
  }
}

// Two separate rules meet here: score and cube decide whether a double point is shown or "---",
// and the cube's owner decides which labels are greyed. In the second row side 2 has 5 + 2 = 7 of
// 7, so its point is missing, while side 1 has only 2 + 2 = 4 and keeps its own.
TEST_F(EvaluationDialog, MatchFiguresAndGreyingByCubeOwner) {
  struct Case {
    const char* what;
    int code, s1, s2, cube;
    engine::Side owner;
    bool double1, double2;  // a double point is shown (else "---")
  } cases[] = {
      {"centred cube", 7, 2, 4, 1, engine::kNoSide, true, true},
      {"side 2 owns a 2-cube; its double would reach the length", 7, 2, 5, 2, engine::kBlack, true, false},
      {"side 1 owns; its double would reach the length", 5, 3, 1, 2, engine::kWhite, false, true},
      {"unrated 5 points", 20005, 1, 1, 1, engine::kNoSide, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Game.MatchMode = true;
    Game.MatchLength = c.code;
    Game.MatchScore = {c.s1, c.s2};
    Game.CubeValue = static_cast<std::int16_t>(c.cube);
    Game.CubeOwner = c.owner;
    Game.SideToMove = engine::kWhite;
    const int length = computer::NormalisedMatchLength(c.code);
    // DoublePoint and TakePoint are given no side, so the lambda sets Game.SideToMove for the call
    // and puts White back. A take point belongs to the side that answers: with White to move the
    // result is side 2's, hence take2.
    auto point = [&](engine::Side s, bool take) {
      Game.SideToMove = s;
      const double v = take ? computer::TakePoint(false) : computer::DoublePoint(false);
      Game.SideToMove = engine::kWhite;
      return Fig(0, v * 100, true);
    };
    const QString take2 = point(engine::kWhite, true), take1 = point(engine::kBlack, true);
    const QString dbl1 = point(engine::kWhite, false), dbl2 = point(engine::kBlack, false);
    const Seen seen = Evaluate();
    EXPECT_EQ(seen.Text.at("Label14"), Fig(0, computer::MatchWinChanceAt(c.s1, c.s2, length) * 100, true));
    EXPECT_EQ(seen.Text.at("Label21"), take2);
    EXPECT_EQ(seen.Text.at("Label19"), take1);
    EXPECT_EQ(seen.Text.at("Label18"), c.double1 ? dbl1 : "---");
    EXPECT_EQ(seen.Text.at("Label20"), c.double2 ? dbl2 : "---");
    // A side can double unless the other one owns the cube, and the take point that answers its
    // double is greyed with it: Label18 and Label21 go with side 1's double, Label20 and Label19
    // with side 2's. A centred cube greys none.
    EXPECT_EQ(seen.Enabled.at("Label18"), c.owner != engine::kBlack);
    EXPECT_EQ(seen.Enabled.at("Label21"), c.owner != engine::kBlack);
    EXPECT_EQ(seen.Enabled.at("Label19"), c.owner != engine::kWhite);
    EXPECT_EQ(seen.Enabled.at("Label20"), c.owner != engine::kWhite);
  }
  // NackGammon has no match table: no match figures.
  Game.MatchLength = engine::kNackGammon;
  // MatchMode is still true from the rows above, so the dashes come from the match length alone.
  EXPECT_EQ(Evaluate().Text.at("Label14"), "---");
}

TEST_F(EvaluationDialog, TheDoubleDialogsButtonEvaluatesTheAnsweringSide) {
  board::InstallCubeDialogs(owner.get());
  Game.RemoteSide = engine::kNoSide;
  Game.ComputerSide = {true, false};
  Game.SideToMove = engine::kWhite;  // the computer doubled
  engine::DoubleQuestion q;
  q.Answering = engine::kBlack;
  QString title;
  QWidget* dbl = nullptr;
  const auto isEvaluation = [](QWidget* w) { return qobject_cast<board::TConseilDlg*>(w) != nullptr; };
  testsupport::ModalScript script;
  script
      .When([&](QWidget* w) { return !isEvaluation(w); },
            [&](QWidget* w) {
              // Kept before the click, because click() runs the evaluation to its end before this
              // step returns; the last step recognises the double dialog by this pointer.
              dbl = w;
              w->findChild<QPushButton*>("Button4")->click();
            },
            "the double dialog")
      .When(isEvaluation,
            [&](QWidget* d) {
              title = d->windowTitle();
              QTest::keyClick(d, Qt::Key_Return);
            },
            "the evaluation over the double dialog")
      .When([&](QWidget* w) { return w == dbl; }, [](QWidget* w) { w->findChild<QPushButton*>("Button1")->click(); },
            "the double dialog once the evaluation has closed");
  script.Start();
  EXPECT_EQ(Ops.AskDouble(q), 1);
  EXPECT_TRUE(script.Done());
  // White is the computer and to move, so the evaluation goes to Black, the side that has to
  // answer.
  EXPECT_EQ(title, QString::fromUtf8("Évaluation pour Noir"));
  EXPECT_EQ(Game.SideToMove, engine::kWhite);
}

// The dialog in French and English, in a match with the cube owned by
// side 2: two figures greyed.
TEST_F(EvaluationDialog, Screenshots) {
  for (int language : {engine::kLanguageFrench, engine::kLanguageEnglish}) {
    SetLanguage(language);
    Game.MatchMode = true;
    Game.MatchLength = 7;
    Game.MatchScore = {2, 4};
    Game.CubeValue = 2;
    Game.CubeOwner = engine::kBlack;
    QImage picture;
    const Seen seen = Evaluate(&picture);
    EXPECT_EQ(seen.Text.at("Label23"), language == engine::kLanguageFrench ? "Accepter" : "Take");
    const std::string name = language == engine::kLanguageFrench ? "Dlgcons-fr.png" : "Dlgcons-en.png";
    picture.save(QString::fromStdString((boardtest::ScreenshotDir() / name).string()));
    // Checked before pixels are read at fixed places: the right-hand area ends at x = 206 + 98 +
    // 54 - 1 = 357, inside the 367 columns.
    ASSERT_EQ(picture.size(), QSize(367, 198));
    // Label19 (enabled) draws darker text than Label18 (greyed), in the
    // match group at (206, 4) + the label's place.
    auto darkest = [&](QRect area) {
      int best = 255;
      for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) best = std::min(best, qGray(picture.pixel(x, y)));
      return best;
    };
    EXPECT_LT(darkest(QRect(206 + 98, 4 + 96, 54, 16)), 60);
    EXPECT_GT(darkest(QRect(206 + 44, 4 + 96, 52, 16)), 80);
  }
}

}  // namespace
