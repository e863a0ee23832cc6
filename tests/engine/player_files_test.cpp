/*
 * Checks the records the engine keeps in its DATA folder (computer player profiles, pair
 * statistics, match records and the match log) by writing them and reading them back, in places
 * byte by byte at fixed offsets. Tests that touch files use a fixture that points the global
 * DataFolder at a temporary folder. The code under test works through globals such as Ops, Game
 * and ScoresIndex, so the fixture saves and restores Ops and Game, while the plain tests undo
 * their own changes.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/Folders.h"
#include "engine/GameState.h"
#include "engine/Operations.h"
#include "engine/Messages.h"
#include "engine/PlayerFiles.h"
#include "platform/base/Bytes.h"
#include "platform/base/Files.h"
#include "support/TempFolder.h"

using namespace engine;

namespace {

class PlayerFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = Ops;
    savedGame_ = Game;
    DataFolder = folder_.path();
  }
  void TearDown() override {
    Ops = saved_;
    Game = savedGame_;
  }
  std::filesystem::path Data(const char* name) { return folder_.path() / "DATA" / name; }
  // A profile's place in the vector is encoded with it as its index, and the fixed-size records
  // follow one another without a header.
  void WriteProfiles(const std::vector<ComputerPlayerRecord>& profiles) {
    std::string bytes;
    for (std::size_t i = 0; i < profiles.size(); ++i) {
      const ProfileBytes b = EncodeComputerPlayerRecord(profiles[i], static_cast<int>(i));
      bytes.append(reinterpret_cast<const char*>(b.data()), b.size());
    }
    std::ofstream(Data("Players.dat"), std::ios::binary) << bytes;
  }
  // A missing file counts as 0 records, and the division drops an incomplete record at the end.
  std::size_t Records(const char* name, std::size_t size) {
    return platform::ReadWholeFile(Data(name)).value_or("").size() / size;
  }
  void Meet(const std::string& a, const std::string& b, bool ca = false, bool cb = false) {
    Game.PlayerName = {a, b};
    PairPlayersStatistics(ca, cb, false);
  }

  // GoogleTest builds a new fixture object for each test, so no test sees the files of another.
  TempFolder folder_;
  EngineOps saved_;
  GameState savedGame_;
};

}  // namespace

TEST_F(PlayerFilesTest, ExpertProfileReadsBackExactly) {
  const ProfileBytes b = EncodeComputerPlayerRecord(ExpertProfile(), 3);
  // R1 0.35 at 21, R6 0.52 at 51, R9 1.0 at 69, as the format stores them.
  EXPECT_EQ(std::vector<std::uint8_t>(b.begin() + 21, b.begin() + 27),
            (std::vector<std::uint8_t>{0x7F, 0x33, 0x33, 0x33, 0x33, 0x33}));
  // Six bytes a value put R6 at 21 + 5 * 6 = 51. The first byte is the binary exponent plus 129,
  // the last the top of the fraction: 0.52 is 1.04 * 2^-1, giving 128 = 0x80, and 0.04 * 128 =
  // 5.12 gives 0x05.
  EXPECT_EQ(std::vector<std::uint8_t>(b.begin() + 51, b.begin() + 57),
            (std::vector<std::uint8_t>{0x80, 0xEC, 0x51, 0xB8, 0x1E, 0x05}));
  EXPECT_EQ(std::vector<std::uint8_t>(b.begin() + 69, b.begin() + 75),
            (std::vector<std::uint8_t>{0x81, 0, 0, 0, 0, 0}));
  EXPECT_EQ(b[0], 7);  // length byte: key offset + "Expert"
  EXPECT_EQ(b[1], 32 + 3);
  const ComputerPlayerRecord back = DecodeComputerPlayerRecord(b);
  EXPECT_EQ(back.Name, "Expert");
  // Five fraction bytes cannot hold a value such as 0.35 exactly, so the values are compared
  // within a tolerance.
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(back.R[i], ExpertProfile().R[i], 1e-11) << i;
}

TEST_F(PlayerFilesTest, LoadComputerPlayerHandsTheStyleInItsOrder) {
  std::array<double, 9> got{};
  // The start values differ from the expected ones, so the test also fails if a hook is not
  // called.
  std::uint8_t doublets = 9;
  bool thinking = true;
  // The hooks refer to locals of this test. TearDown puts the old Ops back, so no later test can
  // call them once those locals are gone.
  Ops.SetComputerStyle = [&](std::uint8_t d, const std::array<double, 9>& v) {
    doublets = d;
    got = v;
  };
  Ops.SetThinkingDisplay = [&](bool show) { thinking = show; };
  WriteProfiles({ExpertProfile()});
  ComputerPlayerRecord p;
  ASSERT_TRUE(FindComputerPlayer("Expert", p));
  LoadComputerPlayer(p);
  // R6, R7, R1, R2, R4, R3, R5, R8, R9.
  const std::array<double, 9> want = {0.52, 0.0, 0.35, 0.19, 0.29, 0.35, 0.78, 0.58, 1.0};
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(got[i], want[i], 1e-11) << i;
  EXPECT_EQ(doublets, 0);
  EXPECT_FALSE(thinking);
}

TEST_F(PlayerFilesTest, FindComputerPlayer) {
  ComputerPlayerRecord beginner = ExpertProfile();
  // The literal is split because a hex escape takes in every hex digit that follows, and the b of
  // "butant" is one.
  beginner.Name = "D\xE9" "butant";
  beginner.R[5] = 0.1;
  beginner.ShowThinking = true;
  ComputerPlayerRecord longName = ExpertProfile();
  longName.Name = "ABCDEFGHIJKLMNOPQRST";  // 20 characters
  // An unknown name also returns true, so the return value proves nothing. R1 of 0.5 instead of
  // Expert's 0.35 shows that the record itself was found.
  longName.R[0] = 0.5;
  ComputerPlayerRecord p;

  EXPECT_TRUE(FindComputerPlayer("Expert", p));  // no file: the default
  EXPECT_EQ(p, DefaultProfile);

  WriteProfiles({beginner, longName});
  EXPECT_TRUE(FindComputerPlayer("D\xE9" "butant", p));
  EXPECT_TRUE(p.ShowThinking);
  EXPECT_NEAR(p.R[5], 0.1, 1e-11);
  EXPECT_TRUE(FindComputerPlayer("ABCDEFGHIJKLMNOPQRST", p));
  EXPECT_NEAR(p.R[0], 0.5, 1e-11);
  // The file holds no Expert record now, so this name comes from the built-in default.
  EXPECT_TRUE(FindComputerPlayer("Nobody", p));
  EXPECT_EQ(p.Name, "Expert");
}

TEST_F(PlayerFilesTest, PairsFindTheirStatisticsRecord) {
  CreateStatisticsFiles();
  EXPECT_TRUE(std::filesystem::exists(Data("SCORES.DAT")));
  EXPECT_TRUE(std::filesystem::exists(Data("MATCH.DAT")));

  Meet("Marie", "Paul");
  EXPECT_EQ(ScoresIndex, 0);
  // RecordSlot tells, for each side of the game, which of the record's two places holds that
  // player, counted from 1.
  EXPECT_EQ(Game.RecordSlot, (std::array<std::uint8_t, 2>{1, 2}));
  Meet("Alice", "Bob");
  EXPECT_EQ(ScoresIndex, 1);
  Meet("Paul", "Marie");  // the sides exchanged
  EXPECT_EQ(ScoresIndex, 0);
  EXPECT_EQ(Game.RecordSlot, (std::array<std::uint8_t, 2>{2, 1}));
  // The computer flag goes with the name: Paul played by the computer is not the human Paul, so a
  // third record is appended.
  Meet("Paul", "Marie", true, false);  // other flags: another pair
  EXPECT_EQ(ScoresIndex, 2);
  EXPECT_EQ(Records("SCORES.DAT", kScoresRecordSize), 3u);
  EXPECT_FALSE(Game.BothComputer);

  // The result dialog counts a game into the pair's record.
  ScoresRecord r = ReadScoresRecordAt(0).value();
  EXPECT_EQ(r.Name, (std::array<std::string, 2>{"Marie", "Paul"}));
  r.GamesWon[1] = 1;
  ASSERT_TRUE(WriteScoresRecordAt(0, r));
  EXPECT_EQ(ReadScoresRecordAt(0), r);
  // Three records have the indexes 0 to 2. Index 3 is refused for reading and for writing alike,
  // so a write cannot extend the file.
  EXPECT_FALSE(ReadScoresRecordAt(3));
  EXPECT_FALSE(WriteScoresRecordAt(3, r));

  // A 20-character nickname keeps one record across matches.
  Meet("ABCDEFGHIJKLMNOPQRST", "Paul");
  const int index = ScoresIndex;
  Meet("ABCDEFGHIJKLMNOPQRST", "Paul");
  EXPECT_EQ(ScoresIndex, index);
  EXPECT_EQ(Records("SCORES.DAT", kScoresRecordSize), 4u);

  // The humans met, each once; the computer-played side is not one of them.
  EXPECT_EQ(Records("Humans.dat", kHumanRecordSize), 5u);
}

TEST_F(PlayerFilesTest, ChampionshipRecordsAreApart) {
  Game.PlayerName = {"Marie", "Paul"};
  SelectPlayersStatistics(false, false, true);
  EXPECT_EQ(ScoresIndex, 0);
  // The same two names without the championship flag do not match record 0 and get a record of
  // their own.
  SelectPlayersStatistics(false, false, false);
  EXPECT_EQ(ScoresIndex, 1);
  const std::string bytes = platform::ReadWholeFile(Data("SCORES.DAT")).value();
  // Byte 110 is the championship flag of record 0. The checksum fills bytes 111 to 114, and the
  // mark follows with its low byte first.
  EXPECT_EQ(bytes[110], 1);
  EXPECT_EQ(bytes[115], 1);  // the record mark 0x0301
  EXPECT_EQ(bytes[116], 3);
}

TEST_F(PlayerFilesTest, ScoresRecordRoundTrip) {
  ScoresRecord r;
  r.Name = {"Ren\xE9", "Quillmarble"};
  r.Computer = {false, true};
  r.GamesWon = {3, -1};
  r.Points = {12, 7};
  r.Histogram[0] = 2;
  r.Histogram[24] = -5;
  const ScoresBytes b = StampScoresRecord(r);
  EXPECT_EQ(ReadScoresRecord(b), r);
  // The checksum covers bytes 0 to 110, everything before its own place, so it must be computed
  // after those fields are written.
  EXPECT_EQ(platform::GetU32(b, 111), Crc32(std::span(b).first(111)));
}

TEST_F(PlayerFilesTest, MatchRecordRoundTrip) {
  MatchRecord r;
  r.Name = {"Marie", "Paul"};
  r.Score = {4, 2};
  r.CubeLimit = 128;
  r.InUse = true;
  r.MatchLength = -7;
  r.CrawfordState = 2;
  r.PositionFollows = true;
  r.Position.CubeWord = -2;
  r.Position.Zone[0] = 4;
  r.Position.SideByte = 2;
  // Stamping also sets DateTime in r itself, which is why the read-back time can be compared with
  // r below.
  const MatchBytes b = StampMatchRecord(r);
  EXPECT_GT(r.DateTime, 45000.0);
  EXPECT_EQ(b[78], 0xFE);  // cube word -2
  EXPECT_EQ(b[79], 0xFF);
  EXPECT_EQ(b[64], 0x01);
  EXPECT_EQ(b[65], 0x03);
  EXPECT_EQ(DecodeMatchRecord(b).Name, r.Name);
  MatchRecord back = DecodeMatchRecord(b);
  EXPECT_EQ(back.Position, r.Position);
  EXPECT_EQ(back.DateTime, r.DateTime);
  EXPECT_EQ(back.MatchLength, -7);
  EXPECT_EQ(back.CrawfordState, 2);

  std::tm t{};
  t.tm_year = 124;
  t.tm_mon = 2;
  t.tm_mday = 5;
  t.tm_hour = 14;
  t.tm_min = 7;
  // The whole part counts days and the fraction is the time of day: 14:07 is 847 minutes, and 847
  // / 1440 = 0.588194. In std::tm, years count from 1900 and months from 0.
  EXPECT_NEAR(ToDateTime(t), 45356.588194, 1e-6);
}

TEST(MatchWinner, Cases) {
  const struct {
    // A winner of 0 means none. 20005 is played to 5, as 20000 is taken off. With a negative
    // length the leader wins at any score and a tie has no winner. Lengths 0 and 20000 leave a
    // target of 0, which 0-0 must not count as reaching.
    int length, s1, s2, winner;
  } cases[] = {
      {5, 5, 3, 1},     {5, 3, 5, 2},      {5, 4, 4, 0},     {20005, 5, 0, 1}, {10000, 7, 2, 1},
      {10000, 6, 2, 0}, {-7, 3, 2, 1},     {-7, 2, 3, 2},    {-7, 2, 2, 0},    {0, 0, 0, 0},
      {20000, 0, 0, 0}, {9999, 100, 0, 0},
  };
  for (const auto& c : cases) {
    MatchRecord r;
    r.MatchLength = c.length;
    r.Score = {static_cast<std::int16_t>(c.s1), static_cast<std::int16_t>(c.s2)};
    EXPECT_EQ(MatchWinner(r), c.winner) << c.length << " " << c.s1 << "-" << c.s2;
  }
}

TEST(MatchLengthText, Cases) {
  // The text comes from the global message table, so the entry is filled here and cleared at the
  // end.
  MsgTable[350] = "unlimited";
  EXPECT_EQ(MatchLengthText(20005), "5");
  EXPECT_EQ(MatchLengthText(9999), "unlimited");
  EXPECT_EQ(MatchLengthText(10001), "unlimited");
  EXPECT_EQ(MatchLengthText(7), "7");
  EXPECT_EQ(MatchLengthText(30001), "30001");
  MsgTable[350].clear();
}

TEST(MatchLog, Lines) {
  std::tm now{};
  now.tm_year = 124;
  now.tm_mon = 2;
  now.tm_mday = 5;
  now.tm_hour = 14;
  now.tm_min = 7;
  MatchLogContext ctx;
  ctx.LoginName = "paul";
  ctx.SubstituteName = "Robot";
  ctx.SubstituteRatingText = "1500,00";
  ctx.DecimalSeparator = ',';
  ctx.FindPlayer = [](std::string_view name) -> std::optional<MatchLogPlayer> {
    if (name == "Marie") return MatchLogPlayer{1612.345, 88};
    if (name == "Paul") return MatchLogPlayer{1490.5, 12};
    return std::nullopt;
  };
  MatchRecord r;
  r.Name = {"Marie", "Paul"};
  r.Score = {5, 3};
  r.MatchLength = 5;
  // The user's own entry comes first.
  EXPECT_EQ(MatchLogLine(r, ctx, now), "05-03-24 14h07 Paul Marie 3 5 5 1490,50/12 1612,35/88");

  // Resumed against the server's computer opponent under a substitute name.
  r.Name = {"Paul", "Quillmarble"};
  r.MatchLength = -9;
  // For a negative length the line ends its score part with the winner's 4, not with 9. The
  // opponent's rating is the substitute text, without a game count.
  r.Score = {4, 2};
  EXPECT_EQ(MatchLogLine(r, ctx, now), "05-03-24 14h07 Paul Robot 4 2 4 1490,50/12 1500,00");
  r.Score = {3, 3};
  EXPECT_FALSE(MatchLogLine(r, ctx, now));

  // A server name cannot forge a line of its own.
  r.Name = {"Paul", "Eve\r\n01-01-24 00h00 Eve Paul 9 0 9"};
  r.MatchLength = 9;
  // 0-9 reaches the length of 9, so a line is due and value() has something to return.
  r.Score = {0, 9};
  const std::string line = MatchLogLine(r, ctx, now).value();
  EXPECT_EQ(line.find('\n'), std::string::npos);
  EXPECT_EQ(line.find('\r'), std::string::npos);

  // The same record has just given a line, so only the spectator flag can cause the refusal.
  Game.Spectator = true;
  EXPECT_FALSE(MatchLogLine(r, ctx, now));
  Game.Spectator = false;
}

TEST_F(PlayerFilesTest, MatchLogAppends) {
  MatchRecord r;
  r.Name = {"Marie", "Paul"};
  r.Score = {1, 0};
  r.MatchLength = 1;
  AppendMatchLog(r, {});
  AppendMatchLog(r, {});
  const std::string log = platform::ReadWholeFile(Data("Match.log")).value_or("");
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2);
  // Only the part after the time is compared, since the time comes from the clock. Both ratings
  // are empty here, which leaves two spaces before the line end.
  EXPECT_NE(log.find("Paul Marie 0 1 1  \r\n"), std::string::npos);
}
