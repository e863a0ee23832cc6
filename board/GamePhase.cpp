/*
 * Turns a game phase into the state of the board window's controls, in layers that overwrite one
 * another. RefreshForPhase first sets whole groups by Tag together with the shared HeldStates,
 * then narrows them when one side is remote, and last writes single controls by name from
 * HeldStates and Game. The order matters: a control set by name has to come after its group, or
 * the group's setting would win. The painted side buttons take a separate path, with their state
 * encoded in the Tag.
 */
#include "board/GamePhase.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QWidget>

#include <cstdlib>

#include "engine/Cube.h"
#include "engine/GameMessages.h"
#include "engine/GameState.h"
#include "engine/Messages.h"
#include "engine/Operations.h"
#include "platform/Form.h"

namespace board {

// Carried over from call to call, so a phase that leaves the play group alone, such as the no-move
// phase, starts from what the previous phase left here.
HeldCommandStates HeldStates;

namespace {

using engine::Game;

constexpr int kMsgRollOrDouble = 39;
constexpr int kMsgOpponentRolls = 40;
constexpr int kMsgPlayYourMove = 41;
constexpr int kMsgOpponentMoving = 42;
constexpr int kMsgNewGameReady = 45;
constexpr int kMsgGameOver = 46;
constexpr int kMsgOpponentNoMove = 0;
constexpr int kMsgNoMove = 1;

constexpr int kSoundUserPasses = 1;
constexpr int kSoundOpponentPasses = 2;
constexpr int kSoundWin = 9;
constexpr int kSoundLose = 10;

template <class T>
T* Find(QWidget* form, const char* name) {
  return form->findChild<T*>(QString::fromLatin1(name));
}

void EnablePlayGroup(QWidget* form) {
  EnableByTag(form, true, kTagPlay);
  EnableByTag(form, false, kTagForceMove);
  EnableByTag(form, false, kTagSetup);
}

// Runs `f` with SideToMove switched to the other side.
template <class F>
auto ForOtherSide(F f) {
  // SideToMove is global, so everything `f` calls sees the switched side. The switch back is a
  // plain statement after the call: `f` has to return normally, and with a value.
  Game.SideToMove = engine::OtherSide(Game.SideToMove);
  const auto result = f();
  Game.SideToMove = engine::OtherSide(Game.SideToMove);
  return result;
}

std::string Text(int n) { return engine::Ops.MessageText(n); }

}  // namespace

void EnableByTag(QWidget* form, bool enabled, int tag) {
  if (!form) return;
  for (QAction* a : form->findChildren<QAction*>())
    if (platform::Tag(a) == tag) a->setEnabled(enabled);
  for (QToolButton* b : form->findChildren<QToolButton*>())
    if (platform::Tag(b) == tag) b->setEnabled(enabled);
  // Tags 3 and 4 have no held state. A null form has already returned above, so the flags then
  // keep their old values.
  if (tag == kTagPlay) HeldStates.Undo = HeldStates.Export = HeldStates.Options = enabled;
  if (tag == kTagForceMove) HeldStates.ForceMove = enabled;
}

void SetSideButtonEnabled(QObject* button, bool enabled) {
  if (!button) return;
  // The remainder drops an earlier 100 but keeps the sign: 103 gives 3 and -103 gives -3.
  // Disabling twice therefore yields 103 again, not 203.
  int tag = platform::Tag(button) % 100;
  if (!enabled) tag += tag < 0 ? -100 : 100;
  platform::SetTag(button, tag);
  if (auto* w = qobject_cast<QWidget*>(button)) w->update();
}

void SetSideButtonUp(QObject* button, bool up) {
  if (!button) return;
  // Changes the sign alone, so the disabled mark survives: 103 pressed becomes -103.
  const int tag = std::abs(platform::Tag(button));
  platform::SetTag(button, up ? tag : -tag);
  if (auto* w = qobject_cast<QWidget*>(button)) w->update();
}

void SetCommandEnabled(QWidget* form, const char* name, bool enabled) {
  if (auto* b = Find<QToolButton>(form, name)) b->setEnabled(enabled);
  else if (auto* a = Find<QAction>(form, name)) a->setEnabled(enabled);
}

bool CommandEnabled(QWidget* form, const char* name) {
  if (auto* b = Find<QToolButton>(form, name)) return b->isEnabled();
  if (auto* a = Find<QAction>(form, name)) return a->isEnabled();
  return false;
}

void SetSideButtonState(QWidget* form, const char* name, bool enabled) {
  if (QWidget* b = Find<QWidget>(form, name)) {
    SetSideButtonEnabled(b, enabled);
    SetSideButtonUp(b, enabled);
  }
}

// 50 separates 1 to 9 from 101 to 109, whatever the sign; a null button counts as disabled.
bool SideButtonEnabled(const QObject* button) { return button && std::abs(platform::Tag(button)) < 50; }

void ShowOnlineMenus(QWidget* form, bool visible) {
  for (const char* name : {"Partie1", "Actions1", "Joueurs1", "Options1", "Aide1"})
    if (auto* m = Find<QMenu>(form, name)) m->menuAction()->setVisible(visible);
}

void RefreshForPhase(QWidget* form, int phase, const PhaseHooks& hooks) {
  if (!form) return;
  const engine::Side side = Game.SideToMove;
  const engine::Side other = engine::OtherSide(side);
  if (auto* pages = Find<QStackedWidget>(form, "Notebook1"))
    if (QWidget* net = Find<QWidget>(form, "Net")) pages->setCurrentWidget(net);
  if (!Game.OpponentName.empty()) EnableByTag(form, true, kTagOnline);

  switch (phase) {
    case engine::kPhaseStartOfTurn:
      hooks.EraseMarker();
      EnablePlayGroup(form);
      // At the start of a turn the side about to play is `other`, not SideToMove. With white in
      // SideToMove and black remote, message 40 appears, except on the first roll, which gets 39.
      hooks.SetStatusText(Text(other == Game.RemoteSide && Game.RemoteSide != engine::kNoSide && !Game.FirstRoll
                                   ? kMsgOpponentRolls
                                   : kMsgRollOrDouble));
      break;
    case engine::kPhaseMoving:
      EnablePlayGroup(form);
      hooks.SetStatusText(
          Text(side == Game.RemoteSide && Game.RemoteSide != engine::kNoSide ? kMsgOpponentMoving : kMsgPlayYourMove));
      break;
    case engine::kPhaseGameOver: {
      // Without a pending resignation the side to move counts as the winner, with one as the
      // loser, and the win sound belongs to white. A pending resignation with black to move thus
      // plays sound 9, with white to move sound 10.
      const bool won = (Game.PendingResign != 0 && side == engine::kBlack) || (Game.PendingResign == 0 && side == engine::kWhite);
      engine::Ops.PlayGameSound(won ? kSoundWin : kSoundLose, 5, true);
      EnablePlayGroup(form);
      hooks.SetStatusText("");
      break;
    }
    case engine::kPhaseNextGame:
      EnablePlayGroup(form);
      hooks.SetStatusText("");
      break;
    case engine::kPhaseNoMove:
      if (engine::IsComputerSide(side) || engine::IsRemoteSide(side)) {
        engine::Ops.ShowMessage(Text(kMsgOpponentNoMove), engine::kKindNotice);
        engine::Ops.PlayGameSound(kSoundOpponentPasses, 1, true);
      } else {
        engine::Ops.ShowMessage(Text(kMsgNoMove), engine::kKindNotice);
        engine::Ops.PlayGameSound(kSoundUserPasses, 1, true);
      }
      hooks.SetStatusText("");
      break;
    case engine::kPhaseNewGame:
      EnablePlayGroup(form);
      // Has to follow EnablePlayGroup, which has just set it to true.
      HeldStates.Undo = false;
      hooks.SetStatusText(Text(kMsgNewGameReady));
      break;
    case engine::kPhaseEnded:
      EnablePlayGroup(form);
      hooks.SetStatusText(Text(kMsgGameOver));
      break;
    default: break;
  }

  if (Game.RemoteSide != engine::kNoSide) {
    if (phase != engine::kPhaseNewGame && phase != engine::kPhaseEnded) {
      // This clears the held states too; Export and Options are then given back one by one, while
      // Undo stays false.
      EnableByTag(form, false, kTagPlay);
      EnableByTag(form, false, kTagForceMove);
      HeldStates.Export = !(engine::IsComputerSide(side) && phase != engine::kPhaseStartOfTurn);
    }
    HeldStates.Options = true;
    if (phase == engine::kPhaseEnded) HeldStates.Undo = false;
  }

  // The shown controls follow the held states and the match situation.
  SetCommandEnabled(form, "SpeedButton26", HeldStates.Options);
  const bool undo = HeldStates.Undo && !Game.MatchPositionPending;
  SetCommandEnabled(form, "SpeedButton32", undo);
  SetSideButtonState(form, "Gbtn1", undo);
  SetCommandEnabled(form, "UnMouvement2", undo);
  SetCommandEnabled(form, "SpeedButton38", HeldStates.Export);
  SetCommandEnabled(form, "Exporter1", HeldStates.Export);
  SetCommandEnabled(form, "SpeedButton39", true);
  SetCommandEnabled(form, "Evaluation1", true);
  const bool talk = !Game.Spectator && Game.OpponentName != "Quillmarble";
  SetCommandEnabled(form, "SpeedButton40", talk);
  SetCommandEnabled(form, "Avecladversaire1", talk);
  SetCommandEnabled(form, "SpeedButton28", true);
  SetSideButtonState(form, "Gbtn4", true);
  SetCommandEnabled(form, "Arrt1", true);
  // CanDouble is asked for the side about to play, and not before the other tests have passed.
  const bool canDouble = phase == engine::kPhaseStartOfTurn && !Game.Spectator &&
                         !(other == Game.RemoteSide && Game.RemoteSide != engine::kNoSide) &&
                         ForOtherSide([] { return engine::CanDouble(); });
  SetCommandEnabled(form, "SpeedButton24", canDouble);
  SetSideButtonState(form, "Gbtn2", canDouble);
  SetCommandEnabled(form, "Double1", canDouble);
  const bool resign = !Game.Spectator && !(side == Game.RemoteSide && Game.RemoteSide != engine::kNoSide) &&
                      phase == engine::kPhaseMoving;
  SetCommandEnabled(form, "SpeedButton29", resign);
  SetSideButtonState(form, "Gbtn3", resign);
  SetCommandEnabled(form, "Abandonner1", resign);
  // These menu items copy their tool button as the group passes above left it; if no such button
  // is found, CommandEnabled gives false and the item is disabled.
  SetCommandEnabled(form, "Configurer1", CommandEnabled(form, "SpeedButton34"));
  SetCommandEnabled(form, "Imprimer1", CommandEnabled(form, "SpeedButton35"));
  SetCommandEnabled(form, "Dialogue1", CommandEnabled(form, "SpeedButton31"));

  if (Game.OpponentName.empty()) EnableByTag(form, false, kTagOnline);
  // Hides the label without a branch to show it again; the main window's ShowRelayStatus does
  // that.
  if (!hooks.Connected())
    if (auto* label = Find<QLabel>(form, "Label10")) label->hide();
  hooks.EraseMarker();
  auto* sound = Find<QToolButton>(form, "SpeedButton25");
  auto* autoSend = Find<QToolButton>(form, "SpeedButton30");
  // The main window checks SpeedButton25 when sound is off, so Gbtn6 is up while sound is on.
  // Gbtn7 is up while its tool button is checked. A missing tool button leaves the side button
  // pressed.
  if (QWidget* b = Find<QWidget>(form, "Gbtn6")) SetSideButtonUp(b, sound && !sound->isChecked());
  if (QWidget* b = Find<QWidget>(form, "Gbtn7")) SetSideButtonUp(b, autoSend && autoSend->isChecked());
}

}  // namespace board
