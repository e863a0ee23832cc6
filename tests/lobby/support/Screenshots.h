// Where the window tests of the lobby leave their pictures (build/screenshots).
#pragma once

#include <QImage>
#include <QString>

class QAbstractItemView;

namespace testing_support {

QString ScreenshotPath(const QString& name);

// The list's viewport once its first row is drawn: a list lays new rows out
// on a later turn of the loop. Fails the test, saying so, if it never is.
QImage GrabDrawnRows(QAbstractItemView* list, int rowHeight = 13);

}  // namespace testing_support
