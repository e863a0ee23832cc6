/*
 * Checks that the settings load from an ini file, fall back to defaults, clamp or reject bad
 * values, and survive a save and a reload. The settings, the engine operations table and the data
 * folder are globals, so the fixture gives each test its own folder and fake operations, then
 * restores the table. A typical test writes raw ini text, calls LoadSettings, and compares the
 * globals; save tests also look at the file's text. Because the globals outlive a test, each one
 * loads before it relies on a value.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/Folders.h"
#include "engine/GameState.h"
#include "engine/Operations.h"
#include "engine/Settings.h"
#include "engine/ShowMessage.h"
#include "platform/base/Files.h"
#include "support/TempFolder.h"

using namespace engine;
namespace S = engine::Settings;

namespace {

// A stand-in protector: reversible, and plainly not the clear text.
std::optional<std::string> FakeProtect(std::string_view clear) {
  // Reversing and masking keep the clear text from showing up in the file: "plain" becomes
  // "P1:43;6*". The prefix marks a value as protected.
  std::string s(clear.rbegin(), clear.rend());
  for (char& c : s) c = static_cast<char>(c ^ 0x5A);
  return "P1:" + s;
}
std::optional<std::string> FakeUnprotect(std::string_view stored) {
  // Text without the prefix was never protected, and the one literal "P1:broken" plays a damaged
  // value; both give nothing.
  if (!stored.starts_with("P1:") || stored == "P1:broken") return std::nullopt;
  std::string s(stored.substr(3));
  // The mask is its own inverse and works on each character alone, so undoing it before the
  // reversal gives the clear text back.
  for (char& c : s) c = static_cast<char>(c ^ 0x5A);
  return std::string(s.rbegin(), s.rend());
}

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The whole table is saved first, since the lambdas set here and in the tests capture the
    // fixture or locals and must not be called after those are gone.
    saved_ = Ops;
    DataFolder = folder_.path();
    Ops.ProtectSecret = FakeProtect;
    Ops.UnprotectSecret = FakeUnprotect;
    Ops.ShowMessage = [this](const std::string& text, int) {
      shown_.push_back(text);
      return 1;
    };
  }
  void TearDown() override { Ops = saved_; }
  // Binary mode writes the line ends unchanged, so the text can later be compared exactly. The
  // temporary stream closes at the end of the statement, before any load reads the file.
  void WriteIni(const std::string& text) { std::ofstream(SettingsPath(), std::ios::binary) << text; }
  // A file that cannot be read counts as empty text.
  std::string IniText() { return platform::ReadWholeFile(SettingsPath()).value_or(""); }

  TempFolder folder_;
  EngineOps saved_;
  std::vector<std::string> shown_;
};

}  // namespace

TEST_F(SettingsTest, MissingFileGivesEveryDefault) {
  S::Rules::VidoMax = 99;  // leftovers of an earlier load must not survive
  S::Display::Langage = 1;
  S::Net::Login = "old";
  LoadSettings();
  EXPECT_EQ(S::Rules::VidoMax, 8);
  EXPECT_TRUE(S::Rules::NoBeaver);
  EXPECT_TRUE(S::Rules::Gammon);
  EXPECT_TRUE(S::Rules::Notation);
  EXPECT_EQ(S::Match::VidoMax, 128);
  EXPECT_FALSE(S::Match::Gammon);
  EXPECT_TRUE(S::Match::Crawford);
  EXPECT_EQ(S::Match::Point, 11);
  EXPECT_EQ(S::Display::ResolutionN, 0);
  EXPECT_EQ(S::Display::Langage, 2);
  EXPECT_TRUE(S::Display::Coord);
  EXPECT_FALSE(S::Display::ToolBar);
  EXPECT_FALSE(S::Display::StatusBar);
  EXPECT_EQ(S::Display::DragSpeed, 15);
  EXPECT_EQ(S::Display::Xprinc, -1);
  EXPECT_EQ(S::Display::WDial, 350);
  EXPECT_EQ(S::Display::Hdial, 480);
  EXPECT_EQ(S::Display::HdialI, 240);
  EXPECT_EQ(S::Help::MesSpeed, 4);
  EXPECT_EQ(S::Help::Cancel, 2);
  EXPECT_TRUE(S::Help::AutoDice);
  EXPECT_FALSE(S::Help::AutoThrow);
  EXPECT_TRUE(S::Help::AutoPass);
  EXPECT_FALSE(S::Help::AutoSend);
  EXPECT_TRUE(S::Sound::Actif);
  EXPECT_EQ(S::Sound::Digit, 255);
  EXPECT_EQ(S::Players::White, "Blanc");
  EXPECT_EQ(S::Players::Black, "Noir");
  // Loading also passes the player name on to the game state.
  EXPECT_EQ(Game.PlayerName[0], "Blanc");
  // The literal is split because a hex escape takes every hex digit that follows, and the "b"
  // would be read as part of it.
  EXPECT_EQ(S::Players::OneComputer, "D\xE9" "butant");
  EXPECT_EQ(S::Colors, (std::array<int, 10>{0, 8421504, 8421504, 255, 0, 8421504, 12632256, 8421504, 0,
                                            16711935}));
  EXPECT_FALSE(S::Mode::Tournement);
  EXPECT_EQ(S::Print::Font, "Arial");
  EXPECT_EQ(S::Print::ExpL, 640);
  EXPECT_EQ(S::Print::PionB, "X");
  EXPECT_EQ(S::Print::PionN, "O");
  EXPECT_EQ(S::Directories::Save, folder_.path().string() + "/SAVE/");
  EXPECT_EQ(S::Directories::Position, folder_.path().string() + "/POS/");
  EXPECT_EQ(S::Demo::White, "Expert");
  EXPECT_EQ(S::Browser::Path, "");
  EXPECT_EQ(S::Net::Login, "");
  EXPECT_EQ(S::Net::Pass, "");
  EXPECT_TRUE(S::Net::AskPass);
  EXPECT_EQ(S::Net::DefaultMatch, 1);
  EXPECT_EQ(S::Net::Ordi, "Expert");
  EXPECT_FALSE(S::Pref::Attente);
  EXPECT_TRUE(S::Pref::Localisation);
  ASSERT_EQ(S::ServerList.size(), 1u);
  EXPECT_EQ(S::ServerList[0].Name, "Dicebrook Server");
  EXPECT_EQ(S::ServerList[0].Port, 5000);
}

TEST_F(SettingsTest, BadValuesGiveDefaults) {
  WriteIni(
      "[Display]\nResolutionN=9\nLangage=x\nDragSpeed=fast\n[Help]\nMesSpeed=-3\n[Net]\nLogin="
      "ABCDEFGHIJKLMNOPQRSTUVWXYZ\n");
  LoadSettings();
  // A number above the range gives the default, not the nearest limit.
  EXPECT_EQ(S::Display::ResolutionN, 0);
  EXPECT_EQ(S::Display::Langage, 2);
  EXPECT_EQ(S::Display::DragSpeed, 15);
  // A negative delay is raised to 0 instead of taking the default of 4.
  EXPECT_EQ(S::Help::MesSpeed, 0);
  EXPECT_EQ(S::Net::Login, "ABCDEFGHIJKLMNOPQRST");  // cut to 20
  EXPECT_FALSE(S::Display::ToolBar);
}

// Hand-edited half seconds are held where their milliseconds still fit: the
// notice stays up for its longest time instead of an overflowed one.
TEST_F(SettingsTest, HugeNoticeAndSendDelaysAreHeldAtLoad) {
  struct Case {
    const char* value;
    int halfSeconds;
  };
  // 4294968 is the smallest count whose product with 500 passes the 32-bit signed limit:
  // 2147484000 against 2147483647. 256 and 255 test both sides of the cap.
  const Case cases[] = {{"2147483647", 255}, {"4294968", 255}, {"256", 255}, {"255", 255}, {"7", 7}, {"-9", 0}};
  for (const Case& c : cases) {
    WriteIni(std::string("[Help]\nMesSpeed=") + c.value + "\nCancel=" + c.value + "\n");
    LoadSettings();
    EXPECT_EQ(S::Help::MesSpeed, c.halfSeconds) << c.value;
    EXPECT_EQ(S::Help::Cancel, c.halfSeconds) << c.value;
    // Stays -1 when no notice is shown, which is what a delay of 0 must lead to; 7 gives 3500 ms
    // and the cap 127500 ms.
    int shownFor = -1;
    Ops.ShowNotice = [&](const std::string&, int ms) { shownFor = ms; };
    ShowGameMessage("note", kMsgKindNotice);
    EXPECT_EQ(shownFor, c.halfSeconds > 0 ? c.halfSeconds * 500 : -1) << c.value;
  }
}

TEST_F(SettingsTest, ServerEntries) {
  const struct {
    const char* value;
    S::ServerEntry entry;
  } cases[] = {
      {"Paris,game.example.org,5001", {"Paris", "game.example.org", 5001}},
      {"Paris,5002", {"Paris", "", 5002}},           // one comma: no host
      {"5003", {"", "", 5003}},                      // no comma: no name or host
      {"Paris,host,abc", {"Paris", "host", 5000}},   // a port that is no number
      {"Paris,host,70000", {"Paris", "host", 5000}},
      {"Paris,host,5004,extra", {"Paris", "host", 5000}},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseServerEntry(c.value), c.entry) << c.value;

  std::string ini = "[Serveur]\n";
  // Entries S0 to S7 are written, so S6 and S7 are dropped.
  for (int i = 0; i < 8; ++i) ini += "k" + std::to_string(i) + "=S" + std::to_string(i) + ",h,1\n";
  WriteIni(ini + "[Net]\nDefaultServer=7\n");
  LoadSettings();
  ASSERT_EQ(S::ServerList.size(), 6u);  // a seventh has no room
  EXPECT_EQ(S::ServerList[5].Name, "S5");
  // Index 7 lies outside the six loaded entries and falls back to the first, not to the last.
  EXPECT_EQ(S::Net::DefaultServer, 0);
}

TEST_F(SettingsTest, LoadSaveLoadKeepsTheValues) {
  WriteIni("; kept\n[Other]\nmine=1\n");
  LoadSettings();
  S::Rules::Notation = false;
  S::Display::ResolutionN = 3;
  // The language is changed through NextLangage; the save stores it, and Langage takes it at the
  // next load.
  S::Display::NextLangage = 3;
  S::Display::Coord = false;
  S::Display::Yserv = 40;
  S::Help::MesSpeed = 0;
  S::Sound::Digit = 7;
  S::Colors[9] = 42;
  S::Print::Font = "DejaVu Sans";
  S::Directories::Save = "/home/u/games/";
  S::Net::Login = "Marie";
  S::Net::Pass = "s3cr3t!";
  S::Net::GetMess = false;
  S::Pref::Dial = true;
  S::ServerList = {{"A", "a.example", 1}, {"B", "b.example", 2}};
  S::Net::DefaultServer = 1;
  S::ColumnWidths["RMatch"] = {10, 0, 30};
  // SaveSettings returns true on failure, so false is the good result.
  ASSERT_FALSE(SaveSettings());

  const std::string text = IniText();
  EXPECT_NE(text.find("YServ=40"), std::string::npos);
  EXPECT_NE(text.find("SortList=1"), std::string::npos);
  EXPECT_NE(text.find("mine=1"), std::string::npos);  // what others wrote stays
  EXPECT_EQ(text.find("s3cr3t!"), std::string::npos);
  EXPECT_EQ(text.find("XDial"), std::string::npos);  // no chat window

  // Emptied so that the values compared below can only come from the file.
  S::Net::Pass.clear();
  S::ServerList.clear();
  LoadSettings();
  EXPECT_FALSE(S::Rules::Notation);
  EXPECT_EQ(S::Display::ResolutionN, 3);
  EXPECT_EQ(S::Display::Langage, 3);
  EXPECT_FALSE(S::Display::Coord);
  EXPECT_EQ(S::Display::Yserv, 40);
  EXPECT_EQ(S::Help::MesSpeed, 0);
  EXPECT_EQ(S::Sound::Digit, 7);
  EXPECT_EQ(S::Colors[9], 42);
  EXPECT_EQ(S::Print::Font, "DejaVu Sans");
  EXPECT_EQ(S::Directories::Save, "/home/u/games/");
  EXPECT_EQ(S::Net::Login, "Marie");
  EXPECT_EQ(S::Net::Pass, "s3cr3t!");
  EXPECT_FALSE(S::Net::GetMess);
  EXPECT_TRUE(S::Pref::Dial);
  EXPECT_EQ(S::ServerList, (std::vector<S::ServerEntry>{{"A", "a.example", 1}, {"B", "b.example", 2}}));
  EXPECT_EQ(S::Net::DefaultServer, 1);
  EXPECT_EQ(S::ColumnWidths["RMatch"], (std::vector<int>{10, 0, 30}));
}

TEST_F(SettingsTest, PasswordForms) {
  // An older clear value is used and written back protected.
  WriteIni("[Net]\nPass=plain\n");
  LoadSettings();
  // FakeUnprotect gives nothing for this value and for "P1:broken" alike, so the load has to tell
  // them apart by the stored text, not by that result.
  EXPECT_EQ(S::Net::Pass, "plain");
  ASSERT_FALSE(SaveSettings());
  EXPECT_EQ(IniText().find("plain"), std::string::npos);
  LoadSettings();
  EXPECT_EQ(S::Net::Pass, "plain");

  // A damaged protected value is never sent as the password.
  WriteIni("[Net]\nPass=P1:broken\n");
  LoadSettings();
  EXPECT_EQ(S::Net::Pass, "");

  // Without AskPass nothing is remembered.
  S::Net::Pass = "s3cr3t!";
  S::Net::AskPass = false;
  ASSERT_FALSE(SaveSettings());
  LoadSettings();
  EXPECT_EQ(S::Net::Pass, "");

  // When the password cannot be protected it is not stored at all.
  Ops.ProtectSecret = [](std::string_view) { return std::optional<std::string>(); };
  S::Net::Pass = "s3cr3t!";
  // Must be turned on again after the previous step, or the password would be left out for that
  // reason and the failing protector would go untested.
  S::Net::AskPass = true;
  // Leaving the password out does not make the save fail.
  ASSERT_FALSE(SaveSettings());
  EXPECT_EQ(IniText().find("s3cr3t!"), std::string::npos);
}

TEST_F(SettingsTest, FailedSaveKeepsTheOldFileAndSaysSo) {
  WriteIni("[Net]\nLogin=Marie\n");
  // A folder occupies the temporary file's path, so the save fails before the real file is
  // replaced.
  std::filesystem::create_directory(SettingsPath().string() + ".tmp");  // the write cannot go through
  LoadSettings();
  S::Net::Login = "Paul";
  EXPECT_TRUE(SaveSettings());
  EXPECT_EQ(IniText(), "[Net]\nLogin=Marie\n");
  EXPECT_EQ(shown_.size(), 1u);
}
