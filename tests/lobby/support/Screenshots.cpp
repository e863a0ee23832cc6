/*
 * Builds the paths that the lobby tests save pictures under, and grabs a list's viewport again and
 * again until its first row shows more than one colour.
 */
#include "lobby/support/Screenshots.h"

#include <QAbstractItemView>
#include <QDir>
#include <QTest>

#include <cstdlib>

#include <gtest/gtest.h>

#include "support/Patience.h"

namespace testing_support {

QString ScreenshotPath(const QString& name) {
  const QString folder = QDir(QString::fromLocal8Bit(std::getenv("DICEBROOK_PROGRAM_DIR"))).filePath("../screenshots");
  QDir().mkpath(folder);
  return QDir(folder).filePath(name);
}

QImage GrabDrawnRows(QAbstractItemView* list, int rowHeight) {
  // Each poll overwrites it, so the picture returned is the one that was judged drawn, or the last
  // blank one after a timeout.
  QImage shot;
  // An empty row is one colour; a drawn one has its text.
  const auto drawn = [&] {
    shot = list->viewport()->grab().toImage();
    for (int y = 0; y < rowHeight && y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x)
        if (shot.pixel(x, y) != shot.pixel(0, 0)) return true;
    return false;
  };
  EXPECT_TRUE(QTest::qWaitFor(drawn, testsupport::kPatienceMs))
      << "waited " << testsupport::kPatienceMs / 1000 << " s for " << list->objectName().toStdString()
      << " to draw its first row";
  return shot;
}

}  // namespace testing_support
