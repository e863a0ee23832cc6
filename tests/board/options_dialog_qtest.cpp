// The options dialog, opened on its tabs and driven with the mouse and the
// keyboard; what OK stores is read back from the settings file.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "board/Dlgopt.h"
#include "board/support/TestFolders.h"
#include "components/Translate.h"
#include "engine/Folders.h"
#include "engine/GameState.h"
#include "engine/Messages.h"
#include "engine/Operations.h"
#include "engine/Settings.h"
#include "engine/TurnDriver.h"
#include "support/ModalSteps.h"
#include "ui_Dlgopt.h"

namespace {

using engine::Game;
using engine::Ops;
namespace S = engine::Settings;

// Presses 6 pixels in from the left edge at half height, which lands on the indicator. The centre
// of a wide check box can lie beyond its caption, where the button ignores the press.
void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, w->height() / 2)); }

// Settings, Game and Ops are globals, so the fixture puts them into a known state before each
// case. The callbacks write what the dialog triggers into the members below, and the cases compare
// those after the modal loop has ended.
class OptionsDialog : public ::testing::Test {
 protected:
  // The folders are set before LoadSettings, so that it looks in this case's empty folder. The
  // language comes after it, because loading overwrites Langage.
  void SetUp() override {
    engine::DataFolder = folder_.path();
    engine::ProgramFolder = boardtest::ProgramDir();
    components::ArchivePath = (boardtest::ProgramDataDir() / "US.DAT").string();
    Game = engine::GameState{};
    Ops = engine::EngineOps{};
    engine::LoadSettings();  // no file: the defaults
    SetLanguage(engine::kLanguageFrench);
    Ops.RefreshForPhase = [this](int) { effects.insert("phase"); };
    Ops.PlayGameSound = [this](int n, int, bool) { sounds.push_back(n); };
    // Text and kind are joined into one string, such as "text/4", so a case can check both with a
    // single comparison. The returned 1 stands for the user's answer.
    Ops.ShowMessage = [this](const std::string& text, int kind) {
      messages.push_back(text + "/" + std::to_string(kind));
      return 1;
    };
    // The argument becomes part of the recorded name, so a case sees which state the button was
    // put in and not merely that the callback ran.
    board.SetSoundButtons = [this](bool off) { effects.insert(off ? "sound buttons down" : "sound buttons up"); };
    board.SetAutoRollButton = [this](bool off) { effects.insert(off ? "roll button down" : "roll button up"); };
    board.SetAutoSendButton = [this](bool off) { effects.insert(off ? "send button down" : "send button up"); };
    board.InvalidateBoard = [this] { effects.insert("numbers"); };
    board.RefreshBoard = [this] { effects.insert("refresh"); };
  }
  // The lambdas in Ops capture this fixture, so they are dropped before it is destroyed.
  void TearDown() override {
    Ops = engine::EngineOps{};
    SetLanguage(engine::kLanguageFrench);
  }
  // Sets the language setting and its message table together, so that captions and messages agree.
  // LoadMessageTable yields something false on success.
  static void SetLanguage(int language) {
    S::Display::Langage = language;
    ASSERT_FALSE(engine::LoadMessageTable(language));
  }

  // Opens the dialog on a tab through the opener; `steps` run on it inside
  // the modal loop. A dialog left open after them is cancelled and the case fails.
  int Open(int tab, const std::function<void(board::TOptionsDlg&, Ui::TOptionsDlg&)>& steps) {
    // The timer is queued before the call that blocks. It fires once the dialog's own event loop
    // runs, and only then is there an active modal widget to work on.
    QTimer::singleShot(0, [steps] {
      auto* d = qobject_cast<board::TOptionsDlg*>(QApplication::activeModalWidget());
      ASSERT_NE(d, nullptr);
      testsupport::CancelIfLeftOpen(d, "the options dialog");
      steps(*d, *d->Form());
    });
    // Returns once the dialog has closed, so lambdas passed as `steps` may capture the caller's
    // locals by reference. The cases expect 1 for OK and 2 for Escape.
    return board::OpenOptionsDialog(nullptr, tab, board, {});
  }

  TempFolder folder_;
  // Shares its name with the namespace. `board::` still finds the namespace, since a lookup before
  // `::` ignores variables.
  board::OptionsBoard board;
  // A set: repeated calls collapse into one entry and their order is lost. `sounds` and `messages`
  // are vectors because there the order and the number of calls count.
  std::set<std::string> effects;
  std::vector<int> sounds;
  std::vector<std::string> messages;
};

TEST(CubeLimits, MapToTheirRadioItemWithoutLooping) {
  struct Case {
    // The index is the power of two at or below the limit, held between 0 and 7: 3 gives 1, 100
    // gives 6 (64), and 1 << 20 stops at 7. Zero and negative limits give 0.
    int limit, index;
  } cases[] = {{-4, 0}, {0, 0}, {1, 0}, {2, 1}, {3, 1}, {64, 6}, {100, 6}, {128, 7}, {129, 7}, {1 << 20, 7}};
  for (const Case& c : cases) EXPECT_EQ(board::CubeLimitIndex(c.limit), c.index) << c.limit;
}

TEST_F(OptionsDialog, EachOpenerShowsItsPageAndOnlyThreeTabs) {
  struct Case {
    // The notebook page differs from the tab number: tabs 0, 1 and 2 show pages 2, 3 and 5.
    int tab, page;
    const char* control;  // a control of that page
  } cases[] = {{0, 2, "CheckBox11"}, {1, 3, "CheckBox6"}, {2, 5, "CheckBox13"}};
  for (const Case& c : cases) {
    Open(c.tab, [&](board::TOptionsDlg& d, Ui::TOptionsDlg& f) {
      EXPECT_EQ(f.TabSet1->count(), 3);
      EXPECT_EQ(f.TabSet1->tabText(0), "Affichage");
      EXPECT_EQ(f.TabSet1->tabText(2), "Aides");
      EXPECT_EQ(f.Notebook1->currentIndex(), c.page);
      // isVisible is true only when the parents are shown too, so this also proves that the
      // control's page is the one in front.
      EXPECT_TRUE(d.findChild<QWidget*>(c.control)->isVisible()) << c.control;
      // A click on another tab shows its page.
      const int other = (c.tab + 1) % 3;
      // The neighbour wraps round, so from tab 2 the click goes to tab 0.
      QTest::mouseClick(f.TabSet1, Qt::LeftButton, {}, f.TabSet1->tabRect(other).center());
      EXPECT_EQ(f.Notebook1->currentIndex(), board::PageOfTab(other));
      d.done(2);
    });
  }
}

TEST_F(OptionsDialog, SoundsOnDisablesTheAlertBeepAtOnceAndSamplesPlay) {
  S::Sound::Actif = true;
  Open(1, [&](board::TOptionsDlg& d, Ui::TOptionsDlg& f) {
    // The beep box is the substitute for the samples and can be used only while sounds are off.
    // The first click turns them off and the second turns them on again.
    EXPECT_FALSE(f.CheckBox23->isEnabled());
    Click(f.CheckBox6);
    EXPECT_TRUE(f.CheckBox23->isEnabled());
    Click(f.CheckBox6);
    EXPECT_FALSE(f.CheckBox23->isEnabled());
    for (QWidget* b : {f.SpeedButton1, f.SpeedButton2, f.SpeedButton3, f.SpeedButton4, f.SpeedButton5})
      QTest::mouseClick(b, Qt::LeftButton);
    d.done(2);
  });
  // Comparing the whole vector checks the order of the buttons and also that nothing else played,
  // including on the two clicks on CheckBox6.
  EXPECT_EQ(sounds, (std::vector<int>{1001, 1003, 1011, 1006, 1009}));
}

TEST_F(OptionsDialog, EveryOptionChangedIsStoredAndTakesEffect) {
  struct Case {
    const char* what;
    int tab;
    std::function<void(Ui::TOptionsDlg&)> change;
    // A function and not a value, because the settings must be read after the reload, long after
    // this table was built.
    std::function<bool()> stored;  // read after the settings file is loaded again
    const char* effect;            // on the board, or nullptr
  } cases[] = {
      {"coordinates", 0, [](Ui::TOptionsDlg& f) { Click(f.CheckBox11); }, [] { return !S::Display::Coord; }, "numbers"},
      {"english notation", 0, [](Ui::TOptionsDlg& f) { Click(f.RadioButton7); },
       [] { return !S::Rules::Notation; }, "numbers"},
      {"reversed board", 0, [](Ui::TOptionsDlg& f) { Click(f.CheckBox24); }, [] { return S::Display::Inverse; },
       "refresh"},
      {"dragged moves off", 0,
       [](Ui::TOptionsDlg& f) {
         Click(f.CheckBox14);
         EXPECT_FALSE(f.ScrollBar1->isEnabled());
       },
       [] { return !S::Display::Drag; }, nullptr},
      {"drag speed", 0,
       [](Ui::TOptionsDlg& f) {
         // Ten presses from the starting 15 are meant to end at 20, the end of the bar, and not at
         // 25.
         f.ScrollBar1->setFocus();
         for (int i = 0; i < 10; ++i) QTest::keyClick(f.ScrollBar1, Qt::Key_Right);
       },
       [] { return S::Display::DragSpeed == 20; }, nullptr},
      {"sounds off", 1, [](Ui::TOptionsDlg& f) { Click(f.CheckBox6); }, [] { return !S::Sound::Actif; },
       "sound buttons down"},
      {"alert beep", 1,
       [](Ui::TOptionsDlg& f) {
         // Sounds go off first, since CheckBox23 is disabled until then.
         Click(f.CheckBox6);
         Click(f.CheckBox23);
       },
       [] { return S::Sound::Beep && !S::Sound::Actif; }, nullptr},
      {"dice sound off", 1, [](Ui::TOptionsDlg& f) { Click(f.CheckBox2); }, [] { return S::Sound::Digit == 31 - 2; },
       nullptr},
      {"winner sound off", 1, [](Ui::TOptionsDlg& f) { Click(f.CheckBox5); }, [] { return S::Sound::Digit == 31 - 16; },
       nullptr},
      {"impossible moves hint", 2, [](Ui::TOptionsDlg& f) { Click(f.CheckBox13); },
       [] { return S::Help::ToolHint == false; }, "phase"},
      {"automatic pass", 2, [](Ui::TOptionsDlg& f) { Click(f.CheckBox15); }, [] { return !S::Help::AutoPass; }, nullptr},
      {"arrival point", 2, [](Ui::TOptionsDlg& f) { Click(f.CheckBox18); }, [] { return !S::Help::HelpPoint; },
       nullptr},
      {"automatic die", 2, [](Ui::TOptionsDlg& f) { Click(f.CheckBox19); }, [] { return !S::Help::AutoDice; }, nullptr},
      {"automatic roll", 2, [](Ui::TOptionsDlg& f) { Click(f.CheckBox20); }, [] { return !S::Help::AutoThrow; },
       "roll button down"},
      {"automatic send", 2, [](Ui::TOptionsDlg& f) { Click(f.CheckBox21); }, [] { return !S::Help::AutoSend; },
       "send button down"},
      {"message duration", 2,
       [](Ui::TOptionsDlg& f) {
         f.ScrollBar2->setFocus();
         QTest::keyClick(f.ScrollBar2, Qt::Key_End);
       },
       [] { return S::Help::MesSpeed == 10; }, nullptr},
      {"undo delay", 2,
       [](Ui::TOptionsDlg& f) {
         f.ScrollBar3->setFocus();
         QTest::keyClick(f.ScrollBar3, Qt::Key_Home);
       },
       [] { return S::Help::Cancel == 0; }, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::LoadSettings();
    // Everything on, so that each case turns one thing off.
    S::Display::Coord = S::Display::Drag = S::Rules::Notation = true;
    // The one switch that starts off: its case turns it on, and starting from true the click would
    // clear it.
    S::Display::Inverse = false;
    S::Display::DragSpeed = 15;
    S::Sound::Actif = true;
    // All five sample bits set. Clearing the dice bit (2) leaves 29 and clearing the winner bit
    // (16) leaves 15, as the cases expect.
    S::Sound::Digit = 31;
    S::Help::ToolHint = S::Help::AutoPass = S::Help::HelpPoint = S::Help::AutoDice = S::Help::AutoThrow =
        S::Help::AutoSend = true;
    // Starts at neither end of the bar, so the End case (10) can't pass on an unchanged value.
    // Cancel starts at 4 for the same reason, with Home giving 0.
    S::Help::MesSpeed = 4;
    S::Help::Cancel = 4;
    // The set is shared by the whole loop, so without this an effect of an earlier case would
    // satisfy a later one.
    effects.clear();
    const int result = Open(c.tab, [&](board::TOptionsDlg&, Ui::TOptionsDlg& f) {
      c.change(f);
      QTest::keyClick(f.Button11, Qt::Key_Return);
    });
    EXPECT_EQ(result, 1);
    // Saving and loading again makes `stored` check what went through the file, not what is still
    // in memory. SaveSettings yields something false on success.
    ASSERT_FALSE(engine::SaveSettings());
    engine::LoadSettings();
    EXPECT_TRUE(c.stored());
    if (c.effect) {
      EXPECT_TRUE(effects.count(c.effect)) << c.effect;
    }
    EXPECT_TRUE(effects.count("phase"));  // menus and buttons follow
  }
}

TEST_F(OptionsDialog, OkWithoutChangesKeepsWhatThePagesHold) {
  // 255 has bits above the five that have boxes. OK rebuilds the value from the boxes, which
  // leaves 1 + 2 + 4 + 8 + 16 = 31.
  S::Sound::Digit = 255;
  S::Rules::VidoMax = 0;  // none, read as "Aucun"
  S::Rules::Gammon = true;
  S::Match::VidoMax = 16;
  S::Match::Point = 11;
  S::Mode::Tournement = true;
  S::Net::Login = "Tester";
  S::Net::Pass = "secret";
  // The running game starts with values that differ from the rules (64 against none, gammons off
  // against on), so the checks below can tell that OK copied the rules into it.
  Game.CubeLimit = 64;
  Game.GammonOn = false;
  EXPECT_EQ(Open(0, [](board::TOptionsDlg&, Ui::TOptionsDlg& f) { Click(f.Button11); }), 1);
  EXPECT_EQ(S::Sound::Digit, 31);  // the five bits the boxes show
  EXPECT_EQ(S::Rules::VidoMax, 1);
  EXPECT_TRUE(S::Rules::Gammon);
  EXPECT_EQ(S::Match::VidoMax, 16);
  EXPECT_EQ(S::Match::Point, 11);
  EXPECT_TRUE(S::Mode::Tournement);
  EXPECT_EQ(S::Net::Login, "Tester");
  EXPECT_EQ(S::Net::Pass, "secret");
  // Outside a match the game takes the rules at once.
  EXPECT_EQ(Game.CubeLimit, engine::ClampCubeLimit(1));
  EXPECT_TRUE(Game.GammonOn);
  // With the language left alone there is no notice about a restart.
  EXPECT_TRUE(messages.empty());
  // A match length the list does not offer stays what it was.
  S::Match::Point = 99;
  EXPECT_EQ(Open(0, [](board::TOptionsDlg&, Ui::TOptionsDlg& f) { Click(f.Button11); }), 1);
  EXPECT_EQ(S::Match::Point, 99);
}

TEST_F(OptionsDialog, TheNewLanguageWaitsForTheNextStart) {
  Open(0, [](board::TOptionsDlg&, Ui::TOptionsDlg& f) {
    // One step down the list goes from French to English.
    f.ComboBox2->setFocus();
    QTest::keyClick(f.ComboBox2, Qt::Key_Down);
    Click(f.Button11);
  });
  // The comparison with a one-element vector means the notice appears exactly once, with kind 4.
  EXPECT_EQ(messages, std::vector<std::string>{engine::MsgText(263) + "/4"});
  // The running program stays French. The choice is held apart until SaveSettings writes it, so
  // Langage turns English only after the reload.
  EXPECT_EQ(S::Display::Langage, engine::kLanguageFrench);
  ASSERT_FALSE(engine::SaveSettings());
  engine::LoadSettings();
  EXPECT_EQ(S::Display::Langage, engine::kLanguageEnglish);
}

TEST_F(OptionsDialog, CancelChangesNothing) {
  S::Sound::Actif = true;
  Game.CubeLimit = 64;
  const int result = Open(1, [](board::TOptionsDlg& d, Ui::TOptionsDlg& f) {
    Click(f.CheckBox6);
    QTest::keyClick(&d, Qt::Key_Escape);
  });
  EXPECT_EQ(result, 2);
  EXPECT_TRUE(S::Sound::Actif);
  EXPECT_EQ(Game.CubeLimit, 64);
  // Not even "phase" is recorded, which OK triggers whether or not anything changed.
  EXPECT_TRUE(effects.empty());
}

// Each page in French and English: the tab row of three, the page's boxes
// ticked as the settings say.
TEST_F(OptionsDialog, Screenshots) {
  for (int language : {engine::kLanguageFrench, engine::kLanguageEnglish}) {
    SetLanguage(language);
    for (int tab = 0; tab < 3; ++tab) {
      // Picture and box live outside the lambda, because the pixels are examined after the dialog
      // has closed.
      QImage picture;
      QRect box;
      Open(tab, [&](board::TOptionsDlg& d, Ui::TOptionsDlg& f) {
        picture = d.grab().toImage();
        EXPECT_EQ(f.TabSet1->tabText(0), language == engine::kLanguageFrench ? "Affichage" : "Display");
        QWidget* first = tab == 0 ? f.CheckBox11 : tab == 1 ? f.CheckBox6 : f.CheckBox13;
        // Mapped into the dialog's coordinates, the same ones the grabbed picture uses.
        box = QRect(first->mapTo(&d, QPoint(0, 0)), first->size());
        d.done(2);
      });
      const std::string name = "Dlgopt-" + std::to_string(tab) + (language == 1 ? "-fr.png" : "-en.png");
      picture.save(QString::fromStdString((boardtest::ScreenshotDir() / name).string()));
      // Stops the case on a wrong size, as the pixel reads below rely on the box lying inside the
      // picture.
      ASSERT_EQ(picture.size(), QSize(313, 201));
      // The first box of the page is ticked (its settings are on by default)
      // and its caption is drawn in dark text.
      int dark = 0;
      // Walks the box's middle row and counts pixels with a grey value under 80. An empty or pale
      // caption would leave five or fewer.
      for (int x = box.left(); x < box.right(); ++x)
        if (qGray(picture.pixel(x, box.center().y())) < 80) ++dark;
      EXPECT_GT(dark, 5) << name;
    }
  }
}

}  // namespace
