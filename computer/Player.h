// Puts the computer player into the engine's operations.
#pragma once

namespace computer {

// Installs (true) or removes the thinking display as the progress callback.
void SetThinkingDisplay(bool show);

// Fills the engine's operations of the computer player: the style and the
// thinking display that a loaded profile asks for, the move choice and the
// cube decisions (with the legal-play rules). The profiles themselves are
// read and loaded by the engine's player files.
void InstallComputerOps();

}  // namespace computer
