// The engine's operations whose counterparts are the board window's own
// labels, title and commands.
#pragma once

namespace Ui {
class TMainForm;
}

namespace board {

class TMainForm;

// Fills the match header, the player names and the double command of the
// engine's table with the window's controls.
void InstallWindowOperations(TMainForm& form);

// The status bar's two panels: the status panel Panel3 fills the bar, or
// with the match panel Panel5 shown is 440 pixels wide, and Panel5 runs
// from 5 pixels right of it to 637.
void LayOutStatusPanels(Ui::TMainForm& ui, bool matchPanel);

}  // namespace board
