// The board window's commands that open the options and evaluation
// dialogs, joined to its menu items and tool buttons.
#pragma once

namespace board {

class TMainForm;

// Connects "&Affichage...", "&Son...", "A&ides de jeu...", the "Options"
// tool button and "Evaluation" to their dialogs.
void ConnectDialogCommands(TMainForm& form);

// The options dialog's view of the board window.
struct OptionsBoard;
OptionsBoard BoardForOptions(TMainForm& form);

}  // namespace board
