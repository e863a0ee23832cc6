// The board window's commands brought into line with the game phase: the
// groups of commands by Tag, the painted side buttons' states, the status
// line, and the sounds and notices that mark a game's end or a pass.
#pragma once

#include <functional>
#include <string>

#include "platform/base/Members.h"

class QObject;
class QWidget;

namespace board {

// Command groups by Tag.
inline constexpr int kTagPlay = 1;       // undo, double, resign, stop, options
inline constexpr int kTagForceMove = 2;  // the force-move command (Ctrl+F)
inline constexpr int kTagSetup = 3;      // the manual set-up commands
inline constexpr int kTagOnline = 4;     // the menu commands of a match with an opponent

// The enabled states that only the phase rules hold (no control shows them
// directly): undo, export and options allowed, force-move allowed.
struct HeldCommandStates {
  bool Undo = false;
  bool Export = false;
  bool Options = false;
  bool ForceMove = false;
};
extern HeldCommandStates HeldStates;

// Sets the enabled flag of every menu item and speed button of `form`
// whose Tag is `tag`, and of the held states of that group.
void EnableByTag(QWidget* form, bool enabled, int tag);

// A side button's state lives in its Tag: 1..9 up, -1..-9 pressed, plus or
// minus 100 when disabled.
void SetSideButtonEnabled(QObject* button, bool enabled);
void SetSideButtonUp(QObject* button, bool up);
bool SideButtonEnabled(const QObject* button);

// The enabled flag of the menu item or speed button named `name`; a side
// button enabled and up, or disabled and pressed.
void SetCommandEnabled(QWidget* form, const char* name, bool enabled);
bool CommandEnabled(QWidget* form, const char* name);
void SetSideButtonState(QWidget* form, const char* name, bool enabled);

// Shows or hides the top menus of a match ("Partie" to "Aide", the board
// menu excepted).
void ShowOnlineMenus(QWidget* form, bool visible);

struct PhaseHooks {
  std::function<void(const std::string& text)> SetStatusText = [](const std::string&) {};
  std::function<void()> EraseMarker = [] {};
  std::function<bool()> Connected = [] { return false; };
};
// Every member by name (see platform/base/Members.h).
#define DICEBROOK_PHASEHOOKS_MEMBERS(X) \
  X(SetStatusText) X(EraseMarker) X(Connected)
DICEBROOK_MEMBER_LIST(PhaseHooks, DICEBROOK_PHASEHOOKS_MEMBERS);

// Everything SetGamePhase does after storing the phase.
void RefreshForPhase(QWidget* form, int phase, const PhaseHooks& hooks);

}  // namespace board
