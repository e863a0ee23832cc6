// The board window's start-up in its stages, its failures, the skin choice,
// the layouts and closing; with screenshots of the board on every skin.
#include <QAction>
#include <QCheckBox>
#include <QTabBar>
#include <QApplication>
#include <QDialog>
#include <QFontDatabase>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "engine/PlayerFiles.h"

#include <cstdlib>
#include <filesystem>

#include "board/BoardDrawing.h"
#include "board/DataFolder.h"
#include "board/MainForm.h"
#include "components/DialogFont.h"
#include "board/SkinFormat.h"
#include "board/StartUpParts.h"
#include "board/support/TestFolders.h"
#include "engine/Folders.h"
#include "engine/GameState.h"
#include "engine/Operations.h"
#include "engine/Settings.h"
#include "support/ModalScript.h"
#include "support/ModalSteps.h"
#include "support/Patience.h"
#include "ui_Main.h"

namespace fs = std::filesystem;
using boardtest::WriteFile;

namespace {

using boardtest::EnvVar;

// A program folder with the built skins and message files, a data folder
// named by the WIN.INI entry, and the settings of a known player.
class StartUp : public ::testing::Test {
 protected:
  // Also called again by tests that loop over cases, so it builds both folders, the settings file
  // and Parts from nothing. Whatever a case damages or hooks has to come after this call. It
  // leaves onLobby, lobbyResult, fatal and the recorded values as they were.
  void SetUp() override {
    lobbyReturned = false;
    program = tmp.path() / "program";
    data = tmp.path() / "data";
    fs::remove_all(program);
    fs::remove_all(data);
    fs::create_directories(program / "DATA");
    fs::create_directories(data / "DATA");
    // SOUND.DAT is held back, so the program starts here without that file. The copies belong to
    // the test, and cases may delete or cut them without touching the built data.
    for (const auto& entry : fs::directory_iterator(builtData)) {
      const std::string name = entry.path().filename().string();
      if (entry.is_regular_file() && name != "SOUND.DAT") fs::copy_file(entry.path(), program / "DATA" / name);
    }
    WriteFile(tmp.path() / "win.ini", "[Lumo Sun-Deck]\r\nDicebrook=3.1," + data.string() + "/\r\n");
    Settings("Tester", 1, 0);
    board::Parts = board::StartUpParts{};
    board::Parts.SocketsAvailable = [] { return true; };
    board::Parts.ShowFatal = [this](const QString& text) { fatal = text; };
    // Takes the lobby's place: it records the stages run so far, lets the test look at the window
    // through onLobby and returns lobbyResult. With 2 the program ends, with 1 the board window
    // takes over. lobbyReturned is set last, so AtBoard cannot fire while onLobby still runs.
    board::Parts.RunLobby = [this](QWidget*) {
      busyAtLobby = engine::GameStepBusy;
      stagesAtLobby = board::MainForm->StagesRun;
      if (onLobby) onLobby();
      lobbyReturned = true;
      return lobbyResult;
    };
    board::Parts.CreateDialogs = [this](QWidget*) { busyAtDialogs = engine::GameStepBusy; };
  }

  // Overwrites the whole settings file, so it goes after SetUp, which writes nickname Tester,
  // language 1 and skin 0. Skin 0 leaves the choice to the program; 1 to 4 name a skin.
  void Settings(const std::string& login, int language, int skin) {
    WriteFile(data / "QUILLM.INI", "[Net]\r\nLogin=" + login + "\r\n[Display]\r\nLangage=" + std::to_string(language) +
                                       "\r\nResolutionN=" + std::to_string(skin) + "\r\n");
  }

  // Starts the program as main() does and runs its loop; the exit code.
  int Run(QStringList args = {"dicebrook"}) {
    board::InitGlobalUnit();
    try {
      // The folder picker answers as if cancelled and counts the question. The form is local to
      // the try block, so board::MainForm can be used only from hooks that run inside the loop;
      // what a test wants to check later has to be copied out.
      board::TMainForm form(args, [this](const fs::path&) -> std::optional<fs::path> {
        ++dialogAsked;
        return std::nullopt;
      });
      afterCreate = form.StagesRun;
      testsupport::Backstop backstop("the program");
      return QApplication::exec();
    } catch (const board::StartupAbort& abort) {
      return abort.Code;
    }
  }

  TempFolder tmp;
  fs::path program, data;
  const fs::path builtData = boardtest::ProgramDataDir();  // before the folder is pointed elsewhere
  // Built from tmp rather than from program, which is still empty while the members are
  // initialised. Members are initialised in order of declaration, so tmp has to stay above these.
  EnvVar programDir{"DICEBROOK_PROGRAM_DIR", (tmp.path() / "program").string()};
  EnvVar winIni{"DICEBROOK_WININI", (tmp.path() / "win.ini").string()};
  QString fatal;
  int lobbyResult = 2;
  bool lobbyReturned = false;
  std::function<void()> onLobby;

  // Runs `step` once the lobby has handed the board window over and the
  // window shows, however long the start-up takes on a busy machine.
  void AtBoard(std::function<void()> step) {
    // The timer is started before the event loop and begins to fire once exec() runs. It stops
    // before step is called, so step runs once, and it deletes itself with deleteLater because it
    // is still inside its own timeout signal.
    auto* poll = new QTimer;
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, [this, poll, step] {
      if (!lobbyReturned || !board::MainForm || !board::MainForm->isVisible()) return;
      poll->stop();
      poll->deleteLater();
      testsupport::AfterPostedEvents(qApp, step);
    });
    poll->start();
  }
  // Each starts at the opposite of the value the test expects, so a hook that never ran shows up
  // as a failure.
  bool busyAtLobby = true, busyAtDialogs = false;
  std::vector<int> stagesAtLobby, afterCreate;
  int dialogAsked = 0;
};

TEST_F(StartUp, TheStagesRunInOrderFromTheLoopAndTheLobbyEndsTheProgram) {
  WriteFile(data / "DATA" / "Tester.Dat", "work file");
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(afterCreate, std::vector<int>{1});  // the others wait for the loop
  EXPECT_EQ(stagesAtLobby, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_TRUE(busyAtDialogs);
  EXPECT_FALSE(busyAtLobby);
  EXPECT_EQ(dialogAsked, 0);
  // The entry in WIN.INI ends with a slash and fs::path treats "data/" and "data" as different, so
  // the slash has to be gone by here.
  EXPECT_EQ(engine::DataFolder, data);
  EXPECT_FALSE(fs::exists(data / "DATA" / "Tester.Dat"));  // the work file goes with the program
  EXPECT_TRUE(fs::exists(data / "DATA" / "SCORES.DAT"));
  // The two configured players have their statistics record.
  const auto pair = engine::ReadScoresRecordAt(0);
  ASSERT_TRUE(pair.has_value());
  EXPECT_EQ(pair->Name[0], "Blanc");
  EXPECT_EQ(pair->Name[1], "Noir");
  EXPECT_TRUE(fatal.isEmpty()) << fatal.toStdString();
}

// Each case breaks one thing in a fresh set-up and expects exit code 1. The message column tells
// the ends that go through ShowFatal from the two silent ones, of which the missing nickname also
// has to reach the first-connection step.
TEST_F(StartUp, FatalConditionsEndWithCodeOne) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
    bool message;
  } cases[] = {
      {"no nickname", [&] { Settings("", 1, 0); }, false},
      {"data-folder dialog cancelled", [&] { fs::remove(tmp.path() / "win.ini"); }, false},
      {"no message file", [&] {
         for (const char* f : {"String.DAT", "StringUS.DAT", "StringSP.DAT"}) fs::remove(program / "DATA" / f);
       }, true},
      {"no sockets", [&] { board::Parts.SocketsAvailable = [] { return false; }; }, true},
      {"both skin streams missing", [&] {
         // Skin 3 falls back to skin 2, so both have to be missing before start-up gives up.
         Settings("Tester", 1, 3);
         fs::remove(program / "DATA" / "B3.dat");
         fs::remove(program / "DATA" / "B2.dat");
       }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    c.arrange();
    fatal.clear();
    bool firstConnection = false;
    board::Parts.RunFirstConnection = [&] { firstConnection = true; };
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(!fatal.isEmpty(), c.message) << fatal.toStdString();
    if (std::string(c.what) == "no nickname") {
      EXPECT_TRUE(firstConnection);
    }
  }
}

// A skin that cannot be read gives way to skin 2, and skin 2 itself gives way to skin 1. Damaged
// files count like missing ones.
TEST_F(StartUp, AMissingOrDamagedSkinFallsBackToTheOther) {
  struct Case {
    const char* what;
    int setting;
    std::function<void()> damage;
    int expected;
  } cases[] = {
      {"skin 2 missing gives 1", 2, [&] { fs::remove(program / "DATA" / "B2.dat"); }, 1},
      {"skin 3 missing gives 2", 3, [&] { fs::remove(program / "DATA" / "B3.dat"); }, 2},
      {"damaged layout of 1 gives 2", 1, [&] {
         // The layout is read, changed in one field and written back through the program's own
         // formatter, so only that value is wrong and not the form of the file.
         board::BoardLayout l = board::ReadBoardLayout((program / "DATA" / "1.dat").string());
         l.F[4] = 0;
         WriteFile(program / "DATA" / "1.dat", board::FormatBoardLayout(l));
       }, 2},
      {"cut sprite stream of 4 gives 2", 4, [&] {
         const std::string bytes = boardtest::ReadFile(program / "DATA" / "B4.dat");
         WriteFile(program / "DATA" / "B4.dat", bytes.substr(0, bytes.size() - 100));
       }, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    Settings("Tester", 1, c.setting);
    c.damage();
    int skin = 0;
    bool checked = false;
    onLobby = [&] {
      // Read during the lobby, while the form still exists. The ticked item must be the skin in
      // use, not the one in the settings.
      skin = board::MainForm->SkinNumber();
      checked = board::MainForm->findChild<QAction*>(QString("b%1").arg(skin))->isChecked();
    };
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(skin, c.expected);
    EXPECT_TRUE(checked);
  }
}

// SetUp leaves skin 0 in the settings, so the display decides. Sixteen colours give skin 4 even on
// a large screen; in the rows with more colours 640x480 gives skin 2 and the larger sizes skin 1.
TEST_F(StartUp, TheAutomaticSkinFollowsTheDisplay) {
  struct Case {
    const char* colours;
    const char* size;
    int expected;
  } cases[] = {{"16", "1024x768", 4}, {"16777216", "640x480", 2}, {"16777216", "800x600", 1}, {"256", "1024x768", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    SetUp();
    EnvVar colours("DICEBROOK_SCREEN_COLORS", c.colours);
    EnvVar size("DICEBROOK_SCREEN_SIZE", c.size);
    int skin = 0;
    onLobby = [&] { skin = board::MainForm->SkinNumber(); };
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(skin, c.expected);
  }
}

TEST_F(StartUp, TheBoardMenuListsTheSkinsAndDisablesWhatTheScreenCannotShow) {
  EnvVar size("DICEBROOK_SCREEN_SIZE", "640x480");
  std::vector<std::pair<bool, bool>> items;  // visible, enabled
  onLobby = [&] {
    // Item bn lands at items[n - 1]: items[3] is b4, still shown, and items[4] is b5, which exists
    // in the form but is hidden.
    for (int n = 1; n <= 10; ++n) {
      const QAction* item = board::MainForm->findChild<QAction*>(QString("b%1").arg(n));
      items.emplace_back(item->isVisible(), item->isEnabled());
    }
  };
  EXPECT_EQ(Run(), 0);
  ASSERT_EQ(items.size(), 10u);
  EXPECT_EQ(items[0], std::make_pair(true, false));  // 800 pixels wide
  EXPECT_EQ(items[1], std::make_pair(true, true));
  EXPECT_EQ(items[3], std::make_pair(true, true));
  EXPECT_FALSE(items[4].first);
  EXPECT_FALSE(items[9].first);
}

TEST_F(StartUp, EnglishAndSpanishTranslateTheBoardWindowFrenchKeepsItsOwnTexts) {
  struct Case {
    int language;
    const char* gameMenu;
  } cases[] = {{1, "&Partie"}, {2, "&Game"}, {3, "&Partida"}};
  for (const Case& c : cases) {
    SetUp();
    Settings("Tester", c.language, 1);
    QString title;
    onLobby = [&] { title = board::MainForm->ui->Partie1->title(); };
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(title, QString::fromUtf8(c.gameMenu)) << c.language;
  }
}

TEST_F(StartUp, TheSwitch480GivesTheCompactLayoutWithoutPointNumbers) {
  Settings("Tester", 1, 1);
  int width = 0;
  bool coord = true;
  onLobby = [&] {
    width = board::MainForm->centralWidget()->width();
    coord = engine::Settings::Display::Coord;
  };
  EXPECT_EQ(Run({"dicebrook", "480"}), 0);
  EXPECT_EQ(width, 640);
  EXPECT_FALSE(coord);
}

TEST_F(StartUp, ClosingDuringAnOnlineMatchStopsTheMatchAndKeepsTheWindow) {
  lobbyResult = 1;
  bool stopped = false, stillOpen = false;
  board::Parts.MatchInProgress = [] { return true; };
  board::Parts.StopMatch = [&] { stopped = true; };
  AtBoard([&] {
    board::MainForm->close();
    stillOpen = board::MainForm->isVisible();
    // The window refused to close, so the loop has to be ended by hand.
    QCoreApplication::exit(0);
  });
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(stopped);
  EXPECT_TRUE(stillOpen);
}

TEST_F(StartUp, AnOfflineCloseWritesTheSettingsAndEndsTheProgram) {
  lobbyResult = 1;
  bool closed = false;
  // No exit() here: Run returns only because the accepted close ends the program.
  AtBoard([&] { closed = board::MainForm->close(); });
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(closed);
  const std::string ini = boardtest::ReadFile(data / "QUILLM.INI");
  EXPECT_NE(ini.find("Login=Tester"), std::string::npos);
  EXPECT_NE(ini.find("[Display]"), std::string::npos);
}

TEST_F(StartUp, DialogsArePlacedOverTheLobbyOrTheBoardCentreAndKeptOnScreen) {
  lobbyResult = 1;
  QPoint overBoard, overLobby, expectedBoard, expectedLobby;
  QSize keptSize;
  AtBoard([&] {
    board::TMainForm* form = board::MainForm;
    const board::BoardLayout& l = form->Skin()->Layout;
    QDialog dialog(form);
    dialog.setFixedSize(200, 100);
    form->PlaceDialog(&dialog);
    overBoard = dialog.geometry().center();
    // The board's centre in the paint box's own coordinates, taken from the layout of the skin in
    // use and turned into screen coordinates like those of dialog.geometry().
    expectedBoard = form->ui->MainPaintBox->mapToGlobal(QPoint(l.F[5] - 4, l.F[8]));
    QWidget lobby;
    // The object name marks this widget as the lobby; the form is given no pointer to it. Its
    // centre is (699, 449), so a dialog 200 wide spans about 600 to 799 and just fits the 800
    // columns.
    lobby.setObjectName("ServDlg");
    lobby.setGeometry(500, 300, 400, 300);
    lobby.show();
    form->PlaceDialog(&dialog);
    overLobby = dialog.geometry().center();
    expectedLobby = lobby.geometry().center();
    // A dialog sized by its owner keeps that size when placed.
    QDialog sized(form);
    // The label's content is far smaller than 333 x 222, so fitting the dialog to its content
    // would change the size.
    auto* text = new QLabel("x", &sized);
    text->move(4, 4);
    sized.resize(333, 222);
    form->PlaceDialog(&sized);
    keptSize = sized.size();
    QCoreApplication::exit(0);
  });
  EXPECT_EQ(Run(), 0);
  EXPECT_LE((overBoard - expectedBoard).manhattanLength(), 2);
  // The lobby reaches past the 800 x 600 screen: the dialog stays inside it.
  EXPECT_LE(std::abs(overLobby.x() - expectedLobby.x()), 1);
  EXPECT_LE(overLobby.y() + 50, 600);
  EXPECT_EQ(keptSize, QSize(333, 222));
}

TEST_F(StartUp, TheBoardMenuSwitchesSkinsAndKeepsTheOldOneWhenTheNewCannotBeRead) {
  Settings("Tester", 1, 1);
  lobbyResult = 1;
  fs::remove(program / "DATA" / "B3.dat");
  int afterBroken = 0, afterGood = 0;
  bool oldChecked = false, brokenChecked = true, goodChecked = false;
  AtBoard([&] {
    auto item = [](int n) { return board::MainForm->findChild<QAction*>(QString("b%1").arg(n)); };
    // Triggering ticks a checkable item at once, so a failed load has to take the tick back and
    // return it to the old item. Here skin 1 stays, although at start-up a missing skin 3 would
    // give skin 2.
    item(3)->trigger();
    afterBroken = board::MainForm->SkinNumber();
    oldChecked = item(1)->isChecked();
    brokenChecked = item(3)->isChecked();
    item(2)->trigger();
    afterGood = board::MainForm->SkinNumber();
    goodChecked = item(2)->isChecked() && !item(1)->isChecked();
    QCoreApplication::exit(0);
  });
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(afterBroken, 1);
  EXPECT_TRUE(oldChecked);
  EXPECT_FALSE(brokenChecked);
  EXPECT_EQ(afterGood, 2);
  EXPECT_TRUE(goodChecked);
}

TEST_F(StartUp, TheLobbyMessageIsDroppedWhileAModalDialogIsOpen) {
  lobbyResult = 1;
  int lobbies = 0;
  onLobby = [&] { ++lobbies; };
  AtBoard([&] {
    QDialog modal(board::MainForm);
    // Queued before exec(), so it runs inside the modal dialog's loop. done(1) waits until the
    // posted lobby message has been delivered, which makes sure the message arrived while the
    // dialog was still open.
    QTimer::singleShot(0, &modal, [&] {
      ASSERT_EQ(QApplication::activeModalWidget(), &modal);
      engine::Ops.PostOpenLobby();
      testsupport::AfterPostedEvents(&modal, [&] { modal.done(1); });
    });
    modal.exec();
    // Copied by value into the callback below, since this local is gone when the callback runs.
    // The counts are 1 from start-up, still 1 after the dropped message and 2 after the second
    // one.
    const int during = lobbies;
    engine::Ops.PostOpenLobby();
    testsupport::AfterPostedEvents(qApp, [&, during] {
      EXPECT_EQ(during, 1);
      EXPECT_EQ(lobbies, 2);
      QCoreApplication::exit(0);
    });
  });
  EXPECT_EQ(Run(), 0);
}

// Start-up registers the two generated fonts: the LED strip's dot font and
// the dialog font, whose face name the dialogs take.
TEST_F(StartUp, RegistersTheStripAndDialogFonts) {
  lobbyResult = 1;
  bool dotFont = false, dotBold = false;
  QString dialogFace;
  AtBoard([&] {
    // Asked inside the loop, because the registration ends with the program.
    dotFont = QFontDatabase::families().contains(QStringLiteral("fx8000g"));
    dotBold = QFontDatabase::isFixedPitch(QStringLiteral("fx8000g"), QStringLiteral("Bold"));
    dialogFace = components::DialogFontFamily;
    QCoreApplication::exit(0);
  });
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(dotFont);
  EXPECT_TRUE(dotBold);
  EXPECT_TRUE(board::DialogFontRegistered);
  EXPECT_EQ(dialogFace, QStringLiteral("DejaVu Sans"));
  EXPECT_TRUE(components::DialogFontFamily.isEmpty());  // gone with the registration
}

// The banner frame wears the skin's frame sprite and the chat-edit frame
// takes it as its model, also after a skin switch.
TEST_F(StartUp, BoardFramesWearTheSkinsFrameSprite) {
  Settings("Tester", 1, 1);
  lobbyResult = 1;
  struct Seen {
    QImage sprite, chat;
    const components::TCustomFrame* model = nullptr;
    const components::TCustomFrame* banner = nullptr;
  };
  Seen first, second;
  auto look = [](Seen& seen) {
    board::TMainForm* form = board::MainForm;
    // A copy of the sprite, since the next SwitchSkin puts another skin in place.
    seen.sprite = (*form->Skin())[board::kFrameSkin];
    seen.model = form->ui->Frame2->Model();
    seen.banner = form->ui->Frame1;
    form->ui->Frame2->show();
    seen.chat = form->ui->Frame2->grab().toImage();
  };
  AtBoard([&] {
    look(first);
    board::MainForm->SwitchSkin(3);
    look(second);
    QCoreApplication::exit(0);
  });
  EXPECT_EQ(Run(), 0);
  for (const Seen* seen : {&first, &second}) {
    ASSERT_EQ(seen->sprite.size(), QSize(39, 39));
    EXPECT_EQ(seen->model, seen->banner);
    ASSERT_FALSE(seen->chat.isNull());
    const int w = seen->chat.width(), h = seen->chat.height();
    // Corners as cut from the sprite, the top edge tiled from x = 10.
    EXPECT_EQ(seen->chat.pixel(0, 0), seen->sprite.pixel(0, 0));
    EXPECT_EQ(seen->chat.pixel(w - 1, h - 1), seen->sprite.pixel(38, 38));
    EXPECT_EQ(seen->chat.pixel(w - 1, 0), seen->sprite.pixel(38, 0));
    // The sprite is 39 wide: two corners of 10 and a middle of 19 that repeats. x = 32 is 3 pixels
    // into the second tile and so equals sprite column 13.
    EXPECT_EQ(seen->chat.pixel(10 + 19 + 3, 2), seen->sprite.pixel(10 + 3, 2));
  }
  // Without a real difference between the skins the second look would prove nothing.
  EXPECT_NE(first.sprite, second.sprite);
}

// The board window's "&Son..." opens the options on the sound page; OK
// with sounds off sets the board's sound button down, and the settings
// file written at the end holds it.
TEST_F(StartUp, TheSoundMenuOpensTheOptionsAndTheBoardFollows) {
  lobbyResult = 1;
  bool downBefore = true, downAfter = false;
  AtBoard([&] {
    QAbstractButton* sound = board::MainForm->ui->SpeedButton25;
    downBefore = sound->isChecked();
    // The command belongs to a match with an opponent.
    engine::Game.OpponentName = "Rival";
    // Sets the phase it already has, only to make the window work out its commands again with the
    // opponent's name in place.
    engine::SetGamePhase(engine::Game.GamePhase);
    // Queued before trigger(), which does not return until the options dialog has closed.
    QTimer::singleShot(0, [] {
      QWidget* d = QApplication::activeModalWidget();
      ASSERT_NE(d, nullptr);
      EXPECT_EQ(d->findChild<QTabBar*>("TabSet1")->currentIndex(), 1);
      QTest::mouseClick(d->findChild<QCheckBox*>("CheckBox6"), Qt::LeftButton, {}, QPoint(6, 8));
      QTest::keyClick(d, Qt::Key_Return);
    });
    board::MainForm->findChild<QAction*>("Son1")->trigger();
    downAfter = sound->isChecked();
    engine::Game.OpponentName.clear();
    board::MainForm->close();
  });
  EXPECT_EQ(Run(), 0);
  EXPECT_FALSE(downBefore);
  EXPECT_TRUE(downAfter);
  const std::string ini = boardtest::ReadFile(data / "QUILLM.INI");
  const std::size_t sound = ini.find("[Sound]");
  ASSERT_NE(sound, std::string::npos);
  // Guards the comparison below, where two failed searches would also be equal. There the first
  // "Actif=" after "[Sound]" must be the one that reads "Actif=0"; with "Actif=1" the two
  // positions would differ.
  ASSERT_NE(ini.find("Actif=", sound), std::string::npos) << ini;
  EXPECT_EQ(ini.find("Actif=0", sound), ini.find("Actif=", sound)) << ini;
}

// "&Coordonnées" can be unticked on the normal layout, with the tool and
// status bars hidden as always: the point numbers go from the board.
TEST_F(StartUp, TheDisplayMenuSwitchesThePointNumbersOff) {
  lobbyResult = 1;
  bool enabled = false, coordAfter = true, barsShown = true, rollDown = false;
  int yellowBefore = 0, yellowAfter = -1;
  auto yellow = [] {
    // The fixed format gives pixels full alpha, as qRgb does, so the colours can be compared
    // directly.
    const QImage shot = board::MainForm->ui->BoardPanel->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (const QRect& box : board::PointNumberRects()) {
      // The number boxes are in paint box coordinates, while the picture is of the panel around
      // it.
      const QRect r = box.translated(board::MainForm->ui->MainPaintBox->pos());
      for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
          if (shot.rect().contains(x, y) && shot.pixel(x, y) == qRgb(255, 255, 0)) ++n;
    }
    return std::pair{n, shot};
  };
  AtBoard([&] {
    auto [before, shotBefore] = yellow();
    yellowBefore = before;
    shotBefore.save(QString::fromStdString((boardtest::ScreenshotDir() / "coordinates-on.png").string()));
    engine::Game.OpponentName = "Rival";  // the command belongs to a match
    engine::SetGamePhase(engine::Game.GamePhase);
    testsupport::ModalScript user;
    user.When("OptionsDlg", [&](QWidget* d) {
      auto* box = d->findChild<QCheckBox*>("CheckBox11");
      enabled = box->isEnabled();
      QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
      QTest::keyClick(d, Qt::Key_Return);
    });
    user.Start();
    board::MainForm->findChild<QAction*>("Affichage1")->trigger();
    coordAfter = engine::Settings::Display::Coord;
    // The hidden automatic-roll button is down while automatic rolls are off.
    rollDown = board::MainForm->findChild<QAbstractButton*>("SpeedButton41")->isChecked();
    barsShown = board::MainForm->ui->Panel1->isVisible() || board::MainForm->ui->Panel2->isVisible();
    auto [after, shotAfter] = yellow();
    yellowAfter = after;
    shotAfter.save(QString::fromStdString((boardtest::ScreenshotDir() / "coordinates-off.png").string()));
    engine::Game.OpponentName.clear();
    board::MainForm->close();
  });
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(enabled);
  EXPECT_FALSE(coordAfter);
  EXPECT_FALSE(barsShown);
  EXPECT_TRUE(rollDown);
  // Shows that the count does find the yellow numbers, so the zero after the switch has a meaning.
  EXPECT_GT(yellowBefore, 20);
  EXPECT_EQ(yellowAfter, 0);
}

// The board window after start-up, on every generated skin: the whole
// client area fits under the menu bar, and the board's bottom row is the
// skin's own picture.
TEST_F(StartUp, ScreenshotsOfTheBoardOnEverySkin) {
  for (int n : {1, 2, 3, 4}) {
    SetUp();
    Settings("Tester", 1, n);
    lobbyResult = 1;
    QImage shot;
    QRect client;
    int boardTop = 0, field3 = 0, margin = 0;
    QImage picture;
    AtBoard([&] {
      board::TMainForm* form = board::MainForm;
      shot = form->grab().toImage();
      client = form->centralWidget()->geometry();
      boardTop = client.y() + form->ui->BoardPanel->y();
      field3 = form->Skin()->Layout.F[3];
      margin = form->Skin()->Layout.L();
      picture = form->Skin()->Board;
      QCoreApplication::exit(0);
    });
    EXPECT_EQ(Run(), 0);
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(QString::fromStdString(
        (boardtest::ScreenshotDir() / ("board-skin" + std::to_string(n) + ".png")).string())));
    EXPECT_GE(client.y(), 15) << "skin " << n;  // under the menu bar
    // bottom() is the last row inside the rectangle, so the client area must reach exactly the
    // last row of the window, with nothing below it.
    EXPECT_EQ(shot.height(), client.bottom() + 1) << "skin " << n;
    EXPECT_EQ(shot.width(), client.width()) << "skin " << n;
    ASSERT_LE(boardTop + field3, shot.height()) << "skin " << n;
    // Left edge, then the middle of the board's last row, as the skin draws them.
    for (int x : {2, shot.width() / 3}) {
      // The board shown starts margin columns and 15 rows into the skin's picture, so window pixel
      // (x, boardTop + y) is picture pixel (x + margin, y + 15), with y the board's last row.
      const int y = field3 - 1;
      EXPECT_EQ(shot.pixel(x, boardTop + y), picture.pixel(x + margin, y + 15)) << "skin " << n << " x " << x;
    }
  }
}

}  // namespace
