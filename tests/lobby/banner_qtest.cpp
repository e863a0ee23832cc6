// The banner fetched from the practice advertising server: the page and the
// picture requests, the cache, the banner shown with the page's effect on
// the lobby's control or the board window's, and the broken replies that
// must leave the banner shown in place.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMainWindow>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "components/LFImage.h"
#include "data/pictures/GifWriter.h"
#include "engine/Folders.h"
#include "engine/Settings.h"
#include "lobby/Dlgserv.h"
#include "lobby/Install.h"
#include "lobby/PubDlg.h"
#include "lobby/support/LobbyFixture.h"
#include "lobby/base/Banner.h"
#include "net/Sockets.h"
#include "net/Windows.h"
#include "net/support/ServerProcess.h"
#include "support/TempFolder.h"
#include "net/Connection.h"
#include "ui_Dlgserv.h"
#include "ui_Main.h"
#include "support/Patience.h"

namespace {

namespace fs = std::filesystem;
using components::TLFimage;

// The alpha byte is set because the pixels read back from the opaque images carry it.
constexpr QRgb kRed = 0xFFFF0000, kBlue = 0xFF0000FF;

// Every pixel is index 0 into a palette of one entry. The alpha byte is masked off, since a GIF
// palette holds only red, green and blue.
std::string OneColourGif(int w, int h, QRgb colour) {
  pictures::GifImage image;
  image.pixels.assign(static_cast<std::size_t>(w) * h, 0);
  return pictures::WriteGif(w, h, {colour & 0xFFFFFF}, {image}, false);
}

// The page lays two traps before the real picture: an IMG inside an HTML comment and an IMG
// without SRC. Both must be passed over. The link AD7#top is expected to come out as AD7.
std::string Page(const std::string& src, const std::string& effect = "Spray") {
  return "<HTML><BODY><!-- ad <IMG SRC=no.gif> -->\r\n<IMG WIDTH=242>\r\n<IMG SRC=\"" + src + "\" EFFECT=\"" + effect +
         "\" WIDTH=242 HEIGHT=42>\r\n<A HREF=\"AD7#top\">go</A></BODY></HTML>\r\n";
}

fs::path ScreenshotDir() {
  const fs::path dir = fs::path(DICEBROOK_TEST_PROGRAM_DIR) / ".." / "screenshots";
  fs::create_directories(dir);
  return dir;
}

// Holds a stand-alone lobby panel and a board window, each with a banner control, so a test can
// choose by visibility which of them the banner goes to. The data folder is a temporary one, so
// the cache starts empty each time.
class Banner : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both settings are globals of the program; TearDown puts them back.
    savedData = engine::DataFolder;
    savedId = engine::Settings::Net::IdPub;
    engine::DataFolder = tmp.path();
    engine::Settings::Net::IdPub = "7";
    // The program's first banner picture.
    std::ofstream(tmp.path() / "DATA" / "INIT.GIF", std::ios::binary) << OneColourGif(242, 42, 0x808080);
    // The panel leaves a margin of 10 pixels around the 242 by 42 banner: 242 + 20 and 42 + 20.
    lobbyPanel.resize(262, 62);
    // The panel owns the control as its Qt parent, so the fixture never deletes it.
    lobbyBanner = new TLFimage(&lobbyPanel);
    lobbyBanner->setObjectName("LFImage1");
    lobbyBanner->setGeometry(10, 10, 242, 42);
    lobbyPanel.show();
    board.resize(640, 480);
    ui.setupUi(&board);
    // The limit is static and one test shortens it, so every test sets it afresh.
    lobby::TPubDlg::FetchTimeoutMs = testsupport::kPatienceMs;
  }
  void TearDown() override {
    delete lobby::PubDlg;
    // The hook set in Start holds this fixture's address, so it must be gone before the fixture is
    // destroyed.
    lobby::BannerOps = {};
    net::Windows = {};
    engine::DataFolder = savedData;
    engine::Settings::Net::IdPub = savedId;
    ::unsetenv("DICEBROOK_BANNER_PORT");
  }
  // Starts the server with its replies and the banner window on its port.
  void Start(const std::vector<std::string>& replies) {
    // The replies are JSON objects already and are only joined into an array. They are served in
    // order, one for each request, so a test must list exactly what its fetches will ask for.
    std::string list;
    for (const std::string& r : replies) list += (list.empty() ? "" : ", ") + r;
    host.Write("files/a.gif", OneColourGif(242, 42, kRed));
    host.Write("files/b.gif", OneColourGif(242, 42, kBlue));
    // The start of the picture followed by junk. No transfer fault goes with this file, so the
    // download itself completes and the damage has to be noticed in the picture's data.
    host.Write("files/broken.gif", OneColourGif(242, 42, kBlue).substr(0, 600) + std::string(300, 'x'));
    const std::string path = host.Write("replies.json", "{\"replies\": [" + list + "]}");
    // ASSERT macros need a function that returns void, which is why Start returns nothing and
    // Fetch, which returns a bool, uses EXPECT.
    ASSERT_TRUE(host.Start("banner_server.py",
                           {"--folder", QString::fromStdString(host.Path("files")), "--replies", QString::fromStdString(path),
                            "--transcript", QString::fromStdString(host.Path("requests.json")), "--max-seconds", testsupport::kServerSeconds},
                           "http"));
    ::setenv("DICEBROOK_BANNER_PORT", std::to_string(host.Port()).c_str(), 1);
    lobby::InstallBanner(&board);
    // The control is looked up at each call, so a test may point lobbyBanner at another one after
    // Start.
    lobby::BannerOps.LobbyBanner = [this] { return lobbyBanner; };
    // "ServPub:" as the dispatcher passes it on.
    net::Windows.SetBannerServer("localhost/pub/ad.php?");
    net::Windows.SetBannerInterval(5);
    lobby::PubDlg->SetIdent("DB-FR-1-40");
  }
  // One fetch from "Teste" to its end; whether a reveal was seen.
  bool Fetch() {
    // A reveal is a passing state and may begin before the fetch counts as ended, so both waits
    // look for it each time they poll.
    bool revealed = false;
    lobby::PubDlg->Button1Click();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
          revealed = revealed || lobbyBanner->Revealing();
          return !lobby::PubDlg->Fetching();
        },
        testsupport::kPatienceMs))
        << "the banner fetch to end";
    // The end of the download is not the end of the picture: the control may still be taking in
    // data or revealing it, and its pixels are final only after both.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
          revealed = revealed || lobbyBanner->Revealing();
          return !lobbyBanner->Feeding() && !lobbyBanner->Revealing();
        },
        testsupport::kPatienceMs))
        << "the banner's reveal to end";
    return revealed;
  }
  std::vector<std::string> Requests() {
    // The server is finished first so that its transcript is complete when read. No fetch can
    // follow this call.
    host.Finish();
    std::vector<std::string> requests;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(host.Read("requests.json")));
    for (const QJsonValue& r : doc.object().value("requests").toArray()) requests.push_back(r.toString().toStdString());
    return requests;
  }
  static std::string PageReply(const std::string& page, const std::string& extra = "") {
    // These headers feed later checks: the ID replaces the 7 from SetUp, and the cookie goes back
    // with the picture request. The page must be quoted for JSON, as it contains quotes and line
    // ends.
    return "{\"text\": " + nettest::JsonQuoted(page) + ", \"headers\": [\"Set-Cookie: SID=abc; path=/\", \"ID: 42\"]" + extra + "}";
  }
  static std::string PictureReply(const std::string& file, const std::string& extra = "") {
    // The extra text is pasted inside the object, so it has to begin with a comma.
    return "{\"file\": \"" + file + "\", \"type\": \"image/gif\", \"length\": true" + extra + "}";
  }
  fs::path Data(const std::string& name) const { return tmp.path() / "DATA" / name; }

  TempFolder tmp;
  fs::path savedData;
  std::string savedId;
  QWidget lobbyPanel;
  TLFimage* lobbyBanner = nullptr;
  QMainWindow board;
  Ui::TMainForm ui;
  nettest::ServerProcess host;
};

TEST_F(Banner, FetchedBannerShowsOnTheLobbyWithItsEffectAndIsCached) {
  // Three replies serve two fetches: page and picture, then the page alone. The second page names
  // the picture without its host, and it must still be found in the cache.
  Start({PageReply(Page("http://localhost/img/a.gif")), PictureReply("a.gif"), PageReply(Page("/img/a.gif", "HorzBlind"))});
  EXPECT_TRUE(Fetch());  // revealed with the page's effect
  EXPECT_EQ(lobby::PubDlg->State(), "Ok");
  EXPECT_EQ(lobby::PubDlg->CurrentPicture(), "IMG0.GIF");
  EXPECT_TRUE(fs::exists(Data("IMG0.GIF")));
  EXPECT_FALSE(fs::exists(Data("IMG.TMP")));
  EXPECT_EQ(fs::file_size(Data("CACHE.DAT")), lobby::kCacheRecordSize);
  // The point lies well inside the banner, and red can only come from a.gif, since INIT.GIF is
  // grey.
  EXPECT_EQ(lobbyBanner->Canvas().pixel(100, 20), kRed);
  EXPECT_EQ(lobby::PubDlg->Text("Edit4"), "42");
  EXPECT_EQ(engine::Settings::Net::IdPub, "42");
  EXPECT_EQ(lobby::PubDlg->Text("Label1"), "http://localhost/img/a.gif");
  EXPECT_EQ(lobby::PubDlg->Text("Label6"), "AD7");
  // rfind with position 0 is a prefix test: the address goes on after the last dash, and that part
  // is left unchecked.
  EXPECT_EQ(lobby::BannerClickUrl.rfind("http://localhost/pub/Compte.exe?AD7&42-DB-FR-1-40-", 0), 0u) << lobby::BannerClickUrl;
  // The board's control stays as it was while the lobby shows.
  EXPECT_FALSE(ui.LFImage1->HasPicture());

  // The same picture again: only the page is fetched.
  Fetch();
  EXPECT_EQ(lobby::PubDlg->State(), "Ok");
  EXPECT_EQ(lobby::PubDlg->CurrentPicture(), "IMG0.GIF");
  EXPECT_EQ(lobbyBanner->Canvas().pixel(100, 20), kRed);

  // The conversion to RGB32 gives every pixel an alpha of FF, so that it can be compared with
  // kRed. The point (130, 30) of the panel is (120, 20) of the banner.
  const QImage shot = lobbyPanel.grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_TRUE(shot.save(QString::fromStdString((ScreenshotDir() / "banner-lobby.png").string())));
  EXPECT_EQ(shot.size(), QSize(262, 62));
  EXPECT_EQ(shot.pixel(130, 30), kRed);

  const auto requests = Requests();
  ASSERT_EQ(requests.size(), 3u);
  // The first page request still carries the 7 from the settings, the last one the 42 that the
  // server sent in between.
  EXPECT_EQ(requests[0], "GET /pub/ad.php?ID:7:DB-FR-1-40 HTTP/1.0\r\nACCEPT:*/*\r\n\r\n");
  // Of the three requests only this one carries the cookie, and its value comes back in capitals:
  // SID=abc was set, SID=ABC is sent.
  EXPECT_EQ(requests[1].rfind("GET /img/a.gif HTTP/1.0\r\nACCEPT:*/*\r\nCookie : SID=ABC;\r\n\r\n", 0), 0u) << requests[1];
  EXPECT_EQ(requests[2], "GET /pub/ad.php?ID:42:DB-FR-1-40 HTTP/1.0\r\nACCEPT:*/*\r\n\r\n");
}

TEST_F(Banner, BrokenRepliesLeaveTheBannerInPlace) {
  struct Case {
    const char* name;
    std::vector<std::string> replies;
    // Only the fetch's own time limit ends it: a short one, since nothing
    // comes however long it waits.
    bool endsOnTheTimeLimit = false;
  };
  // The bad fetches name b.gif, which is never cached, so the cache cannot answer for them. It is
  // blue, so any part of it shown over the red banner would be seen.
  const std::string page = PageReply(Page("http://localhost/img/b.gif"));
  const Case cases[] = {
      {"page without a picture", {PageReply("<HTML><A HREF=x>no picture</A></HTML>")}},
      {"page without a link", {PageReply("<IMG SRC=b.gif>")}},
      {"endless page", {"{\"text\": \"x\", \"fault\": \"endless\"}"}},
      {"silent page server", {"{\"text\": \"x\", \"fault\": \"silent\"}"}, true},
      {"picture not found", {page, "{\"text\": \"<html>Not found</html>\", \"status\": \"404 Not Found\"}"}},
      {"picture header over its buffer", {page, PictureReply("b.gif", ", \"fault\": \"bigheader\"")}},
      {"picture header without its end", {page, PictureReply("b.gif", ", \"fault\": \"noheaderend\"")}},
      {"picture cut short", {page, PictureReply("b.gif", ", \"fault\": \"cut\"")}},
      {"picture reset", {page, PictureReply("b.gif", ", \"fault\": \"reset\"")}},
      {"endless picture", {page, PictureReply("b.gif", ", \"fault\": \"endless\"")}},
      {"damaged picture", {page, PictureReply("broken.gif")}},
      {"picture in pieces, then cut", {page, PictureReply("b.gif", ", \"fault\": \"cut\", \"split\": [10, 30, 5]")}},
  };
  std::vector<std::string> all{PageReply(Page("http://localhost/img/a.gif")), PictureReply("a.gif")};
  // All cases share one server and one list of replies. A case that made more or fewer requests
  // than it has replies would shift the replies of every case after it.
  for (const Case& c : cases) all.insert(all.end(), c.replies.begin(), c.replies.end());
  Start(all);
  // A good fetch comes first, so that there is a red banner and one cache record for the failures
  // to leave alone.
  Fetch();
  ASSERT_EQ(lobby::PubDlg->State(), "Ok");
  ASSERT_EQ(lobbyBanner->Canvas().pixel(100, 20), kRed);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lobby::TPubDlg::FetchTimeoutMs = c.endsOnTheTimeLimit ? 3000 : testsupport::kPatienceMs;
    Fetch();
    EXPECT_FALSE(lobby::PubDlg->Fetching());
    EXPECT_NE(lobby::PubDlg->State(), "Ok");
    EXPECT_EQ(lobby::PubDlg->CurrentPicture(), "IMG0.GIF");
    EXPECT_TRUE(lobbyBanner->HasPicture());
    EXPECT_EQ(lobbyBanner->Canvas().pixel(100, 20), kRed);
    // IMG1.GIF is the name a second cached picture would get. Together with the missing IMG.TMP
    // and the cache file's single record, it shows that the failed fetch left nothing behind.
    EXPECT_FALSE(fs::exists(Data("IMG1.GIF")));
    EXPECT_FALSE(fs::exists(Data("IMG.TMP")));
    EXPECT_EQ(fs::file_size(Data("CACHE.DAT")), lobby::kCacheRecordSize);
  }
  EXPECT_EQ(host.Finish(), 0);
}

TEST_F(Banner, WithoutTheLobbyTheBoardShowsTheBanner) {
  // The program's own first banner, as an ad server would send it.
  std::ifstream init(fs::path(DICEBROOK_TEST_PROGRAM_DIR) / "DATA" / "INIT.GIF", std::ios::binary);
  std::stringstream bytes;
  bytes << init.rdbuf();
  host.Write("files/init.gif", bytes.str());
  Start({PageReply(Page("http://localhost/img/init.gif")), PictureReply("init.gif")});
  // With the lobby hidden the banner must go to the board's control; the lobby's own control stays
  // empty, as checked below.
  lobbyPanel.hide();
  board.show();
  ui.Frame1->show();
  Fetch();
  // Fetch watches only the lobby's control, which has nothing to reveal here, so the board's
  // control needs a wait of its own.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !ui.LFImage1->Feeding() && !ui.LFImage1->Revealing(); },
                              testsupport::kPatienceMs))
      << "the board banner's reveal to end";
  EXPECT_EQ(lobby::PubDlg->State(), "Ok");
  EXPECT_FALSE(lobbyBanner->HasPicture());
  ASSERT_TRUE(ui.LFImage1->HasPicture());
  const QImage shot = ui.Frame1->grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_TRUE(shot.save(QString::fromStdString((ScreenshotDir() / "banner-board.png").string())));
  EXPECT_EQ(shot.size(), QSize(250, 50));
  // The banner's dark blue top at its place in the frame, and its yellow name.
  EXPECT_EQ(shot.pixel(6, 6), 0xFF003366);
  int yellow = 0;
  // Counting pixels of the exact yellow along one row across the name does not depend on where
  // each letter falls.
  for (int x = 60; x < 190; ++x) yellow += shot.pixel(x, 25) == 0xFFFFCC00 ? 1 : 0;
  EXPECT_GT(yellow, 5);
  // A double click on the board's banner asks to open the click address.
  EXPECT_EQ(lobby::BannerClickUrl.rfind("http://localhost/pub/Compte.exe?AD7&", 0), 0u);
}

// The lobby window as the program makes it: its banner control shows the
// first banner when the lobby shows, then the fetched one with its effect.
TEST_F(Banner, TheLobbyWindowShowsTheBannerInItsFrame) {
  std::map<int, std::string> messages;
  // The lobby's state is global, so it is reset before the window is made and again once it is
  // gone.
  testing_support::ResetLobbyState(messages);
  std::ifstream init(fs::path(DICEBROOK_TEST_PROGRAM_DIR) / "DATA" / "INIT.GIF", std::ios::binary);
  std::stringstream bytes;
  bytes << init.rdbuf();
  host.Write("files/init.gif", bytes.str());
  Start({PageReply(Page("http://localhost/img/init.gif", "DiagQuad")), PictureReply("init.gif")});
  std::unique_ptr<lobby::TServDlg> window(lobby::CreateLobby(nullptr, {"dicebrook"}));
  components::TLFimage* banner = window->ui->LFImage1;
  // Fetch polls this member, so it has to point at the real window's control for the reveal to be
  // seen.
  lobbyBanner = banner;
  net::Connected = 1;
  window->UpdateControls();
  window->show();
  // The first banner, the program's grey INIT.GIF, as the lobby shows.
  EXPECT_NE(components::BannerPalette, 0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return banner->HasPicture(); }, testsupport::kPatienceMs))
      << "the first banner to show as the lobby shows";
  EXPECT_TRUE(Fetch());
  EXPECT_EQ(lobby::PubDlg->State(), "Ok");
  EXPECT_EQ(lobby::PubDlg->CurrentPicture(), "IMG0.GIF");
  const QImage shot = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_TRUE(shot.save(QString::fromStdString((ScreenshotDir() / "banner-lobby-window.png").string())));
  ASSERT_EQ(shot.size(), QSize(695, 535));
  // The control's origin in window coordinates, so the checks below follow the banner wherever the
  // layout puts it.
  const QPoint at = banner->mapTo(window.get(), QPoint(0, 0));
  // The banner's dark blue top and its yellow name, at its place.
  EXPECT_EQ(shot.pixel(at + QPoint(5, 5)), 0xFF003366);
  int yellow = 0;
  for (int x = 60; x < 190; ++x) yellow += shot.pixel(at + QPoint(x, 21)) == 0xFFFFCC00 ? 1 : 0;
  EXPECT_GT(yellow, 5);
  // The window owns the control that banner and lobbyBanner point at, so neither may be used after
  // this. It goes before the globals it was shown with are reset.
  window.reset();
  net::Connected = 0;
  components::BannerPalette = 0;
  testing_support::ResetLobbyState(messages);
}

TEST_F(Banner, NoFetchOnTheLoopbackAddressUntilTeste) {
  Start({PageReply("<p>")});
  net::Windows.SetBannerServer("127.0.0.1");
  // Twenty ticks are far more than the interval of 5 set in Start, so only the loopback address
  // can be holding the fetch back.
  for (int i = 0; i < 20; ++i) lobby::PubDlg->Timer1Timer();
  EXPECT_FALSE(lobby::PubDlg->Fetching());
  EXPECT_EQ(lobby::PubDlg->Socket().OpenConnections(), 0);
  // The minute timer fetches once its period is reached.
  net::Windows.SetBannerServer("localhost/pub/ad.php?");
  net::Windows.SetBannerInterval(3);
  // One tick is enough for a period of 3, because the twenty before it have already been counted.
  lobby::PubDlg->Timer1Timer();
  EXPECT_TRUE(lobby::PubDlg->Fetching());
  EXPECT_TRUE(QTest::qWaitFor([] { return !lobby::PubDlg->Fetching(); }, testsupport::kPatienceMs))
      << "the timer's fetch to end";
  // The single request is the timer's page fetch: the page has no picture to ask for, and the
  // ticks on the loopback address sent nothing.
  EXPECT_EQ(Requests().size(), 1u);
}

}  // namespace
