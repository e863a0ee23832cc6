// The program's own installation of every operation table that a Qt-free
// layer declares (engine, network client, lobby base) and of the board
// window's start-up parts: main() runs it before the board window is made,
// and tests run the same code.
#pragma once

namespace app {

// Also runs the network unit's initialisation (empty rings, start flags).
void InstallProgramOperations();

}  // namespace app
