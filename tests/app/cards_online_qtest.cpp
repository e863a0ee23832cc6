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
#include "lobby/Dlgchat.h"
#include "lobby/Dlghist.h"
#include "lobby/Dlgserv.h"
#include "lobby/OwnCard.h"
#include "lobby/PubDlg.h"
#include "lobby/Rankings.h"
#include "lobby/base/ActionNames.h"
#include "ui_Dlgcarte.h"
#include "ui_Dlghist.h"
#include "ui_Dlgchat.h"
#include "ui_Dlgserv.h"

namespace {

using CardsOnline = apptest::OnlineProgram;
using apptest::ScreenshotPath;
using apptest::Steps;

// The steps are laid down before RunProgram and carried out while it runs, each tied to a
// condition on what the user would see. Results needed after the program has ended are kept in the
// two flags or read from the server's log.
TEST_F(CardsOnline, CardRankingAndHistoryComeFromTheServer) {
  Steps user;
  bool cardSeen = false, historySeen = false;
  user.When([] { return lobby::ServDlg && lobby::ServDlg->isVisible(); }, [] { LogIn("Tester"); });
  user.When([] { return lobby::ServDlg->OnLobbyPage() && lobby::ServDlg->IndexInLListBox("Quillmarble") >= 0; },
            [] {
              SelectPlayer("Quillmarble");
              // Queued on the event loop, so this action has returned before the click is handled,
              // and the next step can still look for the card if opening it blocks in a loop of
              // its own.
              QTimer::singleShot(0, [] { QTest::mouseClick(lobby::ServDlg->ui->Button9, Qt::LeftButton); });
            });
  user.When([] { return lobby::CarteDlg && lobby::CarteDlg->isVisible(); }, [&cardSeen] {
    Ui::TCarteDlg& ui = *lobby::CarteDlg->ui;
    EXPECT_EQ(ui.Label4->text(), "Quillmarble");
    EXPECT_EQ(ui.Label1->text(), "??????");
    // Another player's card can't be dragged; the next test uses the same property to recognise
    // the own card.
    EXPECT_FALSE(lobby::CarteDlg->Draggable());
    const QImage shot = lobby::CarteDlg->grab().toImage();
    shot.save(ScreenshotPath("card_from_server_fr.png"));
    EXPECT_EQ(shot.width(), 356);
    // With a width of 356 the last column is 355, so x 350 probes the card's background five
    // columns in from the right edge.
    EXPECT_EQ(shot.pixelColor(350, 120), QColor(255, 255, 200));
    cardSeen = true;
    // Escape closes the card; the next step starts only once it is hidden.
    QTest::keyClick(lobby::CarteDlg, Qt::Key_Escape);
  });
  user.When([] { return !lobby::CarteDlg->isVisible(); }, [] {
    // The own card at login named the user's country to the banner and
    // to the rankings' country choice.
    EXPECT_EQ(lobby::PubDlg->Text("Edit2"), "DB-FR-1-40");
    EXPECT_TRUE(lobby::ServDlg->ComboBox5->currentData().toString().endsWith("|FR"));
    lobby::ServDlg->ui->TabbedNotebook1->setCurrentWidget(lobby::ServDlg->ui->TabRanking);
    QTest::mouseClick(lobby::RankingPage->SpeedButton1, Qt::LeftButton);
  });
  // Waits for rows as well as for the button, so item(0) exists when the action reads it.
  user.When([] { return lobby::RankingPage->SpeedButton1->isEnabled() && lobby::RankingPage->ListBox5->count() > 0; },
            [] {
              components::TLListBox& list = *lobby::RankingPage->ListBox5;
              EXPECT_TRUE(list.item(0)->text().startsWith("1:Tester:1500:0:"));
              const QImage shot = lobby::ServDlg->ui->TabRanking->grab().toImage();
              shot.save(ScreenshotPath("rankings_from_server_fr.png"));
              EXPECT_EQ(shot.size(), lobby::ServDlg->ui->TabRanking->size());
              lobby::ServDlg->ui->TabbedNotebook1->setCurrentIndex(0);
              SelectPlayer("Quillmarble");
              // The argument packs two numbers: where the command comes from in the hundreds, the
              // action below them. A source of 7 and an action of 2 would give 702.
              QTimer::singleShot(0, [] { lobby::ServDlg->Cartedevisite(lobby::kFromPlayers * 100 + lobby::kActionHistory); });
            });
  user.When([] { return lobby::HistDlg && lobby::HistDlg->isVisible() && lobby::HistDlg->ui->Button1->isEnabled(); },
            [&historySeen] {
              Ui::THistDlg& ui = *lobby::HistDlg->ui;
              // A wrong count leaves this lambda at once: item(0) is not touched and historySeen
              // stays false, so the check after the run fails as well.
              ASSERT_EQ(ui.ListBox1->count(), 2);
              EXPECT_TRUE(ui.ListBox1->item(0)->text().startsWith("01/12/26 "));
              historySeen = true;
              QTest::mouseClick(ui.Button2, Qt::LeftButton);
            });
  user.When([] { return !lobby::HistDlg->isVisible(); },
            [] { QTest::mouseClick(lobby::ServDlg->ui->BitBtn2, Qt::LeftButton); });
  user.When(apptest::QuitQuestionShown, [] { apptest::AnswerQuitQuestion(true); });
  user.Start();
  EXPECT_EQ(RunProgram(), 0) << fatal;
  // One for each When above; adding or removing a step means changing this number.
  EXPECT_EQ(user.Done(), 8u);
  EXPECT_TRUE(cardSeen);
  EXPECT_TRUE(historySeen);
  // The answers on screen don't show what was asked, so the requests themselves are looked up in
  // the server's log.
  const std::string log = server.Read("server.jsonl");
  EXPECT_NE(log.find("@GetInfo:Quillmarble"), std::string::npos);
  EXPECT_NE(log.find("@Class:20"), std::string::npos);
  EXPECT_NE(log.find("@History:20:Quillmarble"), std::string::npos);
}

// The own card is open, its marker moved on the map; from the chat window,
// still usable under the card, the user asks for another player's card.
// While a card is asked for, every card command of the lobby, the chat and
// the board is off; the second answer waits for the own card to close (its
// marker's place kept), then shows in its turn and changes nothing of the
// own card.
TEST_F(CardsOnline, ACardAskedWhileTheOwnCardIsOpenWaitsForItAndLeavesItsPlaceAlone) {
  Steps user;
  bool secondSeen = false;
  // Reads the five commands afresh at each call. The callers compare with a vector of five equal
  // values, so a command added here changes their count too. The actions are found by object name.
  const auto commandsOn = [] {
    auto* board = lobby::ServDlg->parentWidget();
    return std::vector<bool>{lobby::ServDlg->ui->Button9->isEnabled(), lobby::OwnCardPage->Button19->isEnabled(),
                             lobby::ChatDlg->ui->Button4->isEnabled(),
                             lobby::ChatDlg->findChild<QAction*>("Players702")->isEnabled(),
                             board->findChild<QAction*>("Cartedevisite1")->isEnabled()};
  };
  user.When([] { return lobby::ServDlg && lobby::ServDlg->isVisible(); }, [] { LogIn("Tester"); });
  user.When([] { return lobby::ServDlg->OnLobbyPage() && lobby::ServDlg->IndexInLListBox("Quillmarble") >= 0; },
            [] { QTest::mouseClick(lobby::ServDlg->ui->BitBtn5, Qt::LeftButton); });
  // Edit2 is filled from the own card at login, so text in it means that this answer has already
  // come and can't be mistaken for the one asked for below.
  user.When([] { return lobby::ChatDlg && lobby::ChatDlg->isVisible() && !lobby::PubDlg->Text("Edit2").empty(); },
            [commandsOn] {
              // The name is typed now because the chat's Button4 asks for this player later, when
              // the own card is already open.
              QLineEdit* name = lobby::ChatDlg->ui->Edit4;
              name->clear();
              QTest::keyClicks(name, "Quillmarble");
              SelectPlayer("Quillmarble");
              lobby::ServDlg->ui->TabbedNotebook1->setCurrentIndex(3);
              QTest::mouseClick(lobby::OwnCardPage->Button19, Qt::LeftButton);
              // Asked: every card command waits for the answer.
              EXPECT_EQ(commandsOn(), std::vector<bool>(5, false));
            });
  // One dialog shows both cards, so being visible is not enough; Draggable tells that this is the
  // own one.
  user.When([] { return lobby::CarteDlg->isVisible() && lobby::CarteDlg->Draggable(); }, [commandsOn] {
    Ui::TCarteDlg& card = *lobby::CarteDlg->ui;
    // The map may already be open, so the label is clicked only when it is not.
    if (!lobby::CarteDlg->MapShown()) QTest::mouseClick(card.Label211, Qt::LeftButton);
    ASSERT_TRUE(lobby::CarteDlg->MapShown());
    // Press and release at the same point put the marker at x 50, y 40, the first two parts of
    // "50/40/4". The later steps compare with this same text.
    QTest::mousePress(card.Image4, Qt::LeftButton, {}, QPoint(50, 40));
    QTest::mouseRelease(card.Image4, Qt::LeftButton, {}, QPoint(50, 40));
    EXPECT_EQ(lobby::CarteDlg->GetLocation(), "50/40/4");
    // The own card's answer has come, so the commands are on again although its card is still
    // open; without that the click below could not ask for the second card.
    EXPECT_EQ(commandsOn(), std::vector<bool>(5, true));
    QTest::mouseClick(lobby::ChatDlg->ui->Button4, Qt::LeftButton);
  });
  // The name separates this card from the own one, which was shown in the same dialog.
  user.When([] { return lobby::CarteDlg->isVisible() && lobby::CarteDlg->ui->Label4->text() == "Quillmarble"; },
            [&secondSeen] {
              EXPECT_FALSE(lobby::CarteDlg->Draggable());
              // Checked while the other card fills the dialog, and once more in the next step
              // after it has closed, so that neither showing nor closing it may overwrite the own
              // place.
              EXPECT_EQ(lobby::OwnCardPosition(), "50/40/4");
              lobby::CarteDlg->grab().toImage().save(ScreenshotPath("card_after_own_card_fr.png"));
              secondSeen = true;
              QTest::keyClick(lobby::CarteDlg, Qt::Key_Escape);
            });
  user.When([] { return !lobby::CarteDlg->isVisible(); }, [] {
    EXPECT_EQ(lobby::OwnCardPosition(), "50/40/4");
    QTest::mouseClick(lobby::ServDlg->ui->BitBtn2, Qt::LeftButton);
  });
  user.When(apptest::QuitQuestionShown, [] { apptest::AnswerQuitQuestion(true); });
  user.Start();
  EXPECT_EQ(RunProgram(), 0) << fatal;
  // A step whose condition never came true leaves Done below Size, even if the program itself
  // ended with 0.
  EXPECT_EQ(user.Done(), user.Size());
  EXPECT_TRUE(secondSeen);
}

}  // namespace
