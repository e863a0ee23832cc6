// The engine's operations whose counterparts are the board window's own
// labels, title and commands.
#pragma once

namespace board {

class TMainForm;

// Fills the match header, the player names and the double command of the
// engine's table with the window's controls.
void InstallWindowOperations(TMainForm& form);

}  // namespace board
