// The board window's commands that open the options and evaluation
// dialogs, joined to its menu items and tool buttons.
#pragma once

namespace board {

class TMainForm;

// Fills the board's command hooks of the options dialog ("&Affichage...",
// "&Son...", "A&ides de jeu...", the "Options" button) and of "Evaluation".
void ConnectDialogCommands(TMainForm& form);

// The options dialog's view of the board window.
struct OptionsBoard;
OptionsBoard BoardForOptions(TMainForm& form);

}  // namespace board
