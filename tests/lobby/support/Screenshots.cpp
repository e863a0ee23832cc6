/*
 * Turns a picture's name into a path in the screenshots folder beside the program folder, creating
 * that folder first.
 */
#include "lobby/support/Screenshots.h"

#include <QDir>

#include <cstdlib>

namespace testing_support {

QString ScreenshotPath(const QString& name) {
  const QString folder = QDir(QString::fromLocal8Bit(std::getenv("DICEBROOK_PROGRAM_DIR"))).filePath("../screenshots");
  QDir().mkpath(folder);
  return QDir(folder).filePath(name);
}

}  // namespace testing_support
