// The program's own installation of every operation table that a Qt-free
// layer declares (engine, network client, lobby base) and of the board
// window's start-up parts: main() runs it before the board window is made,
// and tests run the same code.
#pragma once

#include <string>

namespace app {

// Also runs the network unit's initialisation (empty rings, start flags).
void InstallProgramOperations();

// An exception that reached the event loop. Once the login has installed the
// logger (not with the developer switch "ZRW"), "##Except :" and the message
// go to the connection log's error list, then to its protocol list;
// before that the platform's default applies: the error stream and a box.
void HandleException(const std::string& message);
bool ExceptionLoggerInstalled();

}  // namespace app
