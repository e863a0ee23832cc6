// The favourite and excluded players through the program's own start-up:
// read from DATA/Private.dat of the data folder, written whole on a change,
// there again after a restart, and never written over a file that could
// not be read.
#include <QApplication>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/support/ProgramRun.h"
#include "lobby/LobbyOps.h"
#include "lobby/base/Preferences.h"
#include "lobby/base/PrivateFile.h"

namespace {

namespace fs = std::filesystem;

class PrivateFile : public apptest::ProgramRun {
 protected:
  void SetUp() override {
    ProgramRun::SetUp();
    lobby::Prefs = lobby::Preferences{};
    lobby::ResetPrivateFile();
  }
  void TearDown() override {
    lobby::Prefs = lobby::Preferences{};
    lobby::ResetPrivateFile();
    ProgramRun::TearDown();
  }
  fs::path File() const { return data / "DATA" / "Private.dat"; }
};

TEST_F(PrivateFile, AChangeSurvivesARestart) {
  { std::ofstream(File(), std::ios::binary) << "BOB\r\n*ann\r\n\r\n*ANN\r\n"; }
  Run([] {
    EXPECT_EQ(lobby::Prefs.ExcludedPlayers, (std::vector<std::string>{"BOB"}));
    EXPECT_EQ(lobby::Prefs.FavouritePlayers, (std::vector<std::string>{"ANN"}));
    // What the lobby's "add to the favourites" does.
    lobby::Prefs.FavouritePlayers.push_back("CY");
    lobby::Others.SavePreferences();
  });
  EXPECT_EQ(apptest::ReadFile(File()), "BOB\r\n*ANN\r\n*CY\r\n");

  lobby::Prefs = lobby::Preferences{};
  lobby::ResetPrivateFile();
  Run([] { EXPECT_EQ(lobby::Prefs.FavouritePlayers, (std::vector<std::string>{"ANN", "CY"})); });
}

TEST_F(PrivateFile, AFileThatCannotBeReadIsNeverWrittenOver) {
  fs::create_directories(File());  // a folder where the file should be
  Run([] {
    lobby::Prefs.FavouritePlayers.push_back("CY");
    lobby::Others.SavePreferences();
  });
  EXPECT_TRUE(fs::is_directory(File()));
  EXPECT_FALSE(fs::exists(File().string() + ".new"));
}

}  // namespace
