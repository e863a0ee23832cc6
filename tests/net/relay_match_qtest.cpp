// Whole matches through the practice server's model mode, played by harness
// clients (the program's engine, computer player and network layers, with
// recording windows), each in its own process: the server's byte log and
// each client's probe file are what the tests read.
#include <gtest/gtest.h>

#include <QProcess>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "net/support/PracticeServer.h"
#include "net/support/ServerProcess.h"
#include "support/Patience.h"

namespace {

using nettest::ServerProcess;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

int CountLines(const std::vector<std::string>& lines, const std::string& prefix) {
  int n = 0;
  for (const std::string& l : lines) n += l.rfind(prefix, 0) == 0;
  return n;
}

std::vector<std::string> WithPrefix(const std::vector<std::string>& lines, const std::string& prefix) {
  std::vector<std::string> out;
  for (const std::string& l : lines)
    if (l.rfind(prefix, 0) == 0) out.push_back(l.substr(prefix.size()));
  return out;
}

// One entry of the server's log.
struct Traffic {
  std::string Nick;
  bool FromClient;
  std::string Data;
};

// The log's JSON lines hold plain ASCII escapes for the bytes.
std::string Unescape(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\' || i + 1 >= s.size()) {
      out += s[i];
      continue;
    }
    const char c = s[++i];
    if (c == 'u' && i + 4 < s.size()) {
      out += static_cast<char>(std::stoi(s.substr(i + 1, 4), nullptr, 16));
      i += 4;
    } else if (c == 'n') {
      out += '\n';
    } else {
      out += c;
    }
  }
  return out;
}

std::vector<Traffic> ReadLog(const std::string& text) {
  static const std::regex entry(R"re("nick": (?:"((?:[^"\\]|\\.)*)"|null), "dir": "(C>S|S>C)", "data": "((?:[^"\\]|\\.)*)")re");
  std::vector<Traffic> out;
  for (const std::string& line : Lines(text)) {
    std::smatch m;
    if (std::regex_search(line, m, entry)) out.push_back({Unescape(m[1]), m[2] == "C>S", Unescape(m[3])});
  }
  return out;
}

// The messages one client sent, cut at their bars.
std::vector<std::string> Sent(const std::vector<Traffic>& log, const std::string& nick) {
  std::vector<std::string> out;
  for (const Traffic& t : log) {
    if (!t.FromClient || t.Nick != nick) continue;
    std::size_t at = 0;
    while (at < t.Data.size()) {
      const std::size_t bar = t.Data.find('|', at);
      out.push_back(t.Data.substr(at, bar == std::string::npos ? std::string::npos : bar - at));
      if (bar == std::string::npos) break;
      at = bar + 1;
    }
  }
  return out;
}

// The client's last message before it leaves the server.
std::string LastBeforeLeaving(std::vector<std::string> messages) {
  while (!messages.empty() && messages.back() == "@Leave:") messages.pop_back();
  return messages.empty() ? std::string() : messages.back();
}

int CountPrefix(const std::vector<std::string>& messages, const std::string& prefix) {
  int n = 0;
  for (const std::string& m : messages) n += m.rfind(prefix, 0) == 0;
  return n;
}

// Side 1's board of one client seen from the other client (each plays side 1).
std::string Mirrored(const std::string& board) {
  std::vector<int> c;
  std::istringstream in(board);
  for (std::string n; std::getline(in, n, ',');) c.push_back(std::stoi(n));
  if (c.size() != 26) return board;
  std::string out;
  for (int i = 0; i < 26; ++i) out += (i ? "," : "") + std::to_string(-c[static_cast<std::size_t>(25 - i)]);
  return out;
}

// The 26 counts of a saved position (after its view flag, 80 + count each).
std::string SavedBoard(const std::string& position) {
  std::string out;
  for (int i = 0; i < 26 && i + 1 < static_cast<int>(position.size()); ++i)
    out += (i ? "," : "") + std::to_string(static_cast<unsigned char>(position[static_cast<std::size_t>(i) + 1]) - 80);
  return out;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

// One harness client in its own process, with a folder of its own.
class Harness {
 public:
  Harness(ServerProcess& server, const std::string& nick, const QStringList& role) {
    char pattern[] = "/tmp/dicebrook-harness-XXXXXX";
    if (::mkdtemp(pattern)) dir_ = pattern;
    const char* programDir = std::getenv("DICEBROOK_PROGRAM_DIR");
    QStringList args{"--port", QString::number(server.Port()), "--nick", QString::fromStdString(nick), "--probe",
                     QString::fromStdString((dir_ / "probe.txt").string()), "--data-dir",
                     QString::fromStdString(dir_.string()), "--max-seconds", testsupport::kServerSeconds};
    if (programDir) args << "--program-dir" << programDir;
    args << role;
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(DICEBROOK_NET_HARNESS, args);
  }
  ~Harness() {
    if (process_.state() != QProcess::NotRunning) {
      process_.kill();
      process_.waitForFinished(5000);
    }
    std::error_code ignored;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
  }
  // The client's exit code once it has ended by itself; -1 otherwise. A
  // whole match is many steps: its bound is that of several.
  int Finish(int timeoutMs = 5 * testsupport::kPatienceMs) {
    nettest::WaitUntil([this] { return process_.state() == QProcess::NotRunning; }, timeoutMs);
    if (process_.state() != QProcess::NotRunning) return -1;
    return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
  }
  std::vector<std::string> Probe() const { return Lines(ReadFile(dir_ / "probe.txt")); }
  bool Saw(const std::string& prefix) const { return CountLines(Probe(), prefix) > 0; }
  std::string MatchLog() const { return ReadFile(dir_ / "DATA" / "Match.log"); }

 private:
  std::filesystem::path dir_;
  QProcess process_;
};

QStringList ModelArgs(ServerProcess& s, const QStringList& more = {}) {
  return QStringList{"--model", "--log", QString::fromStdString(s.Path("server.jsonl")), "--max-seconds", testsupport::kServerSeconds} +
         more;
}

class TwoClients : public ::testing::TestWithParam<bool> {};

// Also with the server's "ok" after every game message, which the clients
// skip.
TEST_P(TwoClients, PlayAThreePointMatchToItsEnd) {
  ServerProcess server;
  ASSERT_TRUE(server.Start("practice_server.py", ModelArgs(server, GetParam() ? QStringList{"--ok-acks"} : QStringList{}),
                           "game"));
  Harness ann(server, "Ann", {"--invite", "Bob:3"});
  Harness bob(server, "Bob", {"--accept"});
  ASSERT_EQ(ann.Finish(), 0);
  ASSERT_EQ(bob.Finish(), 0);

  const auto a = ann.Probe();
  const auto b = bob.Probe();
  // Every game ends with the same score and board in both clients.
  const auto gamesA = WithPrefix(a, "game ");
  const auto gamesB = WithPrefix(b, "game ");
  ASSERT_FALSE(gamesA.empty());
  ASSERT_EQ(gamesA.size(), gamesB.size());
  for (std::size_t i = 0; i < gamesA.size(); ++i) {
    std::istringstream ia(gamesA[i]), ib(gamesB[i]);
    int a1, a2, b1, b2;
    std::string boardA, boardB;
    ia >> a1 >> a2 >> boardA;
    ib >> b1 >> b2 >> boardB;
    EXPECT_EQ(a1, b2) << "game " << i;
    EXPECT_EQ(a2, b1) << "game " << i;
    EXPECT_EQ(boardA, Mirrored(boardB)) << "game " << i;
  }
  std::istringstream last(gamesA.back());
  int s1, s2;
  last >> s1 >> s2;
  EXPECT_TRUE(s1 >= 3 || s2 >= 3);
  EXPECT_EQ(CountLines(a, "notice 4 <286>") + CountLines(b, "notice 4 <286>"), 0);
  EXPECT_TRUE(ann.Saw("back ") && bob.Saw("back "));

  const auto log = ReadLog(server.Read("server.jsonl"));
  const auto sentA = Sent(log, "Ann");
  const auto sentB = Sent(log, "Bob");
  // Each position a client saved is a board the other client showed.
  for (const auto& [saves, otherBoards] : {std::pair{WithPrefix(sentA, "@Save:"), WithPrefix(b, "board ")},
                                           std::pair{WithPrefix(sentB, "@Save:"), WithPrefix(a, "board ")}}) {
    ASSERT_GE(saves.size(), 2u);
    for (const std::string& save : saves) {
      const std::string board = SavedBoard(save);
      const bool shown = std::find(otherBoards.begin(), otherBoards.end(), Mirrored(board)) != otherBoards.end() ||
                         std::find(otherBoards.begin(), otherBoards.end(), board) != otherBoards.end();
      EXPECT_TRUE(shown) << save;
    }
  }
  EXPECT_EQ(CountPrefix(sentA, "@X:"), CountPrefix(sentA, "@Save:"));
  EXPECT_EQ(CountPrefix(sentB, "@X:"), CountPrefix(sentB, "@Save:"));
  EXPECT_EQ(CountPrefix(sentA, "@EndG:"), static_cast<int>(gamesA.size()));
  EXPECT_EQ(CountPrefix(sentB, "@EndG:"), static_cast<int>(gamesB.size()));
  EXPECT_EQ(CountPrefix(sentA, "@Purge:"), 1);
  EXPECT_EQ(CountPrefix(sentB, "@Purge:"), 1);
  // Back in the lobby: available again.
  EXPECT_EQ(LastBeforeLeaving(sentA), "@Dispo:");
  EXPECT_EQ(LastBeforeLeaving(sentB), "@Dispo:");
}

INSTANTIATE_TEST_SUITE_P(RelayMatch, TwoClients, ::testing::Bool());

// Two clients' lines of one game: the same scores and board, or both seen
// from the other side.
bool SameGame(const std::string& a, const std::string& b) {
  std::istringstream ia(a), ib(b);
  int a1, a2, b1, b2;
  std::string boardA, boardB;
  ia >> a1 >> a2 >> boardA;
  ib >> b1 >> b2 >> boardB;
  return (a1 == b1 && a2 == b2 && boardA == boardB) || (a1 == b2 && a2 == b1 && boardA == Mirrored(boardB));
}

// The watcher comes in at the first game, from the position its sender saved
// before the starter's first roll.
TEST(RelayMatch, AWatcherFollowsTheMatchToTheSamePosition) {
  ServerProcess server;
  ASSERT_TRUE(server.Start("practice_server.py", ModelArgs(server), "game"));
  // The first match of the server is number 801; the watcher asks for it
  // before it begins.
  Harness cid(server, "Cid", {"--watch", "801"});
  ASSERT_TRUE(nettest::WaitUntil([&] { return server.Read("server.jsonl").find("@Watch:801") != std::string::npos; }));
  Harness ann(server, "Ann", {"--invite", "Bob:3", "--seed", "6"});
  Harness bob(server, "Bob", {"--accept", "--seed", "106"});
  ASSERT_EQ(ann.Finish(), 0);
  ASSERT_EQ(bob.Finish(), 0);
  ASSERT_EQ(cid.Finish(), 0);

  const auto games = WithPrefix(ann.Probe(), "game ");
  const auto watched = WithPrefix(cid.Probe(), "game ");
  ASSERT_FALSE(games.empty());
  std::string shown;
  for (const std::string& line : cid.Probe())
    if (line.rfind("board ", 0) != 0) shown += line + "\n";
  for (const std::string& line : ann.Probe())
    if (line.rfind("board ", 0) != 0) shown += "Ann: " + line + "\n";
  ASSERT_EQ(watched.size(), games.size()) << shown;
  for (std::size_t i = 0; i < watched.size(); ++i)
    EXPECT_TRUE(SameGame(watched[i], games[i])) << "watcher " << watched[i] << "\nplayer  " << games[i];
  EXPECT_EQ(CountLines(cid.Probe(), "notice 4 <286>"), 0);
  // The watcher sends no game message and no position.
  const auto sent = Sent(ReadLog(server.Read("server.jsonl")), "Cid");
  EXPECT_EQ(CountPrefix(sent, "@STo") + CountPrefix(sent, "@Save:") + CountPrefix(sent, "@EndG"), 0);
}

// A resident player of the server plays its side through the relay: both
// sides end every game on the same score, and the match reaches its end.
// Several of the client's computer seeds, so that forced plays, dances,
// doubles and gammons all come up, and games that end on the resident's move.
TEST(RelayMatch, AResidentPlayerPlaysAThreePointMatchToItsEnd) {
  int residentWins = 0;
  for (const char* seed : {"6", "7", "106", "2024"}) {
    SCOPED_TRACE(seed);
    ServerProcess server;
    ASSERT_TRUE(server.Start("practice_server.py",
                             ModelArgs(server, {"--resident", "Marin", "--resident", "Ondine", "--ok-acks"}), "game"));
    Harness ann(server, "Ann", {"--invite", "Marin:3", "--seed", seed});
    ASSERT_EQ(ann.Finish(), 0);

    const auto probe = ann.Probe();
    const auto log = ReadLog(server.Read("server.jsonl"));
    const auto sentAnn = Sent(log, "Ann");
    const auto sentMarin = Sent(log, "Marin");
    const auto endsAnn = WithPrefix(sentAnn, "@EndG:");
    const auto endsMarin = WithPrefix(sentMarin, "@EndG:");
    ASSERT_FALSE(endsAnn.empty());
    EXPECT_EQ(endsMarin, endsAnn);
    EXPECT_EQ(endsAnn.size(), WithPrefix(probe, "game ").size());
    int s1 = 0, s2 = 0;
    char colon;
    std::istringstream last(endsAnn.back());
    last >> s1 >> colon >> s2;
    EXPECT_TRUE(s1 >= 3 || s2 >= 3) << endsAnn.back();
    // The resident's score comes first.
    residentWins += std::count_if(endsAnn.begin(), endsAnn.end(), [previous = 0](const std::string& e) mutable {
      const int score = std::atoi(e.c_str());
      return std::exchange(previous, score) < score;
    });
    EXPECT_EQ(CountLines(probe, "notice 4 <286>"), 0);
    EXPECT_TRUE(ann.Saw("back "));
    // The resident spoke through the relay, as a client does, and ended
    // the match as one.
    EXPECT_GT(CountPrefix(sentMarin, "@STo:Ann:"), 0);
    EXPECT_EQ(CountPrefix(sentMarin, "@Purge:"), 1);
    EXPECT_EQ(LastBeforeLeaving(sentAnn), "@Dispo:");
    // Both residents were in the lobby's list, free.
    std::string received;
    for (const Traffic& t : log)
      if (!t.FromClient && t.Nick == "Ann") received += t.Data;
    EXPECT_NE(received.find("#Ask:Marin:0:"), std::string::npos);
    EXPECT_NE(received.find("#Ask:Ondine:0:"), std::string::npos);
  }
  EXPECT_GT(residentWins, 0);
}

TEST(RelayMatch, AMatchAgainstTheComputerOpponentStaysInTheClient) {
  ServerProcess server;
  ASSERT_TRUE(server.Start("practice_server.py", ModelArgs(server), "game"));
  Harness ann(server, "Ann", {"--invite", "Quillmarble:3"});
  ASSERT_EQ(ann.Finish(), 0);

  const auto probe = ann.Probe();
  const auto games = WithPrefix(probe, "game ");
  ASSERT_FALSE(games.empty());
  const auto sent = Sent(ReadLog(server.Read("server.jsonl")), "Ann");
  EXPECT_EQ(CountPrefix(sent, "@Play:Quillmarble:3$"), 1);
  EXPECT_EQ(CountPrefix(sent, "@STo:") + CountPrefix(sent, "@SToS:") + CountPrefix(sent, "@SToSP:"), 0);
  EXPECT_EQ(CountPrefix(sent, "@GetS:"), 0);
  EXPECT_GT(CountPrefix(sent, "@Save:"), 0);
  EXPECT_EQ(CountPrefix(sent, "@X:"), CountPrefix(sent, "@Save:"));
  EXPECT_EQ(CountPrefix(sent, "@EndG:"), static_cast<int>(games.size()));
  EXPECT_EQ(CountPrefix(sent, "@Purge:"), 1);
  // Every "@X:" got its "#X:".
  int answers = 0;
  for (const Traffic& t : ReadLog(server.Read("server.jsonl")))
    if (!t.FromClient && t.Nick == "Ann" && t.Data.find("#X:|") != std::string::npos) ++answers;
  EXPECT_EQ(answers, CountPrefix(sent, "@X:"));
  EXPECT_NE(ann.MatchLog().find("Ann Quillmarble"), std::string::npos) << ann.MatchLog();
}

// A scripted opponent sends texts that cannot be a game's: each ends the
// match with message 286, one purge and the lobby, the board as it was.
TEST(RelayMatch, BadTextsOfTheOpponentBreakTheMatchOffOnce) {
  // A resumed game in which the client is to move and may double.
  const std::string resumed = "@Replay:1PNPPRPTPRPPPLUPPPNNKPPPPRP\"!:1:893550978";
  struct Case {
    const char* what;
    std::string texts;
    bool doubleFirst;
  };
  const Case cases[] = {
      {"start text with a seed that is no number", "you:12x:128:N:Y", false},
      {"start text with seed 0", "me:0:128:N:Y", false},
      {"start text with a flag neither Y nor N", "me:5:128:X:Y", false},
      {"start text with a cube limit no power of two", "me:5:100:N:Y", false},
      {"start text with a missing field", "me:5:128:N", false},
      {"count outside 0..4", "me:5:128:N:Y,9", false},
      {"count that the pairs do not fill", "me:5:128:N:Y,23(1", false},
      {"die 7", "me:5:128:N:Y,27(1&", false},
      {"die 0", "me:5:128:N:Y,20(1&", false},
      {"from-point 0", "me:5:128:N:Y,23 1&", false},
      {"from-point 26", "me:5:128:N:Y,23:1&", false},
      {"an impossible move", "me:5:128:N:Y,21!1!", false},
      {"a double decision that is neither word", "you:5:128:N:Y,dubble", false},
      {"a cube answer that is neither word", resumed + ",maybe", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ServerProcess server;
    ASSERT_TRUE(server.Start("practice_server.py",
                             ModelArgs(server, {"--bot", QString::fromStdString("Bot=" + c.texts)}), "game"));
    QStringList role{"--invite", "Bot:3"};
    if (c.doubleFirst) role << "--double-first";
    Harness ann(server, "Ann", role);
    ASSERT_EQ(ann.Finish(), 0);
    const auto probe = ann.Probe();
    EXPECT_EQ(CountLines(probe, "notice 4 <286>"), 1);
    const auto sent = Sent(ReadLog(server.Read("server.jsonl")), "Ann");
    EXPECT_EQ(CountPrefix(sent, "@Purge:"), 1);
    EXPECT_EQ(LastBeforeLeaving(sent), "@Dispo:");
    // The board is the one shown before the bad text came.
    const auto boards = WithPrefix(probe, "board ");
    const auto back = WithPrefix(probe, "back ");
    ASSERT_EQ(back.size(), 1u);
    if (!boards.empty()) {
      EXPECT_EQ(back[0], boards.back());
    }
    EXPECT_EQ(CountLines(probe, "game "), 0);
  }
}

}  // namespace

namespace {

// The connection is lost while the client waits; the wait ends and the loss
// is told once.
TEST(RelayMatch, LosingTheConnectionEndsEachWait) {
  const std::string resumed = "@Replay:1PNPPRPTPRPPPLUPPPNNKPPPPRP\"!:1:893550978";
  struct Case {
    const char* wait;
    QStringList serverArgs;
    QStringList role;
    std::string marker;  // what the client sent when it waits
  };
  const Case cases[] = {
      {"the opponent's session", {"--no-answer", "GetS", "--bot", "Bot="}, {}, "@GetS:Bot"},
      {"the opponent's game start", {"--bot", "Bot="}, {}, "#GetS:"},
      {"the purge", {"--no-answer", "Purge", "--bot", "Bot=me:5:128:N:Y,9"}, {}, "@Purge:"},
      {"the cube answer", {"--bot", QString::fromStdString("Bot=" + resumed)}, {"--double-first"}, ":double"},
      {"the resignation's answer", {"--bot", "Bot=you:5:128:N:Y"}, {"--resign-first"}, ":#Resign:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wait);
    auto server = std::make_unique<ServerProcess>();
    ASSERT_TRUE(server->Start("practice_server.py", ModelArgs(*server, c.serverArgs), "game"));
    Harness ann(*server, "Ann", QStringList{"--invite", "Bot:3", "--probe-waits"} + c.role);
    ASSERT_TRUE(nettest::WaitUntil([&] { return server->Read("server.jsonl").find(c.marker) != std::string::npos; }))
        << "the server to log " << c.marker;
    // Ann waits, with nothing shown since.
    ASSERT_TRUE(nettest::WaitUntil([&] {
      const auto probe = ann.Probe();
      return !probe.empty() && probe.back() == "waiting";
    })) << "Ann to wait";
    // The server goes away, and with it the connection.
    server.reset();
    EXPECT_EQ(ann.Finish(), 1);
    const auto probe = ann.Probe();
    EXPECT_EQ(CountLines(probe, "notice 4 <70>"), 1);
    EXPECT_EQ(CountLines(probe, "closed"), 1);
    EXPECT_EQ(CountLines(probe, "timeout"), 0);
  }
}

}  // namespace
