/*
 * Feeds server messages as text to the dispatcher and checks two results: the globals they set,
 * and what the fixture's recorder `rec` noted as calls, boxes and sent lines. Records pile up
 * within a test, so a step that compares the whole list of calls clears it first or runs before
 * other calls. Time is `rec.tick`, which a test moves by hand to cross a limit. Messages about
 * operator level, servers and ratings need `OpenServiceSettings()` or a login beforehand,
 * otherwise they change nothing.
 */
#include <gtest/gtest.h>

#include "engine/Operations.h"
#include "net/support/NetFixture.h"

using namespace net;
using testing_support::Box;
using testing_support::NetTest;

class NoticesTest : public NetTest {};

TEST_F(NoticesTest, OperatorGrantsByLevel) {
  OpenServiceSettings();
  Dispatch({"SysopR:10"});
  EXPECT_EQ(OperatorLevel, 10);
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"SetHistoryMaximum 100"}));
  rec.calls.clear();
  // The grant comes twice in a row, so the counts of 1 below show that a repeat does not add the
  // two country entries again.
  Dispatch({"SysopR:1", "SysopR:1"});
  EXPECT_EQ(OperatorLevel, 1);
  EXPECT_EQ(rec.Count("AddCountryEntry Sysop|SYS"), 1);
  EXPECT_EQ(rec.Count("AddCountryEntry SysopFull|SYF"), 1);
  EXPECT_TRUE(rec.Called("ShowOperatorMenu"));
  EXPECT_TRUE(rec.Called("ShowPreviewCommand"));
  // Counted from the end, so this looks at the repeated grant: it sets the history limit again,
  // with one call after it.
  EXPECT_EQ(rec.calls[rec.calls.size() - 2], "SetHistoryMaximum 150");
  EXPECT_TRUE(rec.Called("ShowCardAddress"));
}

TEST_F(NoticesTest, ServiceSettingsCountOnlyShortlyAfterTheLogin) {
  Dispatch({"SysopR:1", "WebImg:evil.example", "Rated:1:2:3:4"});
  EXPECT_EQ(OperatorLevel, 0);
  // Until the server names its photo host, the built-in one serves.
  EXPECT_EQ(PhotoHost, "127.0.0.1");
  EXPECT_EQ(PhotoPath, "/dbpictures/");
  EXPECT_EQ(RatedThresholds, (std::array<int, 4>{1700, 1500, 350, 150}));
  // Sending the login opens the settings window: the same `Rated` line that was ignored above now
  // sets the thresholds.
  SendNew("Me", "pw", "info");
  EXPECT_EQ(rec.sent.back(), "@New:Me:pw:info:" + LocalAddress);
  Dispatch({"Rated:1:2:3:4"});
  EXPECT_EQ(RatedThresholds, (std::array<int, 4>{1, 2, 3, 4}));
  // One millisecond past the window, measured from the login, since the tick has not moved in
  // between.
  rec.tick += kServiceSettingsWindowMs + 1;
  Dispatch({"SysopR:1"});
  EXPECT_EQ(OperatorLevel, 0);
}

TEST_F(NoticesTest, PhotoAndBannerServers) {
  OpenServiceSettings();
  // The scheme is dropped in either letter case, and the path ends up with exactly one slash at
  // its end: "/img" becomes "/img/", no path becomes "/", and "/a/b/" stays.
  struct Case {
    const char* message;
    const char* host;
    const char* path;
  } cases[] = {
      {"WebImg:HTTP://photos.example/img", "photos.example", "/img/"},
      {"WebImg:photos.example", "photos.example", "/"},
      {"WebImg:http://h/a/b/", "h", "/a/b/"},
  };
  for (const Case& c : cases) {
    DispatchServerMessage(c.message);
    EXPECT_EQ(PhotoHost, c.host) << c.message;
    EXPECT_EQ(PhotoPath, c.path) << c.message;
  }
  EXPECT_TRUE(rec.Called("SetPhotoHost photos.example"));
  Dispatch({"WebImgSize:8000", "CanSendPicture:"});
  EXPECT_EQ(PhotoSizeLimit, 8000);
  EXPECT_TRUE(rec.Called("ShowPhotoSizeLimit 8000"));
  EXPECT_FALSE(PhotoUploadAllowed);

  rec.calls.clear();
  Dispatch({"ServPub:http://ads.example:x:www.site.example:more"});
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"SetBannerServer ads.example", "SetBannerInterval 5",
                                                 "SetWebSite http://www.site.example"}));
  rec.calls.clear();
  lobby::Prefs.PubSwitch = true;
  Dispatch({"ServPub:ads.example:12:HTTP://Site.example/x"});
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"SetBannerServer 127.0.0.1", "SetBannerInterval 12",
                                                 "SetWebSite HTTP://Site.example/x"}));
  EXPECT_EQ(WebSiteAddress, "HTTP://Site.example/x");
}

TEST_F(NoticesTest, NewsTexts) {
  Dispatch({"Pub:Tournoi ce soir@Nouveau serveur"});
  EXPECT_EQ(NewsTexts[0], "Tournoi ce soir");
  EXPECT_EQ(NewsTexts[1], "Nouveau serveur");
  EXPECT_EQ(NewsTexts[2], "");
  EXPECT_EQ(NewsIndex, 0);
  std::string many;
  for (int i = 0; i < 20; ++i) many += (i ? "@" : "") + std::string("t") + std::to_string(i);
  // The second message replaces the first one's texts. Byte A3 stands for an "@" inside a text,
  // and 80 characters are cut to 60. The literal is split so that "b" is not read as a hex digit.
  Dispatch({"Pub:" + many, "Pub:a\xA3" "b@" + std::string(80, 'x')});
  EXPECT_EQ(NewsTexts[0], "a@b");
  EXPECT_EQ(NewsTexts[1], std::string(60, 'x'));
  Dispatch({"Pub:" + many});
  EXPECT_EQ(NewsTexts[13], "t13");
  EXPECT_EQ(NewsTexts[14], "");
}

TEST_F(NoticesTest, NoticesWithLineBreaks) {
  rec.messages[192] = "Sysop :";
  rec.messages[202] = "Version du %s : %s";
  rec.messages[209] = "Nouveau : %s";
  Dispatch({"Display:Ligne 1\xB5Ligne 2", "Sysop:a\xB5" "b", "Upgrade:14/05/98:x\xB5y", "Upgrade2:z"});
  // Byte B5 becomes a NUL between lines, so the expected strings need explicit lengths: 7 + 1 + 7
  // = 15 for the first. Without them the text would end at the first NUL.
  EXPECT_EQ(rec.boxes, (std::vector<Box>{{std::string("Ligne 1\0Ligne 2", 15), 4},
                                         {std::string("Sysop :\0a\0b", 11), 4},
                                         {std::string("Version du 14/05/98 : x\0y", 25), 4},
                                         {"Nouveau : z", 4}}));
  // English puts the month first: 14/05/98 turns into 05/14/98.
  lobby::Prefs.Language = lobby::kLanguageEnglish;
  Dispatch({"Upgrade:14/05/98:x"});
  EXPECT_EQ(rec.boxes.back().Text, "Version du 05/14/98 : x");
}

TEST_F(NoticesTest, PingsOfOurOwnAndOfOthers) {
  rec.messages[310] = "%.1f s";
  rec.messages[311] = "%s : %.1f s";
  Dispatch({"Ping:Me:" + std::to_string(rec.tick - 1500)});
  EXPECT_EQ(rec.boxes, (std::vector<Box>{{"1,5 s", 4}}));
  EXPECT_TRUE(rec.Called("EnablePingControls"));
  EXPECT_EQ(PingSentTick, rec.tick - 1500);

  // The tick count wraps at 32 bits.
  rec.tick = (std::int64_t{1} << 32) + 200;
  // 4294967096 is 2^32 - 200 and the tick is 2^32 + 200, so the difference is 400 ms, shown as
  // 0,4.
  Dispatch({"PingR:Bob:4294967096"});
  EXPECT_EQ(rec.boxes.back().Text, "Bob : 0,4 s");

  // Bob's second ping falls within the answer interval and gets no reply. Cy's does, because the
  // interval is kept per sender.
  Dispatch({"Ping:Bob:77", "Ping:Bob:78", "Ping:Cy:79"});
  EXPECT_EQ(rec.sent, (std::vector<std::string>{"@STo:Bob:#PingR:Me:77", "@STo:Cy:#PingR:Me:79"}));
  rec.tick += kPingAnswerIntervalMs;
  Dispatch({"Ping:Bob:80"});
  EXPECT_EQ(rec.sent.back(), "@STo:Bob:#PingR:Me:80");
}

TEST_F(NoticesTest, AFloodOfNoticesNeverNestsBoxes) {
  int depth = 0, deepest = 0, shown = 0;
  engine::Ops.ShowMessage = [&](const std::string&, int) {
    ++depth;
    ++shown;
    deepest = std::max(deepest, depth);
    // The first box runs the message loop, and more notices arrive meanwhile.
    if (shown == 1) {
      // These arrive while the first box is still open. `kWaitingNoticesMax` of them are kept and
      // shown after it closes, and the rest are lost.
      for (int i = 0; i < 20; ++i) DispatchServerMessage("Display:again");
      DispatchServerMessage(">(Bob)question?");
    }
    --depth;
    return 0;
  };
  lobby::Prefs.AskOnPrivateMessage = true;
  rec.chatVisible = false;
  Dispatch({"Display:first"});
  EXPECT_EQ(deepest, 1);
  EXPECT_EQ(shown, 1 + static_cast<int>(kWaitingNoticesMax));  // the question was not asked
  EXPECT_TRUE(rec.Called("AddChatMessage 2 (Bob)question?"));
}

TEST_F(NoticesTest, RenameAnswersCountOnlyWhenARenameWasAsked) {
  Dispatch({"RenameP:0"});
  EXPECT_EQ(LoginName, "Me");
  EXPECT_FALSE(rec.Called("ExitProgram 1"));
  RequestedNickname = "Annabelle-the-long-name";
  Dispatch({"RenameP:2"});
  EXPECT_EQ(rec.boxes, (std::vector<Box>{{"m329", 4}}));
  // Set afresh, so this step does not depend on what the refusal did to the request. The 23
  // characters are cut to 20 on success.
  RequestedNickname = "Annabelle-the-long-name";
  Dispatch({"RenameP:0"});
  EXPECT_EQ(LoginName, "Annabelle-the-long-n");
  EXPECT_TRUE(rec.Called("SaveSettings"));
  EXPECT_TRUE(rec.Called("ExitProgram 1"));
}

TEST_F(NoticesTest, ChatAndStripLines) {
  Dispatch({"SMes:AHello all", "SMes:Bnews", "ModalM:gg", "Conect:x", "Image:3", "V:"});
  // The letter after `SMes:` picks the chat kind, A giving 3 and B giving 4. The exact list also
  // shows that `Conect`, `Image` and `V` make no recorded call.
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"AddChatMessage 3 Hello all", "AddChatMessage 4 news",
                                                 "AddStripLine - gg"}));
  EXPECT_EQ(ConnectText, "x");
}
