// Puts the computer player's rules into the engine's table of operations.
#pragma once

namespace computer {

// The legal-plays questions of the turn driver and the board input.
void InstallLegalPlayOps();

}  // namespace computer
