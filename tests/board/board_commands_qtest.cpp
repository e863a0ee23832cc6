// The board window's commands: undo by button, right click and menu, the
// double command's guard, the sound and sending side buttons.
#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QCursor>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "board/Commands.h"
#include "board/GamePhase.h"
#include "board/support/BoardWindow.h"
#include "engine/GameRecordLink.h"
#include "engine/Messages.h"
#include "engine/Operations.h"
#include "engine/Settings.h"
#include "support/ModalScript.h"
#include "ui_Main.h"

using boardtest::BoardWindow;
using engine::Game;
namespace Settings = engine::Settings;
namespace fs = std::filesystem;

namespace {

// Drives the board window with real mouse and key events, or by calling a command directly, and
// then reads the result from the global Game, Settings and engine values the commands change. Each
// test starts the window with Start() before it touches the form, and sets up a position or flag
// of its own. Those globals outlive a test, so several tests put back by hand what they changed.
// RecordBoxes() and the scripted dialog answer what would otherwise stop and wait for a user.
class Commands : public BoardWindow {
 protected:
  void UsersTurn(int d1, int d2) {
    SetPosition({{13, 2}, {8, 2}, {6, 2}}, {{12, 2}, {17, 2}});
    UsersRoll(d1, d2);
  }
  // Goes straight to the widget, with `at` in its own coordinates. It doesn't wait for the
  // command's effect, so a caller whose command finishes later has to pump the event loop.
  void Press(QWidget* w, QPoint at = QPoint(5, 5)) {
    QTest::mousePress(w, Qt::LeftButton, {}, at);
    QTest::mouseRelease(w, Qt::LeftButton, {}, at);
  }
  std::vector<std::string> boxes;
  void RecordBoxes() {
    // Replaces the engine's message box with one that stores the text and returns at once, so no
    // modal box blocks the test. The lambda holds `this` and is valid only while the fixture
    // lives.
    engine::Ops.RunMessageBox = [this](const std::string& text, int) {
      boxes.push_back(text);
      return 1;
    };
  }
};

TEST_F(Commands, UndoTakesBackThePartMoveByButtonAndByRightClick) {
  ASSERT_TRUE(Start());
  struct Case {
    const char* what;
    std::function<void()> undo;
  } cases[] = {
      {"the side button", [this] { Press(form->ui->Gbtn1); }},
      {"a right click", [this] { Click(NeutralPlace(), Qt::RightButton); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UsersTurn(3, 1);
    const engine::BoardRecord start = Game.Board;
    Click(CheckerCentre(13, engine::kWhite));
    ASSERT_NE(Game.Board, start);
    // Without a part move on record the wait below would be satisfied at once and the undo would
    // prove nothing.
    ASSERT_EQ(Game.PartMoves, 1);
    c.undo();
    ASSERT_TRUE(PumpUntil([] { return Game.PartMoves == 0; })) << "the undo to take the part move back";
    EXPECT_EQ(engine::MakePointBoard(Game.Board, engine::kWhite), engine::MakePointBoard(start, engine::kWhite));
    EXPECT_EQ(Game.PartMoves, 0);
    // A played die reads 0, so finding 3 here shows that the undo gave back the die as well as the
    // checker.
    EXPECT_EQ(Game.Dice[0], 3);
  }
}

TEST_F(Commands, OnlineUndoBeforeAnyPartMoveSaysSoAndChangesNothing) {
  ASSERT_TRUE(Start());
  RecordBoxes();
  UsersTurn(3, 1);
  Game.OpponentName = "Bob";
  // With a remote side set and no part move made, the command has nothing to take back and must
  // answer with a message.
  Game.RemoteSide = engine::kBlack;
  const engine::BoardRecord before = Game.Board;
  board::UnMouvement2Click(form.get());
  // Stops here if no box came, since boxes[0] would then read past the end.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], engine::MsgText(21));
  EXPECT_EQ(Game.Board, before);
  EXPECT_FALSE(Game.SteppedBack);
  Game.OpponentName.clear();
  Game.RemoteSide = engine::kNoSide;
}

// F2 saves the game: the dialog's filter reads "Parties (*.QMB)" and a name
// typed without the extension is saved with it, in the folder the dialog
// starts in, which becomes the games' folder.
TEST_F(Commands, TheSaveDialogFiltersGameFilesAndAddsTheirExtension) {
  ASSERT_TRUE(Start());
  UsersTurn(3, 1);
  const fs::path games = tmp.path() / "games";
  fs::create_directories(games);
  Settings::Directories::Save = games.string();
  Game.OpponentName = "Rival";  // the command belongs to a match
  engine::SetGamePhase(Game.GamePhase);
  QString filter;
  testsupport::ModalScript user;
  // The step is set up before F2 is pressed because the modal dialog holds up that key press until
  // it closes. The two object names belong to Qt's own file dialog widgets; a native dialog would
  // not have them.
  user.When([](QWidget* w) { return qobject_cast<QFileDialog*>(w) != nullptr; }, [&](QWidget* d) {
    filter = d->findChild<QComboBox*>("fileTypeCombo")->currentText();
    d->grab().save(QString::fromStdString((boardtest::ScreenshotDir() / "save-game-dialog.png").string()));
    auto* name = d->findChild<QLineEdit*>("fileNameEdit");
    QTest::keyClicks(name, "partie1");
    QTest::keyClick(name, Qt::Key_Return);
  });
  user.Start();
  form->activateWindow();
  // Shortcuts reach only the active window, so F2 must wait for the activation.
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get(), 60000));
  QTest::keyClick(form.get(), Qt::Key_F2);
  Game.OpponentName.clear();
  EXPECT_TRUE(user.Done());
  EXPECT_EQ(filter, "Parties (*.QMB)");
  EXPECT_TRUE(fs::exists(games / "partie1.QMB"));
  EXPECT_FALSE(fs::exists(games / "partie1"));
  EXPECT_EQ(fs::path(Settings::Directories::Save), games);
}

TEST_F(Commands, ASecondDoubleWhileTheFirstRunsIsIgnored) {
  ASSERT_TRUE(Start());
  RecordBoxes();
  Game.GamePhase = engine::kPhaseStartOfTurn;
  Game.SideToMove = engine::kWhite;
  Game.CubeLimit = 64;
  // Stands in for a first double still running. Phase, side to move and cube limit are set so that
  // the busy flag is what holds the command back.
  engine::GameStepBusy = true;
  board::Double1Click(form.get());
  engine::GameStepBusy = false;
  EXPECT_EQ(Game.CubeValue, 1);
  EXPECT_EQ(Game.GamePhase, engine::kPhaseStartOfTurn);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(Commands, TheSoundAndSendingSideButtonsToggleTheirSettings) {
  // Has to be in place before Start(), which reads the settings.
  settings["Sound"]["Actif"] = "1";
  ASSERT_TRUE(Start());
  const bool sound = Settings::Sound::Actif, send = Settings::Help::AutoSend;
  Press(form->ui->Gbtn6);
  EXPECT_EQ(Settings::Sound::Actif, !sound);
  // The button is checked when the setting is off: sound starts true, the press makes Actif false,
  // and the button must then read checked, which equals the old value.
  EXPECT_EQ(form->ui->SpeedButton25->isChecked(), sound);
  Press(form->ui->Gbtn7);
  EXPECT_EQ(Settings::Help::AutoSend, !send);
  EXPECT_EQ(form->ui->SpeedButton30->isChecked(), send);
  // The tool-bar button says the same as the side button.
  form->ui->SpeedButton25->click();
  EXPECT_EQ(Settings::Sound::Actif, sound);
  // A disabled side button takes no click.
  board::SetSideButtonEnabled(form->ui->Gbtn6, false);
  Press(form->ui->Gbtn6);
  EXPECT_EQ(Settings::Sound::Actif, sound);
}

TEST_F(Commands, TheMenusHoldEveryCommandWithItsShortcut) {
  ASSERT_TRUE(Start());
  struct Case {
    const char* name;
    const char* shortcut;
  } cases[] = {{"Exporter1", "F2"},       {"Imprimer1", "Ctrl+I"},    {"UnMouvement2", "Ctrl+P"},
               {"Double1", "Ctrl+D"},     {"Evaluation1", "Ctrl+E"},  {"Dialogue1", "Ctrl+A"},
               {"Affichage1", "Ctrl+Alt+A"}, {"Son1", "Ctrl+Alt+S"}, {"AidesdeJeu1", "Ctrl+Alt+I"},
               {"Index1", "F1"},          {"Envoyer1", "Alt+S"}};
  for (const Case& c : cases) {
    auto* a = form->findChild<QAction*>(c.name);
    ASSERT_NE(a, nullptr) << c.name;
    EXPECT_EQ(a->shortcut(), QKeySequence(c.shortcut)) << c.name;
  }
  // The options button and the side button 8 open the options.
  int options = -1;
  // The hook is global and its replacement refers to a local variable, so it must be put back
  // before the test returns.
  const auto saved = board::BoardCommands.ShowOptions;
  board::BoardCommands.ShowOptions = [&](QWidget*, int page) { options = page; };
  // click() does nothing on a disabled button.
  form->findChild<QToolButton*>("SpeedButton26")->setEnabled(true);
  form->findChild<QToolButton*>("SpeedButton26")->click();
  EXPECT_EQ(options, 0);
  options = -1;
  QTest::mousePress(form->ui->Gbtn8, Qt::LeftButton, {}, QPoint(5, 5));
  QTest::mouseRelease(form->ui->Gbtn8, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(options, 0);
  board::BoardCommands.ShowOptions = saved;
  // isVisibleTo asks whether the button would show with the form, so the check does not depend on
  // the form being on screen.
  for (const char* hidden : {"SpeedButton38", "SpeedButton34", "SpeedButton37", "SpeedButton41", "SpeedButton42"})
    EXPECT_FALSE(form->findChild<QToolButton*>(hidden)->isVisibleTo(form.get())) << hidden;
}

}  // namespace

namespace {

TEST_F(Commands, TheKeysOfTheBoard) {
  ASSERT_TRUE(Start());
  struct Case {
    const char* what;
    std::function<void()> arrange;
    int key;
    Qt::KeyboardModifiers mods;
    std::function<bool()> happened;
  } cases[] = {
      {"Space sends", [] { engine::ConfirmKey = 0; }, Qt::Key_Space, Qt::NoModifier, [] { return engine::ConfirmKey == 1; }},
      {"Esc cancels", [] { engine::ConfirmKey = 0; }, Qt::Key_Escape, Qt::NoModifier, [] { return engine::ConfirmKey == 2; }},
      {"Ctrl+F while the computer thinks",
       [this] {
         engine::ForceMoveRequested = false;
         // Ctrl+F follows the enabled state of the controls with this tag; the next row switches
         // them off and expects the same key to leave the flag false.
         board::EnableByTag(form.get(), true, board::kTagForceMove);
       },
       Qt::Key_F, Qt::ControlModifier, [] { return engine::ForceMoveRequested; }},
      {"Ctrl+F otherwise does nothing",
       [this] {
         engine::ForceMoveRequested = false;
         board::EnableByTag(form.get(), false, board::kTagForceMove);
       },
       Qt::Key_F, Qt::ControlModifier, [] { return !engine::ForceMoveRequested; }},
      {"Ctrl+T in the corner offline",
       [] {
         engine::TestDieSeven = false;
         QCursor::setPos(0, 0);
       },
       Qt::Key_T, Qt::ControlModifier, [] { return engine::TestDieSeven; }},
      {"Ctrl+T never with a remote opponent",
       [] {
         engine::TestDieSeven = false;
         QCursor::setPos(0, 0);
         Game.RemoteSide = engine::kBlack;
       },
       Qt::Key_T, Qt::ControlModifier, [] { return !engine::TestDieSeven; }},
      {"Ctrl+T away from the corner",
       [] {
         engine::TestDieSeven = false;
         QCursor::setPos(40, 40);
         // Offline again, so that only the pointer's place, 40 pixels from the corner each way,
         // can keep the key from working.
         Game.RemoteSide = engine::kNoSide;
       },
       Qt::Key_T, Qt::ControlModifier, [] { return !engine::TestDieSeven; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.arrange();
    Key(c.key, c.mods);
    EXPECT_TRUE(c.happened());
  }
  Game.RemoteSide = engine::kNoSide;
  engine::TestDieSeven = false;
}

}  // namespace
