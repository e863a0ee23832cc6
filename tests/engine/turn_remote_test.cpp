// The remote opponent's input is checked before it is applied: moves, cube
// answers and resignations; and every wait ends when it must.
#include <gtest/gtest.h>

#include "engine/Cube.h"
#include "engine/GameRecord.h"
#include "engine/MatchSetup.h"
#include "engine/TurnDriver.h"
#include "engine/support/FakeOps.h"

using namespace engine;

namespace {

// Side 1 local (played by the computer), side 2 the remote opponent, whose
// opening roll has been made: 6-1 from seed 0.
fake::Table& RemoteToMove(bool tournament = false) {
  // Install gives each test a fresh table, so the globals below are set after it. The checks at
  // the end are EXPECTs, so a failed set-up is reported but the calling test still goes on.
  fake::Table& t = fake::Install();
  TournamentMode = tournament;
  Game.PlayerName = {"Moi", "Rival"};
  Game.OpponentName = "Rival";
  Game.RemoteSide = kBlack;
  Game.ComputerSide = {true, false};
  Game.ProtocolVersion = 20;
  NewGame();
  // NewGame comes first and the side to move is forced afterwards, so the opening turn belongs to
  // the remote side whatever the new game chose.
  Game.SideToMove = kBlack;
  DiceSeed = 0;
  GameStep();  // phase 6 to 0
  GameStep();  // the roll
  EXPECT_EQ(Game.GamePhase, kPhaseMoving);
  EXPECT_EQ(Game.Dice[0], 6);
  EXPECT_EQ(Game.Dice[1], 1);
  return t;
}

// Builds a play from pairs of from-point and pip value, in the mover's own numbering: {{13, 6},
// {8, 1}} gives Count 2, From 13 and 8, Dice 6 and 1. The pairs are copied unchecked, so bad plays
// can be built as well.
RemoteMoves Moves(std::initializer_list<std::pair<int, int>> parts) {
  RemoteMoves m;
  for (auto [from, die] : parts) {
    m.From[m.Count] = from;
    m.Dice[m.Count] = die;
    ++m.Count;
  }
  return m;
}

}  // namespace

TEST(TurnRemote, BadMovesBreakTheMatchOffWithTheBoardUntouched) {
  struct Case {
    const char* what;
    RemoteMoves moves;
  };
  // Two legal parts and a third written by hand: 6-1 is no double, so it allows only two moves.
  RemoteMoves tooMany = Moves({{13, 6}, {8, 1}});
  tooMany.Count = 3;
  tooMany.From[2] = 6;
  tooMany.Dice[2] = 1;
  // Each row departs from the legal play 13 with the 6 and 8 with the 1. The short play, for
  // instance, uses the 6 and leaves a playable 1 unplayed.
  const Case cases[] = {
      {"a die not rolled", Moves({{13, 5}, {8, 1}})},
      {"the same die twice", Moves({{13, 6}, {13, 6}})},
      {"a point out of range", Moves({{30, 6}, {8, 1}})},
      {"the opponent's bar as a from-point", Moves({{0, 6}, {8, 1}})},
      {"more moves than the roll allows", tooMany},
      {"no checker on the point", Moves({{14, 6}, {8, 1}})},
      {"a short play", Moves({{13, 6}})},
      {"no move at all", Moves({})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fake::Table& t = RemoteToMove();
    // A copy, taken after the roll and before the bad play, so that even a half-applied play would
    // show up in the comparison.
    const BoardRecord start = Game.Board;
    t.RemoteMoves = {c.moves};
    GameStep();
    EXPECT_TRUE(t.Saw("msg 286"));
    EXPECT_EQ(t.Purges, 1);
    EXPECT_EQ(Game.Board, start);
    EXPECT_TRUE(Game.BackToLobby);
    // Nothing more happens in the broken-off game, and it is purged once.
    t.RemoteMoves = {Moves({{13, 6}, {8, 1}})};
    // The play queued now is the legal one that the next test sees applied, so only the broken-off
    // state can keep it from the board.
    GameStep();
    EXPECT_EQ(t.Purges, 1);
    EXPECT_EQ(Game.Board, start);
  }
}

TEST(TurnRemote, ALegalPlayIsAppliedAndTheTurnPasses) {
  fake::Table& t = RemoteToMove();
  t.RemoteMoves = {Moves({{13, 6}, {8, 1}})};
  GameStep();
  EXPECT_FALSE(t.Saw("msg 286"));
  EXPECT_EQ(Game.GamePhase, kPhaseStartOfTurn);
  EXPECT_EQ(Game.SideToMove, kWhite);
  // Side 2's 13 and 8 are side 1's 12 and 17.
  EXPECT_EQ(CheckersAt(Game.Board, 12, kBlack), 4);
  // Side 2's point p is side 1's 25 - p. It had 5 checkers on 13 and 3 on 8; 13 with the 6 and 8
  // with the 1 both land on its 7, so 4 stay on 12, 2 on 17, and 2 arrive on 18.
  EXPECT_EQ(CheckersAt(Game.Board, 17, kBlack), 2);
  EXPECT_EQ(CheckersAt(Game.Board, 18, kBlack), 2);
  // Nothing is sent back for the opponent's own move.
  EXPECT_TRUE(t.Sent.empty());
}

TEST(TurnRemote, TheLocalMoveIsSentInTheMoversNumbering) {
  fake::Table& t = fake::Install();
  // The seats are swapped against RemoteToMove: the local computer is side 2, whose own numbering
  // runs opposite to the board's.
  Game.PlayerName = {"Rival", "Moi"};
  Game.OpponentName = "Rival";
  Game.RemoteSide = kWhite;
  Game.ComputerSide = {false, true};
  NewGame();
  Game.SideToMove = kBlack;
  DiceSeed = 0;
  fake::RunSteps([&] { return Game.SideToMove == kWhite; }, {}, 10);
  ASSERT_EQ(t.Sent.size(), 1u);
  const RemoteMoves& m = t.Sent[0];
  ASSERT_EQ(m.Count, 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_GE(m.From[i], 1);
    EXPECT_LE(m.From[i], 24);
  }
  // The computer may play either die first, so the dice are compared as a sorted pair.
  EXPECT_EQ(std::minmax(m.Dice[0], m.Dice[1]), std::minmax(1, 6));
}

TEST(TurnRemote, ABeaverTheRulesForbidBreaksTheMatchOff) {
  // The same answer, 2 for a beaver, is read under both rules. Allowed, the cube goes from 1 to 2
  // for the double and to 4 for the beaver, and the beavering side owns it. Forbidden, it stays at
  // 1 without an owner.
  for (bool noBeaver : {true, false}) {
    SCOPED_TRACE(noBeaver);
    fake::Table& t = fake::Install();
    Game.PlayerName = {"Moi", "Rival"};
    Game.OpponentName = "Rival";
    Game.RemoteSide = kBlack;
    Game.ComputerSide = {true, false};
    Game.ProtocolVersion = 20;
    Game.SideToMove = kWhite;
    Game.CubeLimit = 128;
    Game.NoBeaver = noBeaver;
    t.RemoteCubeAnswers = {2};
    AnswerDouble();
    if (noBeaver) {
      EXPECT_TRUE(t.Saw("msg 286"));
      EXPECT_EQ(t.Purges, 1);
      EXPECT_EQ(Game.CubeValue, 1);
      EXPECT_EQ(Game.CubeOwner, kNoSide);
    } else {
      EXPECT_FALSE(t.Saw("msg 286"));
      EXPECT_EQ(Game.CubeValue, 4);
      EXPECT_EQ(Game.CubeOwner, kBlack);
    }
    // The offer goes out before the answer is read, so it is logged in both cases.
    EXPECT_TRUE(t.Saw("send double"));
  }
}

TEST(TurnRemote, CubeAnswersOfTheOpponent) {
  struct Case {
    int wire;  // what the relay read: 1 accept, 2 beaver, 0 other
    bool opponentGone;
    int cube;
    bool dropped;
  };
  // The last two rows both read 0. From an opponent still present it is a refusal: the game is
  // dropped at cube 1. If he left during the wait, the double stands at 2 and nothing is dropped.
  const Case cases[] = {{1, false, 2, false}, {0, false, 1, true}, {0, true, 2, false}};
  for (const Case& c : cases) {
    fake::Table& t = fake::Install();
    Game.OpponentName = "Rival";
    Game.RemoteSide = kBlack;
    Game.SideToMove = kWhite;
    Game.CubeLimit = 128;
    t.RemoteCubeAnswers = {c.wire};
    if (c.opponentGone) Ops.WaitCubeAnswer = [] { Game.OpponentName.clear(); return 0; };
    AnswerDouble();
    EXPECT_EQ(Game.CubeValue, c.cube);
    EXPECT_EQ(Game.GameDropped, c.dropped);
  }
}

TEST(TurnRemote, ResignationsFromAndToTheOpponent) {
  // The remote side resigns a gammon: the local side wins it.
  fake::Table& t = RemoteToMove();
  // A positive value is a resignation offered by the remote side; a negative one, as in the tests
  // below, is the local side's own, already accepted.
  Game.PendingResign = kResignGammon;
  GameStep();  // the game ends and its result is shown in one step
  EXPECT_TRUE(t.Saw("result 1 x2 cube 1"));
  EXPECT_EQ(Game.ResignValue, 2);
  EXPECT_EQ(Game.PendingResign, 0);

  // A kind that does not exist is bad input.
  fake::Table& t2 = RemoteToMove();
  // The kinds run from 1 to 3. With 7 the match is broken off instead of scored, and the pending
  // value is still cleared.
  Game.PendingResign = 7;
  GameStep();
  EXPECT_TRUE(t2.Saw("msg 286"));
  EXPECT_FALSE(t2.Saw("result 1 x1 cube 1"));
  EXPECT_EQ(Game.PendingResign, 0);
  (void)t;
}

TEST(TurnRemote, ALocalResignationWithoutARemoteSideGoesToTheOtherSide) {
  for (Side resigner : {kWhite, kBlack}) {
    fake::Table& t = fake::Install();
    // The resigner is the human and the other side the computer, which accepts a backgammon. The
    // resignation then stays pending until the next GameStep scores it.
    Game.ComputerSide = {resigner == kBlack, resigner == kWhite};
    NewGame();
    Game.SideToMove = resigner;
    Game.FirstRoll = false;
    SetGamePhase(kPhaseStartOfTurn);
    t.ResignDialog = {kResignBackgammon};
    ResignGame();
    ASSERT_EQ(Game.PendingResign, -kResignBackgammon);
    GameStep();
    EXPECT_TRUE(t.Saw("result " + std::to_string(OtherSide(resigner)) + " x3 cube 1"));
  }
}

// With two humans nobody is asked: ResignGame itself ends the game, without a GameStep, and writes
// the final entry, whose side byte is the winner plus 2.
TEST(TurnRemote, AResignationToALocalOpponentEndsTheGameAtOnce) {
  fake::Table& t = fake::Install();
  NewGame();
  Game.SideToMove = kWhite;
  SetGamePhase(kPhaseStartOfTurn);
  t.ResignDialog = {kResignSingle};
  ResignGame();
  EXPECT_EQ(Game.GamePhase, kPhaseGameOver);
  EXPECT_EQ(Game.SideToMove, kBlack);
  EXPECT_EQ(Game.ResignValue, 1);
  ASSERT_NE(GameRecord.Last(), nullptr);
  EXPECT_EQ(GameRecord.Last()->Position.SideByte, kBlack + 2);
  EXPECT_EQ(GameRecord.Last()->Position.CubeWord, kCubeWordResigned);
}

TEST(TurnRemote, TheRemoteResignationWaitEnds) {
  struct Case {
    const char* what;
    std::function<void(fake::Table&)> onPump;
    int pending;
  };
  std::int64_t now = 0;
  const Case cases[] = {
      {"the answer arrives", [](fake::Table& t) { if (t.Pumps == 3) Game.PendingResign = -kResignSingle; }, -1},
      {"the opponent leaves", [](fake::Table& t) { if (t.Pumps == 3) Game.OpponentName.clear(); }, 0},
      {"the program quits", [](fake::Table&) {}, 0},
      // Two minutes later by the clock: his "yes" still ends our game too.
      {"the answer arrives late", [](fake::Table& t) { if (t.Pumps == 120) Game.PendingResign = -kResignSingle; }, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fake::Table& t = fake::Install();
    Game.OpponentName = "Rival";
    Game.RemoteSide = kBlack;
    Game.SideToMove = kWhite;
    t.OnPump = [&t, &c] { c.onPump(t); };
    // The case's text doubles as a switch here and must match the table's row exactly; otherwise
    // nothing would end that wait.
    const bool quits = std::string(c.what) == "the program quits";
    Ops.Quitting = [&t, quits] { return quits && t.Pumps >= 2; };
    now = 0;
    // Every look at the clock moves it on by a second, so a long wait passes without real time.
    Ops.NowMs = [&now] { return now += 1000; };
    t.ResignDialog = {kResignSingle};
    GameStepBusy = false;
    ResignGame();
    EXPECT_TRUE(t.Saw("send #Resign:1"));
    EXPECT_EQ(Game.PendingResign, c.pending);
    // However the wait ends, the busy flag must be down again and the offer withdrawn, or later
    // steps would find them still set.
    EXPECT_FALSE(GameStepBusy);
    EXPECT_EQ(OfferedResign, 0);
  }
}

TEST(TurnRemote, TheMoveConfirmationWaitEndsOnQuitOrAGoneOpponent) {
  for (bool quit : {true, false}) {
    fake::Table& t = fake::Install();
    Game.PlayerName = {"Moi", "Rival"};
    Game.OpponentName = "Rival";
    Game.RemoteSide = kBlack;
    Game.SideToMove = kWhite;
    t.OnPump = [&t, quit] {
      if (!quit && t.Pumps == 5) Game.OpponentName.clear();
    };
    Ops.Quitting = [&t, quit] { return quit && t.Pumps >= 5; };
    ConfirmMove();
    // The wait looks at its end conditions after every pump, so it stops at the very pump that
    // made one true, with no key chosen.
    EXPECT_EQ(t.Pumps, 5);
    EXPECT_EQ(ConfirmKey, 0);
  }
  // A cancel undoes the move.
  fake::Table& t = fake::Install();
  Game.OpponentName = "Rival";
  Game.RemoteSide = kBlack;
  Game.SideToMove = kWhite;
  int undos = 0;
  Ops.UndoLastMove = [&undos] { ++undos; };
  t.OnPump = [] { ConfirmKey = 2; };
  ConfirmMove();
  EXPECT_EQ(undos, 1);
}

TEST(TurnRemote, HumanMovesWithConfirmation) {
  fake::Table& t = fake::Install();
  Game.PlayerName = {"Moi", "Rival"};
  Game.OpponentName = "Rival";
  Game.RemoteSide = kBlack;
  NewGame();
  Game.SideToMove = kWhite;
  DiceSeed = 0;
  GameStep();  // phase 6 to 0 (a remote side: no click needed)
  BoardClicked = true;
  GameStep();  // the roll: 6-1
  ASSERT_EQ(Game.GamePhase, kPhaseMoving);
  // The second number is the index of the die, not its pips as in Moves: die 1 is the 6 and die 2
  // the 1.
  t.HumanMoves = {{13, 1}, {8, 2}};  // 13/7 8/7
  t.OnPump = [] { ConfirmKey = 1; };
  BoardClicked = true;
  GameStep();
  EXPECT_EQ(Game.PartMoves, 1);
  EXPECT_EQ(Game.Dice[0], 0);
  EXPECT_EQ(Game.SelectedDie, 2);
  BoardClicked = true;
  GameStep();
  EXPECT_EQ(Game.GamePhase, kPhaseStartOfTurn);
  EXPECT_EQ(Game.SideToMove, kBlack);
  EXPECT_EQ(CheckersAt(Game.Board, 7, kWhite), 2);
  // Both parts travel in one message once the turn is complete. It carries the pips 6 and 1,
  // although Dice[0] was already zeroed when the first part was played.
  ASSERT_EQ(t.Sent.size(), 1u);
  EXPECT_EQ(t.Sent[0].Count, 2);
  EXPECT_EQ(t.Sent[0].From[0], 13);
  EXPECT_EQ(t.Sent[0].Dice[0], 6);
  EXPECT_EQ(t.Sent[0].From[1], 8);
  EXPECT_EQ(t.Sent[0].Dice[1], 1);
}

// A hand-set [Mode] Tournement does not stop the dice of an online match:
// both clients draw them from the same seed (checked in the set-up).
TEST(TurnRemote, TheTournamentSettingLeavesTheSeedDrawnDiceOfAnOnlineMatch) {
  // The checks inside RemoteToMove are the test: even with the setting on, seed 0 must still give
  // 6-1.
  RemoteToMove(true);
  // The flag is a global, and tests that call Install directly do not set it, so it is put back
  // here.
  TournamentMode = false;
}
