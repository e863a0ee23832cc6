// Where the window tests of the lobby leave their pictures (build/screenshots).
#pragma once

#include <QString>

namespace testing_support {

QString ScreenshotPath(const QString& name);

}  // namespace testing_support
