// The chat window of the real program against the practice server: what it
// draws of a selected line, its lists on a server that never falls silent,
// and a double click on a live match.
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "app/support/OnlineProgram.h"
#include "lobby/Dlgchat.h"
#include "lobby/Dlgserv.h"
#include "ui_Dlgchat.h"
#include "ui_Dlgserv.h"

namespace {

using apptest::UserScript;

Ui::TChatDlg& Chat() { return *lobby::ChatDlg->ui; }

bool ChatListHolds(const QListWidget* list, const char* text) { return apptest::ListHolds(list, text); }

void OpenTheChat(UserScript& user, const std::function<bool()>& ready) {
  user.When([ready] { return lobby::ServDlg && lobby::ServDlg->OnLobbyPage() && ready(); },
            [] { QTest::mouseClick(lobby::ServDlg->ui->BitBtn5, Qt::LeftButton); });
}

void Quit(UserScript& user) {
  user.When([] { return QApplication::activeModalWidget() == lobby::ServDlg; }, [] {
    lobby::ChatDlg->hide();
    QTest::mouseClick(lobby::ServDlg->ui->BitBtn2, Qt::LeftButton);
  });
  user.When(apptest::QuitQuestionShown, [] { apptest::AnswerQuitQuestion(true); });
}

class ReceivedLine : public apptest::OnlineProgram {
 protected:
  void SetUp() override {
    serverArguments = {"--hostile", "@See:=#SMes:A(Bob)Salut tout le monde|"};
    OnlineProgram::SetUp();
  }
};

// The newest line of the general list is selected as it comes: it is drawn
// in the highlight text colour on the highlight, so it can be read.
TEST_F(ReceivedLine, ASelectedReceivedLineIsWrittenOnTheHighlight) {
  UserScript user;
  apptest::LogInFromLobby(user, "Tester", "secret");
  OpenTheChat(user, [] { return lobby::ChatDlg && Chat().ListBox3->count() > 0; });
  QImage shot;
  QRect row;
  QColor highlight, text;
  user.When([] { return lobby::ChatDlg->isVisible(); }, [&] {
    apptest::ClickTab(Chat().TabbedNotebook1, 0);
    QListWidget* list = Chat().ListBox3;
    list->setCurrentRow(0);
    QApplication::processEvents();
    shot = list->viewport()->grab().toImage();
    shot.save(apptest::ScreenshotPath("chat_selected_received_line_fr.png"));
    row = list->visualItemRect(list->item(0)).intersected(QRect(QPoint(0, 0), shot.size()));
    highlight = list->palette().color(QPalette::Highlight);
    text = list->palette().color(QPalette::HighlightedText);
  });
  Quit(user);
  user.Start();
  EXPECT_EQ(RunProgram(), 0) << fatal;
  EXPECT_EQ(user.Done(), user.Size());
  ASSERT_FALSE(shot.isNull());
  ASSERT_GT(row.width() * row.height(), 0);
  // Most of the row is the highlight, and the words are there on it.
  EXPECT_GT(apptest::CountPixels(shot, row, highlight.rgb()), row.width() * row.height() / 2);
  EXPECT_GT(apptest::CountPixels(shot, row, text.rgb()), 20);
}

class BusyServer : public apptest::OnlineProgram {
 protected:
  void SetUp() override {
    // A state message three times a second, for as long as the test runs.
    serverArguments = {"--every", "300=#State:Tester:0|", "--hostile", "@See:=#Add:Marker:1500/0:M TFR|"};
    OnlineProgram::SetUp();
  }
};

// The lists of the lobby and of the chat window are refreshed although the
// server never stops talking.
TEST_F(BusyServer, TheListsShowNewPlayersAlthoughTheServerNeverFallsSilent) {
  UserScript user;
  apptest::LogInFromLobby(user, "Tester", "secret");
  OpenTheChat(user, [] { return apptest::LobbyShowsPlayer("Marker"); });
  user.When([] { return lobby::ChatDlg->isVisible() && ChatListHolds(Chat().LListBox1, "Marker"); }, [] {});
  Quit(user);
  user.Start();
  EXPECT_EQ(RunProgram(), 0) << fatal;
  EXPECT_EQ(user.Done(), user.Size());
}

class LiveMatch : public apptest::OnlineProgram {
 protected:
  void SetUp() override {
    serverArguments = {"--live", "Ann,Joann,5,1,3,1PNPPPRTPSPPPLTPPPMPLNPPPRP!#:2:12345,14/03/99"};
    OnlineProgram::SetUp();
  }
};

// A double click on a match of the chat window's list asks for its preview.
TEST_F(LiveMatch, ADoubleClickInTheChatsMatchListAsksForThePreview) {
  UserScript user;
  apptest::LogInFromLobby(user, "Tester", "secret");
  OpenTheChat(user, [] { return apptest::ListHolds(lobby::ServDlg->ui->LListBox2, "Ann/Joann"); });
  user.When([] { return lobby::ChatDlg->isVisible(); }, [] { apptest::ClickTab(Chat().TabbedNotebook1, 2); });
  user.When([] { return ChatListHolds(Chat().ListBox4, "Ann"); }, [] {
    QListWidget* list = Chat().ListBox4;
    const QPoint at = list->visualItemRect(list->item(0)).center();
    QTimer::singleShot(0, [list, at] { QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at); });
  });
  user.When([this] { return server.Read("server.jsonl").find("@SeePos:801") != std::string::npos; }, [] {});
  // The preview that answers it, closed.
  user.When([] {
    QWidget* box = QApplication::activeModalWidget();
    return box && box != lobby::ServDlg;
  }, [] { QApplication::activeModalWidget()->close(); });
  Quit(user);
  user.Start();
  EXPECT_EQ(RunProgram(), 0) << fatal;
  EXPECT_EQ(user.Done(), user.Size());
}

}  // namespace
