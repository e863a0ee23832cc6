// The double and resignation dialogs, driven as the user would through the
// engine's questions.
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

#include "board/CubeDialogs.h"
#include "board/Dlgdbl.h"
#include "board/Dlgres.h"
#include "components/Translate.h"
#include "engine/Cube.h"
#include "engine/GameState.h"
#include "engine/Messages.h"
#include "engine/Operations.h"
#include "engine/Settings.h"
#include "platform/Form.h"
#include "support/ModalSteps.h"

namespace {

using board::HintWithPoints;
using engine::Game;
using engine::Ops;

// The template default lets Find(&d, "Button1") stand for a push button; other kinds are named. A
// missing child is recorded with EXPECT, because ASSERT cannot be used in a function that returns
// a value, and the caller then receives null.
template <typename T = QPushButton>
T* Find(QWidget* dialog, const char* name) {
  T* child = dialog->findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(child, nullptr) << name;
  return child;
}

// Runs `ask` with `steps` done from inside the modal loop on the dialog that
// opens; a dialog left open after its steps is cancelled and the case fails.
int AskWith(const std::function<int()>& ask, const std::function<void(platform::Dialog&)>& steps) {
  // The timer is armed before `ask` is called, because `ask` does not return until the dialog has
  // closed. Its zero delay makes it fire in the dialog's own event loop, when the dialog is the
  // active modal widget. `steps` is captured by value.
  QTimer::singleShot(0, [steps] {
    auto* dialog = qobject_cast<platform::Dialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    // Armed before the steps run, so it also covers steps that stop early on a failed assertion;
    // otherwise `ask` would never return.
    testsupport::CancelIfLeftOpen(dialog, dialog->objectName().toStdString());
    steps(*dialog);
  });
  return ask();
}

// A step that runs after the events the previous step caused.
void Later(QObject* context, const std::function<void()>& step) { testsupport::AfterPostedEvents(context, step); }

// Pictures are an extra: without the environment variable nothing is saved and nothing fails. With
// it they go to a folder beside the program folder, and a failed save fails the test.
void SaveScreenshot(QWidget& dialog, const char* name) {
  const char* program = std::getenv("DICEBROOK_PROGRAM_DIR");
  if (!program) return;
  const QString folder = QString::fromLocal8Bit(program) + QStringLiteral("/../screenshots");
  QDir().mkpath(folder);
  EXPECT_TRUE(dialog.grab().save(folder + QLatin1Char('/') + QString::fromLatin1(name)));
}

// `cube` is the value before the double. With a cube of 2, accepting plays for 4, a beaver for 8,
// and dropping costs 2.
engine::DoubleQuestion Question(int cube, bool beaver) {
  engine::DoubleQuestion q;
  q.Answering = engine::kBlack;
  q.Caption = "Noir";
  q.DoublerLine = "Blanc vous propose de doubler";
  q.AcceptPoints = 2 * cube;
  q.BeaverPoints = 4 * cube;
  q.DropPoints = cube;
  q.BeaverEnabled = beaver;
  return q;
}

class CubeDialogs : public ::testing::Test {
 protected:
  // The globals are reset first and the dialogs installed last, because the installation fills the
  // engine's question hooks that the tests call through `Ops`; clearing `Ops` afterwards would
  // remove them.
  void SetUp() override {
    Game = engine::GameState{};
    Ops = engine::EngineOps{};
    // Chosen before the dialogs are made, since they take their captions from the current language
    // and the expected texts are French.
    engine::Settings::Display::Langage = engine::kLanguageFrench;
    owner = std::make_unique<QWidget>();
    dialog = board::InstallCubeDialogs(owner.get());
  }
  // The hooks can refer to this fixture's dialogs and to locals a test captured by reference, so
  // none may survive into the next test.
  void TearDown() override { Ops = engine::EngineOps{}; }

  std::unique_ptr<QWidget> owner;
  board::TDoubleDlg* dialog = nullptr;
};

// The last word of the hint gives way to the points and a full stop, whether it is the NN of the
// design or a number put there earlier. "vaut 4." with 16 becomes "vaut 16.", so one dialog can be
// filled again and again. Text before the last blank, including a short part ended by "|", stays
// as it is.
TEST(DoubleHints, EndCarryThePoints) {
  struct Case {
    const char* hint;
    int points;
    const char* expected;
  } cases[] = {
      {"Vous acceptez et la partie vaut NN.", 4, "Vous acceptez et la partie vaut 4."},
      {"Vous acceptez et la partie vaut 4.", 16, "Vous acceptez et la partie vaut 16."},  // a second double
      {"Court|Long texte NN.", 2, "Court|Long texte 2."},
      {"NN.", 8, "8."},  // no blank: the points alone
      {"", 1, "1."},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HintWithPoints(QString::fromUtf8(c.hint), c.points), QString::fromUtf8(c.expected)) << c.hint;
}

TEST_F(CubeDialogs, DoubleShowsTheQuestionAndThePointsAtStake) {
  // The second round reuses the dialog filled by the first, so its figures must be replaced:
  // accepting goes from 4 to 16, the beaver from 8 to 32 and dropping from 2 to 8.
  for (int cube : {2, 8}) {
    const int result = AskWith([&] { return Ops.AskDouble(Question(cube, true)); }, [&](platform::Dialog& d) {
      EXPECT_EQ(&d, dialog);  // the kept dialog
      EXPECT_EQ(d.windowTitle(), "Noir");
      EXPECT_EQ(Find<QLabel>(&d, "Label1")->text(), "Blanc vous propose de doubler");
      EXPECT_EQ(Find<QLabel>(&d, "Label2")->text(), QString::fromUtf8("Votre décision ?"));
      const QString n = QString::number(cube);
      // The blank in the expected ending makes the whole number count; without it a hint ending in
      // "14." would pass for 4.
      EXPECT_TRUE(platform::Hint(Find(&d, "Button1")).endsWith(" " + QString::number(2 * cube) + ".")) << cube;
      EXPECT_TRUE(platform::Hint(Find(&d, "Button2")).endsWith(" " + QString::number(4 * cube) + ".")) << cube;
      EXPECT_TRUE(platform::Hint(Find(&d, "Button3")).endsWith(" " + n + ".")) << cube;
      EXPECT_EQ(Find(&d, "Button1")->toolTip(), platform::Hint(Find(&d, "Button1")));
      // The focus rests on the evaluation button, so a stray Enter neither accepts nor drops the
      // double.
      EXPECT_EQ(d.focusWidget(), Find(&d, "Button4"));
      if (cube == 2) SaveScreenshot(d, "Dlgdbl.png");
      Find(&d, "Button1")->click();
    });
    EXPECT_EQ(result, engine::kAnswerTake);
  }
}

TEST_F(CubeDialogs, BeaverButtonSetsTheHeightAndTheEvaluationRow) {
  // Twice each way, on the one kept dialog.
  for (bool beaver : {true, false, true, false}) {
    AskWith([&] { return Ops.AskDouble(Question(1, beaver)); }, [&](platform::Dialog& d) {
      QPushButton* b2 = Find(&d, "Button2");
      QPushButton* b4 = Find(&d, "Button4");
      EXPECT_EQ(b2->isEnabled(), beaver);
      EXPECT_EQ(b2->isVisible(), beaver);
      if (beaver) {
        // Two rows with a gap of 5 after each. With the button at y 100 and 25 high, the
        // evaluation row starts at 130 and the dialog is 160 high; without the beaver that row
        // moves up to 100 and the height shrinks to 130.
        EXPECT_EQ(d.height(), b2->y() + 2 * b2->height() + 10);
        EXPECT_EQ(b4->y(), b2->y() + b2->height() + 5);
      } else {
        EXPECT_EQ(d.height(), b2->y() + b2->height() + 5);
        EXPECT_EQ(b4->y(), b2->y());
        SaveScreenshot(d, "Dlgdbl-nobeaver.png");
      }
      // QRect::bottom() is the last row of pixels inside the rectangle, hence the 1 added before
      // the margin of 5.
      EXPECT_EQ(b4->geometry().bottom() + 1 + 5, d.height());  // nothing cut off, nothing empty
      Find(&d, "Button3")->click();
    });
  }
}

TEST_F(CubeDialogs, EachButtonGivesItsAnswer) {
  struct Case {
    const char* button;
    int answer;
  } cases[] = {{"Button1", engine::kAnswerTake}, {"Button3", engine::kAnswerDrop}, {"Button2", engine::kAnswerBeaver}};
  for (const Case& c : cases) {
    // Real mouse events are sent here rather than click(), so the button must also be reachable on
    // the dialog. The names are listed out of order because Button3 drops and Button2 beavers.
    const int result = AskWith([&] { return Ops.AskDouble(Question(1, true)); },
                               [&](platform::Dialog& d) { QTest::mouseClick(Find(&d, c.button), Qt::LeftButton); });
    EXPECT_EQ(result, c.answer) << c.button;
  }
}

TEST_F(CubeDialogs, EnterEvaluatesEscapeAndCloseDoNotGiveUp) {
  Game.SideToMove = engine::kWhite;  // the doubler
  int evaluations = 0;
  engine::Side evaluatedFor = engine::kNoSide;
  // The side is noted at the moment of the call, because it is changed just for the evaluation:
  // white before, black during, white again afterwards.
  Ops.ShowEvaluation = [&] {
    ++evaluations;
    evaluatedFor = Game.SideToMove;
  };
  const int result = AskWith([&] { return Ops.AskDouble(Question(1, true)); }, [&](platform::Dialog& d) {
    QTest::keyClick(&d, Qt::Key_Return);  // the focus is on the evaluation
    QTest::keyClick(&d, Qt::Key_Escape);
    d.close();
    // The checks wait until the events caused by Escape and close() have been handled; made at
    // once, they could find a dialog that was still about to close. The captured locals stay
    // alive, as AskWith does not return before the dialog does.
    Later(&d, [&] {
      EXPECT_TRUE(d.isVisible());
      EXPECT_EQ(evaluations, 1);
      EXPECT_EQ(evaluatedFor, engine::kBlack);  // the answering side
      EXPECT_EQ(Game.SideToMove, engine::kWhite);
      // Since Escape and close() leave the question open, an answering button has to end it.
      Find(&d, "Button3")->click();
    });
  });
  EXPECT_EQ(result, engine::kAnswerDrop);
}

TEST_F(CubeDialogs, TheEngineAppliesTheAnswerFromTheDialog) {
  Game.SideToMove = engine::kWhite;
  Game.CubeValue = 2;
  Game.CubeLimit = 64;
  Game.PlayerName = {"Blanc", "Noir"};
  // Message 17 is the part after the doubler's name and brings its own leading blank; other
  // numbers give empty text.
  Ops.MessageText = [](int n) { return n == 17 ? std::string(" vous propose de doubler") : std::string(); };
  // AnswerDouble writes its outcome into `Game`, so the wrapper returns a dummy 0 and the checks
  // read the game state afterwards.
  AskWith(
      [] {
        engine::AnswerDouble();
        return 0;
      },
      [&](platform::Dialog& d) {
        EXPECT_EQ(d.windowTitle(), "Noir");
        EXPECT_EQ(Find<QLabel>(&d, "Label1")->text(), "Blanc vous propose de doubler");
        // The cube stands at 2, so the double makes 4 and the beaver 8. That stays below the limit
        // of 64, and the beavering side, black, ends up owning the cube.
        EXPECT_TRUE(platform::Hint(Find(&d, "Button2")).endsWith(" 8."));
        Find(&d, "Button2")->click();
      });
  EXPECT_EQ(Game.CubeValue, 8);
  EXPECT_EQ(Game.CubeOwner, engine::kBlack);
  EXPECT_FALSE(Game.GameDropped);
}

// One flag governs both gammon and backgammon here. The type needs its `engine::` prefix inside
// the body, because this function has the same name.
engine::ResignQuestion ResignQuestion(bool gammon, bool match) {
  engine::ResignQuestion q;
  q.Caption = "Blanc";
  q.GammonEnabled = q.BackgammonEnabled = gammon;
  q.MatchEnabled = match;
  return q;
}

TEST_F(CubeDialogs, ResignConfirmsTheCheckedKind) {
  // Needed for the last case: outside match mode RadioButton4 is disabled and could not be chosen.
  Game.MatchMode = true;
  struct Case {
    const char* radio;
    int kind;
  } cases[] = {{nullptr, engine::kResignSingle},
               {"RadioButton2", engine::kResignGammon},
               {"RadioButton3", engine::kResignBackgammon},
               {"RadioButton4", engine::kResignMatch}};
  for (const Case& c : cases) {
    const int kind = AskWith([] { return Ops.AskResign(ResignQuestion(true, true)); }, [&](platform::Dialog& d) {
      EXPECT_EQ(d.windowTitle(), "Blanc");
      // Checked in every round, so the kind picked in the round before must not carry over. The
      // null case relies on it and confirms the single game untouched.
      EXPECT_TRUE(Find<QRadioButton>(&d, "RadioButton1")->isChecked());
      if (c.radio) {
        QRadioButton* radio = Find<QRadioButton>(&d, c.radio);
        // By default QTest clicks the centre of the widget, which can lie beyond a short caption
        // where a radio button does not respond.
        QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));  // on its mark
      }
      if (c.kind == engine::kResignGammon) SaveScreenshot(d, "Dlgres.png");
      Find(&d, "Button1")->click();
    });
    EXPECT_EQ(kind, c.kind) << (c.radio ? c.radio : "as created");
  }
}

// Zero means that no resignation was given; the engine's kinds stand for a confirmed one. Unlike
// the double dialog, this one may be left by Escape or close, since nobody is waiting for an
// answer.
TEST_F(CubeDialogs, ResignEnterConfirmsEscapeCancelAndCloseGiveNothing) {
  struct Case {
    const char* what;
    std::function<void(platform::Dialog&)> act;
    int kind;
  } cases[] = {
      {"Enter", [](platform::Dialog& d) { QTest::keyClick(&d, Qt::Key_Return); }, engine::kResignSingle},
      {"Escape", [](platform::Dialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }, 0},
      {"Annuler", [](platform::Dialog& d) { Find(&d, "Button4")->click(); }, 0},
      {"close", [](platform::Dialog& d) { d.close(); }, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AskWith([] { return Ops.AskResign(ResignQuestion(true, false)); }, c.act), c.kind) << c.what;
}

// The match choice needs both match mode and the question's permission, so each of the first three
// rows withholds something different. An empty caption keeps the designed "Le &match"; a given one
// is converted from Windows-1252, where byte E9 is é.
TEST_F(CubeDialogs, ResignOffersOnlyWhatTheQuestionAllows) {
  struct Case {
    bool matchMode;
    bool gammon;
    bool match;
    const char* matchCaption;  // Windows-1252
    const char* shown;
  } cases[] = {
      {false, true, true, "", "Le &match"},  // outside match mode the match stays disabled
      {true, false, true, "", "Le &match"},
      {true, true, false, "", "Le &match"},
      {true, false, true, "La &s\xE9rie", "La &série"},
  };
  for (const Case& c : cases) {
    Game.MatchMode = c.matchMode;
    engine::ResignQuestion q = ResignQuestion(c.gammon, c.match);
    q.MatchCaption = c.matchCaption;
    AskWith([&] { return Ops.AskResign(q); }, [&](platform::Dialog& d) {
      EXPECT_TRUE(Find<QRadioButton>(&d, "RadioButton1")->isEnabled());
      EXPECT_EQ(Find<QRadioButton>(&d, "RadioButton2")->isEnabled(), c.gammon);
      EXPECT_EQ(Find<QRadioButton>(&d, "RadioButton3")->isEnabled(), c.gammon);
      EXPECT_EQ(Find<QRadioButton>(&d, "RadioButton4")->isEnabled(), c.matchMode && c.match);
      EXPECT_EQ(Find<QRadioButton>(&d, "RadioButton4")->text(), QString::fromUtf8(c.shown));
      Find(&d, "Button4")->click();
    });
  }
}

TEST_F(CubeDialogs, TheEngineKeepsAResignationToTheLocalOpponent) {
  // White resigns to an opponent at the same machine. The first button confirms the preselected
  // single game, and the turn then stands with black, the side that gains from it.
  Game.SideToMove = engine::kWhite;
  Game.PlayerName = {"Blanc", "Noir"};
  Game.GamePhase = engine::kPhaseStartOfTurn;
  AskWith(
      [] {
        engine::ResignGame();
        return 0;
      },
      [&](platform::Dialog& d) {
        EXPECT_EQ(d.windowTitle(), "Blanc");
        Find(&d, "Button1")->click();
      });
  EXPECT_EQ(Game.ResignValue, engine::kResignSingle);
  EXPECT_TRUE(Game.GameDropped);
  EXPECT_EQ(Game.SideToMove, engine::kBlack);
}

TEST(CubeDialogTranslations, EnglishAndSpanishFromTheArchives) {
  struct Case {
    int language;
    const char* archive;
    const char* accept;  // UTF-8
    const char* acceptHint;
    const char* single;
  } cases[] = {
      {engine::kLanguageEnglish, "US.DAT", "I accept the double", "You accept and the game is worth 4.", "&Single game"},
      {engine::kLanguageSpanish, "SP.DAT", "Acepto el doble", "Usted acepta y la partida vale 4.", "Partida &simple"},
  };
  const char* program = std::getenv("DICEBROOK_PROGRAM_DIR");
  // Must stop the test, because building a std::string from a null pointer is undefined.
  ASSERT_NE(program, nullptr);
  for (const Case& c : cases) {
    // Language and archive are both set before the dialogs are constructed, since the captions of
    // the resignation dialog are checked without any further call. The double dialog needs Prepare
    // as well for its points: a cube of 2 gives the 4 in the hint.
    engine::Settings::Display::Langage = c.language;
    components::ArchivePath = std::string(program) + "/DATA/" + c.archive;
    board::TDoubleDlg dbl;
    dbl.Prepare(Question(2, true));
    EXPECT_EQ(Find(&dbl, "Button1")->text(), QString::fromUtf8(c.accept));
    EXPECT_EQ(platform::Hint(Find(&dbl, "Button1")), QString::fromUtf8(c.acceptHint));
    board::TResignDlg resign;
    EXPECT_EQ(Find<QRadioButton>(&resign, "RadioButton1")->text(), QString::fromUtf8(c.single));
    if (c.language == engine::kLanguageEnglish) {
      dbl.show();
      resign.show();
      SaveScreenshot(dbl, "Dlgdbl-en.png");
      SaveScreenshot(resign, "Dlgres-en.png");
    }
  }
  // French: the forms as designed.
  engine::Settings::Display::Langage = engine::kLanguageFrench;
  // The archive path still names the last translation, so the French caption shows that the
  // language setting decides, not the path.
  board::TDoubleDlg french;
  EXPECT_EQ(Find(&french, "Button1")->text(), QString::fromUtf8("J'accepte le double"));
  // This test has no fixture to restore globals, so it clears the path itself.
  components::ArchivePath.clear();
}

}  // namespace
