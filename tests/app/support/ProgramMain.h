// The program as main() runs it: its own installation of the operations,
// then the board window's start-up and its loop with the real lobby.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace apptest {

// `adjust` runs once the operations are installed. The exit code.
int RunTheProgram(const QStringList& args, std::function<void(const QString&)> showFatal,
                  const std::function<void()>& adjust = {});

}  // namespace apptest
