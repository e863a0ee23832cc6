#include <gtest/gtest.h>

#include <string>

#include "engine/GameState.h"
#include "engine/Operations.h"
#include "engine/PointBoard.h"
#include "engine/PositionRecord.h"
#include "engine/PositionString.h"

using namespace engine;

namespace {

// Stacks per point (side 1's numbering): positive counts side 1's checkers.
BoardRecord BoardOf(const PointBoard& counts) {
  BoardRecord b{};
  b[kSentinelEntry] = CheckerEntry{0, 0, 0, 3};
  int next[2] = {kFirstEntry1, kFirstEntry2};
  for (int p = 0; p < 26; ++p)
    for (int h = 0; h < std::abs(counts[p]); ++h) {
      const Side s = counts[p] > 0 ? kWhite : kBlack;
      b[next[s - 1]++] = CheckerEntry{static_cast<std::uint8_t>(PointInZoneOf(p, kWhite)),
                                      static_cast<std::uint8_t>(ZoneOfPoint(p, kWhite)), static_cast<std::uint8_t>(h), s};
    }
  for (Side s : {kWhite, kBlack})
    for (int e = next[s - 1], h = 0; e < FirstEntryOf(s) + kCheckersPerSide; ++e, ++h)
      b[e] = CheckerEntry{0, kZoneOff, static_cast<std::uint8_t>(h), s};
  return b;
}

// Every checker's height is its rank among the checkers of its place.
void ExpectStackedHeights(const BoardRecord& b) {
  for (Side s : {kWhite, kBlack})
    for (int p = 0; p <= 25; ++p) {
      const int n = CheckersAt(b, p, s);
      if (n) {
        EXPECT_EQ(b[TopCheckerAt(b, p, s)].Height, n - 1) << "point " << p;
      }
    }
}

// An uneven position: side 1 has one on its bar and two off, side 2 one on
// its bar and one off.
const PointBoard kMiddleGame = {-1, -2, 0, 0, 0, 3, 4, 0, 2, 0, 0, 0, -4, 1, 0, 0, -3, 0, 0, -4, 0, 2, 0, 0, 0, 1};

class PositionTest : public testing::Test {
 protected:
  void SetUp() override {
    Game = GameState{};
    Ops = EngineOps{};
    DiceSeed = 0;
    SeedBeforeRoll = 0;
  }
  void TearDown() override { Ops = EngineOps{}; }
};

}  // namespace

// ---------------------------------------------------------------------------
// Position record

TEST_F(PositionTest, CubeWords) {
  struct Case { int value; Side owner; std::int16_t word; };
  const Case cases[] = {{1, kNoSide, 1}, {1, kBlack, 1}, {1, kWhite, 1}, {2, kBlack, -2}, {4, kWhite, 4}, {128, kBlack, -128}};
  for (const Case& c : cases) EXPECT_EQ(CubeWordOf(c.value, c.owner), c.word) << c.value << "/" << int(c.owner);
  const PositionBytes b = EncodePositionRecord(MakePositionRecord(Game.Board, 2, kBlack, 1));
  EXPECT_EQ(b[0], 0xFE);
  EXPECT_EQ(b[1], 0xFF);
  EXPECT_EQ(CubeOfWord(-2)->Owner, kBlack);
  EXPECT_EQ(CubeOfWord(1)->Owner, kNoSide);
  EXPECT_FALSE(CubeOfWord(kCubeWordRefused));
  EXPECT_FALSE(CubeOfWord(kCubeWordResigned));
  EXPECT_FALSE(CubeOfWord(3));
}

TEST_F(PositionTest, RecordBytesOfTheStandardStart) {
  Game.ServerMatchLength = 1;
  SetInitialPosition();
  PositionRecord r = MakePositionRecord(Game.Board, 2, kBlack, 4);
  r.Dice = {6, 1};
  // Written by hand from the start position: entries 1-15 on 24, 13, 8, 6;
  // entries 16-30 on 1, 12, 17, 19.
  const std::string hex =
      "feff"
      "040403030303030202020101010101" "010102020202020303030404040404"
      "060601010101010202020606060606" "010106060606060505050101010101"
      "060104";
  const PositionBytes bytes = EncodePositionRecord(r);
  std::string got;
  for (std::uint8_t byte : bytes) {
    static const char* digits = "0123456789abcdef";
    got += digits[byte >> 4];
    got += digits[byte & 15];
  }
  EXPECT_EQ(got, hex);
  EXPECT_EQ(DecodePositionRecord(bytes), r);
  EXPECT_EQ(SideOfSideByte(r.SideByte), kBlack);
  // Heights are rebuilt by stacking in entry order.
  BoardRecord base{};
  base[kSentinelEntry] = CheckerEntry{0, 0, 0, 3};
  const BoardRecord rebuilt = BoardOfRecord(r, base);
  EXPECT_EQ(rebuilt, Game.Board);
}

TEST_F(PositionTest, RecordCountsAndHeightsOfAMiddleGame) {
  const BoardRecord b = BoardOf(kMiddleGame);
  const PositionRecord r = MakePositionRecord(b, 1, kNoSide, 1);
  EXPECT_EQ(CountsOfRecord(r), kMiddleGame);
  BoardRecord base{};
  base[kSentinelEntry] = b[kSentinelEntry];
  EXPECT_EQ(BoardOfRecord(r, base), b);
}

TEST_F(PositionTest, DecodeRecordCubeOnlyWhenTheValueDiffers) {
  int redraws = 0;
  Ops.RedrawCube = [&] { ++redraws; };
  PositionRecord r;
  r.CubeWord = -4;
  Game.CubeValue = 2;
  Game.CubeOwner = kWhite;
  DecodeRecordCube(r, 2);
  EXPECT_EQ(Game.CubeValue, 2);
  EXPECT_EQ(redraws, 0);
  DecodeRecordCube(r, 4);
  EXPECT_EQ(Game.CubeValue, 4);
  EXPECT_EQ(Game.CubeOwner, kBlack);
  EXPECT_EQ(redraws, 1);
  r.CubeWord = kCubeWordResigned;  // an end mark is no cube
  DecodeRecordCube(r, 1);
  EXPECT_EQ(Game.CubeValue, 4);
}

// ---------------------------------------------------------------------------
// Position string

TEST_F(PositionTest, StandardStartString) {
  Game.ServerMatchLength = 1;
  SetInitialPosition();
  DiceSeed = 12345;
  Game.CubeValue = 1;
  for (Side s : {kWhite, kBlack}) {
    Game.SideToMove = s;
    EXPECT_EQ(WritePositionString(false), "1PNPPPPUPSPPPKUPPPMPKPPPPRP!!:1:12345");
  }
  const BoardRecord start = Game.Board;
  Game.Board = BoardRecord{};
  ASSERT_TRUE(ApplyPositionString("1PNPPPPUPSPPPKUPPPMPKPPPPRP!!:1:5"));
  EXPECT_EQ(MakePointBoard(Game.Board, kWhite), MakePointBoard(start, kWhite));
  ExpectStackedHeights(Game.Board);
  EXPECT_EQ(Game.SideToMove, kBlack);  // the string names the side that has just moved
  EXPECT_EQ(Game.CubeOwner, kNoSide);
  EXPECT_EQ(DiceSeed, 5u);
  EXPECT_EQ(Game.OffCount[0], 0);
  EXPECT_EQ(Game.OffCount[1], 0);
}

TEST_F(PositionTest, WrittenFieldsOfEachCase) {
  // Side 1 is local, side 2 the remote opponent; cube 2 owned by side 1.
  struct Case { Side toMove; bool duringMove; int version; const char* text; };
  const Case cases[] = {
      // After side 1's move: seen from side 1, side field 1.
      {kWhite, false, 20, "1ONPPPSTPRPPPLQPPMPPLPRPPPQ!\":2:-5"},
      // Side 2 to move: mirrored, side field 1, owner turned.
      {kBlack, false, 20, "0OPPPNPTPPSPPOTPPPNPLMPPPRQ!#:2:-5"},
      // During side 1's (local) move: side field 2, the seed before the roll, "D".
      {kWhite, true, 20, "1ONPPPSTPRPPPLQPPMPPLPRPPPQ\"\":2:77D"},
      // During side 2's (remote) move: mirrored twice, owner turned twice.
      {kBlack, true, 20, "1ONPPPSTPRPPPLQPPMPPLPRPPPQ!\":2:77D"},
      // Protocol 17 and below know no during-move form.
      {kWhite, true, 17, "1ONPPPSTPRPPPLQPPMPPLPRPPPQ!\":2:-5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Game = GameState{};
    Game.Board = BoardOf(kMiddleGame);
    Game.RemoteSide = kBlack;
    Game.OpponentStarts = c.toMove == kBlack && !c.duringMove;  // view flag "0" in that case only
    Game.ProtocolVersion = c.version;
    Game.SideToMove = c.toMove;
    Game.CubeValue = 2;
    Game.CubeOwner = kWhite;
    DiceSeed = static_cast<std::uint32_t>(-5);
    SeedBeforeRoll = 77;
    EXPECT_EQ(WritePositionString(c.duringMove), c.text);
  }
}

namespace {
// One client's view of a match between A and B: A is side 1 on both.
struct Client {
  bool isA;
  bool opponentStarts;
};
void BecomeClient(const Client& c) {
  Game.PlayerName = {"Alice", "Bob"};
  Game.OpponentName = c.isA ? "BOB" : "alice";  // compared without case
  Game.RemoteSide = c.isA ? kBlack : kWhite;
  Game.OpponentStarts = c.opponentStarts;
  Game.ProtocolVersion = 20;
}
}  // namespace

// Whoever writes, a client of the same match (itself or the other one) reads
// back the same board, cube and side to move: the side after the mover's, or
// the side still moving for the during-move form.
TEST_F(PositionTest, WriterAndReaderAgreeInEveryView) {
  const Client clients[] = {{true, false}, {false, true}, {true, true}, {false, false}};
  for (const Client& writer : clients)
    for (bool readerIsOther : {false, true})
      for (bool duringMove : {false, true})
        for (Side toMove : {kWhite, kBlack})
          for (Side owner : {kNoSide, kWhite, kBlack}) {
            // Position strings are sent after the local player's own move.
            const Side local = writer.isA ? kWhite : kBlack;
            if (!duringMove && toMove != local) continue;
            const Client reader = readerIsOther ? Client{!writer.isA, !writer.opponentStarts} : writer;
            SCOPED_TRACE(testing::Message() << "writer A " << writer.isA << " starts " << writer.opponentStarts << " other reader "
                                            << readerIsOther << " D " << duringMove << " to move " << int(toMove) << " owner "
                                            << int(owner));
            Game = GameState{};
            BecomeClient(writer);
            Game.Board = BoardOf(kMiddleGame);
            Game.SideToMove = toMove;
            Game.CubeValue = owner == kNoSide ? 1 : 4;
            Game.CubeOwner = owner;
            DiceSeed = 3698175007u;
            SeedBeforeRoll = 42;
            const std::string text = WritePositionString(duringMove);
            EXPECT_EQ(text.back() == 'D', duringMove);

            Game = GameState{};
            BecomeClient(reader);
            ASSERT_TRUE(ApplyPositionString(text)) << text;
            EXPECT_EQ(MakePointBoard(Game.Board, kWhite), kMiddleGame);
            ExpectStackedHeights(Game.Board);
            EXPECT_EQ(Game.SideToMove, duringMove ? toMove : OtherSide(toMove));
            EXPECT_EQ(Game.CubeOwner, owner);
            EXPECT_EQ(Game.CubeValue, owner == kNoSide ? 1 : 4);
            EXPECT_EQ(DiceSeed, duringMove ? 42u : 3698175007u);
            EXPECT_EQ(Game.BarCount[0], 1);
            EXPECT_EQ(Game.BarCount[1], 1);
            EXPECT_EQ(Game.OffCount[0], 2);
            EXPECT_EQ(Game.OffCount[1], 1);
            EXPECT_EQ(Game.GamePhase, kPhaseStartOfTurn);
          }
}

namespace {
// A client of the match between Ann, who sends each game's start, and Bob,
// who receives it, or a watcher of it, who shows the sender as side 1.
enum class Role { Ann, Bob, Watcher };
struct Seat {
  Role role;
  Side annSide;  // where this client shows Ann
};
void TakeSeat(const Seat& seat) {
  Game = GameState{};
  const Side bobSide = OtherSide(seat.annSide);
  Game.PlayerName[SideIndex(seat.annSide)] = "Ann";
  Game.PlayerName[SideIndex(bobSide)] = "Bob";
  Game.ProtocolVersion = 20;
  if (seat.role == Role::Watcher) {
    Game.Spectator = true;
    Game.OpponentName = "Bob";
    Game.RemoteSide = kBlack;
  } else {
    Game.OpponentName = seat.role == Role::Ann ? "bob" : "ann";
    Game.RemoteSide = seat.role == Role::Ann ? bobSide : seat.annSide;
    Game.OpponentStarts = seat.role == Role::Bob;
  }
}
const char* NameOf(Role role) { return role == Role::Ann ? "Ann" : role == Role::Bob ? "Bob" : "the watcher"; }
Side SideOf(const Seat& seat, Role player) { return player == Role::Ann ? seat.annSide : OtherSide(seat.annSide); }
}  // namespace

// Every client, the watcher included, reads from a player's string the same
// board, cube and player to move, also from the first position of a game,
// which its sender saves before the starter has moved.
TEST_F(PositionTest, EveryClientReadsWhoIsToMove) {
  enum class When { AfterMove, DuringMove, GameStart };
  struct Case {
    const char* what;
    Role writer;
    When when;
    Role moving;  // the player who has moved, is moving or starts
    Role next;    // the player to move after the string is read
  };
  const Case cases[] = {
      {"after Ann's move", Role::Ann, When::AfterMove, Role::Ann, Role::Bob},
      {"after Bob's move", Role::Bob, When::AfterMove, Role::Bob, Role::Ann},
      {"during Ann's move, by Ann", Role::Ann, When::DuringMove, Role::Ann, Role::Ann},
      {"during Bob's move, by Ann", Role::Ann, When::DuringMove, Role::Bob, Role::Bob},
      {"during Ann's move, by Bob", Role::Bob, When::DuringMove, Role::Ann, Role::Ann},
      {"game begun by Ann", Role::Ann, When::GameStart, Role::Ann, Role::Ann},
      {"game begun by Bob", Role::Ann, When::GameStart, Role::Bob, Role::Bob},
  };
  PointBoard standardStart{};
  for (int i = 0; i < 26; ++i) standardStart[i] = static_cast<std::int8_t>(kStandardStartCounts[i] - 80);
  for (const Case& c : cases)
    for (const PointBoard& annView : {standardStart, kMiddleGame, MirrorBoard(kMiddleGame)})
      for (Role owner : {Role::Ann, Role::Bob})
        for (Side writerAnnSide : {kWhite, kBlack})
          for (const Seat& reader : {Seat{Role::Watcher, kWhite}, Seat{Role::Ann, kWhite}, Seat{Role::Ann, kBlack},
                                     Seat{Role::Bob, kWhite}, Seat{Role::Bob, kBlack}}) {
            const Seat writer{c.writer, writerAnnSide};
            SCOPED_TRACE(testing::Message() << c.what << ", writer shows Ann as side " << int(writerAnnSide)
                                            << ", " << NameOf(reader.role) << " reads it showing Ann as side "
                                            << int(reader.annSide) << ", cube of " << NameOf(owner));
            TakeSeat(writer);
            Game.Board = BoardOf(writerAnnSide == kWhite ? annView : MirrorBoard(annView));
            Game.SideToMove = SideOf(writer, c.moving);
            Game.CubeValue = 2;
            Game.CubeOwner = SideOf(writer, owner);
            DiceSeed = 3698175007u;
            SeedBeforeRoll = 42;
            const std::string text =
                c.when == When::GameStart ? WriteGameStartPositionString() : WritePositionString(c.when == When::DuringMove);

            TakeSeat(reader);
            ASSERT_TRUE(ApplyPositionString(text)) << text;
            EXPECT_EQ(MakePointBoard(Game.Board, reader.annSide), annView) << text;
            EXPECT_EQ(Game.SideToMove, SideOf(reader, c.next)) << text;
            EXPECT_EQ(Game.CubeOwner, SideOf(reader, owner)) << text;
            EXPECT_EQ(DiceSeed, c.when == When::DuringMove ? 42u : 3698175007u) << text;
          }
}

TEST_F(PositionTest, SeedsSignedOrUnsigned) {
  struct Case { const char* seed; std::uint32_t value; };
  const Case cases[] = {{"-596792289", 3698175007u}, {"3698175007", 3698175007u}, {"4294967295", 4294967295u},
                        {"-2147483648", 2147483648u}, {"0", 0}, {"-1", 4294967295u}};
  for (const Case& c : cases) {
    const auto f = ParsePositionString(std::string("1PNPPPPUPSPPPKUPPPMPKPPPPRP!!:1:") + c.seed);
    ASSERT_TRUE(f) << c.seed;
    EXPECT_EQ(f->Seed, c.value) << c.seed;
  }
  PositionFields f;
  f.Seed = 3698175007u;
  EXPECT_NE(FormatPositionString(f).find(":-596792289"), std::string::npos);
}

TEST_F(PositionTest, BadStringsChangeNothing) {
  const std::string good = "1PNPPPPUPSPPPKUPPPMPKPPPPRP!!:1:5";
  auto with = [&](std::size_t pos, char c) {
    std::string s = good;
    s[pos] = c;
    return s;
  };
  const std::string cases[] = {
      "",
      "1PNPPPPUPSPPPKUPPPMPKPPPPRP!!",       // no cube or seed
      "1PNPPPPUPSPPPKUPPPMPKPPPPRP!!:1",     // no seed
      "1PNPPPPUPSPPPKUPPPMPKPPP!!:1:5",      // short counts
      with(3, 'a'),                           // 17 on a point
      with(3, '@'),                           // -16 on a point
      with(3, 'Q'),                           // a sixteenth checker of side 1
      with(4, 'O'),                           // a sixteenth checker of side 2
      with(26, 'O'),                          // side 2's checker on side 1's bar
      with(27, '#'), with(27, ' '),           // side 3, side 0
      with(28, '$'), with(28, ' '),           // owner 3, owner -1
      with(29, ';'),                          // no colon after the fields
      "1PNPPPPUPSPPPKUPPPMPKPPPPRP!!:3:5", "1PNPPPPUPSPPPKUPPPMPKPPPPRP!!:0:5",
      "1PNPPPPUPSPPPKUPPPMPKPPPPRP!!:256:5", "1PNPPPPUPSPPPKUPPPMPKPPPPRP!!::5",
      "1PNPPPPUPSPPPKUPPPMPKPPPPRP!!:-2:5", "1PNPPPPUPSPPPKUPPPMPKPPPPRP!!:0002:5",
      "1PNPPPPUPSPPPKUPPPMPKPPPPRP!!:1:", "1PNPPPPUPSPPPKUPPPMPKPPPPRP!!:1:abc",
      "1PNPPPPUPSPPPKUPPPMPKPPPPRP!!:1:4294967296", "1PNPPPPUPSPPPKUPPPMPKPPPPRP!!:1:-2147483649",
      "1PNPPPPUPSPPPKUPPPMPKPPPPRP!!:1:5 ", "1PNPPPPUPSPPPKUPPPMPKPPPPRP!!:1:5DD",
      "1PNPPPPUPSPPPKUPPPMPKPPPPRP!!:1:5:7", "1PNPPPPUPSPPPKUPPPMPKPPPPRP!!:1:-",
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    Game = GameState{};
    Game.ServerMatchLength = 1;
    SetInitialPosition();
    Game.Board[3].Height = 9;  // an odd detail that a rewrite would lose
    Game.SideToMove = kWhite;
    Game.GamePhase = kPhaseMoving;
    DiceSeed = 99;
    const GameState before = Game;
    EXPECT_FALSE(ParsePositionString(text));
    EXPECT_FALSE(ApplyPositionString(text));
    EXPECT_EQ(Game.Board, before.Board);
    EXPECT_EQ(Game.SideToMove, kWhite);
    EXPECT_EQ(Game.GamePhase, kPhaseMoving);
    EXPECT_EQ(Game.CubeValue, before.CubeValue);
    EXPECT_EQ(DiceSeed, 99u);
  }
  EXPECT_TRUE(ApplyPositionString(good));
}

TEST_F(PositionTest, DuringMoveMarkAndFinishedGame) {
  const auto d = ParsePositionString("1PNPPPPUPSPPPKUPPPMPKPPPPRP\"!:1:5D");
  ASSERT_TRUE(d);
  EXPECT_TRUE(d->DuringMove);
  EXPECT_EQ(d->SideField, kBlack);
  EXPECT_EQ(d->Seed, 5u);

  int newGames = 0, repaints = 0;
  Ops.NewGame = [&] { ++newGames; };
  Ops.RedrawBoard = [&] { ++repaints; };
  ASSERT_TRUE(ApplyPositionString("1PNPPPPUPSPPPKUPPPMPKPPPPRP!!:1:5"));
  EXPECT_EQ(newGames, 0);
  // Side 2 has no checker left on the board: a new game starts.
  ASSERT_TRUE(ApplyPositionString("1PPPPPP_PPPPPPPPPPPPPPPPPPP!!:1:5"));
  EXPECT_EQ(newGames, 1);
  EXPECT_EQ(Game.OffCount[1], 15);
  EXPECT_EQ(repaints, 2);
}
