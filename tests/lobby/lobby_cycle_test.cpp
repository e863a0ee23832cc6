// Where the board window comes back for a match.
#include <gtest/gtest.h>

#include "lobby/LobbyCycle.h"

namespace {

// The centre is (1024 - 640) / 2 = 192 and (768 - 500) / 2 = 134. An unset coordinate is centred
// alone, while a place off the screen is centred on both axes.
TEST(BoardPlaceForMatch, StoredPlaceUnlessUnsetOrOffTheScreen) {
  const QSize screen(1024, 768), window(640, 500);
  // The caption decides the upper limit: -20 + 20 = 0 still counts as on the screen, -21 + 20 = -1
  // does not.
  const int caption = 20;
  const QPoint centre(192, 134);
  struct Case {
    const char* what;
    QPoint stored, expected;
  } cases[] = {
      {"the stored place", {30, 20}, {30, 20}},
      {"both unset", {-1, -1}, centre},
      {"the left unset", {-1, 40}, {192, 40}},
      {"the top unset", {50, -1}, {50, 134}},
      {"partly off the right edge is still on", {1000, 20}, {1000, 20}},
      {"left of the screen's right edge", {1025, 20}, centre},
      {"right edge left of the screen", {-641, 20}, centre},
      {"right edge just on", {-640, 20}, {-640, 20}},
      {"below the screen", {30, 769}, centre},
      {"caption above the screen", {30, -21}, centre},
      {"caption just on", {30, -20}, {30, -20}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(lobby::BoardPlaceForMatch(c.stored, window, caption, screen), c.expected) << c.what;
}

}  // namespace
