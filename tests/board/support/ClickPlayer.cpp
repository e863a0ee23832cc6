/*
 * Turns the computer player's choice for the current dice into clicks on the board window.
 * PlanTurn reads the position and dice from the global Game and fills `plan_`; each PlayNextPart
 * removes one part, selects its die and clicks its checker. A plan is made only when none is left,
 * so NewTurn must drop the leftovers of an earlier turn.
 */
#include "board/support/ClickPlayer.h"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include "board/BoardDrawing.h"
#include "board/BoardInput.h"
#include "board/MainForm.h"
#include "board/MesDlg2.h"
#include "engine/GameModel.h"
#include "engine/Operations.h"
#include "engine/PointBoard.h"
#include "engine/Settings.h"
#include "platform/Text.h"
#include "ui_Main.h"

namespace boardtest {

using engine::Game;

QPoint CheckerCentre(const board::TMainForm& form, int point, engine::Side side) {
  const int e = engine::TopCheckerAt(Game.Board, point, side);
  return board::CheckerRect(*form.Skin(), Game.Board[e], engine::Settings::Display::Inverse).center();
}

QPoint DieCentre(const board::TMainForm& form, int die) {
  return board::DiePlace(form.Skin()->Layout, Game.SideToMove, die) + QPoint(30, 30);
}

void ClickBoard(board::TMainForm& form, QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers mods) {
  QTest::mouseClick(form.ui->MainPaintBox, button, mods, pos);
}

std::string NoticeText(const board::TMainForm& form) {
  if (!form.MesDLg2 || !form.MesDLg2->isVisible()) return {};
  auto* label = form.MesDLg2->findChild<QLabel*>("Label1");
  return label ? platform::FromQString(label->text()) : std::string();
}

void ClickPlayer::PlanTurn() {
  plan_.clear();
  const engine::ComputerPlay play = engine::Ops.ChooseComputerMove(
      engine::MakePointBoard(Game.Board, engine::kWhite), engine::kWhite, Game.Dice[0], Game.Dice[1]);
  const bool doublet = play.Dice[0] == play.Dice[1];
  // A doublet gives up to four parts, all with the first die; otherwise each of two parts has its
  // own die. A zero die or a start outside 1 to 25 marks no part, so a turn without a play leaves
  // the plan empty.
  for (int k = 0; k < (doublet ? 4 : 2); ++k) {
    const int die = play.Dice[k < 2 ? k : 0];
    if (die != 0 && play.From[k] >= 1 && play.From[k] <= 25) plan_.push_back({play.From[k], die});
  }
}

bool ClickPlayer::PlayNextPart() {
  if (plan_.empty()) PlanTurn();
  // Nothing to play counts as success.
  if (plan_.empty()) return true;
  // Where the rules force the larger die, it goes first.
  auto next = plan_.begin();
  if (Game.MustPlayLarger)
    for (auto it = plan_.begin(); it != plan_.end(); ++it)
      if (it->Die == Game.Dice[Game.SelectedDie - 1]) {
        next = it;
        break;
      }
  Part part = *next;
  // The part leaves the plan before the click, so a refused one is not tried again.
  plan_.erase(next);
  if (Game.MustPlayLarger) part.Die = Game.Dice[Game.SelectedDie - 1];
  // With dice 5 and 2, die 1 selected and a part for 2, this clicks die 2 first.
  if (!Game.IsDoublet && Game.Dice[Game.SelectedDie - 1] != part.Die)
    ClickBoard(form_, DieCentre(form_, Game.SelectedDie == 1 ? 2 : 1));
  EXPECT_EQ(Game.Dice[Game.SelectedDie - 1], part.Die)
      << "dice " << int(Game.Dice[0]) << " " << int(Game.Dice[1]) << " larger " << Game.MustPlayLarger << " from "
      << part.From << " notice " << NoticeText(form_);
  ClickBoard(form_, CheckerCentre(form_, part.From, engine::kWhite));
  if (engine::BadRemoteMove)
    ADD_FAILURE() << "refused " << part.From << " by " << part.Die << ": " << NoticeText(form_) << " dice "
                  << int(Game.Dice[0]) << " " << int(Game.Dice[1]) << " parts " << int(Game.PartMoves);
  return !engine::BadRemoteMove;
}

}  // namespace boardtest
