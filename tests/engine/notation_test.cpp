/*
 * Checks how moves, points, recorded entries and a whole game are turned into text.
 * Settings::Rules::Notation picks one of two styles: plain numbers such as 13/7, or board halves
 * such as b12-a7. It is global, as are Game, Ops and GameRecord, so the fixture resets them around
 * each test. Message texts are faked as their numbers, which lets expected strings show which
 * message was used.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "engine/GameRecord.h"
#include "engine/GameState.h"
#include "engine/Notation.h"
#include "engine/Operations.h"
#include "engine/PointBoard.h"
#include "engine/Settings.h"
#include "platform/base/IniFile.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class NotationTest : public testing::Test {
 protected:
  void SetUp() override {
    Game = GameState{};
    Ops = EngineOps{};
    // Message n reads "<n>", but the two halves of the board read "a" and "b".
    Ops.MessageText = [](int n) {
      if (n == 2) return std::string("a");
      if (n == 3) return std::string("b");
      return "<" + std::to_string(n) + ">";
    };
    GameRecord.Init();
    Settings::Rules::Notation = false;
  }
  void TearDown() override {
    Ops = EngineOps{};
    GameRecord.Init();
    Settings::Rules::Notation = true;
  }
};

// Counts are signed: positive for side 1, negative for side 2. Points are 1 to 24, with side 1's
// bar at 25 and side 2's at 0.
PointBoard StartCounts() {
  BoardRecord b{};
  FillStartPosition(b, 1);
  return MakePointBoard(b, kWhite);
}

}  // namespace

TEST_F(NotationTest, PlaysInBothStyles) {
  PointBoard hitOn7 = StartCounts();
  hitOn7[7] = -1;
  PointBoard openBoard{};
  // The from array holds the starting point of each part move in the mover's own numbering, and 0
  // fills unused places.
  struct Case { int style; Side side; const PointBoard* board; std::array<int, 4> from; int d1, d2; const char* text; };
  const PointBoard start = StartCounts();
  // Moves that continue one another merge: 13 with a 6 reaches 7, and 7 with a 1 reaches 6, so the
  // text is 13/6. Equal moves get a count, as in (24/20)x4. In the last row 13 - 5 = 8 and 8 - 5 =
  // 3 happen twice, giving one merged move with x2. Bearing off stops at 0 even when the die is
  // larger, as with 3 and a 4.
  const Case cases[] = {
      {0, kWhite, &start, {13, 8, 0, 0}, 6, 1, "13/7 8/7 "},
      {0, kWhite, &start, {13, 7, 0, 0}, 6, 1, "13/6 "},
      {0, kWhite, &start, {24, 24, 24, 24}, 4, 4, "(24/20)x4 "},
      {0, kWhite, &start, {24, 24, 13, 13}, 6, 6, "(24/18)x2 (13/7)x2 "},
      {0, kWhite, &openBoard, {24, 18, 12, 6}, 6, 6, "24/0 "},
      {0, kWhite, &openBoard, {25, 0, 0, 0}, 5, 0, "B/20 <4> "},
      {0, kWhite, &openBoard, {3, 0, 0, 0}, 4, 0, "3/0 <4> "},
      {0, kWhite, &hitOn7, {13, 7, 0, 0}, 6, 1, "13/7* 7/6 "},  // a hit never merges
      {0, kWhite, &start, {0, 0, 0, 0}, 5, 2, "<4> "},
      {1, kWhite, &start, {13, 8, 0, 0}, 6, 1, "b12-a7 a8-a7 "},
      {1, kWhite, &start, {13, 7, 0, 0}, 6, 1, "b12-a6 "},
      {1, kWhite, &hitOn7, {13, 7, 0, 0}, 6, 1, "b12xa7 a7-a6 "},
      {1, kWhite, &openBoard, {25, 3, 0, 0}, 5, 4, "0-b5 a3-0 "},  // entering and bearing off both read "0"
      // Side 2's own 13 and 8 are side 1's 12 and 17.
      {1, kBlack, &start, {13, 8, 0, 0}, 6, 1, "a12-b7 b8-b7 "},
      {1, kBlack, &start, {13, 8, 13, 8}, 5, 5, "(a12-b3)x2 "},
  };
  for (const Case& c : cases) {
    Settings::Rules::Notation = c.style == 1;
    EXPECT_EQ(PlayText(c.side, *c.board, c.from, c.d1, c.d2), c.text) << c.text;
  }
}

// In the second style points 1 to 12 are a1 to a12, and 13 to 24 count back as b12 to b1: 25 - 13
// = 12 gives b12. For side 2 the point is first turned into side 1's numbering. The plain style
// keeps the mover's own number, so side 2's 13 stays 13.
TEST_F(NotationTest, PointsOfEachStyle) {
  Settings::Rules::Notation = false;
  EXPECT_EQ(PointText(25, false, kWhite), "B");
  EXPECT_EQ(PointText(0, true, kWhite), "0");
  EXPECT_EQ(PointText(13, false, kBlack), "13");
  Settings::Rules::Notation = true;
  EXPECT_EQ(PointText(25, false, kWhite), "0");
  EXPECT_EQ(PointText(12, false, kWhite), "a12");
  EXPECT_EQ(PointText(13, false, kWhite), "b12");
  EXPECT_EQ(PointText(24, false, kWhite), "b1");
  EXPECT_EQ(PointText(1, false, kBlack), "b1");  // side 2's 1-point is side 1's 24
}

TEST_F(NotationTest, TheSettingsFileChoosesTheStyle) {
  // The process id keeps test runs at the same time from sharing one file.
  const fs::path ini = fs::temp_directory_path() / ("notation-" + std::to_string(::getpid()) + ".ini");
  for (const auto& [value, point] : {std::pair{"0", "B"}, std::pair{"1", "0"}}) {
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // IniFile reads it.
    std::ofstream(ini) << "[Rules]\r\nNotation=" << value << "\r\n";
    LoadSettings(platform::IniFile(ini));
    EXPECT_EQ(PointText(25, false, kWhite), point) << value;
  }
  fs::remove(ini);
}

TEST_F(NotationTest, EntriesWithAndWithoutDice) {
  BoardRecord b{};
  FillStartPosition(b, 1);
  // Each entry is completed before the next AddPosition, so no earlier reference is used once the
  // record has grown.
  TRecordEntry& e1 = GameRecord.AddPosition(1, kNoSide, b, 1);
  e1.Position.Dice = {6, 1};
  e1.AddPartMove(13, 6);
  e1.AddPartMove(8, 1);
  EXPECT_EQ(EntryText(e1), "6:1 13/7 8/7 ");
  // Side 2's from-points are stored in side 1's numbering.
  TRecordEntry& e2 = GameRecord.AddPosition(1, kNoSide, b, 2);
  e2.Position.Dice = {3, 3};
  // 25 - 17 = 8 in side 2's own numbering, and 8 - 3 = 5. Two of a double's four moves are played,
  // so <4> follows.
  e2.AddPartMove(17, 3);
  e2.AddPartMove(17, 3);
  EXPECT_EQ(EntryText(e2), "3:3 (8/5)x2 <4> ");
  TRecordEntry& e3 = GameRecord.AddPosition(1, kNoSide, b, 1);
  EXPECT_EQ(EntryText(e3), "<31>");
}

namespace {
// A small game: side 1 plays a 6-1, side 2 doubles, side 1 takes, side 2
// plays a 3-3; side 1 redoubles and side 2 refuses.
void RecordRefusedDoubleGame(const BoardRecord& b) {
  TRecordEntry& e1 = GameRecord.AddPosition(1, kNoSide, b, 1);
  e1.Position.Dice = {6, 1};
  e1.AddPartMove(13, 6);
  e1.AddPartMove(8, 1);
  TRecordEntry& e2 = GameRecord.AddPosition(1, kNoSide, b, 2);
  e2.Position.Dice = {3, 3};
  e2.AddPartMove(17, 3);
  e2.AddPartMove(17, 3);
  // 25 - 12 = 13 and 13 - 3 = 10, printed as (13/10)x2.
  e2.AddPartMove(12, 3);
  e2.AddPartMove(12, 3);
  GameRecord.AddPosition(2, kWhite, b, 1);
  TRecordEntry& final = GameRecord.AddPosition(4, kWhite, b, 3);
  final.Position.CubeWord = 0;
}
}  // namespace

TEST_F(NotationTest, ExportedTextOfASmallGame) {
  // Side 1 ("O"): 2 on 24, 6 on 6, 1 on the bar; side 2 ("X"): 12 on 19, 1 on the bar.
  PointBoard counts{};
  counts[24] = 2;
  counts[6] = 6;
  counts[25] = 1;
  counts[19] = -12;
  counts[0] = -1;
  // The next free entry for each side: side 1 owns entries 1 to 15 and side 2 owns 16 to 30.
  int next[2] = {1, 16};
  for (int p = 0; p < 26; ++p)
    for (int h = 0; h < std::abs(counts[p]); ++h) {
      const Side s = counts[p] > 0 ? kWhite : kBlack;
      // The checker's position is stored as a point within a zone, plus its height in the stack
      // counted from 0.
      Game.Board[next[s - 1]++] = CheckerEntry{static_cast<std::uint8_t>(PointInZoneOf(p, kWhite)),
                                              static_cast<std::uint8_t>(ZoneOfPoint(p, kWhite)), static_cast<std::uint8_t>(h), s};
    }
  // The unused entries become checkers borne off, so each side has 15: six for side 1 (15 - 9) and
  // two for side 2 (15 - 13).
  for (Side s : {kWhite, kBlack})
    for (int e = next[s - 1]; e < FirstEntryOf(s) + 15; ++e) Game.Board[e] = CheckerEntry{0, kZoneOff, 0, s};
  // Phase, dice and cube feed the two lines below the board: the dice read 3<109>5 and the cube
  // <245>2<247>.
  Game.SideToMove = kWhite;
  Game.GamePhase = kPhaseMoving;
  Game.Dice = {3, 5};
  Game.CubeValue = 2;
  Game.CubeOwner = kBlack;
  BoardRecord start{};
  FillStartPosition(start, 1);
  RecordRefusedDoubleGame(start);

  // A column has five rows. A taller stack shows four checkers and its total in the fifth row, as
  // with 12 on point 19 and 6 on point 6.
  const std::string expected =
      "   12 11 10 9  8  7       6  5  4  3  2  1  \r\n"
      " +------------------+---+------------------+\r\n"
      " |                  |   | X              O |\r\n"
      " |                  |   | X              O |\r\n"
      " |                  |   | X                |\r\n"
      " |                  |   | X                |\r\n"
      " |                  | O | 12               |\r\n"
      " |                  |Bar|                  |\r\n"
      " |                  | X | 6                |\r\n"
      " |                  |   | O                |\r\n"
      " |                  |   | O                |\r\n"
      " |                  |   | O                |\r\n"
      " |                  |   | O                |\r\n"
      " +------------------+---+------------------+\r\n"
      "   12 11 10 9  8  7       6  5  4  3  2  1  \r\n"
      "\r\n"
      "<7> <243> 3<109>5\r\n"
      "<245>2<247>\r\n"
      "6:1 13/7 8/7 \r\n"
      "    <23> / <24>\r\n"
      "    3:3 (8/5)x2 (13/10)x2 \r\n"
      "<23> / <26>\r\n"
      "<19>\r\n";
  EXPECT_EQ(GameText(false, 'X', 'O'), expected);

  // The line-drawing frame uses the OEM code page's box characters.
  const std::string framed = GameText(true, 'X', 'O');
  // Each board line is 44 characters plus a line end, 46 bytes in all, so offset 46 is the top
  // frame and 92 the first row below it.
  EXPECT_EQ(framed.substr(46, 46), " \xDA" + std::string(18, '\xC4') + "\xC2\xC4\xC4\xC4\xC2" + std::string(18, '\xC4') + "\xBF\r\n");
  EXPECT_EQ(framed.substr(92, 4), " \xB3  ");

  // The file is the same text.
  const fs::path file = fs::temp_directory_path() / ("dicebrook-export-" + std::to_string(::getpid()) + ".txt");
  ASSERT_FALSE(ExportGameText(file.string(), false, 'X', 'O'));
  // Binary mode keeps the \r\n pairs unchanged for the comparison.
  std::ifstream in(file, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), expected);
  fs::remove(file);
  // A missing folder is reported as an error, not created.
  EXPECT_TRUE(ExportGameText((fs::temp_directory_path() / "no-such-folder-here" / "x.txt").string(), false, 'X', 'O'));
}

TEST_F(NotationTest, CubeActionsAndResignationInTheList) {
  BoardRecord start{};
  FillStartPosition(start, 1);
  Game.GamePhase = kPhaseEnded;
  Game.SideToMove = kBlack;
  TRecordEntry& e1 = GameRecord.AddPosition(1, kNoSide, start, 2);  // side 2 doubles, side 1 beavers
  e1.Position.Dice = {2, 1};
  // Side 1's point 1 is side 2's 24, so dice 2 and 1 give 24/22 and 24/23.
  e1.AddPartMove(1, 2);
  e1.AddPartMove(1, 1);
  GameRecord.AddPosition(4, kWhite, start, 1);  // side 1 resigns
  TRecordEntry& final = GameRecord.AddPosition(4, kWhite, start, 4);
  final.Position.CubeWord = 4096;
  const std::string text = GameText(false, 'X', 'O');
  const std::size_t list = text.find("<8> \r\n");
  // Without this stop, substr would throw when the marker is not found. Comparing from the marker
  // on leaves the board drawing out of this test.
  ASSERT_NE(list, std::string::npos);
  EXPECT_EQ(text.substr(list), "<8> \r\n    <23> / <25>\r\n    2:1 24/22 24/23 \r\n<27> / \r\n<19>\r\n");
}
