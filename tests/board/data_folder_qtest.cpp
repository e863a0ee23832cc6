// The data folder on first use: the WIN.INI entry, the dialog, the initial files.
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "board/DataFolder.h"
#include "board/support/TestFolders.h"
#include "engine/Folders.h"
#include "platform/base/IniFile.h"
#include "support/ModalSteps.h"
#include "ui_Dlginst2.h"

namespace fs = std::filesystem;
using boardtest::ReadFile;
using boardtest::WriteFile;

namespace {

// A program folder with its initial files, a WIN.INI and a home for the data.
class DataFolderTest : public ::testing::Test {
 protected:
  // Everything lies below the temporary folder, and both environment variables point there, so the
  // user's own settings and data are not touched. DataFolder starts out equal to the program
  // folder, which makes a successful set-up visible as a change. `winIni` is just named here; no
  // file exists until an entry is written.
  void SetUp() override {
    program = tmp.path() / "program";
    fs::create_directories(program / "DATA");
    WriteFile(program / "DATA" / "Players.dat", "profiles");
    WriteFile(program / "DATA" / "INIT.GIF", "GIF89a-program");
    engine::ProgramFolder = program;
    engine::DataFolder = program;
    winIni = tmp.path() / "config" / "win.ini";
    setenv("DICEBROOK_WININI", winIni.c_str(), 1);
    setenv("XDG_DATA_HOME", (tmp.path() / "share").c_str(), 1);
  }
  // Environment variables belong to the whole process and would otherwise reach later tests.
  void TearDown() override {
    unsetenv("DICEBROOK_WININI");
    unsetenv("XDG_DATA_HOME");
  }
  // Creates the parent folder first, because SetUp does not make it.
  void WriteEntry(const std::string& value) {
    fs::create_directories(winIni.parent_path());
    WriteFile(winIni, "[Lumo Sun-Deck]\r\nDicebrook=" + value + "\r\n");
  }
  std::string Entry() const {
    // The default "absent" tells a missing entry from one that is present.
    return platform::IniFile(winIni).ReadString("Lumo Sun-Deck", "Dicebrook", "absent");
  }

  TempFolder tmp;
  fs::path program, winIni;
  int asked = 0;
  fs::path proposed;
  // The dialog's stand-in: records the question and answers with `answer`.
  board::DataFolderQuestion Answer(std::optional<fs::path> answer) {
    // `answer` is captured by value because the returned function outlives the parameter. An empty
    // optional plays the user cancelling.
    return [this, answer](const fs::path& proposal) {
      ++asked;
      proposed = proposal;
      return answer;
    };
  }
};

// The entry may carry a version before the first comma, be a bare path, or end in a slash; all
// three must lead to the same normalised folder. The answer is a cancellation, so a needless
// question would also make the set-up fail.
TEST_F(DataFolderTest, AnEntryNamingAnExistingFolderIsUsedWithoutAsking) {
  const fs::path home = tmp.path() / "home";
  fs::create_directories(home);
  struct Case {
    std::string value;
  } cases[] = {{"3.1," + home.string()}, {home.string()}, {"3.1," + home.string() + "/"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    WriteEntry(c.value);
    asked = 0;
    ASSERT_TRUE(board::SetUpDataFolder(Answer(std::nullopt)));
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(engine::DataFolder, home.lexically_normal());
    EXPECT_EQ(ReadFile(home / "DATA" / "Players.dat"), "profiles");
  }
  // The text is cut at the first comma alone, so a folder with a comma in its name survives.
  EXPECT_EQ(board::FolderOfEntry("3.1,/a,b"), "/a,b");
}

TEST_F(DataFolderTest, AnEntryNamingADeletedFolderIsErasedAndTheDialogAsks) {
  WriteEntry("3.1," + (tmp.path() / "gone").string());
  const fs::path chosen = tmp.path() / "chosen";
  fs::create_directories(chosen);
  ASSERT_TRUE(board::SetUpDataFolder(Answer(chosen)));
  EXPECT_EQ(asked, 1);
  // The proposal is built from XDG_DATA_HOME, which SetUp points at "share".
  EXPECT_EQ(proposed, tmp.path() / "share" / "dicebrook");
  // The entry is written with a closing slash, while DataFolder is kept without one.
  EXPECT_EQ(Entry(), "3.1," + chosen.string() + "/");
  EXPECT_EQ(engine::DataFolder, chosen);
  EXPECT_TRUE(fs::is_directory(chosen / "DATA"));
}

TEST_F(DataFolderTest, AProgramOnACdWhoseEntryNamesTheCdAsksAgain) {
  // The program folder exists, so its entry would normally be accepted; the marker file is what
  // makes the set-up ask again.
  WriteFile(program / "CDROM.CD", "");
  WriteEntry("3.1," + program.string() + "/");
  // Not created beforehand, unlike the chosen folder in the test before.
  const fs::path chosen = tmp.path() / "local";
  ASSERT_TRUE(board::SetUpDataFolder(Answer(chosen)));
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(Entry(), "3.1," + chosen.string() + "/");
}

TEST_F(DataFolderTest, NoEntryAndACancelledDialogEndsTheSetUp) {
  EXPECT_FALSE(board::SetUpDataFolder(Answer(std::nullopt)));
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(Entry(), "absent");  // nothing written
}

TEST_F(DataFolderTest, TheBannerPictureOfTheDataFolderIsKept) {
  const fs::path home = tmp.path() / "home";
  fs::create_directories(home / "DATA");
  // The two files follow different rules: an existing picture is kept, while the profiles are
  // overwritten from the program folder.
  WriteFile(home / "DATA" / "INIT.GIF", "GIF89a-fetched");
  WriteFile(home / "DATA" / "Players.dat", "old profiles");
  WriteEntry("3.1," + home.string() + "/");
  ASSERT_TRUE(board::SetUpDataFolder(Answer(std::nullopt)));
  EXPECT_EQ(ReadFile(home / "DATA" / "INIT.GIF"), "GIF89a-fetched");
  EXPECT_EQ(ReadFile(home / "DATA" / "Players.dat"), "profiles");  // copied at every such start

  // With the picture gone, the same start copies the program's own, so keeping it depends on the
  // file being there.
  fs::remove(home / "DATA" / "INIT.GIF");
  ASSERT_TRUE(board::SetUpDataFolder(Answer(std::nullopt)));
  EXPECT_EQ(ReadFile(home / "DATA" / "INIT.GIF"), "GIF89a-program");
}

// The dialog itself, driven as a user would.
TEST_F(DataFolderTest, TheDialogMakesTheFolderOrStaysOpen) {
  board::TInstDlg dlg;
  EXPECT_EQ(dlg.windowTitle(), "Configuration / Setup");
  // Every caption ("Annuler / Cancel") is shown whole, inside the dialog.
  for (QPushButton* b : dlg.findChildren<QPushButton*>()) {
    EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString();
    EXPECT_TRUE(dlg.rect().contains(b->geometry())) << b->text().toStdString();
  }
  // Climbs from a path that does not exist to its nearest existing parent.
  EXPECT_EQ(dlg.FindExistingFolder(tmp.path() / "no" / "such" / "folder"), tmp.path());

  // A folder that cannot be made keeps the dialog open.
  const fs::path blocked = tmp.path() / "file";
  // An ordinary file stands where a parent folder would be needed, so creating "sub" beneath it
  // must fail.
  WriteFile(blocked, "x");
  int result = -1;
  QTimer::singleShot(0, &dlg, [&] {
    testsupport::CancelIfLeftOpen(&dlg, "the data folder dialog");
    dlg.ui->Edit1->setText(QString::fromStdString((blocked / "sub").string()));
    QTest::mouseClick(dlg.ui->Button1, Qt::LeftButton);
    // Looks after the click has been fully handled, then gives a path with two missing levels and
    // a closing slash. The dialog must make both, and ChosenFolder returns the path without the
    // slash.
    testsupport::AfterPostedEvents(&dlg, [&] {
      EXPECT_TRUE(dlg.isVisible());
      dlg.ui->Edit1->setText(QString::fromStdString((tmp.path() / "new" / "place").string() + "/"));
      QTest::mouseClick(dlg.ui->Button1, Qt::LeftButton);
    });
  });
  result = dlg.exec();
  // exec() gives 1 for a folder that was set up and 2 for the cancel button.
  EXPECT_EQ(result, 1);
  EXPECT_EQ(dlg.ChosenFolder(), tmp.path() / "new" / "place");
  EXPECT_EQ(ReadFile(tmp.path() / "new" / "place" / "DATA" / "Players.dat"), "profiles");
  EXPECT_EQ(ReadFile(tmp.path() / "new" / "place" / "DATA" / "INIT.GIF"), "GIF89a-program");

  board::TInstDlg cancelled;
  QTimer::singleShot(0, &cancelled, [&] { QTest::mouseClick(cancelled.ui->Button2, Qt::LeftButton); });
  EXPECT_EQ(cancelled.exec(), 2);
  EXPECT_TRUE(dlg.grab().save(QString::fromStdString((boardtest::ScreenshotDir() / "data-folder-dialog.png").string())));
}

}  // namespace
