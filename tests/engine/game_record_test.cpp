#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/GameRecord.h"
#include "engine/GameState.h"
#include "engine/ObjList.h"
#include "engine/Operations.h"
#include "engine/PointBoard.h"
#include "engine/PositionRecord.h"

using namespace engine;
namespace fs = std::filesystem;

// ---------------------------------------------------------------------------
// Object list

namespace {
int liveNodes = 0;
struct Node : TObjNode<Node> {
  explicit Node(int v) : value(v) { ++liveNodes; }
  ~Node() { --liveNodes; }
  int value;
};

// The values front to back, checking every back link on the way.
std::vector<int> Values(const TObjList<Node>& list) {
  std::vector<int> v;
  const Node* prev = nullptr;
  for (const Node& n : list) {
    EXPECT_EQ(n.Prev, prev);
    EXPECT_EQ(n.Owner, &list);
    v.push_back(n.value);
    prev = &n;
  }
  EXPECT_EQ(list.Last(), prev);
  EXPECT_EQ(list.Count(), v.size());
  return v;
}
}  // namespace

TEST(ObjList, AppendInsertRemoveClear) {
  {
    TObjList<Node> list;
    EXPECT_TRUE(list.Empty());
    EXPECT_EQ(list.First(), nullptr);
    Node* two = list.Emplace(2);
    list.InsertAfter(nullptr, std::make_unique<Node>(1));  // at the head
    Node* four = list.InsertAfter(list.Last(), std::make_unique<Node>(4));  // after the last: appended
    list.InsertAfter(two, std::make_unique<Node>(3));  // in the middle
    EXPECT_EQ(Values(list), (std::vector<int>{1, 2, 3, 4}));

    list.Remove(two->Next);  // a middle node: its neighbours are linked to each other
    EXPECT_EQ(Values(list), (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(two->Next, four);
    list.Remove(list.First());
    list.Remove(four);
    EXPECT_EQ(Values(list), (std::vector<int>{2}));
    list.Remove(list.First());  // the only node: the list is empty
    EXPECT_TRUE(list.Empty());
    EXPECT_EQ(list.Last(), nullptr);
    EXPECT_EQ(liveNodes, 0);

    // Nodes of another list are neither linked nor freed here.
    TObjList<Node> other;
    Node* foreign = other.Emplace(9);
    list.Emplace(5);
    EXPECT_EQ(list.InsertAfter(foreign, std::make_unique<Node>(6)), nullptr);
    list.Remove(foreign);
    EXPECT_EQ(Values(other), (std::vector<int>{9}));
    EXPECT_EQ(liveNodes, 2);

    list.Emplace(6);
    list.Clear();
    EXPECT_TRUE(list.Empty());
    EXPECT_EQ(liveNodes, 1);

    TObjList<Node> moved = std::move(other);
    EXPECT_TRUE(other.Empty());
    EXPECT_EQ(Values(moved), (std::vector<int>{9}));
  }
  EXPECT_EQ(liveNodes, 0);  // a list frees its nodes when it goes
}

// ---------------------------------------------------------------------------
// Game record

namespace {

BoardRecord StartBoard() {
  BoardRecord b{};
  b[kSentinelEntry] = CheckerEntry{0, 0, 0, 3};
  FillStartPosition(b, 1);
  return b;
}

// Puts a checker on a point (side 1's numbering) on top of what is there.
void Put(BoardRecord& b, int entry, int point) {
  const int height = CheckersAt(b, point, b[entry].Side);
  b[entry].Zone = static_cast<std::uint8_t>(ZoneOfPoint(point, kWhite));
  b[entry].PointInZone = static_cast<std::uint8_t>(PointInZoneOf(point, kWhite));
  b[entry].Height = static_cast<std::uint8_t>(height);
}

// The fixture game of fixtures/saved_game.py, as the turn driver and the
// board input record it.
void RecordFixtureGame(BoardRecord& board) {
  board = StartBoard();
  GameRecord.Init();
  TRecordEntry& e1 = GameRecord.AddPosition(1, kNoSide, board, 1);
  e1.Position.Dice = {6, 1};
  e1.CubeAtTurn = 1;
  e1.AddPartMove(13, 6);
  Put(board, 3, 7);
  e1.AddPartMove(8, 1);
  Put(board, 8, 7);
  TRecordEntry& e2 = GameRecord.AddPosition(1, kNoSide, board, 2);
  e2.TurnFlag = 1;
  e2.CubeAtTurn = 1;
  e2.Position.Dice = {3, 3};
  e2.AddPartMove(17, 3);
  Put(board, 23, 20);
  e2.AddPartMove(17, 3);
  Put(board, 24, 20);
  TRecordEntry& e3 = GameRecord.AddPosition(2, kWhite, board, 1);
  e3.CubeAtTurn = 2;
  e3.AddPartMove(6, 5);  // a move begun in the last turn is not saved
}

class GameRecordTest : public testing::Test {
 protected:
  void SetUp() override {
    Game = GameState{};
    Ops = EngineOps{};
    GameRecord.Init();
    dir_ = fs::temp_directory_path() / ("dicebrook-records-" + std::to_string(::getpid()) + "-" +
                                        testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    Ops = EngineOps{};
    GameRecord.Init();
    fs::remove_all(dir_);
  }
  static std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  fs::path dir_;
};

}  // namespace

TEST_F(GameRecordTest, AddTruncateAndStep) {
  const BoardRecord board = StartBoard();
  EXPECT_EQ(GameRecord.StepBack(), nullptr);
  TRecordEntry* a = &GameRecord.AddPosition(1, kNoSide, board, 1);
  EXPECT_EQ(a->Position.Dice, (std::array<std::uint8_t, 2>{0, 0}));
  EXPECT_EQ(a->PartCount, 0);
  TRecordEntry* b = &GameRecord.AddPosition(2, kBlack, board, 2);
  EXPECT_EQ(b->Position.CubeWord, -2);
  TRecordEntry* c = &GameRecord.AddPosition(2, kBlack, board, 1);
  EXPECT_EQ(GameRecord.Current(), c);
  EXPECT_EQ(GameRecord.StepForward(), c);  // the last one stays current
  EXPECT_EQ(GameRecord.StepBack(), b);
  EXPECT_EQ(GameRecord.StepBack(), a);
  EXPECT_EQ(GameRecord.StepBack(), a);  // so does the first one
  EXPECT_EQ(GameRecord.StepForward(), b);
  // Adding from the middle cuts the later entries.
  TRecordEntry* d = &GameRecord.AddPosition(1, kNoSide, board, 4);
  EXPECT_EQ(GameRecord.Count(), 3u);
  EXPECT_EQ(b->Next, d);
  EXPECT_TRUE(d->IsFinal());
  GameRecord.StepBack();
  GameRecord.TruncateAfterCurrent();
  EXPECT_EQ(GameRecord.Last(), b);
  // Four part moves at most.
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(b->AddPartMove(24, 6));
  EXPECT_FALSE(b->AddPartMove(24, 6));
  b->ClearExtras();
  EXPECT_EQ(b->PartCount, 0);
  EXPECT_EQ(b->From, (std::array<std::uint8_t, 4>{}));
  GameRecord.Init();
  EXPECT_EQ(GameRecord.Count(), 0u);
  EXPECT_EQ(GameRecord.Current(), nullptr);
}

TEST_F(GameRecordTest, RebuildMovesOnlyTheCheckersThatChange) {
  const BoardRecord start = StartBoard();
  BoardRecord target = start;
  Put(target, 3, 7);        // 13/7
  Put(target, 16, kBarPoint2);  // side 2's checker on the 1-point hit
  Put(target, 4, 1);        // and the hitter on its place
  target[17].Zone = kZoneOff;  // one of side 2's borne off
  target[17].PointInZone = 0;
  const PositionRecord record = MakePositionRecord(target, 1, kNoSide, 2);

  Game.Board = start;
  std::vector<int> redrawn;
  Ops.RedrawChecker = [&](int e) { redrawn.push_back(e); };
  RebuildBoardChanged(record);
  EXPECT_EQ(MakePointBoard(Game.Board, kWhite), CountsOfRecord(record));
  for (Side s : {kWhite, kBlack})
    for (int p = 0; p <= 25; ++p) {
      const int n = CheckersAt(Game.Board, p, s);
      if (n) {
        EXPECT_EQ(Game.Board[TopCheckerAt(Game.Board, p, s)].Height, n - 1) << p;
      }
    }
  // Point 13 gives one (to the tray, then back out to 7); 1 loses both of
  // side 2's checkers (one to the bar, one off) and gains side 1's: five moves
  // out and in, each redrawn once; the checkers elsewhere are untouched.
  EXPECT_LE(redrawn.size(), 8u);
  for (int e : {1, 2, 9, 10, 11, 12, 13, 14, 15, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30})
    EXPECT_EQ(Game.Board[e], start[e]) << "entry " << e;
  EXPECT_EQ(Game.BarCount[1], 1);
  EXPECT_EQ(Game.OffCount[1], 1);
}

namespace {
struct UndoFakes {
  std::vector<std::string> notices;
  std::vector<std::pair<int, Side>> phases;  // phase and side to move at the call
  std::vector<BoardRecord> largerDieBoards;
  int cupErased = 0;
  explicit UndoFakes(bool forceLarger = false) {
    Ops.MessageText = [](int n) { return "msg" + std::to_string(n); };
    Ops.ShowMessage = [this](const std::string& t, int kind) {
      if (kind == 0) notices.push_back(t);
      return 0;
    };
    Ops.RefreshForPhase = [this](int p) { phases.push_back({p, Game.SideToMove}); };
    Ops.MustPlayLargerDie = [this, forceLarger](const BoardRecord& b, Side, int, int) {
      largerDieBoards.push_back(b);
      return forceLarger;
    };
    Ops.ShowCup = [this](bool shown) { cupErased += shown ? 0 : 1; };
  }
};
}  // namespace

TEST_F(GameRecordTest, NothingToUndoRightAfterTheStart) {
  UndoFakes fakes;
  const BoardRecord board = StartBoard();
  Game.Board = board;
  GameRecord.AddPosition(1, kNoSide, board, 1);
  for (int phase : {kPhaseStartOfTurn, kPhaseNewGame}) {
    Game.GamePhase = static_cast<std::uint8_t>(phase);
    ReplayPrevious();
    EXPECT_FALSE(Game.SteppedBack);
    EXPECT_EQ(Game.Board, board);
  }
  EXPECT_EQ(fakes.notices, (std::vector<std::string>{"msg18", "msg18"}));
  EXPECT_TRUE(fakes.phases.empty());
}

TEST_F(GameRecordTest, UndoOfTwoPartMovesKeepsTheDice) {
  UndoFakes fakes(/*forceLarger=*/true);
  BoardRecord board;
  RecordFixtureGame(board);
  // Back to the first turn, with its two part moves on the board.
  GameRecord.StepBack();
  GameRecord.StepBack();
  GameRecord.Current()->AddPartMove(13, 6);
  GameRecord.Current()->AddPartMove(8, 1);
  BoardRecord played = StartBoard();
  Put(played, 3, 7);
  Put(played, 8, 7);
  Game.Board = played;
  Game.GamePhase = kPhaseMoving;
  Game.SideToMove = kWhite;
  Game.Dice = {0, 0};
  Game.PartMoves = 2;
  ReplayPrevious();
  TRecordEntry* e1 = GameRecord.First();
  EXPECT_EQ(GameRecord.Current(), e1);
  EXPECT_EQ(MakePointBoard(Game.Board, kWhite), MakePointBoard(StartBoard(), kWhite));
  EXPECT_EQ(Game.Dice, (std::array<std::uint8_t, 2>{6, 1}));
  EXPECT_EQ(Game.SideToMove, kWhite);
  EXPECT_EQ(Game.PartMoves, 0);
  EXPECT_TRUE(Game.SteppedBack);
  EXPECT_EQ(e1->PartCount, 0);
  EXPECT_EQ(e1->TurnFlag, 0);
  // The larger-die test sees the turn's own start, and picks the 6.
  ASSERT_EQ(fakes.largerDieBoards.size(), 1u);
  EXPECT_EQ(MakePointBoard(fakes.largerDieBoards[0], kWhite), MakePointBoard(StartBoard(), kWhite));
  EXPECT_EQ(Game.SelectedDie, 1);
  EXPECT_EQ(GameRecord.Count(), 3u);  // the next game step cuts the later ones
  // A second undo while stepped back is no part-move undo any more.
  Game.GamePhase = kPhaseMoving;
  Game.PartMoves = 1;
  ReplayPrevious();
  EXPECT_EQ(fakes.phases.back(), (std::pair<int, Side>{kPhaseStartOfTurn, kBlack}));
  EXPECT_EQ(Game.SideToMove, kWhite);
}

TEST_F(GameRecordTest, UndoBetweenTurnsGoesBackToThePreviousRoll) {
  UndoFakes fakes;
  BoardRecord board;
  RecordFixtureGame(board);
  // Side 2 has played its 3-3; side 1 is to start its turn, cube 2 owned by 1.
  Game.Board = board;
  Game.GamePhase = kPhaseStartOfTurn;
  Game.SideToMove = kWhite;
  Game.CubeValue = 2;
  Game.CubeOwner = kWhite;
  ReplayPrevious();
  TRecordEntry* e2 = GameRecord.First()->Next;
  EXPECT_EQ(GameRecord.Current(), e2);
  EXPECT_EQ(Game.SideToMove, kBlack);
  EXPECT_EQ(Game.Dice, (std::array<std::uint8_t, 2>{3, 3}));
  EXPECT_EQ(e2->TurnFlag, 1);  // now: the dice are a doublet
  EXPECT_EQ(MakePointBoard(Game.Board, kWhite), CountsOfRecord(e2->Position));
  // The cube as it was when that turn started: in the middle.
  EXPECT_EQ(Game.CubeValue, 1);
  EXPECT_EQ(Game.CubeOwner, kNoSide);
  EXPECT_EQ(fakes.phases.back().first, kPhaseMoving);
  EXPECT_EQ(fakes.cupErased, 1);
  EXPECT_TRUE(Game.SteppedBack);
  EXPECT_TRUE(fakes.notices.empty());
}

TEST_F(GameRecordTest, UndoAfterTheLastCheckerLeavesTheFinalEntry) {
  UndoFakes fakes;
  BoardRecord board;
  RecordFixtureGame(board);
  TRecordEntry* e3 = GameRecord.Current();
  e3->Position.Dice = {6, 5};
  TRecordEntry& final = GameRecord.AddPosition(2, kWhite, board, 3);
  Game.GamePhase = kPhaseEnded;
  Game.PartMoves = 1;
  ReplayPrevious();
  EXPECT_EQ(GameRecord.Current(), e3);
  EXPECT_EQ(GameRecord.Last(), &final);
  EXPECT_EQ(Game.Dice, (std::array<std::uint8_t, 2>{6, 5}));
  EXPECT_EQ(e3->PartCount, 0);
}

TEST_F(GameRecordTest, UndoOfARollWithoutMoves) {
  UndoFakes fakes;
  BoardRecord board;
  RecordFixtureGame(board);
  Game.Board = board;
  Game.GamePhase = kPhaseNoMove;
  Game.SideToMove = kWhite;
  ReplayPrevious();
  TRecordEntry* e3 = GameRecord.Current();
  EXPECT_EQ(e3->PartCount, 0);  // the last entry loses its part moves
  EXPECT_EQ(Game.CubeValue, 2);
  EXPECT_EQ(Game.CubeOwner, kWhite);
  // SetGamePhase (0) is called with the side switched, then switched back.
  EXPECT_EQ(fakes.phases.back(), (std::pair<int, Side>{kPhaseStartOfTurn, kBlack}));
  EXPECT_EQ(Game.SideToMove, kWhite);
  EXPECT_EQ(Game.Board, board);
}

// ---------------------------------------------------------------------------
// Game files

TEST_F(GameRecordTest, SavedGameMatchesTheFileLayout) {
  const char* python = std::getenv("PYTHON");
  // The source folder from the environment: __FILE__ may be a relative path.
  const char* source = std::getenv("DICEBROOK_SOURCE_DIR");
  const fs::path script = fs::path(source ? source : ".") / "tests" / "engine" / "fixtures" / "saved_game.py";
  const fs::path expected = dir_ / "expected.qmb";
  const std::string cmd = std::string(python && *python ? python : "python3") + " " + script.string() + " " + expected.string();
  ASSERT_EQ(std::system(cmd.c_str()), 0);

  BoardRecord board;
  RecordFixtureGame(board);
  const fs::path saved = dir_ / "game.qmb";
  std::ofstream(saved) << "an older, longer file that the save replaces entirely" << std::string(500, '.');
  ASSERT_FALSE(SaveGameRecord(GameRecord, saved.string(), "Zo\xE9", "Quillmarble", false, true));
  const std::string bytes = Read(saved);
  EXPECT_EQ(bytes.size(), 4u * kGameFileRecordSize);  // n entries, n + 1 records
  EXPECT_EQ(bytes, Read(expected));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);  // no temporary left

  GameFile file;
  ASSERT_FALSE(LoadGameRecord(expected.string(), file));
  EXPECT_EQ(file.Name1, "Zo\xE9");
  EXPECT_EQ(file.Name2, "Quillmarble");
  EXPECT_FALSE(file.Computer1);
  EXPECT_TRUE(file.Computer2);
  ASSERT_EQ(file.Record.Count(), 3u);
  const TRecordEntry* e = file.Record.First();
  EXPECT_EQ(e->Position, GameRecord.First()->Position);
  EXPECT_EQ(e->From, (std::array<std::uint8_t, 4>{13, 8, 0, 0}));
  EXPECT_EQ(e->Die, (std::array<std::uint8_t, 4>{6, 1, 0, 0}));
  EXPECT_EQ(e->Next->TurnFlag, 1);
  EXPECT_EQ(file.Record.Last()->PartCount, 0);
  EXPECT_EQ(file.Record.Last()->CubeAtTurn, 2);
  EXPECT_EQ(file.Record.Current(), file.Record.Last());
}

TEST_F(GameRecordTest, AFailedSaveSaysSoAndLeavesNoHalfFile) {
  BoardRecord board;
  RecordFixtureGame(board);
  // No such folder.
  EXPECT_TRUE(SaveGameRecord(GameRecord, (dir_ / "missing" / "g.qmb").string(), "a", "b", false, false));
  // The target is a folder: the write succeeds, the rename fails.
  const fs::path folder = dir_ / "taken.qmb";
  fs::create_directory(folder);
  fs::create_directory(folder / "x");
  EXPECT_TRUE(SaveGameRecord(GameRecord, folder.string(), "a", "b", false, false));
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(GameRecordTest, DamagedGameFilesAreRefused) {
  BoardRecord board;
  RecordFixtureGame(board);
  const fs::path good = dir_ / "good.qmb";
  ASSERT_FALSE(SaveGameRecord(GameRecord, good.string(), "a", "b", false, false));
  const std::string bytes = Read(good);
  struct Case { const char* what; std::size_t offset; unsigned char value; };
  const Case cases[] = {
      {"header kind", 0, 0},        {"name longer than its field", 4, 21}, {"computer flag", 46, 2},
      {"entry kind", 81, 1},        {"zone", 81 + 4 + 2, 7},                {"point in zone", 81 + 4 + 32, 0},
      {"die", 81 + 4 + 62, 7},      {"side byte", 81 + 68, 5},             {"part count", 81 + 69, 5},
      {"from-point", 81 + 73, 26},  {"part die", 81 + 77, 9},              {"cube word", 81 + 4, 3},
      {"cube at turn", 81 + 71, 3},
  };
  for (const Case& c : cases) {
    std::string damaged = bytes;
    damaged[c.offset] = static_cast<char>(c.value);
    const fs::path p = dir_ / "damaged.qmb";
    std::ofstream(p, std::ios::binary) << damaged;
    GameFile file;
    EXPECT_EQ(LoadGameRecord(p.string(), file), std::errc::illegal_byte_sequence) << c.what;
  }
  // Cut short, empty, missing.
  for (std::size_t size : {bytes.size() - 1, std::size_t{0}}) {
    const fs::path p = dir_ / "short.qmb";
    std::ofstream(p, std::ios::binary) << bytes.substr(0, size);
    GameFile file;
    EXPECT_TRUE(LoadGameRecord(p.string(), file)) << size;
  }
  GameFile file;
  EXPECT_TRUE(LoadGameRecord((dir_ / "none.qmb").string(), file));
  EXPECT_FALSE(LoadGameRecord(good.string(), file));
}
