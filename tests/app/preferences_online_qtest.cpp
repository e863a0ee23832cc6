// The preferences through the program's own start-up: changes made in the
// dialog opened from the lobby are there again after a restart (from
// DATA/Private.dat and the settings file), and a photo chosen by the user
// reaches the practice server whole and escaped.
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "app/ProgramOperations.h"
#include "app/support/OnlineProgram.h"
#include "board/MainForm.h"
#include "board/StartUpParts.h"
#include "engine/Settings.h"
#include "lobby/ColorGrid.h"
#include "lobby/Dlgpref.h"
#include "lobby/Dlgserv.h"
#include "lobby/base/Preferences.h"
#include "lobby/base/PrivateFile.h"
#include "platform/base/IniFile.h"
#include "ui_Dlgpref.h"
#include "ui_Dlgserv.h"

namespace {

namespace fs = std::filesystem;
namespace S = engine::Settings;
using apptest::ProgramRun;

// Runs `act` from the event loop once `ready` holds (nested loops too);
// every wait polls from the start, so each condition stands on its own.
void When(std::function<bool()> ready, std::function<void()> act) {
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [poll, ready, act] {
    if (!ready()) return;
    // The timer stops before the action runs, because an action may open a dialog with its own
    // event loop, where a live timer would fire again and repeat it. Qt holds the deferred delete
    // until control is back at the loop level that asked for it, so the running lambda and its
    // captures outlive such a nested loop.
    poll->stop();
    poll->deleteLater();
    act();
  });
  poll->start(30);
}

bool PreferencesShown() { return lobby::PrefDlg && lobby::PrefDlg->isVisible(); }

// The click lands 8 pixels from the left edge, on the check box's indicator; the widget's centre
// may lie beyond the caption, where a click does not toggle it.
void Click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(8, widget->height() / 2)); }

class PreferencesRun : public ProgramRun {
 protected:
  void SetUp() override {
    ProgramRun::SetUp();
    Forget();
  }
  void TearDown() override {
    Forget();
    ProgramRun::TearDown();
  }
  // What a new start of the program begins with.
  static void Forget() {
    // These values are globals of the test process. If they stayed between two runs, the second
    // would find them in memory and prove nothing about the files.
    lobby::Prefs = lobby::Preferences{};
    lobby::ResetPrivateFile();
    engine::LoadSettings(platform::IniFile{});
  }
};

TEST_F(PreferencesRun, FavouritesExcludedAndColoursSurviveARestart) {
  bool changed = false;
  Run([&changed] {
    // The poll is armed before the click further down, so it also works while that click is still
    // held in the dialog's own event loop.
    When(PreferencesShown, [&changed] {
      Ui::TPrefDlg& ui = *lobby::PrefDlg->ui;
      ui.PageControl1->setCurrentIndex(lobby::kPagePlayers);
      QTest::keyClicks(ui.Edit1, "ann");
      QTest::mouseClick(ui.Button1, Qt::LeftButton);
      QTest::keyClicks(ui.Edit2, "Cy");
      QTest::mouseClick(ui.Button5, Qt::LeftButton);
      ui.PageControl1->setCurrentIndex(lobby::kPageColours);
      // Row 3 counts from zero: it is Colors[3] in memory but key "4" in the settings file's Color
      // section.
      ui.ListBox3->setCurrentRow(3);
      QTest::mouseClick(ui.ColorGrid1, Qt::LeftButton, {}, ui.ColorGrid1->CellCentre(12));
      ui.PageControl1->setCurrentIndex(lobby::kPageMisc);
      Click(ui.CheckBox1);
      changed = true;
      QTest::mouseClick(ui.OKBtn, Qt::LeftButton);
    });
    QTest::mouseClick(lobby::ServDlg->ui->BitBtn6, Qt::LeftButton);
  });
  ASSERT_TRUE(changed);
  // Names are stored in capitals, one per CRLF line: the excluded player stands plain and the
  // favourite carries a star, so "ann" becomes "*ANN".
  EXPECT_EQ(apptest::ReadFile(data / "DATA" / "Private.dat"), "CY\r\n*ANN\r\n");
  const platform::IniFile ini(data / "QUILLM.INI");
  EXPECT_EQ(ini.ReadInteger("Color", "4", 0), 0xFF0000);
  EXPECT_TRUE(ini.ReadBool("Pref", "Attente", false));

  Forget();
  bool seen = false;
  Run([&seen] {
    // These checks run before the dialog is opened, so the values must come from start-up loading,
    // not from the dialog.
    EXPECT_EQ(lobby::Prefs.FavouritePlayers, (std::vector<std::string>{"ANN"}));
    EXPECT_EQ(lobby::Prefs.ExcludedPlayers, (std::vector<std::string>{"CY"}));
    EXPECT_TRUE(lobby::Prefs.HoldInvitations);
    EXPECT_EQ(S::Colors[3], 0xFF0000);
    When(PreferencesShown, [&seen] {
      Ui::TPrefDlg& ui = *lobby::PrefDlg->ui;
      seen = true;
      EXPECT_TRUE(ui.CheckBox1->isChecked());
      ASSERT_EQ(ui.ListBox1->count(), 1);
      EXPECT_EQ(ui.ListBox1->item(0)->text(), "ANN");
      ASSERT_EQ(ui.ListBox2->count(), 1);
      EXPECT_EQ(ui.ListBox2->item(0)->text(), "CY");
      ui.ListBox3->setCurrentRow(3);
      EXPECT_EQ(ui.ColorGrid1->ForegroundIndex(), 12);
      QTest::mouseClick(ui.OKBtn, Qt::LeftButton);
    });
    QTest::mouseClick(lobby::ServDlg->ui->BitBtn6, Qt::LeftButton);
  });
  EXPECT_TRUE(seen);
}

class PhotoUploadOnline : public apptest::OnlineProgram {
 protected:
  void SetUp() override {
    lobby::Prefs = lobby::Preferences{};
    lobby::ResetPrivateFile();
    OnlineProgram::SetUp();
  }
  void TearDown() override {
    lobby::Prefs = lobby::Preferences{};
    lobby::ResetPrivateFile();
    OnlineProgram::TearDown();
  }
};

TEST_F(PhotoUploadOnline, TheChosenPhotoReachesTheServerWholeAndEscaped) {
  // Bytes the escape must change: a line feed, a bar, a blank, a NUL.
  const fs::path photo = tmp.path() / "moi.jpg";
  // The length is explicit because the text contains a NUL. The literal has 15 characters, so the
  // 16th byte is its own terminating NUL, a second one to escape.
  const std::string bytes = std::string("\xFF\xD8head\n|er \0end", 16);
  { std::ofstream(photo, std::ios::binary) << bytes; }
  bool sent = false;
  When([] { return lobby::ServDlg && lobby::ServDlg->isVisible(); }, [] {
    Ui::TServDlg& ui = *lobby::ServDlg->ui;
    ui.Edit1->setText("Tester");
    QTest::keyClicks(ui.Edit2, "secret");
    QTest::mouseClick(ui.Button1, Qt::LeftButton);
  });
  // The click is posted with a zero timer so that the poll's callback returns before a dialog
  // opens.
  When([] { return lobby::ServDlg && lobby::ServDlg->OnLobbyPage(); },
       [] { QTimer::singleShot(0, [] { QTest::mouseClick(lobby::ServDlg->ui->BitBtn6, Qt::LeftButton); }); });
  When(PreferencesShown, [] {
    lobby::PrefDlg->ui->PageControl1->setCurrentIndex(lobby::kPagePhoto);
    QTimer::singleShot(0, [] { QTest::mouseClick(lobby::PrefDlg->ui->Button12, Qt::LeftButton); });
  });
  When([] { return lobby::PrefDlg && lobby::PrefDlg->findChild<QFileDialog*>("OpenDialog1") &&
                   lobby::PrefDlg->findChild<QFileDialog*>("OpenDialog1")->isVisible(); },
       [&photo] {
         // "fileNameEdit" is the name Qt gives the file name field in its own, non-native file
         // dialog; Return then accepts the typed path.
         auto* name = lobby::PrefDlg->findChild<QFileDialog*>("OpenDialog1")->findChild<QLineEdit*>("fileNameEdit");
         ASSERT_TRUE(name);
         name->setText(QString::fromStdString(photo.string()));
         QTest::keyClick(name, Qt::Key_Return);
       });
  When([] { return PreferencesShown() && lobby::PrefDlg->ui->Button13->isEnabled(); }, [this, &sent] {
    Ui::TPrefDlg& ui = *lobby::PrefDlg->ui;
    EXPECT_EQ(ui.Label18->text(), "16 octets");
    QTest::mouseClick(ui.Button13, Qt::LeftButton);
    sent = true;
    QTest::mouseClick(ui.OKBtn, Qt::LeftButton);
    // The user quits once the photo has reached the server.
    When([this] {
      return !PreferencesShown() && QApplication::activeModalWidget() == lobby::ServDlg &&
             server.Read("server.jsonl").find("@Img:JTester:") != std::string::npos;
    }, [] { QTest::mouseClick(lobby::ServDlg->ui->BitBtn2, Qt::LeftButton); });
  });
  When(apptest::QuitQuestionShown, [] { apptest::AnswerQuitQuestion(true); });
  EXPECT_EQ(RunProgram(), 0) << fatal;
  ASSERT_TRUE(sent);
  // The length sent counts escaped bytes: a line feed, a bar, a blank and two NULs each grow by
  // one, so 16 + 5 gives the 21 looked for below.
  const std::string log = server.Read("server.jsonl");
  // 16 bytes, 5 of them escaped.
  EXPECT_NE(log.find("@Img:JTester:21:"), std::string::npos);
  EXPECT_EQ(log.find("\"violation\""), std::string::npos) << log;
}

}  // namespace
