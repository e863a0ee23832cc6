// The lobby window of the real program against the practice server: it stays
// where the user puts it, and it gives the user the commands that the board,
// off screen while the lobby shows, cannot give.
#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "app/support/OnlineProgram.h"
#include "lobby/Dlgserv.h"
#include "platform/Text.h"
#include "components/HeaderSort.h"
#include "lobby/Dlginv.h"
#include "lobby/Dlgrmatc.h"
#include "ui_Dlgrmatc.h"
#include "ui_Dlginv.h"
#include "ui_Dlgserv.h"

namespace {

using apptest::UserScript;

using LobbyCommands = apptest::OnlineProgram;

QWidget* Modal(const char* name) {
  QWidget* box = QApplication::activeModalWidget();
  return box && box->objectName() == name && box->isVisible() ? box : nullptr;
}

void CloseModal() {
  QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Escape);
}

void QuitFromLobby(UserScript& user) {
  user.When([] { return QApplication::activeModalWidget() == lobby::ServDlg; },
            [] { QTest::mouseClick(lobby::ServDlg->ui->BitBtn2, Qt::LeftButton); });
  user.When(apptest::QuitQuestionShown, [] { apptest::AnswerQuitQuestion(true); });
}

// The user moves the lobby; choosing players and the server's further
// messages leave it there.
TEST_F(LobbyCommands, TheLobbyStaysWhereTheUserMovedIt) {
  UserScript user;
  apptest::LogInFromLobby(user, "Tester", "secret");
  QPoint placed, after;
  user.When([] { return apptest::LobbyShowsPlayer("Quillmarble") && apptest::LobbyShowsPlayer("Tester"); }, [&] {
    lobby::ServDlg->move(37, 29);
    placed = lobby::ServDlg->pos();
    apptest::ClickRow(lobby::ServDlg->ui->LListBox1, lobby::ServDlg->IndexInLListBox("Quillmarble"));
    apptest::ClickRow(lobby::ServDlg->ui->LListBox1, lobby::ServDlg->IndexInLListBox("Tester"));
    // A request whose answer is a batch of server messages.
    apptest::ClickTab(lobby::ServDlg->ui->TabbedNotebook1, 1);
  });
  user.When([] { return lobby::ServDlg->ui->LListBox1->currentRow() >= 0; }, [&] { after = lobby::ServDlg->pos(); });
  QuitFromLobby(user);
  user.Start();
  EXPECT_EQ(RunProgram(), 0) << fatal;
  EXPECT_EQ(user.Done(), user.Size());
  EXPECT_EQ(placed, QPoint(37, 29));
  EXPECT_EQ(after, placed);
}

// The connection page's help and the own card tab's commands: the welcome
// information (without its sign-up buttons), the About box and the server's
// response time.
TEST_F(LobbyCommands, TheConnectionPageAndTheOwnCardTabGiveTheBoardsCommands) {
  UserScript user;
  bool signUpOff = false, cardOff = false;
  QSize askNeeds, askHas;
  user.When([] { return lobby::ServDlg && lobby::ServDlg->isVisible(); }, [&] {
    // The connection page's texts show whole.
    askNeeds = lobby::ServDlg->ui->CheckBox4->sizeHint();
    askHas = lobby::ServDlg->ui->CheckBox4->size();
    lobby::ServDlg->grab().save(apptest::ScreenshotPath("lobby_connection_page_fr.png"));
    QTimer::singleShot(0, [] { QTest::mouseClick(lobby::ServDlg->ui->Button4, Qt::LeftButton); });
  });
  user.When([] { return Modal("PresDlg"); }, [&signUpOff] {
    QWidget* welcome = Modal("PresDlg");
    signUpOff = !welcome->findChild<QPushButton*>("BitBtn1")->isEnabled() &&
                !welcome->findChild<QPushButton*>("BitBtn2")->isEnabled();
    CloseModal();
  });
  apptest::LogInFromLobby(user, "Tester", "secret");
  QImage shot;
  std::vector<std::string> outside;
  user.When([] { return apptest::LobbyShowsPlayer("Tester") && QApplication::activeModalWidget() == lobby::ServDlg; },
            [&] {
              apptest::ClickTab(lobby::ServDlg->ui->TabbedNotebook1, 3);
              QApplication::processEvents();
              shot = lobby::ServDlg->grab().toImage();
              shot.save(apptest::ScreenshotPath("lobby_own_card_commands_fr.png"));
              // The five commands lie inside the tab, none over another.
              QWidget* page = lobby::ServDlg->ui->TabCard;
              std::vector<QRect> places;
              for (const char* name : {"BitBtn3", "BitBtn4", "BitBtn7", "BitBtn8", "BitBtn9"}) {
                auto* b = lobby::ServDlg->findChild<QPushButton*>(name);
                if (!b || !b->isVisible() || !page->rect().contains(b->geometry())) outside.push_back(name);
                // Its caption whole, with the button's own margins.
                if (b && b->fontMetrics().horizontalAdvance(b->text().remove('&')) + 12 > b->width())
                  outside.push_back(std::string(name) + " cut");
                for (const QRect& other : places)
                  if (b && other.intersects(b->geometry())) outside.push_back(std::string(name) + " overlaps");
                if (b) places.push_back(b->geometry());
              }
              QTimer::singleShot(0, [] {
                QTest::mouseClick(lobby::ServDlg->findChild<QPushButton*>("BitBtn9"), Qt::LeftButton);
              });
            });
  user.When([] { return Modal("PresDlg"); }, [&cardOff] {
    QWidget* welcome = Modal("PresDlg");
    cardOff = !welcome->findChild<QPushButton*>("BitBtn1")->isEnabled();
    CloseModal();
  });
  user.When([] { return QApplication::activeModalWidget() == lobby::ServDlg; }, [] {
    QTimer::singleShot(0, [] { QTest::mouseClick(lobby::ServDlg->findChild<QPushButton*>("BitBtn3"), Qt::LeftButton); });
  });
  user.When([] { return Modal("LumoAbout"); }, [] { CloseModal(); });
  bool pingOff = false;
  user.When([] { return QApplication::activeModalWidget() == lobby::ServDlg; }, [&pingOff] {
    QPushButton* ping = lobby::ServDlg->findChild<QPushButton*>("BitBtn7");
    QTest::mouseClick(ping, Qt::LeftButton);
    pingOff = !ping->isEnabled();
  });
  // The server's echo of the ping: its time in a notice.
  user.When([] { return Modal("MessageDlg"); }, [] { CloseModal(); });
  QuitFromLobby(user);
  user.Start();
  EXPECT_EQ(RunProgram(), 0) << fatal;
  EXPECT_EQ(user.Done(), user.Size());
  EXPECT_LE(askNeeds.width(), askHas.width()) << askNeeds.width() << " > " << askHas.width();
  EXPECT_TRUE(signUpOff);
  EXPECT_TRUE(cardOff);
  EXPECT_TRUE(pingOff);
  EXPECT_NE(server.Read("server.jsonl").find("@STo:Tester:#Ping:Tester:"), std::string::npos);
  ASSERT_FALSE(shot.isNull());
  EXPECT_EQ(outside, std::vector<std::string>{});
}

}  // namespace

namespace {

class RefusingPlayer : public apptest::OnlineProgram {
 protected:
  void SetUp() override {
    // Joueur0001 is free and never answers; the server refuses for him.
    serverArguments = {"--crowd", "2,0", "--hostile", "@Inv:=#Refuse:Joueur0001:5$pas ce soir|"};
    OnlineProgram::SetUp();
  }
};

// The refused page says that the player refused, in the words of that page.
TEST_F(RefusingPlayer, TheRefusedPageSaysWhoRefused) {
  UserScript user;
  apptest::LogInFromLobby(user, "Tester", "secret");
  apptest::InviteFromLobby(user, "Joueur0001");
  user.When([] { return lobby::InvDlg && lobby::InvDlg->isVisible(); }, [] {
    lobby::InvDlg->ui->SpinEdit1->setValue(5);
    QTest::mouseClick(lobby::InvDlg->ui->Button4, Qt::LeftButton);
  });
  QString refused;
  QPoint lobbyCentre, dialogCentre;
  user.When([] { return lobby::InvDlg && lobby::InvDlg->Page() == lobby::kPageRefused; }, [&] {
    refused = lobby::InvDlg->ui->Label8->text();
    // The smaller page is placed again over the lobby.
    lobbyCentre = lobby::ServDlg->geometry().center();
    dialogCentre = lobby::InvDlg->geometry().center();
    lobby::InvDlg->grab().save(apptest::ScreenshotPath("invitation_refused_online_fr.png"));
    QTest::mouseClick(lobby::InvDlg->ui->Button8, Qt::LeftButton);
  });
  QuitFromLobby(user);
  user.Start();
  EXPECT_EQ(RunProgram(), 0) << fatal;
  EXPECT_EQ(user.Done(), user.Size());
  EXPECT_EQ(refused, QString::fromUtf8("Joueur0001 a refusé votre invitation :"));
  EXPECT_LE((lobbyCentre - dialogCentre).manhattanLength(), 2) << lobbyCentre.x() << "," << lobbyCentre.y() << " "
                                                              << dialogCentre.x() << "," << dialogCentre.y();
}

}  // namespace

namespace {

class InvitersCard : public apptest::OnlineProgram {
 protected:
  void SetUp() override {
    // Joueur0001 invites the user and his card follows at once; once he is
    // refused, JOUEUR0002x invites the user without a card.
    serverArguments = {"--crowd", "3,0", "--hostile",
                       "@See:=#Inv:Joueur0001:5$salut|#GetInfoI:Ann Smith:Salut:F:Texte:1600:20:TTTTT:FR|"
                       "#GetInfo2I:FR::Joueur0001|#SummaryI:F1 O2 M3:01-12-26 10:00:1.2.3.4:a@x:1/2/3:|",
                       "--hostile", "@Refuse:=#Inv:JOUEUR0002x:3$bonjour|"};
    OnlineProgram::SetUp();
  }
};

// The card that came before the dialog opened is shown in it; for an inviter
// without one, a click on the card panel asks the server for it.
TEST_F(InvitersCard, TheCardPanelShowsTheCardThatCameFirstAndAsksForAMissingOne) {
  UserScript user;
  apptest::LogInFromLobby(user, "Tester", "secret");
  QString first, second;
  const auto received = [](const char* inviter) {
    return [inviter] {
      return lobby::InvDlg && lobby::InvDlg->isVisible() && lobby::InvDlg->Page() == lobby::kPageReceived &&
             lobby::InvDlg->ui->Label4->text() == inviter;
    };
  };
  user.When(received("Joueur0001"), [&first] {
    first = lobby::InvDlg->ui->Label17->text();
    lobby::InvDlg->grab().save(apptest::ScreenshotPath("invitation_card_online_fr.png"));
    QTest::mouseClick(lobby::InvDlg->ui->Button5, Qt::LeftButton);  // refused
  });
  user.When(received("JOUEUR0002x"), [] {
    EXPECT_TRUE(lobby::InvDlg->ui->Label17->text().isEmpty());
    QTest::mouseClick(lobby::InvDlg->ui->Panel7, Qt::LeftButton, {}, QPoint(20, 20));
  });
  user.When([] { return lobby::InvDlg && !lobby::InvDlg->ui->Label17->text().isEmpty(); }, [&second] {
    second = lobby::InvDlg->ui->Label17->text();
    QTest::mouseClick(lobby::InvDlg->ui->Button5, Qt::LeftButton);
  });
  QuitFromLobby(user);
  user.Start();
  EXPECT_EQ(RunProgram(), 0) << fatal;
  EXPECT_EQ(user.Done(), user.Size());
  EXPECT_EQ(first, "Ann Smith");
  EXPECT_EQ(second, "??????");  // his card has no name
  EXPECT_NE(server.Read("server.jsonl").find("@GetInfo2:JOUEUR0002x|"), std::string::npos);
}

}  // namespace

namespace {

class ColumnWidths : public apptest::OnlineProgram {
 protected:
  void SetUp() override {
    OnlineProgram::SetUp();
    Settings("Tester", 1, "[RMatch]\r\n0=150\r\n");
  }
};

std::vector<int> Widths(const components::THeaderSort* header) {
  std::vector<int> widths;
  for (int i = 0; i < header->Sections().Count(); ++i) widths.push_back(header->Sections().Width(i));
  return widths;
}

// The lists' column widths come from the settings and go back to them: the
// unfinished matches' from [RMatch] when the dialog closes, the lobby's at
// the end; on a wide lobby the stored layout's narrow player columns widen,
// so that "Ordinateur" shows whole.
TEST_F(ColumnWidths, TheListsKeepTheirColumnWidths) {
  UserScript user;
  apptest::LogInFromLobby(user, "Tester", "secret");
  std::vector<int> players, unfinished;
  QImage shot;
  QRect stateCell;
  user.When([] { return apptest::LobbyShowsPlayer("Quillmarble") && QApplication::activeModalWidget() == lobby::ServDlg; },
            [&] {
              Ui::TServDlg& ui = *lobby::ServDlg->ui;
              players = Widths(ui.Header8);
              QListWidget* list = ui.LListBox1;
              const QRect row = list->visualItemRect(list->item(lobby::ServDlg->IndexInLListBox("Quillmarble")));
              const int x = ui.Header8->Sections().Width(0) + ui.Header8->Sections().Width(1) +
                            ui.Header8->Sections().Width(2);
              stateCell = QRect(x, row.top(), ui.Header8->Sections().Width(3), row.height());
              list->setCurrentRow(lobby::ServDlg->IndexInLListBox("Tester"));  // the computer's row plain
              QApplication::processEvents();
              shot = list->viewport()->grab().toImage();
              shot.save(apptest::ScreenshotPath("lobby_player_columns_fr.png"));
              ui.Header8->SetSectionWidth(0, 120);
              QTimer::singleShot(0, [] { QTest::mouseClick(lobby::ServDlg->ui->Button25, Qt::LeftButton); });
            });
  user.When([] { return lobby::RMatchDlg && lobby::RMatchDlg->isVisible(); }, [&unfinished] {
    unfinished = Widths(lobby::RMatchDlg->ui->Header5);
    lobby::RMatchDlg->ui->Header5->SetSectionWidth(1, 80);
    QTest::mouseClick(lobby::RMatchDlg->ui->Button2, Qt::LeftButton);
  });
  std::string afterDialog;
  user.When([] { return !lobby::RMatchDlg && QApplication::activeModalWidget() == lobby::ServDlg; },
            [&] { afterDialog = apptest::ReadFile(data / "QUILLM.INI"); });
  QuitFromLobby(user);
  user.Start();
  EXPECT_EQ(RunProgram(), 0) << fatal;
  EXPECT_EQ(user.Done(), user.Size());
  EXPECT_EQ(players, (std::vector<int>{101, 48, 41, 62, 21, 34}));
  ASSERT_FALSE(unfinished.empty());
  EXPECT_EQ(unfinished[0], 150);
  EXPECT_NE(afterDialog.find("[RMatch]\r\n0=150\r\n1=80\r\n"), std::string::npos) << afterDialog;
  const std::string atEnd = apptest::ReadFile(data / "QUILLM.INI");
  EXPECT_NE(atEnd.find("[ServPlayerS2]\r\n0=120\r\n"), std::string::npos) << atEnd;
  // The state text ends inside its cell: its last column of written pixels
  // lies before the cell's right edge.
  ASSERT_FALSE(shot.isNull());
  int last = -1;
  for (int x = stateCell.left(); x <= stateCell.right() && x < shot.width(); ++x)
    for (int y = stateCell.top(); y <= stateCell.bottom(); ++y)
      if (qGray(shot.pixel(x, y)) < 200) last = x;
  EXPECT_GT(last, stateCell.left());
  EXPECT_LT(last, stateCell.right() - 1);
}

}  // namespace

namespace {

class EnglishLobby : public apptest::OnlineProgram {
 protected:
  void SetUp() override {
    OnlineProgram::SetUp();
    Settings("Tester", 2);
  }
};

// The own card tab's commands in English, each caption whole.
TEST_F(EnglishLobby, TheOwnCardCommandsAreTranslatedAndWhole) {
  UserScript user;
  apptest::LogInFromLobby(user, "Tester", "secret");
  std::vector<std::string> captions, cut;
  user.When([] { return apptest::LobbyShowsPlayer("Tester") && QApplication::activeModalWidget() == lobby::ServDlg; },
            [&] {
              apptest::ClickTab(lobby::ServDlg->ui->TabbedNotebook1, 3);
              QApplication::processEvents();
              lobby::ServDlg->grab().save(apptest::ScreenshotPath("lobby_own_card_commands_en.png"));
              for (const char* name : {"BitBtn3", "BitBtn4", "BitBtn7", "BitBtn8", "BitBtn9"}) {
                auto* b = lobby::ServDlg->findChild<QPushButton*>(name);
                if (!b) continue;
                captions.push_back(b->text().toStdString());
                if (b->fontMetrics().horizontalAdvance(b->text().remove('&')) + 12 > b->width()) cut.push_back(name);
              }
            });
  QuitFromLobby(user);
  user.Start();
  EXPECT_EQ(RunProgram(), 0) << fatal;
  EXPECT_EQ(user.Done(), user.Size());
  EXPECT_EQ(captions, (std::vector<std::string>{"&About...", "&Help", "Server response time", "Offline game",
                                                "Information about DiceBrook"}));
  EXPECT_EQ(cut, std::vector<std::string>{});
}

}  // namespace
