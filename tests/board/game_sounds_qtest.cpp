// The game's sounds as a game plays them, against the switches of the
// options' sound page: the real board window, its engine and SDL's dummy
// audio driver, which takes sounds as a sound card would.
#include <QCheckBox>
#include <QDialog>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

#include "board/Sounds.h"
#include "board/support/BoardWindow.h"
#include "board/support/ClickPlayer.h"
#include "engine/GameModel.h"
#include "engine/Operations.h"
#include "engine/Settings.h"
#include "support/ModalScript.h"
#include "ui_Main.h"

using engine::Game;
namespace Settings = engine::Settings;

namespace {

class GameSounds : public boardtest::BoardWindow {
 protected:
  void SetUp() override {
    BoardWindow::SetUp();
    settings["Sound"]["Actif"] = "1";
    settings["Sound"]["Digit"] = "255";
    settings["Rules"]["VidoMax"] = "64";
  }
  struct Played {
    int number, category;
    bool wait, started;
  };
  // Every sound the window asks for, and whether it reached the device.
  void Listen() {
    auto real = engine::Ops.PlayGameSound;
    engine::Ops.PlayGameSound = [this, real](int n, int c, bool w) {
      const int before = board::SoundsStarted();
      real(n, c, w);
      played.push_back({n, c, w, board::SoundsStarted() != before});
    };
  }
  // The sound page through the options side button: "Lancers des dés" and
  // "Double du vido" set to `on`, then OK.
  void SetDiceAndCubeSwitches(bool on) {
    testsupport::ModalScript user;
    user.When("OptionsDlg", [on](QWidget* d) {
      auto* tabs = d->findChild<QTabBar*>("TabSet1");
      QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
      for (const char* name : {"CheckBox2", "CheckBox4"}) {
        auto* box = d->findChild<QCheckBox*>(name);
        if (box->isChecked() != on) QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
      }
      QTest::keyClick(d, Qt::Key_Return);
    });
    user.Start();
    QTest::mouseClick(form->ui->Gbtn8, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(user.Done());
  }
  // Side 1 doubles at the start of its turn by the side button; the
  // computer takes; the dice are rolled; one checker is played.
  void DoubleRollAndMove() {
    SetPosition({{24, 2}, {13, 5}, {8, 3}, {6, 5}}, {{1, 2}, {12, 5}, {17, 3}, {19, 5}});
    Game.CubeValue = 1;
    Game.CubeOwner = 0;
    Game.CubeLimit = 64;
    Game.FirstRoll = false;
    Game.SideToMove = engine::kBlack;  // as the turn before leaves it
    engine::SetGamePhase(engine::kPhaseStartOfTurn);
    Game.SideToMove = engine::kWhite;
    ASSERT_TRUE(form->ui->Gbtn2->isEnabled());
    QTest::mouseClick(form->ui->Gbtn2, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(PumpUntil([] { return Game.GamePhase == engine::kPhaseMoving; }, 60000));
    ASSERT_EQ(Game.CubeValue, 2);
    boardtest::ClickPlayer player(*form);
    ASSERT_TRUE(player.PlayNextPart());
  }
  const Played* Find(int lowest, int highest) const {
    for (const Played& p : played)
      if (p.number >= lowest && p.number <= highest) return &p;
    return nullptr;
  }
  boardtest::EnvVar driver{"SDL_AUDIODRIVER", "dummy"};
  std::vector<Played> played;
};

TEST_F(GameSounds, TheDiceAndCubeSwitchesGovernTheirSoundsAndTheCubeIsWaitedFor) {
  ASSERT_TRUE(Start());
  engine::Ops.RunMessageBox = [](const std::string&, int) { return 1; };  // yes, double
  Listen();
  for (bool on : {false, true}) {
    SCOPED_TRACE(on ? "switches on" : "switches off");
    SetDiceAndCubeSwitches(on);
    EXPECT_EQ(Settings::Sound::Digit, on ? 31 : 31 & ~2 & ~8);
    played.clear();
    DoubleRollAndMove();
    struct Expect {
      const char* what;
      int lowest, highest, category;
      bool wait, started;
    } expects[] = {
        {"double offered", 6, 6, 4, true, on},
        {"double taken", 7, 7, 4, true, on},
        {"dice rolled", 3, 5, 2, false, on},
        {"checker moved", 11, 12, 3, false, true},
    };
    for (const Expect& e : expects) {
      SCOPED_TRACE(e.what);
      const Played* p = Find(e.lowest, e.highest);
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(p->category, e.category);
      EXPECT_EQ(p->wait, e.wait);
      EXPECT_EQ(p->started, e.started);
    }
  }
}

}  // namespace
