// The preview's reading of the server's position texts: the date, the view
// turned by the two flags, the cube and side texts, and refusals.
#include <gtest/gtest.h>

#include "engine/PositionString.h"
#include "lobby/base/Preview.h"
#include "lobby/support/LobbyFixture.h"

using namespace lobby;

namespace {

// Two own checkers on point 1, three of the other side on point 24, the
// side field 1 and the cube 4 owned by side 2, as a client writes it.
std::string Position(bool viewFlag, int cube = 4, int owner = 2) {
  // The two groups differ in size, so a turned board cannot pass for the one as written. In the
  // string returned, character 27 is the side field, 30 the cube value and 32 the start of the
  // seed; the refusal test cuts and patches at these offsets, plus 2 where "0:" stands in front.
  engine::PositionFields f;
  f.ViewFlag = viewFlag;
  f.Counts = {};
  f.Counts[1] = 2;
  f.Counts[24] = -3;
  f.SideField = engine::kWhite;
  f.OwnerField = static_cast<engine::Side>(owner);
  f.CubeValue = cube;
  f.Seed = 12345;
  return engine::FormatPositionString(f);
}

struct Placed {
  int White = 0, Black = 0;  // checkers on the board
  int WhiteOnPoint1 = 0, BlackOnPoint24 = 0;
};

// Sides are told apart by the entry's index alone: those below kFirstEntry2 are white's, the
// others black's. An entry without a point must be off the board, or the test fails with its
// index.
Placed Count(const PreviewPosition& p) {
  Placed c;
  for (int e = engine::kFirstEntry1; e < engine::kFirstEntry2 + engine::kCheckersPerSide; ++e) {
    const engine::CheckerEntry& ch = p.Checkers[static_cast<std::size_t>(e)];
    const int point = engine::PointOfPlace(ch.Zone, ch.PointInZone);
    if (point == engine::kNoPoint) {
      EXPECT_EQ(ch.Zone, engine::kZoneOff) << "entry " << e;
      continue;
    }
    if (e < engine::kFirstEntry2) {
      ++c.White;
      c.WhiteOnPoint1 += point == 1;
    } else {
      ++c.Black;
      c.BlackOnPoint24 += point == 24;
    }
  }
  return c;
}

class PreviewTest : public testing_support::LobbyTest {};

// The counts tell whether the view was turned: point n becomes 25 - n and the sides change places,
// so the 3 checkers on 24 become white's on 1 and the 2 on 1 become black's on 24. The side to
// move turns along from 2 to 1, and the cube's text from m247 to m246.
TEST_F(PreviewTest, FlagsDateCubeAndSideOfAReadablePosition) {
  struct Case {
    const char* name;
    std::string text;
    int language;
    const char* nickname;
    int white, black, side;
    std::string cube, date;
  };
  const Case cases[] = {
      // "0:" and the view flag "0": turned to the other side's view.
      {"turned", "0:" + Position(true), 1, "", 3, 2, 1, "4m246", ""},
      {"as written", "0:" + Position(false), 1, "", 2, 3, 2, "4m247", ""},
      {"operator's flag", "1:" + Position(false), 1, "", 3, 2, 1, "4m246", ""},
      {"during the move", "0:" + Position(false) + "D", 1, "", 2, 3, 2, "4m247", ""},
      {"date in French", "0:" + Position(false) + " 14/03/99", 1, "", 2, 3, 2, "4m247", "14/03/99"},
      {"date in English", "0:" + Position(false) + "D-14/03/99", 2, "", 2, 3, 2, "4m247", "03/14/99"},
      // A guest login ("-N°") always reads the text as the server's.
      {"guest", "1:" + Position(false), 1, "Guest-N\xB0" "12", 2, 3, 2, "4m247", ""},
      {"cube of 1", "0:" + Position(false, 1, 0), 1, "", 2, 3, 2, "1", ""},
      {"cube in the middle", "0:" + Position(false, 2, 0), 1, "", 2, 3, 2, "2m245", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The reading depends on these two globals: language 2 puts the month first, and a guest's
    // nickname overrides the leading "1". Each case sets both, so nothing carries over from the
    // case before.
    Prefs.Language = c.language;
    Nickname = c.nickname;
    PreviewPosition p;
    const PreviewReading r = ReadPreviewText(c.text, p);
    EXPECT_EQ(r.State, PreviewState::Shown);
    EXPECT_EQ(r.Date, c.date);
    EXPECT_EQ(r.Cube, c.cube);
    EXPECT_EQ(p.SideToMove, c.side);
    EXPECT_EQ(r.SideToMove, "m" + std::to_string(6 + c.side));
    const Placed placed = Count(p);
    EXPECT_EQ(placed.White, c.white);
    EXPECT_EQ(placed.Black, c.black);
    EXPECT_EQ(placed.WhiteOnPoint1, c.white);
    EXPECT_EQ(placed.BlackOnPoint24, c.black);
  }
}

// This text is a turned one, so white has the 3 checkers, at heights 0, 1 and 2, and the fourth
// entry stays off. Black's 2 start again at height 0.
TEST_F(PreviewTest, CheckersOfAPointStackFromTheFirstFreeEntry) {
  PreviewPosition p;
  ASSERT_TRUE(DecodePreviewPosition("1:" + Position(false), p));
  for (int h = 0; h < 3; ++h) {
    const engine::CheckerEntry& ch = p.Checkers[static_cast<std::size_t>(engine::kFirstEntry1 + h)];
    EXPECT_EQ(engine::PointOfPlace(ch.Zone, ch.PointInZone), 1);
    EXPECT_EQ(ch.Height, h);
  }
  EXPECT_EQ(p.Checkers[engine::kFirstEntry1 + 3].Zone, engine::kZoneOff);
  EXPECT_EQ(p.Checkers[engine::kFirstEntry2].Height, 0);
  EXPECT_EQ(p.Checkers[engine::kFirstEntry2 + 1].Height, 1);
}

TEST_F(PreviewTest, TextsWithoutAReadablePositionAreRefusedOrWaitForTheGame) {
  const std::string good = "0:" + Position(false);
  std::string badCount = good;
  badCount[5] = '\x7F';  // 47 checkers on a point
  std::string badSide = good;
  badSide[29] = ' ';  // side 0
  struct Case {
    const char* name;
    std::string text;
    PreviewState state;
  };
  // The cube of 3 comes with its colon and a seed, so the value alone causes the refusal; the 5000
  // digits are far more than an int can hold. One final D is accepted in the test above, two are
  // not.
  const Case cases[] = {
      {"empty", "", PreviewState::NotStarted},
      {"flag only", "0:", PreviewState::NotStarted},
      {"only a date", "14/03/99", PreviewState::NotStarted},
      {"three characters", "0:P", PreviewState::Refused},
      {"cut in the points", good.substr(0, 20), PreviewState::Refused},
      {"cut before the cube", good.substr(0, 31), PreviewState::Refused},
      {"no colon after the flag", "0" + good.substr(2), PreviewState::Refused},
      {"a count beyond 15", badCount, PreviewState::Refused},
      {"side 0", badSide, PreviewState::Refused},
      {"no seed", "0:" + Position(false).substr(0, 32), PreviewState::Refused},
      {"more after the seed", "0:" + Position(false) + "x", PreviewState::Refused},
      {"two final D", "0:" + Position(false) + "DD", PreviewState::Refused},
      {"a long tail", "0:" + Position(false) + std::string(5000, '7'), PreviewState::Refused},
      {"a cube of 3", "0:" + Position(false).substr(0, 30) + "3:1", PreviewState::Refused},
      {"a cube of many digits", "0:" + Position(false).substr(0, 30) + std::string(5000, '9'), PreviewState::Refused},
      {"garbage", std::string(300, '\xFF'), PreviewState::Refused},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PreviewPosition p;
    // A good position is decoded first so that leftovers show: after a refusal none of its
    // checkers may remain on the board.
    ASSERT_TRUE(DecodePreviewPosition(good, p));
    const PreviewReading r = ReadPreviewText(c.text, p);
    EXPECT_EQ(r.State, c.state);
    // With no cube to show, both states give the text of a cube of 1.
    EXPECT_EQ(r.Cube, "1");
    if (c.state == PreviewState::Refused) {
      EXPECT_EQ(r.SideToMove, "");
      EXPECT_EQ(Count(p).White + Count(p).Black, 0);
    } else {
      // Too short to hold a position: the checkers and the side stay.
      EXPECT_EQ(Count(p).White, 2);
      EXPECT_EQ(p.SideToMove, 2);
    }
  }
}

}  // namespace
