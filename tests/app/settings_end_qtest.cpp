// What the settings file keeps when the program ends: the login chosen in
// the lobby, the end after the lobby closes, and the code of a repeated
// close. Run through the program's own installation of the operations.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <fstream>

#include "app/support/ProgramRun.h"
#include "app/support/UserScript.h"
#include "board/MainForm.h"
#include "engine/Operations.h"
#include "engine/Settings.h"
#include "components/HeaderSort.h"
#include "lobby/Dlgchat.h"
#include "lobby/Dlgserv.h"
#include "lobby/Install.h"
#include "net/Connection.h"
#include "platform/Secret.h"
#include "platform/base/IniFile.h"
#include "ui_Dlgchat.h"
#include "ui_Dlgserv.h"

namespace {

using apptest::ProgramRun;
namespace fs = std::filesystem;

class SettingsAtTheEnd : public ProgramRun {
 protected:
  void SetUp() override {
    ProgramRun::SetUp();
    net::Connected = 0;
    net::ServerList.clear();  // the lobby takes the configured servers again
  }
  // Two servers to choose from, the first one chosen, the password asked.
  void WriteSettings() {
    std::ofstream(data / "QUILLM.INI", std::ios::binary)
        << "[Net]\r\nLogin=Tester\r\nAskPass=0\r\nDefaultServer=0\r\n"
           "[Display]\r\nLangage=1\r\n"
           "[Serveur]\r\n0=First,127.0.0.1,1\r\n1=Second,127.0.0.1,1\r\n";
  }
  platform::IniFile Written() const { return platform::IniFile(data / "QUILLM.INI"); }
};

// The user types a nickname and a password in the lobby, chooses the second
// server and whether the password is asked at each start, and connects
// (the connection fails). Whatever writes the settings then keeps that
// choice; the password only protected, and only when it is remembered.
TEST_F(SettingsAtTheEnd, TheLoginChosenInTheLobbyIsWhatTheSettingsKeep) {
  const std::string password = "Tr3fle9xQ";
  for (bool remember : {true, false}) {
    WriteSettings();
    EXPECT_EQ(Run([&] {
                QTimer::singleShot(0, [&] {
                  lobby::TServDlg& lobby = *lobby::ServDlg;
                  auto* nick = lobby.findChild<QLineEdit*>("Edit1");
                  auto* pass = lobby.findChild<QLineEdit*>("Edit2");
                  nick->clear();
                  QTest::keyClicks(nick, "Newname");
                  pass->clear();
                  QTest::keyClicks(pass, QString::fromStdString(password));
                  lobby.findChild<QCheckBox*>("CheckBox4")->setChecked(!remember);
                  lobby.findChild<QComboBox*>("ComboBox1")->setCurrentIndex(1);
                  QTest::mouseClick(lobby.findChild<QPushButton*>("Button1"), Qt::LeftButton);
                  engine::Ops.SaveSettings();
                  lobby::CloseLobby(2);
                });
                lobby::RunLobbyCycle(board::MainForm);
              }),
              0)
        << fatal;
    const platform::IniFile ini = Written();
    EXPECT_EQ(ini.ReadString("Net", "Login", ""), "Newname") << remember;
    EXPECT_EQ(ini.ReadInteger("Net", "DefaultServer", -1), 1) << remember;
    EXPECT_EQ(ini.ReadBool("Net", "AskPass", !remember), remember) << remember;
    const std::string stored = ini.ReadString("Net", "Pass", "");
    EXPECT_EQ(platform::UnprotectSecret(stored).value_or(stored), remember ? password : "") << stored;
    EXPECT_EQ(apptest::ReadFile(data / "QUILLM.INI").find(password), std::string::npos) << remember;
  }
}

// The lobby closed (its "Quitte"), the program ends through the board
// window's close, which writes the settings.
TEST_F(SettingsAtTheEnd, TheEndAfterTheLobbyClosesWritesTheSettings) {
  WriteSettings();
  EXPECT_EQ(Run([] { engine::Settings::Display::Coord = false; }), 0) << fatal;
  const platform::IniFile ini = Written();
  EXPECT_FALSE(ini.ReadBool("Display", "Coord", true));
  EXPECT_EQ(ini.ReadString("Net", "Login", ""), "Tester");
}

// Connected, the end asks first; a no brings the lobby back, a yes leaves
// the server and ends the program.
TEST_F(SettingsAtTheEnd, AConnectedEndAsksAndANoBringsTheLobbyBack) {
  WriteSettings();
  int lobbies = 0;
  EXPECT_EQ(Run([&] {
              ++lobbies;
              net::Connected = 1;
              QTimer::singleShot(0, [answer = lobbies == 2] { apptest::AnswerQuitQuestion(answer); });
            }),
            0)
      << fatal;
  EXPECT_EQ(lobbies, 2);
  EXPECT_EQ(net::Connected, 0);
}

// The board closed once offline writes the settings and ends; a close
// asked for again before the end comes ends the program at once with
// code 1.
TEST_F(SettingsAtTheEnd, ARepeatedCloseEndsTheProgramWithCodeOne) {
  WriteSettings();
  bool first = false;
  EXPECT_EQ(Run([&] {
              first = board::MainForm->FormCloseQuery();
              board::MainForm->FormCloseQuery();
            }),
            1)
      << fatal;
  EXPECT_TRUE(first);
}

// The user opens the chat window from the lobby, moves and resizes it,
// widens a column and quits with the window still open: the next start
// finds the window where it was left.
TEST_F(SettingsAtTheEnd, TheChatWindowOpenAtTheEndKeepsItsPlaceAndColumns) {
  WriteSettings();
  EXPECT_EQ(Run([&] {
              QTimer::singleShot(0, [&] {
                lobby::TChatDlg& chat = *lobby::ChatDlg;
                QTest::mouseClick(lobby::ServDlg->findChild<QPushButton*>("BitBtn5"), Qt::LeftButton);
                if (!chat.isVisible()) chat.show();
                chat.move(123, 77);
                chat.resize(420, 530);
                chat.ui->Header3->SetSectionWidth(0, 133);
                QApplication::processEvents();
                lobby::CloseLobby(2);
              });
              lobby::RunLobbyCycle(board::MainForm);
            }),
            0)
      << fatal;
  const platform::IniFile ini = Written();
  EXPECT_EQ(ini.ReadInteger("Display", "XDial", -1), 123);
  EXPECT_EQ(ini.ReadInteger("Display", "Ydial", -1), 77);
  EXPECT_EQ(ini.ReadInteger("Display", "WDial", -1), 420);
  EXPECT_EQ(ini.ReadInteger("Display", "Hdial", -1), 530);
  EXPECT_EQ(ini.ReadInteger("ChatTous", "0", -1), 133);
}

}  // namespace
