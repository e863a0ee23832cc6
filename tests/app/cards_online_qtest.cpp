// The real program against the practice server's game service: after the
// login the user opens a player's card, the Elo ranking and a history, each
// filled from the server's answers through the program's own wiring.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>

#include "app/ProgramOperations.h"
#include "app/support/OnlineProgram.h"
#include "board/MainForm.h"
#include "board/StartUpParts.h"
#include "components/LListBox.h"
#include "lobby/Dlgcarte.h"
#include "lobby/Dlghist.h"
#include "lobby/Dlgserv.h"
#include "lobby/OwnCard.h"
#include "lobby/PubDlg.h"
#include "lobby/Rankings.h"
#include "lobby/base/ActionNames.h"
#include "ui_Dlgcarte.h"
#include "ui_Dlghist.h"
#include "ui_Dlgserv.h"

namespace {

using CardsOnline = apptest::OnlineProgram;
using apptest::ScreenshotPath;
using apptest::Steps;

// The steps build on each other: from the second one on, the conditions use dialog pointers
// without a null test, counting on an earlier step having seen that dialog.
TEST_F(CardsOnline, CardRankingAndHistoryComeFromTheServer) {
  Steps user;
  bool cardSeen = false, historySeen = false;
  user.When([] { return lobby::ServDlg && lobby::ServDlg->isVisible(); }, [] { LogIn("Tester"); });
  user.When([] { return lobby::ServDlg->OnLobbyPage() && lobby::ServDlg->IndexInLListBox("Quillmarble") >= 0; },
            [] {
              SelectPlayer("Quillmarble");
              // The click is left to the event loop and runs after this step has returned, so a
              // dialog that blocks inside the click cannot hold up the step itself.
              QTimer::singleShot(0, [] { QTest::mouseClick(lobby::ServDlg->ui->Button9, Qt::LeftButton); });
            });
  user.When([] { return lobby::CarteDlg && lobby::CarteDlg->isVisible(); }, [&cardSeen] {
    Ui::TCarteDlg& ui = *lobby::CarteDlg->ui;
    EXPECT_EQ(ui.Label4->text(), "Quillmarble");
    EXPECT_EQ(ui.Label1->text(), "??????");
    EXPECT_FALSE(lobby::CarteDlg->Draggable());
    // The picture has to be taken before Escape closes the card, which is what the next step waits
    // for.
    const QImage shot = lobby::CarteDlg->grab().toImage();
    shot.save(ScreenshotPath("card_from_server_fr.png"));
    EXPECT_EQ(shot.width(), 356);
    // Column 350 of 356 lies close to the right edge, so the pale yellow has to reach that far.
    EXPECT_EQ(shot.pixelColor(350, 120), QColor(255, 255, 200));
    cardSeen = true;
    QTest::keyClick(lobby::CarteDlg, Qt::Key_Escape);
  });
  // Reads CarteDlg after the card has closed, so closing must leave the pointer valid.
  user.When([] { return !lobby::CarteDlg->isVisible(); }, [] {
    // The own card at login named the user's country to the banner and
    // to the rankings' country choice.
    EXPECT_EQ(lobby::PubDlg->Text("Edit2"), "DB-FR-1-40");
    EXPECT_TRUE(lobby::ServDlg->ComboBox5->currentData().toString().endsWith("|FR"));
    lobby::ServDlg->ui->TabbedNotebook1->setCurrentWidget(lobby::ServDlg->ui->TabRanking);
    QTest::mouseClick(lobby::RankingPage->SpeedButton1, Qt::LeftButton);
  });
  // An enabled button is not enough: the step reads item(0), so at least one row must have
  // arrived.
  user.When([] { return lobby::RankingPage->SpeedButton1->isEnabled() && lobby::RankingPage->ListBox5->count() > 0; },
            [] {
              components::TLListBox& list = *lobby::RankingPage->ListBox5;
              EXPECT_TRUE(list.item(0)->text().startsWith("1:Tester:1500:0:"));
              const QImage shot = lobby::ServDlg->ui->TabRanking->grab().toImage();
              shot.save(ScreenshotPath("rankings_from_server_fr.png"));
              EXPECT_EQ(shot.size(), lobby::ServDlg->ui->TabRanking->size());
              // Leaves the ranking tab opened two steps earlier before the player is selected
              // again.
              lobby::ServDlg->ui->TabbedNotebook1->setCurrentIndex(0);
              SelectPlayer("Quillmarble");
              // The command number packs the source list and the action: source 3 with action 7
              // would give 307. It is posted to the event loop, as the card's click was.
              QTimer::singleShot(0, [] { lobby::ServDlg->Cartedevisite(lobby::kFromPlayers * 100 + lobby::kActionHistory); });
            });
  user.When([] { return lobby::HistDlg && lobby::HistDlg->isVisible() && lobby::HistDlg->ui->Button1->isEnabled(); },
            [&historySeen] {
              Ui::THistDlg& ui = *lobby::HistDlg->ui;
              // ASSERT returns from this lambda only: with another count no row is read,
              // historySeen stays false and the window is not closed from here.
              ASSERT_EQ(ui.ListBox1->count(), 2);
              EXPECT_TRUE(ui.ListBox1->item(0)->text().startsWith("01/12/26 "));
              historySeen = true;
              QTest::mouseClick(ui.Button2, Qt::LeftButton);
            });
  user.When([] { return !lobby::HistDlg->isVisible(); },
            [] { QTest::mouseClick(lobby::ServDlg->ui->BitBtn2, Qt::LeftButton); });
  user.When(apptest::QuitQuestionShown, [] { apptest::AnswerQuitQuestion(true); });
  user.Start();
  // Returns once the program has ended, so the flags and the server's log are read only after
  // that.
  EXPECT_EQ(RunProgram(), 0) << fatal;
  // One for each When above; a condition that never came true leaves the count lower. Adding or
  // removing a step changes this number.
  EXPECT_EQ(user.Done(), 8u);
  EXPECT_TRUE(cardSeen);
  EXPECT_TRUE(historySeen);
  // The server's own log shows that the card, the ranking and the history were each requested from
  // it, which the windows alone could not prove.
  const std::string log = server.Read("server.jsonl");
  EXPECT_NE(log.find("@GetInfo:Quillmarble"), std::string::npos);
  EXPECT_NE(log.find("@Class:20"), std::string::npos);
  EXPECT_NE(log.find("@History:20:Quillmarble"), std::string::npos);
}

}  // namespace
