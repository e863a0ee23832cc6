// The board window's commands by game phase, through the engine's
// SetGamePhase and the window's own wiring.
#include <QAction>
#include <QToolButton>
#include <gtest/gtest.h>

#include "board/GamePhase.h"
#include "board/MesDlg2.h"
#include "platform/Text.h"
#include "board/support/BoardWindow.h"
#include "engine/Messages.h"
#include "engine/Operations.h"
#include "ui_Main.h"

using boardtest::BoardWindow;
using engine::Game;

namespace {

class PhaseTable : public BoardWindow {
 protected:
  bool Button(const char* name) { return form->findChild<QToolButton*>(name)->isEnabled(); }
  bool Item(const char* name) { return form->findChild<QAction*>(name)->isEnabled(); }
  bool Side(int k) { return board::SideButtonEnabled(form->findChild<QWidget*>(QString("Gbtn%1").arg(k))); }
  std::string Status() { return platform::FromQString(form->ui->Label3->text()); }

  struct Row {
    int phase;
    bool undo, dbl, resign, stop, options;
    int status;  // message number, -1 for an empty status line
  };
  void Check(const Row& r, bool online) {
    SCOPED_TRACE("phase " + std::to_string(r.phase));
    form->MesDLg2->hide();
    engine::SetGamePhase(r.phase);
    EXPECT_EQ(Button("SpeedButton32"), r.undo);
    EXPECT_EQ(Side(1), r.undo);
    EXPECT_EQ(Button("SpeedButton24"), r.dbl);
    EXPECT_EQ(Side(2), r.dbl);
    EXPECT_EQ(Button("SpeedButton29"), r.resign);
    EXPECT_EQ(Side(3), r.resign);
    EXPECT_EQ(Button("SpeedButton28"), r.stop);
    EXPECT_EQ(Side(4), r.stop);
    EXPECT_EQ(Button("SpeedButton26"), r.options);
    // The menu commands of a match follow their buttons with an opponent,
    // and are all off without one.
    EXPECT_EQ(Item("UnMouvement2"), online && r.undo);
    EXPECT_EQ(Item("Double1"), online && r.dbl);
    EXPECT_EQ(Item("Abandonner1"), online && r.resign);
    EXPECT_EQ(Item("Arrt1"), online);
    EXPECT_EQ(Item("Exporter1"), online && board::HeldStates.Export);
    if (r.status >= 0) EXPECT_EQ(Status(), engine::MsgText(r.status));
    else EXPECT_EQ(Status(), "");
  }
};

TEST_F(PhaseTable, OfflineAgainstTheComputer) {
  ASSERT_TRUE(Start());
  Game.SideToMove = engine::kWhite;
  Game.CubeValue = 1;
  Game.CubeLimit = 64;
  Game.FirstRoll = false;
  const Row rows[] = {
      {0, true, true, false, true, true, 39},  {1, true, false, true, true, true, 41},
      {2, true, false, false, true, true, -1}, {3, true, false, false, true, true, -1},
      {5, true, false, false, true, true, -1}, {6, false, false, false, true, true, 45},
      {7, true, false, false, true, true, 46}, {4, true, false, false, true, true, 46},
  };
  for (const Row& r : rows) Check(r, false);
}

TEST_F(PhaseTable, OnlineTheRemoteSideKeepsThePlayCommandsOff) {
  ASSERT_TRUE(Start());
  Game.OpponentName = "Bob";
  Game.RemoteSide = engine::kBlack;
  Game.ComputerSide = {false, false};
  Game.CubeValue = 1;
  Game.CubeLimit = 64;
  Game.FirstRoll = false;
  Game.SideToMove = engine::kWhite;
  // The user moves; the remote side rolls next (it may double then, not us).
  Check({1, false, false, true, true, true, 41}, true);
  Check({0, false, false, false, true, true, 40}, true);
  Game.SideToMove = engine::kBlack;
  Check({0, false, true, false, true, true, 39}, true);
  Check({1, false, false, false, true, true, 42}, true);
  Check({7, false, false, false, true, true, 46}, true);
  Check({6, false, false, false, true, true, 45}, true);
  // Watching: no double and no resignation, whoever is to move.
  Game.Spectator = true;
  Check({0, false, false, false, true, true, 39}, true);
  Game.Spectator = false;
  Game.OpponentName.clear();
  Game.RemoteSide = engine::kNoSide;
}

}  // namespace
