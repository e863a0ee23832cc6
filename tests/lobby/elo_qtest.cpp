// The Elo calculator as the lobby's "Calcul du Elo" button opens it: filled
// from the selected player and the user's own line, both pages computed,
// edits recomputing, in French and English.
#include <QImage>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

#include "components/Translate.h"
#include "engine/GameState.h"
#include "lobby/Dlgelo.h"
#include "lobby/Dlgserv.h"
#include "lobby/Install.h"
#include "lobby/support/LobbyFixture.h"
#include "lobby/support/LobbyWindows.h"
#include "lobby/support/Screenshots.h"
#include "support/ModalScript.h"
#include "net/Connection.h"
#include "net/MatchMessages.h"
#include "net/Windows.h"
#include "ui_Dlgelo.h"
#include "ui_Dlgserv.h"
#include "support/ModalSteps.h"

using namespace lobby;

namespace {

// Every test starts from one small lobby and drives the calculator through its real buttons. Make
// must run before OpenFor, which picks a line in the list that Make has shown.
class EloWindowTest : public testing_support::ConnectedLobbyTest {
 protected:
  // The three records choose the cases: Me has experience 120, Ann is 100 points higher with none,
  // and Cy equals Me in rating but has no experience.
  void Make() {
    OpenLobby();
    testing_support::AddLobbyPlayer("Me", kStateFree, 1600, 120);
    testing_support::AddLobbyPlayer("Ann", kStateFree, 1700, 0);
    testing_support::AddLobbyPlayer("Cy", kStateFree, 1600, 0);
    ShowLobby();
  }
  // Selects the player's line and clicks "Calcul du Elo"; `look` runs while
  // the calculator is open, then it is closed with "Fermer".
  void OpenFor(const QString& player, std::function<void(TEloDlg&)> look) {
    // The loop does not stop at a match, so the last line containing the text stays selected; the
    // names in Make are distinct enough for one hit each.
    for (int row = 0; row < lobby->ui->LListBox1->count(); ++row)
      if (lobby->ui->LListBox1->item(row)->text().contains(player)) lobby->ui->LListBox1->setCurrentRow(row);
    bool seen = false;
    QObject context;
    // Armed before the click, because the click returns only once the modal window has closed;
    // nothing after it could reach the open calculator.
    testsupport::WhenModal<TEloDlg>(
        &context, EloDlg,
        [&](TEloDlg& elo) {
          look(elo);
          seen = true;
          QTest::mouseClick(elo.ui->Button3, Qt::LeftButton);
        },
        "the Elo calculator to open");
    QTest::mouseClick(lobby->ui->Button3, Qt::LeftButton);
    // Without this check a calculator that never opened would let the test pass, since the
    // expectations inside `look` would simply not run.
    EXPECT_TRUE(seen);
  }
};

TEST_F(EloWindowTest, OpensOnThisPlayerWithBothPagesComputed) {
  Make();
  // Set before opening, as the calculator takes its match length from here. One point keeps the
  // root of the length at 1, so the changes below are K times a chance.
  LastMatchLength = 1;
  OpenFor("Ann", [](TEloDlg& elo) {
    Ui::TEloDlg& ui = *elo.ui;
    EXPECT_EQ(ui.TabbedNotebook1->currentIndex(), 0);
    EXPECT_EQ(ui.Label22->text(), "1600,00");
    EXPECT_EQ(ui.Label24->text(), "120");
    EXPECT_EQ(ui.Label35->text(), "1700,00");
    // 1600 (K 19) against 1700 (K 25), one point.
    EXPECT_EQ(ui.Label34->text(), "47.1%");
    // K is 25 - 120/20 = 19. A win brings 19 x 0.529 = 10.05 and a loss costs 19 x 0.471 = 8.95,
    // so the two amounts add up to K.
    EXPECT_EQ(ui.Label30->text(), "1610,05     (+10,05)");
    EXPECT_EQ(ui.Label31->text(), "1591,05     (-8,95)");
    EXPECT_EQ(ui.Edit1->text(), "1600,00");
    EXPECT_EQ(ui.Edit2->text(), "1700,00");
    EXPECT_EQ(ui.SpinEdit3->value(), 120);
    EXPECT_EQ(ui.Label14->text(), "47.1%");
    EXPECT_EQ(ui.Label5->text(), "52.9%");
    EXPECT_EQ(ui.Label9->text(), "+10,05");
    // The opponent's own K of 25 applies here: 25 x 0.529 = 13.22 lost, or 25 x 0.471 = 11.78 won.
    // What one player gains is therefore not what the other loses.
    EXPECT_EQ(ui.Label10->text(), "-13,22");
    EXPECT_EQ(ui.Label17->text(), "-8,95");
    EXPECT_EQ(ui.Label18->text(), "+11,78");
    // A longer match recomputes the first page.
    ui.SpinEdit7->setValue(9);
    // The root of 9 makes the full stake 19 x 3 = 57, of which about 0.592 is won. That is more
    // than three times 10.05, because the longer match also lowers the weaker player's chance.
    EXPECT_EQ(ui.Label30->text(), "1633,76     (+33,76)");

    const QImage shot = elo.grab().toImage();
    shot.save(testing_support::ScreenshotPath("elo_this_player_fr.png"));
    EXPECT_EQ(shot.size(), QSize(380, 284));
    // A point close to the lower left corner, to show that the window's background is painted down
    // to the bottom edge.
    EXPECT_EQ(shot.pixelColor(2, 280), elo.palette().color(QPalette::Window));
  });
}

TEST_F(EloWindowTest, TheOtherPageKeepsItsFiguresWhileARatingIsEmpty) {
  Make();
  LastMatchLength = 5;
  OpenFor("Cy", [](TEloDlg& elo) {
    Ui::TEloDlg& ui = *elo.ui;
    // A player of the user's rating without experience: the free page.
    EXPECT_EQ(ui.TabbedNotebook1->currentIndex(), 1);
    EXPECT_EQ(ui.SpinEdit5->value(), 5);
    // Removes the user's 120 games of experience, so both sides have K 25 and equal ratings: an
    // even chance, and half of 25 as the stake per root point.
    ui.SpinEdit3->setValue(0);
    EXPECT_EQ(ui.Label14->text(), "50.0%");
    EXPECT_EQ(ui.Label9->text(), "+27,95");  // 12.5 x sqrt(5)
    // Real key presses empty the field, so the recomputation is triggered as it is for a user,
    // with no number to read.
    QTest::keyClick(ui.Edit1, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(ui.Edit1, Qt::Key_Delete);
    EXPECT_EQ(ui.Label9->text(), "+27,95");
    // Each typed character recomputes, and the last text counts. A decimal point is read although
    // the labels print a comma. The stake is 25 x sqrt(5) = 55.90, and about 0.432 of it gives the
    // 24.14 added to 1700.5.
    QTest::keyClicks(ui.Edit1, "1700.5");
    EXPECT_EQ(ui.Label14->text(), "56.8%");
    EXPECT_EQ(ui.Label7->text(), "1724,64");
    // Not a number: the labels keep their texts.
    ui.Edit2->setText("abc");
    EXPECT_EQ(ui.Label7->text(), "1724,64");

    const QImage shot = elo.grab().toImage();
    shot.save(testing_support::ScreenshotPath("elo_other_fr.png"));
    EXPECT_EQ(shot.size(), QSize(380, 284));
    EXPECT_EQ(shot.pixelColor(2, 280), elo.palette().color(QPalette::Window));
  });
}

TEST_F(EloWindowTest, TheEnglishInterfaceTranslatesIt) {
  // The archive path is global to the test program, so it is put back at the end for the tests
  // that follow.
  const std::string saved = components::ArchivePath;
  components::ArchivePath = std::string(std::getenv("DICEBROOK_PROGRAM_DIR")) + "/DATA/US.DAT";
  // Language and archive are both chosen before Make opens the lobby, so the windows come up with
  // the English texts.
  Prefs.Language = kLanguageEnglish;
  Make();
  OpenFor("Ann", [](TEloDlg& elo) {
    EXPECT_EQ(elo.windowTitle(), "Elo calculator");
    EXPECT_EQ(elo.ui->Label28->text(), "If I win:");
    EXPECT_EQ(elo.ui->TabbedNotebook1->tabText(1), "Other calculation");
    const QImage shot = elo.grab().toImage();
    shot.save(testing_support::ScreenshotPath("elo_this_player_en.png"));
    EXPECT_EQ(shot.size(), QSize(380, 284));
  });
  components::ArchivePath = saved;
}

// The board's "&Calcul des Elos...": the two players of the match and its
// length, from the lobby's list or from the server's "@GetElo:" answer.
TEST_F(EloWindowTest, TheBoardsCommandFillsItFromTheMatch) {
  // One match as the board knows it and what the calculator must show for it. Edit1 and SpinEdit3
  // follow the first name in `players`, Edit2 and SpinEdit4 the second, whichever of them is the
  // user.
  struct Row {
    const char* what;
    std::array<std::string, 2> players;
    // The raw length as the game stores it, which may be negative or carry an added 20000.
    int length;
    bool watching;
    const char* page;
    const char* edit1;
    int experience1;
    const char* edit2;
    int experience2;
    const char* opponent;  // Label35 on the user's page
  };
  // The server's answer is used in two ways. For Zoe it reaches only the user's page, while the
  // free page stays at 1500.00 and 0. For Quillmarble it fills both pages and wins over the 1800
  // and 900 in the list.
  const Row rows[] = {
      {"both in the list", {"Me", "Ann"}, 7, false, "TabPlayer", "1600,00", 120, "1700,00", 0, "1700,00"},
      {"an opponent not in the list", {"Me", "Zoe"}, 3, false, "TabPlayer", "1600,00", 120, "1500.00", 0, "1655.5"},
      {"the computer under a substitute name", {"Quillmarble", "Me"}, -5, false, "TabPlayer", "1655.5", 42,
       "1600,00", 120, "1655.5"},
      {"a watched match", {"Ann", "Cy"}, 9, true, "TabOther", "1700,00", 0, "1600,00", 0, ""},
      {"an unrated match", {"Me", "Ann"}, 20007, false, "TabPlayer", "1600,00", 120, "1700,00", 0, "1700,00"},
  };
  Make();
  testing_support::AddLobbyPlayer("Quillmarble", kStateFree, 1800, 900);  // the server's own record
  // A ready answer of rating, colon, experience: 1655.5 and 42. It stays in place for all rows, so
  // rows found in the list also prove that they ignore it.
  net::GetEloAnswer = "1655.5:42";
  for (const Row& row : rows) {
    engine::GameState& g = engine::Game;
    g.PlayerName = row.players;
    // In the watched match neither name is "Me", so the first player stands as the opponent.
    g.OpponentName = row.players[0] == "Me" ? row.players[1] : row.players[0];
    g.MatchLength = row.length;
    g.Spectator = row.watching;
    // The same window serves every row. Clearing the label keeps an earlier opponent's rating from
    // showing, and lets the watched row prove that the user's page is left unfilled.
    EloDlg->ui->Label35->clear();
    std::string page, edit1, edit2, opponent;
    // Starting values that no row expects, so a script that never runs cannot pass by chance.
    int experience1 = -1, experience2 = -1, length1 = 0, length2 = 0;
    testsupport::ModalScript script;
    // The handler copies the fields while the window is open and closes it; the comparisons come
    // afterwards, where the row's name can be attached to each failure.
    script.When("EloDlg", [&](QWidget*) {
      Ui::TEloDlg& ui = *EloDlg->ui;
      page = ui.TabbedNotebook1->currentWidget()->objectName().toStdString();
      edit1 = ui.Edit1->text().toStdString();
      edit2 = ui.Edit2->text().toStdString();
      experience1 = ui.SpinEdit3->value();
      experience2 = ui.SpinEdit4->value();
      length1 = ui.SpinEdit5->value();
      length2 = ui.SpinEdit7->value();
      opponent = ui.Label35->text().toStdString();
      QTest::mouseClick(ui.Button3, Qt::LeftButton);
    });
    // Must come before Elo1Click, which does not return until the handler has closed the window.
    script.Start();
    Elo1Click();
    EXPECT_TRUE(script.Done()) << row.what;
    EXPECT_EQ(page, row.page) << row.what;
    EXPECT_EQ(edit1, row.edit1) << row.what;
    EXPECT_EQ(experience1, row.experience1) << row.what;
    EXPECT_EQ(edit2, row.edit2) << row.what;
    EXPECT_EQ(experience2, row.experience2) << row.what;
    // Sign and added 20000 are dropped: -5 gives 5, and 20007 gives 7. Both pages must show this
    // same length.
    const int points = std::abs(row.length) % 20000;
    EXPECT_EQ(length1, points) << row.what;
    EXPECT_EQ(length2, points) << row.what;
    EXPECT_EQ(opponent, row.opponent) << row.what;
  }
  // Game and answer are globals too, and are reset so that no later test sees this match.
  engine::Game = engine::GameState{};
  net::GetEloAnswer.clear();
}

}  // namespace
