// The lobby's lists after a population script of the practice server, read
// over a real loopback socket and dispatched message by message.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>

#include "net/support/NetFixture.h"

#include "support/Patience.h"

using testing_support::Names;
using testing_support::NetTest;

namespace {

// Starts the lobby server on a world, sends `requests`, and returns every
// byte the server sent until it closed.
std::string RunLobbyServer(const std::string& world, const std::string& requests) {
  const char* source = std::getenv("DICEBROOK_SOURCE_DIR");
  const char* python = std::getenv("PYTHON");
  // This text and "no server" below lack the closing "#Match:Endall|", so the caller's first
  // assertion fails and prints them as the reason.
  if (!source || !python) return "no environment";
  const std::string worldFile = "population_world.json";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the server is started to read it.
  std::ofstream(worldFile) << world;
  const std::string command =
      std::string(python) + " " + source + "/tests/server/lobby_world.py --max-seconds " + testsupport::kServerSeconds +
      " --world " + worldFile;
  FILE* server = popen(command.c_str(), "r");
  if (!server) return "no server";
  char line[256] = {};
  std::string received;
  // Blocks until the server prints its first line, which carries the port: a line with "game":
  // 4242 makes the client connect to 4242.
  if (std::fgets(line, sizeof line, server)) {
    std::smatch m;
    // The match results point into this string, so it needs a name and must live until m[1] has
    // been read.
    std::string text = line;
    if (std::regex_search(text, m, std::regex("\"game\": (\\d+)"))) {
      const int fd = socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in address{};
      address.sin_family = AF_INET;
      address.sin_port = htons(static_cast<std::uint16_t>(std::stoi(m[1])));
      address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return instead of a
        // signal that would end the test program.
        send(fd, requests.data(), requests.size(), MSG_NOSIGNAL);
        char buffer[4096];
        ssize_t n;
        while ((n = recv(fd, buffer, sizeof buffer, 0)) > 0) received.append(buffer, static_cast<std::size_t>(n));
      }
      close(fd);
    }
  }
  // pclose waits for the server to exit, so the socket is closed first; --max-seconds is passed to
  // the server as its time limit.
  pclose(server);
  return received;
}

// A UTF-8 JSON string with the Windows-1252 byte "à".
const std::string A = "\\u00e0";

}  // namespace

class PopulationTest : public NetTest {};

TEST_F(PopulationTest, PopulationScriptLeavesTheListsAsTheServerSaid) {
  const std::string world = R"({
    "players": [["Ann", 0, "1600,5", 20, "F TFR"], ["Bob", 1, "1500", 3, "M FFR"], ["Cy", 2, "1400", 1, "M TFR"],
                ["Dee", 4, "1300", 9, "F"], ["Me", 0, "1500", 3, "M"]],
    "live": ["1: Bob/Zed >0)" + A + R"(0[5]", "12: Cy/Eve >1)" + A + R"(1[7]"],
    "unfinished": ["7: Bob >1)" + A + R"(0[5]", "8: Bob%Open >0)" + A + R"(2[3]", "9: Quillmarble >0)" + A + R"(0[5]"],
    "events": [["add", "Eve", "1500", 3, "F TFR"], ["state", "Ann", "2:12"], ["state", "Cy", "1"],
               ["score", 12, "2)" + A + R"(1[7]"], ["state", "Bob", "0:1510/4"], ["leave", "Cy"],
               ["add", "Zed", "1700", 50, "M TFR"], ["see", "14: Zed/Ann >0)" + A + R"(0[3]"],
               ["score", 14, "1)" + A + R"(0[3]"], ["leave", "Dee"], ["raw", "#add:Nobody:1/1:F|#V:|"]]
  })";
  // What the lobby shows once the login is accepted.
  lobby::ShownPlayers.Append(lobby::PendingListText, nullptr);
  // Placeholder rows stand in the lists before any message arrives; the expected lists below omit
  // them, so the server's data must replace them.
  lobby::LiveMatches = {lobby::PendingListText};
  lobby::UnfinishedMatches = {lobby::PendingListText};

  const std::string received = RunLobbyServer(world, "@Ask|@Dispo:|@See:|@Match:Me|");
  // Without the end marker the reply is incomplete, and the list checks below would only give
  // misleading failures.
  ASSERT_NE(received.find("#Match:Endall|"), std::string::npos) << received;
  std::size_t start = 0, bar;
  int dispatched = 0;
  while ((bar = received.find('|', start)) != std::string::npos) {
    std::string message = received.substr(start, bar - start);
    start = bar + 1;
    // The mark is cut off before dispatch: "#Match:Endall|" reaches the dispatcher as
    // "Match:Endall". Pieces without it are skipped and not counted.
    if (message.empty() || message.front() != '#') continue;
    net::DispatchServerMessage(message.substr(1));
    ++dispatched;
  }
  EXPECT_EQ(dispatched, 25);

  // Cy and Dee have left, and the malformed raw entry for Nobody adds no player to any of the
  // three lists.
  EXPECT_EQ(Names(lobby::AllPlayers), (std::vector<std::string>{"ZED", "EVE", "ANN", "BOB", "ME"}));
  EXPECT_EQ(Names(lobby::ShownPlayers), (std::vector<std::string>{"Ann", "Me", "Eve", "Bob", "Zed"}));
  EXPECT_EQ(Names(lobby::ChatPlayers), (std::vector<std::string>{"Ann", "Bob", "Me", "Eve", "Zed"}));
  // The literal is split because a hex escape takes every hex digit after it: unsplit, the 0 of
  // the score would become part of the escape. Match 14 began at 0 to 0, and its score event made
  // it 1 to 0.
  EXPECT_EQ(lobby::LiveMatches, (std::vector<std::string>{"**14: Zed/Ann >1\xE0" "0[3]1650"}));
  EXPECT_EQ(lobby::UnfinishedMatches,
            (std::vector<std::string>{"7: Bob >1\xE0" "0[5]", "8: Bob%Open >0\xE0" "2[3]", "9: Quillmarble >0\xE0" "0[5]"}));
  EXPECT_EQ(lobby::UnfinishedOpponents, (std::vector<std::string>{"BOB"}));
  const auto ann = lobby::FindPlayer("Ann");
  ASSERT_TRUE(ann);
  EXPECT_EQ(ann->State, lobby::kStateWatching);
  // The state "2:12" sets both the state and the match number. The number stays 12 although match
  // 12 is no longer in the live list.
  EXPECT_EQ(ann->WatchedMatch, 12);
  // The world writes this rating as "1600,5", so the decimal comma has to be understood; stopping
  // at it would give 1600.
  EXPECT_DOUBLE_EQ(ann->Elo, 1600.5);
  const auto bob = lobby::FindPlayer("Bob");
  EXPECT_EQ(bob->State, lobby::kStateFree);
  // Bob came in with state 1, rating 1500 and experience 3; the one message "0:1510/4" replaces
  // all three.
  EXPECT_DOUBLE_EQ(bob->Elo, 1510);
  EXPECT_EQ(bob->Experience, 4);
  EXPECT_EQ(lobby::FindPlayer("Eve")->State, lobby::kStateWaiting);
}
