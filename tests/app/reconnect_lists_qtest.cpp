// The real program against the practice server, which sends the user back
// to the connection page once the first session's lists have come: after
// the second login the lobby and the chat window list each player and each
// live match once.
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "app/support/OnlineProgram.h"
#include "components/LListBox.h"
#include "lobby/Dlgchat.h"
#include "lobby/Dlgserv.h"
#include "lobby/base/Players.h"
#include "net/Connection.h"
#include "platform/Text.h"
#include "ui_Dlgchat.h"
#include "ui_Dlgserv.h"

namespace {

using apptest::Steps;

constexpr const char* kLivePosition = "1PNPPPRTPSPPPLTPPPMPLNPPPRP!#:2:12345";

class ListsAfterAReconnect : public apptest::OnlineProgram {
 protected:
  void SetUp() override {
    serverArguments = {"--back-once", "--resident", "Marin", "--live",
                       QString("Ann,Joann,5,1,3,") + kLivePosition + ",14/03/99"};
    OnlineProgram::SetUp();
  }
  int Times(const std::string& text) const {
    const std::string log = server.Read("server.jsonl");
    int n = 0;
    for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
    return n;
  }
  static int RowsWith(const QListWidget* list, const QString& text) {
    int n = 0;
    for (int i = 0; i < list->count(); ++i)
      if (list->item(i)->text().contains(text)) ++n;
    return n;
  }
  static bool Pending(const QListWidget* list) {
    return RowsWith(list, platform::ToQString(lobby::PendingListText)) > 0;
  }
};

TEST_F(ListsAfterAReconnect, EachPlayerAndMatchIsListedOnce) {
  Steps user;
  int lobbyPlayers = -1, lobbyMatches = -1, chatPlayers = -1, chatMatches = -1;
  QImage shot;
  user.When([] { return lobby::ServDlg && lobby::ServDlg->isVisible(); }, [] { LogIn("Tester"); });
  // Sent back: the connection page again, and the user connects again.
  user.When([this] {
    return Times("#Err:1000|") == 1 && net::Connected == 0 && lobby::ServDlg->ui->Button1->isEnabled();
  }, [] { LogIn("Tester"); });
  user.When([this] {
    Ui::TServDlg& ui = *lobby::ServDlg->ui;
    return Times("#See:Endall|") == 2 && lobby::ServDlg->OnLobbyPage() && ui.LListBox1->count() > 0 &&
           !Pending(ui.LListBox1) && ui.LListBox2->count() > 0 && !Pending(ui.LListBox2);
  }, [&] {
    Ui::TServDlg& ui = *lobby::ServDlg->ui;
    lobby::ChatDlg->Timer1Timer();
    lobbyPlayers = RowsWith(ui.LListBox1, "Marin");
    lobbyMatches = RowsWith(ui.LListBox2, "801: Ann/Joann");
    chatPlayers = RowsWith(lobby::ChatDlg->ui->LListBox1, "Marin");
    chatMatches = RowsWith(lobby::ChatDlg->ui->ListBox4, "801: Ann/Joann");
    ui.TabbedNotebook1->setCurrentWidget(ui.TabMatch);
    QApplication::processEvents();
    shot = ui.LListBox2->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QTimer::singleShot(0, [] { QTest::mouseClick(lobby::ServDlg->ui->BitBtn2, Qt::LeftButton); });
  });
  user.When(apptest::QuitQuestionShown, [] { apptest::AnswerQuitQuestion(true); });
  user.Start();
  EXPECT_EQ(RunProgram(), 0) << fatal;
  EXPECT_EQ(user.Done(), user.Size());
  EXPECT_EQ(lobbyPlayers, 1);
  EXPECT_EQ(lobbyMatches, 1);
  EXPECT_EQ(chatPlayers, 1);
  EXPECT_EQ(chatMatches, 1);
  ASSERT_FALSE(shot.isNull());
  shot.save(apptest::ScreenshotPath("lobby_matches_after_reconnect.png"));
  // One row at the top (selected: light text on the highlight), the rest of
  // the list bare.
  auto drawn = [&shot](const QRect& area) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x)
        if (qGray(shot.pixel(x, y)) < 240) ++n;
    return n;
  };
  EXPECT_GT(drawn(QRect(2, 2, shot.width() - 4, 12)), 1000);
  EXPECT_EQ(drawn(QRect(2, 20, shot.width() - 4, shot.height() - 22)), 0);
}

}  // namespace
