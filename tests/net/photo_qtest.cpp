// The photo download against the practice server: the file is whole and
// byte-exact for every split of the reply, and nothing is written for a
// reply that is no photo or a name that is no plain file name.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Folders.h"
#include "engine/Messages.h"
#include "engine/Operations.h"
#include "net/Notices.h"
#include "net/PhotoDownload.h"
#include "net/Sockets.h"
#include "net/support/PracticeServer.h"
#include "net/support/ServerProcess.h"
#include "support/Patience.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
using nettest::PracticeServer;
using nettest::Script;
using nettest::WaitUntil;

// The tests ask for "Ann.JPG" yet expect "ann.jpg" here: the name is lower-cased for the request
// only, while the stored file and the callbacks keep the caller's spelling.
const std::string kRequest = "GET /img/ann.jpg HTTP/1.0\r\nACCEPT:*/*\r\n\r\n";
const std::string kHeader = "HTTP/1.0 200 OK\r\nContent-Type: image/jpeg\r\n\r\n";

// Byte i is (i * 7 + 3) % 256. As 7 and 256 share no factor, 256 bytes in a row hold every value
// once, so zero, LF (i = 1) and CR (i = 38) all occur. A write that stops at a zero or translates
// line ends would change the data.
std::string Photo(std::size_t size) {
  std::string bytes;
  for (std::size_t i = 0; i < size; ++i) bytes += static_cast<char>((i * 7 + 3) % 256);
  return bytes;
}

// The download works through globals, so the fixture points them at a temporary folder, the
// loopback address and recording callbacks, then puts them back. A test calls Bind with a port,
// then DownloadPhoto, then WaitDone, and only then looks at the files and the recorded lists.
class PhotoDownload : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/dicebrook-photo-XXXXXX";
    folder = ::mkdtemp(pattern);
    savedDataFolder = engine::DataFolder;
    engine::DataFolder = folder;
    engine::MsgTable[net::kMsgNoPhoto] = "Pas de photo";
    engine::MsgTable[net::kMsgPhotoBusy] = "Photo en cours";
    // The callback returns at once, so no window holds up the test; the text is kept for the test
    // to compare.
    engine::Ops.RunMessageBox = [this](const std::string& text, int) {
      boxes.push_back(text);
      return 1;
    };
    net::PhotoWindows.PhotoArrived = [this](const std::string& name) { arrived.push_back(name); };
    net::PhotoWindows.ShowPhotoStatus = [this](const std::string& text) { statuses.push_back(text); };
    net::PhotoHost = "127.0.0.1";
    net::PhotoPath = "/img/";
  }
  void TearDown() override {
    engine::DataFolder = savedDataFolder;
    // The callbacks hold the fixture's this pointer, so they must be gone from the globals before
    // the fixture object is destroyed.
    engine::Ops = engine::EngineOps{};
    net::PhotoWindows = {};
    net::PhotoSocket = nullptr;
    fs::remove_all(folder);
  }
  void Bind(int port) {
    ::setenv("DICEBROOK_PHOTO_PORT", std::to_string(port).c_str(), 1);
    // The port variable exists only around this call, so a later test can't pick up the port of an
    // earlier server.
    net::BindPhotoSocket(socket);
    ::unsetenv("DICEBROOK_PHOTO_PORT");
  }
  bool WaitDone() { return WaitUntil([] { return !net::PhotoDownloadRunning(); }); }
  // A missing IMAGES folder gives an empty list, so "nothing stored" compares the same whether or
  // not the folder was made. The sort is needed because a directory iterator promises no order.
  Lines FilesInImages() const {
    Lines names;
    if (fs::exists(folder / "IMAGES"))
      for (const auto& entry : fs::directory_iterator(folder / "IMAGES")) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // Reads in binary mode, so no byte is translated. A file that can't be opened yields an empty
  // string, which differs from any photo body used here.
  std::string Stored(const std::string& name) const {
    std::ifstream in(folder / "IMAGES" / name, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  }

  fs::path folder, savedDataFolder;
  net::TSockets socket;
  Lines boxes, arrived, statuses;
};

TEST_F(PhotoDownload, PhotoIsStoredByteExactForEverySplitOfTheReply) {
  const std::string body = Photo(3000);
  const std::string reply = kHeader + body;
  // The header is 45 bytes long, and the split points below are counted back from its end so that
  // they stay right if its text changes.
  const int h = static_cast<int>(kHeader.size());
  struct Case {
    const char* name;
    std::vector<int> sizes;
    int chunk;
  };
  // With h = 45, a first piece of h - 1 leaves only the final LF for the next read. In the last
  // case the pieces are 5, 35, 7 and 1500 bytes: the third carries the header's last 5 bytes
  // together with the body's first 2.
  const Case cases[] = {
      {"one piece", {}, 0},
      {"header ends with the first read", {h}, 0},
      {"split after CR LF CR", {h - 1}, 0},
      {"split after CR LF", {h - 2}, 0},
      {"split after CR", {h - 3}, 0},
      {"last byte of the header alone", {h - 1, 1}, 0},
      {"byte by byte", {}, 1},
      {"header and body in odd pieces", {5, h - 10, 7, 1500}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this, the file of the previous case would satisfy the checks even if this download
    // wrote nothing.
    fs::remove_all(folder / "IMAGES");
    arrived.clear();
    Script script;
    script.Accept().Expect(kRequest);
    if (c.chunk) {
      script.Send(reply, c.chunk);
    } else {
      script.SendChunks(reply, c.sizes, 20);
    }
    PracticeServer server(script.Close());
    Bind(server.Port());
    net::DownloadPhoto("Ann.JPG");
    ASSERT_TRUE(WaitDone());
    EXPECT_EQ(server.Finish(), 0) << server.Errors();
    EXPECT_EQ(FilesInImages(), Lines{"Ann.JPG"});
    // Comparing inside EXPECT_TRUE keeps thousands of binary bytes out of a failure message.
    EXPECT_TRUE(Stored("Ann.JPG") == body);
    EXPECT_EQ(arrived, Lines{"Ann.JPG"});
    EXPECT_TRUE(statuses.empty());
  }
}

TEST_F(PhotoDownload, ReplyThatIsNoPhotoLeavesNoFile) {
  // A valid status line and a 1000-byte photo surround the filler, which leaves the header's
  // length as the reason for refusal.
  const std::string bigHeader = "HTTP/1.0 200 OK\r\nX-Filler: " + std::string(2000, 'f') + "\r\n\r\n" + Photo(1000);
  struct Case {
    const char* name;
    std::string reply;
  };
  const Case cases[] = {
      {"short reply", kHeader + Photo(300)},
      {"error page", "HTTP/1.0 404 Not Found\r\n\r\n" + std::string(1000, 'e')},
      {"no status line", "<html>" + std::string(1000, 'h')},
      {"header longer than its buffer", bigHeader},
      {"cut before its announced length", "HTTP/1.0 200 OK\r\nContent-Length: 5000\r\n\r\n" + Photo(2000)},
      {"body without end", kHeader + Photo((1u << 20) + 4096)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    statuses.clear();
    PracticeServer server(Script().Accept().Expect(kRequest).Send(c.reply, 4000).Close());
    Bind(server.Port());
    net::DownloadPhoto("Ann.JPG");
    ASSERT_TRUE(WaitDone());
    // The result is not compared here: a client that gives up early, as on the body without end,
    // may leave the script partly unsent.
    server.Finish();
    // IMAGES and the arrived list are not emptied between these cases, so anything one case leaves
    // behind fails the later ones too.
    EXPECT_EQ(FilesInImages(), Lines{});
    EXPECT_EQ(statuses, Lines{"Pas de photo"});
    EXPECT_TRUE(arrived.empty());
  }
}

TEST_F(PhotoDownload, NameThatIsNoPlainFileNameWritesNothing) {
  Bind(nettest::UnusedPort());
  const char* names[] = {"../x", "a\\b", "..", "", "a\r\nb", "/etc/passwd", ".profile", "a b.jpg", "x/../../y"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    statuses.clear();
    net::DownloadPhoto(name);
    // There is no wait before this check: a bad name has to be turned down inside the call itself.
    EXPECT_FALSE(net::PhotoDownloadRunning());
    EXPECT_EQ(statuses, Lines{"Pas de photo"});
  }
  EXPECT_EQ(socket.OpenConnections(), 0);
  EXPECT_FALSE(fs::exists(folder / "IMAGES"));
  EXPECT_TRUE(net::IsSafePhotoName("Ann_2-b.JPG"));
  // Each of the 65 letters is allowed by itself; the name is refused for its length.
  EXPECT_FALSE(net::IsSafePhotoName(std::string(65, 'a')));
}

TEST_F(PhotoDownload, SecondRequestWhileOneRunsIsRefused) {
  const std::string body = Photo(2000);
  // The pause before the reply keeps the first download running while the second is asked for.
  PracticeServer server(Script().Accept().Expect(kRequest).Sleep(200).Send(kHeader + body).Close());
  Bind(server.Port());
  net::DownloadPhoto("Ann.JPG");
  net::DownloadPhoto("Bob.JPG");
  EXPECT_EQ(boxes, Lines{"Photo en cours"});
  ASSERT_TRUE(WaitDone());
  EXPECT_EQ(server.Finish(), 0) << server.Errors();
  EXPECT_EQ(FilesInImages(), Lines{"Ann.JPG"});
  // The refused request must not replace the name of the running one, or Ann's photo would be
  // filed as Bob's.
  EXPECT_EQ(net::PhotoFileName, "Ann.JPG");
}

TEST_F(PhotoDownload, UnreachableHostEndsTheDownloadQuietly) {
  Bind(nettest::UnusedPort());
  net::DownloadPhoto("Ann.JPG");
  ASSERT_TRUE(WaitDone());
  EXPECT_EQ(socket.SocketHandle, -1);
  EXPECT_EQ(FilesInImages(), Lines{});
  // A failed connection shows no status text, unlike a reply that is no photo.
  EXPECT_TRUE(statuses.empty());
}

TEST_F(PhotoDownload, HostThatSaysNothingIsGivenUpAndTheNextDownloadRuns) {
  const int saved = net::PhotoTimeoutMs;
  net::PhotoTimeoutMs = 300;
  {
    // The host never closes by itself: only the download's own time limit
    // can end it.
    PracticeServer silent(Script().Accept().Expect(kRequest).ExpectEof());
    Bind(silent.Port());
    net::DownloadPhoto("Ann.JPG");
    ASSERT_TRUE(WaitUntil([] { return !net::PhotoDownloadRunning(); })) << "the photo download to be given up";
    EXPECT_EQ(FilesInImages(), Lines{});
    EXPECT_EQ(statuses, Lines{"Pas de photo"});
    EXPECT_EQ(socket.SocketHandle, -1);
  }
  // The normal limit is back before the second download, so that one isn't judged by the 300 ms
  // used above.
  net::PhotoTimeoutMs = saved;
  const std::string body = Photo(2000);
  PracticeServer server(Script().Accept().Expect(kRequest).Send(kHeader + body).Close());
  Bind(server.Port());
  net::DownloadPhoto("Ann.JPG");
  ASSERT_TRUE(WaitDone());
  EXPECT_EQ(server.Finish(), 0) << server.Errors();
  EXPECT_EQ(FilesInImages(), Lines{"Ann.JPG"});
  // An empty list shows that the abandoned download no longer counted as running; otherwise the
  // second call would have raised the busy message.
  EXPECT_TRUE(boxes.empty());
}

// Against the practice photo server: a host that ends its reply early,
// resets, or never ends leaves no photo and lets the next download run.
TEST_F(PhotoDownload, BrokenRepliesOfAPhotoHostLeaveNothing) {
  const std::string body = Photo(5000);
  struct Case {
    const char* reply;
    bool stored;
  };
  // One host serves all the cases, with the replies listed in this order, so each case must make
  // exactly one request. An additional or missing request would shift every later reply to the
  // wrong case.
  const Case cases[] = {
      {R"({"kind": "ok", "split": [30, 2, 1]})", true},
      {R"({"kind": "nolength", "split": [64, 1000]})", true},  // ended by the close
      {R"({"kind": "cut"})", false},                            // fewer bytes than announced
      {R"({"kind": "reset", "split": [100]})", false},
      {R"({"kind": "short"})", false},
      {R"({"kind": "missing"})", false},
      {R"({"kind": "bigheader", "split": [700, 700]})", false},
      {R"({"kind": "endless"})", false},                        // past the body's limit
  };
  std::string replies;
  for (const Case& c : cases) replies += (replies.empty() ? "" : ", ") + std::string(c.reply);
  nettest::ServerProcess host;
  host.Write("photos/ann.jpg", body);
  const std::string list = host.Write("replies.json", "{\"replies\": [" + replies + "]}");
  ASSERT_TRUE(host.Start("photo_server.py",
                         {"--folder", QString::fromStdString(host.Path("photos")), "--replies",
                          QString::fromStdString(list), "--transcript",
                          QString::fromStdString(host.Path("requests.json")), "--max-seconds", testsupport::kServerSeconds},
                         "http"));
  Bind(host.Port());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    fs::remove_all(folder / "IMAGES");
    arrived.clear();
    net::DownloadPhoto("Ann.JPG");
    ASSERT_TRUE(WaitUntil([] { return !net::PhotoDownloadRunning(); })) << "the photo download to end";
    EXPECT_EQ(FilesInImages(), c.stored ? Lines{"Ann.JPG"} : Lines{});
    if (c.stored) EXPECT_TRUE(Stored("Ann.JPG") == body);
    EXPECT_EQ(arrived, c.stored ? Lines{"Ann.JPG"} : Lines{});
  }
  EXPECT_EQ(host.Finish(), 0);
  // Every request asked for the lower-case name, and nothing more.
  const std::string requests = host.Read("requests.json");
  // The transcript holds the request as a JSON string, so CR and LF are looked for as a backslash
  // and a letter. The quotes at both ends make a request with anything before or after this text
  // fail to match.
  const std::string one = "\"GET /img/ann.jpg HTTP/1.0\\r\\nACCEPT:*/*\\r\\n\\r\\n\"";
  std::size_t count = 0;
  for (std::size_t at = requests.find(one); at != std::string::npos; at = requests.find(one, at + 1)) ++count;
  // Eight cases must give eight matching requests.
  EXPECT_EQ(count, std::size(cases)) << requests;
  EXPECT_TRUE(boxes.empty());
}

}  // namespace
