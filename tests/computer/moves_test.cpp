/*
 * Checks the movement rules in layers: one die applied to a board, then the full list of plays for
 * a roll, then the yes-or-no questions asked of a board record and the operations installed for
 * the engine. Boards are 26 counts seen from the mover, own checkers positive and the opponent's
 * negative, with index 25 the mover's bar and index 0 the opponent's. Hand-made positions fix
 * single rules, and a separate Python script checks the generator in bulk on random ones. The
 * board text format and the index bit sets have tests of their own. The engine's global operations
 * are the one shared state changed here, and that test puts the defaults back.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#include "computer/BoardBits.h"
#include "computer/BoardText.h"
#include "computer/Install.h"
#include "computer/Moves.h"
#include "computer/support/Boards.h"
#include "engine/GameState.h"
#include "engine/Operations.h"
#include "engine/TurnDriver.h"

using namespace computer;
using testboards::Boards;
using testboards::Make;
using testboards::Record;

namespace {

// One row of the one-die table. For a refused move the after board is left empty and not read,
// because the expected result is then the starting board itself.
struct DieCase {
  const char* what;
  PointBoard board;
  int from, die;
  bool legal;
  PointBoard after;  // when legal
};

TEST(ApplyDie, FollowsEveryRuleOfOnePartMove) {
  // The checker on the bar enters on 25 minus the die: a 1 lands on the open 24, a 3 on 22, which
  // two opposing checkers hold.
  const PointBoard onBar = Make({{25, 1}, {13, 2}}, {{22, 2}});
  // With the highest checker on 5, a 6 may bear off from 5 but not from 3, since a larger die than
  // needed works only from the highest occupied point.
  const PointBoard home = Make({{5, 2}, {3, 1}});
  const DieCase cases[] = {
      {"plain move", Make({{13, 2}}), 13, 5, true, Make({{13, 1}, {8, 1}})},
      {"no own checker", Make({{13, 2}}), 12, 5, false, {}},
      {"point held", Make({{13, 2}}, {{8, 2}}), 13, 5, false, {}},
      {"hit a blot", Make({{13, 2}}, {{8, 1}}), 13, 5, true, Make({{13, 1}, {8, 1}}, {{0, 1}})},
      {"bar first", onBar, 13, 1, false, {}},
      {"enter", onBar, 25, 1, true, Make({{24, 1}, {13, 2}}, {{22, 2}})},
      {"enter on a held point", onBar, 25, 3, false, {}},
      {"exact bear-off", home, 5, 5, true, Make({{5, 1}, {3, 1}})},
      {"higher die from the highest point", home, 5, 6, true, Make({{5, 1}, {3, 1}})},
      {"higher die below a higher checker", home, 3, 6, false, {}},
      {"bear-off with a checker outside", Make({{5, 2}, {7, 1}}), 5, 5, false, {}},
      {"bear-off with a checker on the bar", Make({{5, 2}, {25, 1}}), 5, 5, false, {}},
      {"die 0 is always played", home, 0, 0, true, home},
      {"from-point 0", Make({{13, 2}}, {{0, 1}}), 0, 3, false, {}},
      {"from-point beyond the bar", home, 26, 1, false, {}},
      {"negative die", home, 5, -1, false, {}},
      {"die beyond the test die", home, 5, 8, false, {}},
      {"test die 7", Make({{13, 1}}), 13, 7, true, Make({{6, 1}})},
  };
  for (const auto& c : cases) {
    PointBoard b = c.board;
    EXPECT_EQ(ApplyDie(b, c.from, c.die), c.legal) << c.what;
    // A refused move must leave the board exactly as it was, so callers can try a die without
    // first taking a copy.
    EXPECT_EQ(b, c.legal ? c.after : c.board) << c.what;
  }
}

TEST(PointBoards, MirrorAndSidesAgree) {
  engine::BoardRecord record{};
  engine::FillStartPosition(record, 0);
  const PointBoard white = engine::MakePointBoard(record, engine::kWhite);
  EXPECT_EQ(white, testboards::Start());
  // Building the board for the other side must equal mirroring this side's board, so code may use
  // either way to change the point of view.
  EXPECT_EQ(engine::MakePointBoard(record, engine::kBlack), engine::MirrorBoard(white));
  EXPECT_EQ(engine::MirrorBoard(engine::MirrorBoard(white)), white);
  // The start count is 24x2 + 13x5 + 8x3 + 6x5 = 167 pips for each side.
  EXPECT_EQ(PipCounts(record), (std::array<std::uint16_t, 2>{167, 167}));
  EXPECT_FALSE(IsPureRace(record));
  // The highest own checker is on 6 and the lowest opposing one on 7, so the two sides have
  // already passed each other.
  EXPECT_TRUE(IsPureRace(Make({{6, 3}, {2, 1}}, {{7, 2}, {20, 1}})));
  EXPECT_FALSE(IsPureRace(Make({{6, 3}}, {{0, 1}})));  // a checker on its bar
}

// Duplicates are dropped here, so the result counts distinct final boards and not the ways to
// reach them.
int CountPlays(const PointBoard& b, int a, int d) {
  TMoveList list;
  return GenerateMoves(b, a, d, list, false);
}

TEST(GenerateMoves, StartPositionCounts) {
  EXPECT_EQ(CountPlays(testboards::Start(), 3, 1), 16);
  EXPECT_EQ(CountPlays(testboards::Start(), 1, 1), 42);
  // For 6-6 only 24/18 (at most twice), 13/7 (at most four times) and 8/2 (at most three times)
  // are open, as 12 and 1 are held. Choosing four parts gives 4 plays with no checker from 24, 4
  // with one and 3 with two: 11.
  EXPECT_EQ(CountPlays(testboards::Start(), 6, 6), 11);
}

// One roll and the complete set of boards it may lead to; an empty set means that no play exists.
// The twoDice value counts only when there is at least one play.
struct RollCase {
  const char* what;
  PointBoard board;
  int a, b;
  std::set<PointBoard> boards;
  bool twoDice;
};

// In the row with one order blocked, playing the 3 first (bar/22) leaves 16 and 2 held against the
// 6, while bar/19 with the 6 still allows 8/5. As one order uses both dice, the plays that use
// only one must not appear.
TEST(GenerateMoves, HandMadePositions) {
  const RollCase cases[] = {
      {"dance: every entry point held", Make({{25, 1}, {6, 3}}, {{19, 2}, {20, 2}, {21, 2}, {22, 2}, {23, 2}, {24, 2}}),
       6, 5, {}, false},
      {"only one die at a time: the larger", Make({{13, 1}}, {{2, 2}}), 6, 5, {Make({{7, 1}}, {{2, 2}})}, false},
      {"only one die at a time, larger given second", Make({{13, 1}}, {{2, 2}}), 5, 6, {Make({{7, 1}}, {{2, 2}})},
       false},
      {"only the smaller die can be played", Make({{13, 1}}, {{7, 2}, {2, 2}}), 6, 5, {Make({{8, 1}}, {{7, 2}, {2, 2}})},
       false},
      {"one order blocks the other die", Make({{25, 1}, {8, 1}}, {{16, 2}, {2, 2}}), 3, 6,
       {Make({{19, 1}, {5, 1}}, {{16, 2}, {2, 2}})}, true},
      {"bear off with higher dice", Make({{3, 1}, {2, 1}}), 6, 5, {Make({})}, true},
      {"last checker off: one die", Make({{2, 1}}), 6, 5, {Make({})}, false},
      {"doublet played partly", Make({{13, 1}}, {{1, 2}}), 4, 4, {Make({{5, 1}}, {{1, 2}})}, true},
      {"doublet that cannot be played", Make({{25, 1}, {10, 1}}, {{21, 2}}), 4, 4, {}, true},
  };
  for (const auto& c : cases) {
    TMoveList list;
    const int n = GenerateMoves(c.board, c.a, c.b, list, false);
    EXPECT_EQ(n, static_cast<int>(list.size())) << c.what;
    EXPECT_EQ(Boards(list), c.boards) << c.what;
    // The set comparison above would hide a repeated board; equal sizes show that the list has
    // none.
    EXPECT_EQ(static_cast<int>(c.boards.size()), n) << c.what;
    if (n > 0) {
      EXPECT_EQ(list.TwoDiceUsed(), c.twoDice) << c.what;
    }
  }
}

TEST(GenerateMoves, PlayFieldsNameThePartsAndTheUnplayedDice) {
  TMoveList list;
  ASSERT_EQ(GenerateMoves(Make({{13, 1}}, {{2, 2}}), 5, 6, list, false), 1);
  // From has an entry for each part played and zeros after it, so the zeros, not the dice, tell
  // how long the play is.
  EXPECT_EQ(list[0].From, (std::array<std::uint8_t, 4>{13, 0, 0, 0}));
  // The roll was given as 5, 6 but the played 6 comes first and the unplayed 5 follows. A doublet
  // likewise lists all four dice even when only two parts were played.
  EXPECT_EQ(list[0].Dice, (std::array<std::uint8_t, 4>{6, 5, 0, 0}));
  ASSERT_EQ(GenerateMoves(Make({{13, 1}}, {{1, 2}}), 4, 4, list, false), 1);
  EXPECT_EQ(list[0].From, (std::array<std::uint8_t, 4>{13, 9, 0, 0}));
  EXPECT_EQ(list[0].Dice, (std::array<std::uint8_t, 4>{4, 4, 4, 4}));
}

TEST(GenerateMoves, DuplicatesAndOrder) {
  // 13/8 13/10 and 13/10 13/8 reach one board.
  const PointBoard b = Make({{13, 2}});
  TMoveList list;
  const int kept = GenerateMoves(b, 5, 3, list, true);
  const int distinct = GenerateMoves(b, 5, 3, list, false);
  EXPECT_GT(kept, distinct);
  EXPECT_EQ(distinct, static_cast<int>(Boards(list).size()));

  // Best first; equal scores put the later-generated play first.
  struct ByPointSix : BoardScorer {
    // From the start position 6-5 leaves the 6-point occupied in every play, because 6/1 is held
    // and bearing off is not yet allowed. All scores are therefore 1, and the order comes from Seq
    // alone.
    double Score(const PointBoard& x) const override { return x[6] > 0 ? 1 : 0; }
  } scorer;
  GenerateMoves(testboards::Start(), 6, 5, list, false, &scorer);
  for (std::size_t i = 1; i < list.size(); ++i) {
    EXPECT_GE(list[i - 1].Eval, list[i].Eval);
    if (list[i - 1].Eval == list[i].Eval) {
      EXPECT_GT(list[i - 1].Seq, list[i].Seq);
    }
  }
  // The first generated play (highest from-points) of the lowest score is last.
  EXPECT_EQ(list[list.size() - 1].From[0], 24);
}

TEST(GenerateMoves, KeptDuplicatesOfPartialDoubletsAreCountedPerTry) {
  // 13/9/5 and the 1 is held: the tries 13-9-9-9, 13-9-9-1 and 13-9-1-1 each
  // offer the same two-part play; with duplicates kept all three stay.
  const PointBoard b = Make({{13, 1}}, {{1, 2}});
  TMoveList list;
  // The duplicates differ only in the parts that were tried and could not be played, so the kept
  // count is larger than the number of different plays.
  EXPECT_EQ(GenerateMoves(b, 4, 4, list, true), 3);
  EXPECT_EQ(GenerateMoves(b, 4, 4, list, false), 1);
}

TEST(RecordQuestions, TurnDriverTests) {
  const auto dance = Record(Make({{25, 1}, {6, 3}}, {{19, 2}, {20, 2}, {21, 2}, {22, 2}, {23, 2}, {24, 2}}));
  EXPECT_FALSE(CanPlayDieFor(dance, engine::kWhite, 6));
  EXPECT_FALSE(CanPlayDieFor(dance, engine::kWhite, 5));
  // The answer is also true when neither die can be played, so it does not by itself promise that
  // a play exists.
  EXPECT_TRUE(MustPlayLargerDie(dance, engine::kWhite, 6, 5));
  EXPECT_FALSE(HasSingleMove(dance, engine::kWhite, 6, 5));

  const auto larger = Record(Make({{13, 1}}, {{2, 2}}));
  EXPECT_TRUE(MustPlayLargerDie(larger, engine::kWhite, 5, 6));
  EXPECT_TRUE(HasSingleMove(larger, engine::kWhite, 5, 6));
  // Equal dice have no larger one, so a doublet gives false.
  EXPECT_FALSE(MustPlayLargerDie(larger, engine::kWhite, 3, 3));

  engine::BoardRecord start{};
  engine::FillStartPosition(start, 0);
  EXPECT_FALSE(MustPlayLargerDie(start, engine::kWhite, 3, 1));
  EXPECT_FALSE(HasSingleMove(start, engine::kBlack, 3, 1));
  // Side 2's 24-point is side 1's point 1.
  EXPECT_TRUE(CanMoveChecker(start, engine::kBlack, 1, 3));
  EXPECT_FALSE(CanMoveChecker(start, engine::kBlack, 1, 5));  // its 19 is side 1's 6: held
  EXPECT_TRUE(CanPlayDieFor(start, engine::kWhite, 6));

  // Unknown sides, points and dice never index anything.
  EXPECT_FALSE(CanMoveChecker(start, 3, 1, 3));
  EXPECT_FALSE(CanMoveChecker(start, engine::kWhite, 255, 3));
  EXPECT_FALSE(FirstMoveAllowed(start, engine::kWhite, 13, -4, 1));
  EXPECT_FALSE(CanPlayDieFor(start, 0, 3));
}

TEST(RecordQuestions, FirstMoveAllowed) {
  // bar/22 blocks the 6, bar/19 leaves the 3: only the 6 may come first.
  const auto r = Record(Make({{25, 1}, {8, 1}}, {{16, 2}, {2, 2}}));
  EXPECT_TRUE(FirstMoveAllowed(r, engine::kWhite, 25, 6, 3));
  // The fourth argument is the die about to be played and the fifth is the one left over; swapping
  // them turns the answer around.
  EXPECT_FALSE(FirstMoveAllowed(r, engine::kWhite, 25, 3, 6));
  // Doublet: allowed exactly when the die can be played again.
  const auto single = Record(Make({{13, 1}}, {{5, 2}}));
  EXPECT_FALSE(FirstMoveAllowed(single, engine::kWhite, 13, 4, 4));  // 9 then 5 is held
  const auto free = Record(Make({{13, 1}}));
  EXPECT_TRUE(FirstMoveAllowed(free, engine::kWhite, 13, 4, 4));
}

TEST(Install, FillsTheEngineOperations) {
  engine::BoardRecord start{};
  engine::FillStartPosition(start, 0);
  const PointBoard board = engine::MakePointBoard(start, engine::kWhite);
  // This must run before the install call, since it looks at the default operation, which says no
  // even to a die that could be played.
  EXPECT_FALSE(engine::Ops.CanPlayDieFor(board, 1));  // harmless default
  InstallLegalPlayOps();
  EXPECT_FALSE(engine::NoPlayPossible(start, engine::kWhite, 3, 1));
  EXPECT_TRUE(engine::NoPlayPossible(start, engine::kWhite, 0, 0));
  // A die of 0 counts as unplayable here, although ApplyDie accepts it as a move that changes
  // nothing.
  EXPECT_FALSE(engine::Ops.CanPlayDieFor(board, 0));
  EXPECT_TRUE(engine::Ops.CanPlayDieFor(board, 6));
  EXPECT_FALSE(engine::Ops.HasSingleMove(board, 3, 1));
  EXPECT_TRUE(engine::Ops.MustPlayLargerDie(Record(Make({{13, 1}}, {{2, 2}})), engine::kWhite, 5, 6));
  TMoveList list;
  GenerateMoves(board, 3, 1, list, false);
  // Index 3 exists because 3-1 has 16 plays from the start position.
  EXPECT_TRUE(engine::Ops.IsLegalPlay(board, 3, 1, list[3].Board));
  // Leaving the board unchanged is no legal play while the roll can be played.
  EXPECT_FALSE(engine::Ops.IsLegalPlay(board, 3, 1, board));
  // The operations are global to the process, so later tests would otherwise see the installed
  // ones. The checks above are EXPECTs, which let a failing test still get here.
  engine::Ops = engine::EngineOps{};
}

TEST(BoardText, RefusesBadLines) {
  PointBoard b;
  int x, y;
  std::string rest, error;
  const std::string start = computer::FormatBoard(testboards::Start());
  EXPECT_TRUE(ParseBoardLine(start + " 3 1 Expert", b, x, y, rest, error));
  EXPECT_EQ(b, testboards::Start());
  EXPECT_EQ(rest, "Expert");
  // A good line has 26 counts, then two dice from 1 to 6, then free text. The bad ones break one
  // of these: too few numbers, a die of 0 or 7, too many checkers, a checker on the wrong bar or a
  // count out of range.
  const std::string bad[] = {
      "1 2 3",
      start + " 0 1",
      start + " 3 7",
      "16 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 3 1",
      "0 0 0 0 0 0 9 9 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 3 1",  // 18 own checkers
      "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 -1 3 1",  // opponent on own bar
      "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 999 3 1",
  };
  for (const auto& line : bad) EXPECT_FALSE(ParseBoardLine(line, b, x, y, rest, error)) << line;
}

TEST(GenerateMoves, AgreesWithTheIndependentReference) {
  const char* python = std::getenv("PYTHON");
  const char* source = std::getenv("DICEBROOK_SOURCE_DIR");
  if (!python || !*python || !source) GTEST_SKIP() << "needs PYTHON and DICEBROOK_SOURCE_DIR";
  const auto positions = testboards::RandomPositions(60, 240);
  // Named per process: other builds may run this test at the same time.
  const std::string stem = ::testing::TempDir() + "reference_plays." + std::to_string(getpid());
  const std::string input = stem + ".in";
  const std::string output = stem + ".out";
  {
    // The enclosing block closes the stream, which flushes it; without that the script could read
    // a cut-off file.
    std::ofstream in(input);
    for (const auto& b : positions)
      for (int a = 1; a <= 6; ++a)
        for (int d = a; d <= 6; ++d) in << FormatBoard(b) << ' ' << d << ' ' << a << '\n';
  }
  const std::string command = std::string(python) + " " + source + "/tests/computer/reference_plays.py < " +
                              input + " > " + output;
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::ifstream in(input), out(output);
  std::string question, answer;
  TMoveList list;
  int lines = 0, mismatches = 0, plays = 0;
  // Questions and answers are read in step, one answer line for each question, so a missing answer
  // ends the test.
  while (std::getline(in, question)) {
    ASSERT_TRUE(std::getline(out, answer));
    PointBoard b;
    int a, d;
    std::string rest, error;
    ASSERT_TRUE(ParseBoardLine(question, b, a, d, rest, error)) << error;
    GenerateMoves(b, a, d, list, false);
    std::set<PointBoard> expected;
    std::stringstream pieces(answer);
    // An empty answer line gives no pieces and so an empty set, which stands for a roll with no
    // play.
    for (std::string piece; std::getline(pieces, piece, ';');) {
      PointBoard r;
      int x, y;
      // The parser insists on two dice, so a dummy 1 1 is added to each board and the values read
      // back are ignored.
      ASSERT_TRUE(ParseBoardLine(piece + " 1 1", r, x, y, rest, error)) << piece;
      expected.insert(r);
    }
    ++lines;
    plays += static_cast<int>(expected.size());
    // Every mismatch is counted, but only the first five are reported in detail.
    if (Boards(list) != expected && ++mismatches <= 5)
      ADD_FAILURE() << question << ": " << Boards(list).size() << " plays, reference " << expected.size();
  }
  EXPECT_EQ(mismatches, 0);
  // Each position has 21 rolls, 15 mixed and 6 doublets. Without this check an empty question file
  // would pass with no mismatches.
  EXPECT_EQ(lines, static_cast<int>(positions.size()) * 21);
  std::printf("%d positions x 21 rolls, %d plays, all agree\n", static_cast<int>(positions.size()), plays);
  // A failed ASSERT above returns before this point, so the two files then stay in the temporary
  // directory.
  std::remove(input.c_str());
  std::remove(output.c_str());
}

}  // namespace

TEST(BoardBits, VectorAndWordVersionsAgree) {
  // Every count a byte holds, at every index, among random others.
  auto plain = [](const PointBoard& b, CountSign sign) {
    std::uint32_t bits = 0;
    for (int k = 0; k < 26; ++k) {
      const bool has = sign == CountSign::Positive ? b[k] > 0 : sign == CountSign::Negative ? b[k] < 0 : b[k] < -1;
      // Bit k stands for index k, so the 26 indices fit in one 32-bit word.
      bits |= static_cast<std::uint32_t>(has) << k;
    }
    return bits;
  };
  std::mt19937 rng(7);
  // The counter is an int because an int8_t could never pass 127 and the loop would not end.
  for (int count = -128; count <= 127; ++count)
    for (int k = 0; k < 26; ++k) {
      PointBoard b{};
      // The remainder is made signed before 3 is taken away, giving -3 to 3; in unsigned
      // arithmetic the small values would wrap.
      for (auto& c : b) c = static_cast<std::int8_t>(static_cast<int>(rng() % 7) - 3);
      // This comes after the random fill, which would otherwise overwrite the count under test.
      b[k] = static_cast<std::int8_t>(count);
      for (CountSign sign : {CountSign::Positive, CountSign::Negative, CountSign::BelowMinusOne}) {
        ASSERT_EQ(IndexBits(b, sign), plain(b, sign)) << count << " at " << k;
        ASSERT_EQ(IndexBitsByWords(b, sign), plain(b, sign)) << count << " at " << k;
      }
    }
}

// The word-at-a-time index sets (the path of processors without vector
// compares) agree with the vector ones, on every count a byte can hold.
TEST(IndexBits, WordsAgreeWithVectors) {
  std::mt19937 rng(2027);
  // These are the ends of the byte range and the values around the compare limits: -1 is Negative
  // but not BelowMinusOne, while -2 is both.
  const std::int8_t edges[] = {-128, -127, -2, -1, 0, 1, 2, 127};
  for (int round = 0; round < 20000; ++round) {
    engine::PointBoard b{};
    // Odd rounds draw from the edge values, so that they often stand next to each other, where a
    // carry between bytes of a word would show. Even rounds take random bytes.
    for (auto& c : b) c = round % 2 ? edges[rng() % 8] : static_cast<std::int8_t>(rng());
    for (const computer::CountSign sign :
         {computer::CountSign::Positive, computer::CountSign::Negative, computer::CountSign::BelowMinusOne}) {
      std::uint32_t want = 0;
      for (int k = 0; k < 26; ++k) {
        const bool in = sign == computer::CountSign::Positive   ? b[k] > 0
                        : sign == computer::CountSign::Negative ? b[k] < 0
                                                                : b[k] < -1;
        want |= static_cast<std::uint32_t>(in) << k;
      }
      ASSERT_EQ(computer::IndexBitsByWords(b, sign), want) << round;
      ASSERT_EQ(computer::IndexBits(b, sign), want) << round;
    }
  }
}
