/*
 * Compares two pictures pixel by pixel, giving up at once on a size mismatch and after five
 * differing pixels.
 */
#include "components/support/Pixels.h"

#include <gtest/gtest.h>

void ExpectSameImage(const QImage& actual, const QImage& expected, const std::string& what) {
  ASSERT_EQ(actual.size(), expected.size()) << what;
  // One format for both, without alpha, so only the colours count.
  const QImage a = actual.convertToFormat(QImage::Format_RGB32);
  const QImage e = expected.convertToFormat(QImage::Format_RGB32);
  int wrong = 0;
  for (int y = 0; y < a.height() && wrong < 5; ++y)
    for (int x = 0; x < a.width() && wrong < 5; ++x)
      if (a.pixel(x, y) != e.pixel(x, y)) {
        ADD_FAILURE() << what << ": pixel (" << x << ", " << y << ") is " << std::hex << a.pixel(x, y) << ", not "
                      << e.pixel(x, y);
        ++wrong;
      }
}
