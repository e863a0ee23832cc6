// The unfinished-matches dialog as the lobby opens it: presence colours and
// states, the buttons each line allows, the present-only filter, deleting,
// and resuming a match through the invitation.
#include <QAction>
#include <QImage>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/Folders.h"
#include "engine/Operations.h"
#include "engine/Settings.h"
#include "lobby/Dlginv.h"
#include "lobby/Dlgrmatc.h"
#include "lobby/Dlgserv.h"
#include "lobby/Install.h"
#include "lobby/base/Unfinished.h"
#include "lobby/support/LobbyFixture.h"
#include "lobby/support/LobbyWindows.h"
#include "lobby/support/Screenshots.h"
#include "net/Connection.h"
#include "net/Outgoing.h"
#include "net/Windows.h"
#include "ui_Dlginv.h"
#include "ui_Dlgrmatc.h"
#include "ui_Dlgserv.h"
#include "support/ModalSteps.h"

using namespace lobby;

namespace {

// Counts exact matches only, in the leftmost 100 columns. Smoothed text blends its edges into
// other colours, so the caller turns antialiasing off first.
int ColourPixels(const QImage& image, int top, int height, QColor colour) {
  int n = 0;
  for (int y = top; y < top + height && y < image.height(); ++y)
    for (int x = 0; x < 100 && x < image.width(); ++x) n += image.pixelColor(x, y) == colour;
  return n;
}

// Runs `step` once the dialog of type T is open; a step still waiting goes
// with `context`.
template <typename T>
void WhenOpen(QObject* context, T*& dialog, std::function<void(T&)> step) {
  // `dialog` is a reference to the program's own pointer, which is still null when the wait is set
  // up. The condition therefore reads it afresh at each check instead of keeping a copy.
  testsupport::WhenTrue(
      context, [&dialog] { return dialog && dialog->isVisible(); }, [&dialog, step] { step(*dialog); },
      std::string("the ") + T::staticMetaObject.className() + " window to open");
}

// Lists four unfinished matches whose opponents differ in presence: Bob busy, Ann free, and Zed
// and Gone not in the lobby at all.
class UnfinishedTest : public testing_support::ConnectedLobbyTest {
 protected:
  void SetUp() override {
    LobbyTest::SetUp();
    // The reset clears the message table, so these texts have to go in after it.
    messages[112] = "Absent";
    messages[113] = "Present";
    messages[114] = "Occupe";
    messages[313] = "Reprise";
    OpenLobby();
    testing_support::AddLobbyPlayer("Me", kStateFree);
    testing_support::AddLobbyPlayer("Ann", kStateFree);
    testing_support::AddLobbyPlayer("Bob", kStateBusy);
    // Each literal is split after \xE0 because a hex escape takes in all the hex digits that
    // follow: written in one piece, the 0 would become part of the escape.
    UnfinishedMatches = {"8: Bob >0\xE0" "0[9999]", "7: Ann >1\xE0" "0[5]", "9: Zed >2\xE0" "1[-20003]",
                         "10: Gone%Open >0\xE0" "0[3]"};
    ShowLobby();
  }
  // Goes away with the fixture, and a step that never found its dialog goes with it.
  QObject context;
};

}  // namespace

TEST_F(UnfinishedTest, PresenceOfTheOpponents) {
  const std::pair<const char*, int> drawing[] = {
      {"7: Ann >1\xE0" "0[5]", kOpponentPresent}, {"8: Bob >0\xE0" "0[9999]", kOpponentBusy},
      {"9: Zed >2\xE0" "1[-20003]", kResumableAbsent}, {"10: Gone%Open >0\xE0" "0[3]", kOpponentAbsent}};
  for (const auto& [line, code] : drawing) EXPECT_EQ(PresenceCode(line, true), code) << line;
  // With the flag false, the same line counts Zed as present although no such player is in the
  // lobby.
  EXPECT_EQ(PresenceCode("9: Zed >2\xE0" "1[-20003]", false), kOpponentPresent);
  // The opponent's name ends at the percent sign: "Gone%Open" gives "Gone".
  EXPECT_EQ(UnfinishedOpponentOf("10: Gone%Open >0\xE0" "0[3]", true), "Gone");
  // The number in brackets decides: 9999 and 20003 may be deleted, 5 may not. The dialog's row for
  // Zed holds -20003, and there the delete button is expected to be off.
  EXPECT_TRUE(CanDeleteUnfinished("8: Bob >0\xE0" "0[9999]"));
  EXPECT_TRUE(CanDeleteUnfinished("9: Zed >2\xE0" "1[20003]"));
  EXPECT_FALSE(CanDeleteUnfinished("7: Ann >1\xE0" "0[5]"));
}

TEST_F(UnfinishedTest, RowsButtonsAndTheFilter) {
  // An ASSERT inside the step leaves only the step, not the test. This flag, set at the step's
  // end, shows that it ran all the way through.
  bool checked = false;
  WhenOpen<TRMatchDlg>(&context, RMatchDlg, [&](TRMatchDlg& d) {
    Ui::TRMatchDlg& ui = *d.ui;
    ASSERT_EQ(ui.ListBox3->count(), 4);
    EXPECT_EQ(ui.ListBox3->currentRow(), 1);  // the lobby's selected player, Ann
    QFont font = ui.ListBox3->font();
    // Without smoothing the letters keep the pure colours that ColourPixels looks for.
    font.setStyleStrategy(QFont::NoAntialias);
    ui.ListBox3->setFont(font);
    // Zed's row is selected because the selected row is expected without green, while the other
    // three still show their own colours. Rows are 14 pixels high, so row 2 starts at 28 and row 3
    // at 42.
    ui.ListBox3->setCurrentRow(2);
    const QImage shot = testing_support::GrabDrawnRows(ui.ListBox3, 14);
    shot.save(testing_support::ScreenshotPath("unfinished_fr.png"));
    ASSERT_EQ(shot.size(), ui.ListBox3->viewport()->size());
    EXPECT_GT(ColourPixels(shot, 0, 14, QColor(255, 0, 0)), 5);        // Bob busy
    EXPECT_GT(ColourPixels(shot, 14, 14, QColor(0, 128, 0)), 5);       // Ann present
    EXPECT_EQ(ColourPixels(shot, 28, 14, QColor(0, 128, 0)), 0);       // Zed, selected
    EXPECT_GT(ColourPixels(shot, 42, 14, QColor(128, 128, 128)), 5);   // Gone, absent
    // Resuming follows the presence: Ann and the resumable Zed allow it, busy Bob and absent Gone
    // do not. Of these four rows only Bob's, with 9999, may be erased.
    const struct {
      int row;
      bool resume, erase;
    } cases[] = {{0, false, true}, {1, true, false}, {2, true, false}, {3, false, false}};
    for (const auto& c : cases) {
      ui.ListBox3->setCurrentRow(c.row);
      EXPECT_EQ(ui.Button1->isEnabled(), c.resume) << c.row;
      EXPECT_EQ(ui.Button5->isEnabled(), c.erase) << c.row;
    }
    QTest::mouseClick(ui.CheckBox1, Qt::LeftButton);
    // Zed stays although absent from the lobby, since that match can be resumed.
    EXPECT_EQ(ui.ListBox3->count(), 3);  // Gone is not here
    QTest::mouseClick(ui.CheckBox1, Qt::LeftButton);
    EXPECT_EQ(ui.ListBox3->count(), 4);
    // Its label's click does the same.
    QTest::mouseClick(ui.Label1, Qt::LeftButton);
    EXPECT_TRUE(ui.CheckBox1->isChecked());
    EXPECT_EQ(ui.ListBox3->count(), 3);
    QTest::mouseClick(ui.Label1, Qt::LeftButton);
    EXPECT_EQ(ui.ListBox3->count(), 4);
    // In this mode Ann's row, resumable a moment ago, no longer enables Button1, while deleting
    // still works.
    d.SetListOnly();
    ui.ListBox3->setCurrentRow(1);
    EXPECT_FALSE(ui.Button1->isEnabled());
    // Delete the unlimited match.
    ui.ListBox3->setCurrentRow(0);
    QTest::mouseClick(ui.Button5, Qt::LeftButton);
    EXPECT_EQ(ui.ListBox3->count(), 3);
    checked = true;
    // Closes the dialog, which lets the click on the lobby's Button25 return.
    QTest::mouseClick(ui.Button2, Qt::LeftButton);
  });
  // The dialog opens on the match of the player selected here, hence row 1 above.
  lobby->ui->LListBox1->setCurrentRow(lobby->IndexInLListBox("Ann"));
  QTest::mouseClick(lobby->ui->Button25, Qt::LeftButton);
  EXPECT_TRUE(checked);
  // The number before the colon names the match: "8: Bob ..." goes out as 8.
  EXPECT_EQ(sent, (std::vector<std::string>{"@Delete:8"}));
  EXPECT_EQ(UnfinishedMatches.size(), 3u);
  EXPECT_EQ(RMatchDlg, nullptr);
}

TEST_F(UnfinishedTest, AResumedMatchBecomesAnInvitationForThatMatch) {
  // Both steps are set up before the click on Button25, because that click does not return until
  // the dialogs are closed.
  WhenOpen<TRMatchDlg>(&context, RMatchDlg, [](TRMatchDlg& d) {
    d.ui->ListBox3->setCurrentRow(1);
    QTest::mouseClick(d.ui->Button1, Qt::LeftButton);
  });
  WhenOpen<TInvDlg>(&context, InvDlg, [](TInvDlg& d) {
    EXPECT_EQ(d.ui->Label15->text(), "Ann");
    EXPECT_TRUE(d.ui->RadioButton1->isChecked());
    EXPECT_EQ(d.ui->ComboBox1->currentText().left(3), "7: ");
    QTest::mouseClick(d.ui->Button4, Qt::LeftButton);
    // No answer from Ann comes in this test, so the step ends the dialog itself once the
    // invitation is out.
    d.SetModalResult(platform::mrCancel);
  });
  QTest::mouseClick(lobby->ui->Button25, Qt::LeftButton);
  ASSERT_EQ(sent.size(), 1u);
  // rfind from position 0 tests the beginning only; the rest of the command is left open.
  EXPECT_EQ(sent[0].rfind("@Inv:Ann", 0), 0u) << sent[0];
  // Made from "7: Ann >1\xE0" "0[5]": the opponent first, then the state of the match, then its
  // number after the #.
  EXPECT_EQ(SentInvitations.Lines, (std::vector<std::string>{"Ann:>1\xE0" "0[5]:#7"}));
  EXPECT_TRUE(ResumeLine.empty());
}
