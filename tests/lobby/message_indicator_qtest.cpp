// The lobby's message indicator as the program installs it: a private or
// general line that comes while the chat window is hidden shows it; a click
// on it shows the chat window on the page it was left on, and activating the
// window hides it; "&Dialogue" shows the players page with the lobby's
// selected player.
#include <QImage>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "engine/Settings.h"
#include "lobby/Dlgchat.h"
#include "lobby/Dlgserv.h"
#include "lobby/Install.h"
#include "lobby/support/LobbyFixture.h"
#include "lobby/support/LobbyWindows.h"
#include "lobby/base/Preferences.h"
#include "lobby/support/Screenshots.h"
#include "net/Connection.h"
#include "net/Dispatcher.h"
#include "net/Windows.h"
#include "ui_Dlgchat.h"
#include "ui_Dlgserv.h"

using namespace lobby;

namespace {

// The envelope's paper.
constexpr QRgb kPaper = qRgb(250, 240, 200);

int Paper(const QImage& shot, const QRect& area) {
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) n += shot.pixel(x, y) == kPaper;
  return n;
}

class MessageIndicator : public testing_support::LobbyTest {
 protected:
  void SetUp() override {
    LobbyTest::SetUp();
    unsetenv("DICEBROOK_SCREEN_SIZE");
    unsetenv("DICEBROOK_PRACTICE_SERVER");
    engine::Settings::Sound::BeepM = false;
    testing_support::RecordLobbyTraffic(sent, shown);
    lobby = CreateLobby(nullptr, {"dicebrook"});
    Prefs.AskOnPrivateMessage = false;  // a private line does not ask to show the chat window
    chat = ChatDlg;
    ASSERT_NE(chat, nullptr);
    net::Connected = 1;
    lobby->ui->Edit1->setText("Me");
    Nickname = "Me";
    net::DispatchServerMessage("Add:Ann:1500/3:F TFR");  // as the server announces them
    net::DispatchServerMessage("Add:Me:1500/1:M FFR");
    net::Windows.RefreshLobbyLists();
    net::Windows.RefreshChat();
    lobby->UpdateControls();
    lobby->show();
  }
  void TearDown() override {
    delete chat;
    delete lobby;
    net::Connected = 0;
    net::Windows = net::ClientWindows{};
    LobbyTest::TearDown();
  }
  QLabel* Indicator() const { return lobby->ui->Image1; }

  TServDlg* lobby = nullptr;
  TChatDlg* chat = nullptr;
  std::vector<std::string> sent, shown;
};

}  // namespace

TEST_F(MessageIndicator, ALineForAHiddenChatWindowShowsItAndAClickOpensTheWindowWhereItWas) {
  ASSERT_FALSE(chat->isVisible());
  EXPECT_TRUE(Indicator()->isHidden());
  struct Case {
    const char* message;
    bool shows;
  };
  Prefs.ExcludedPlayers = {"EVE"};
  for (const Case& c : {Case{">(Eve)spam", false}, Case{">(Ann)salut", true}, Case{"SMes:A(Ann)bonjour", true}}) {
    Indicator()->hide();
    chat->ui->Image1->hide();
    net::DispatchServerMessage(c.message);
    EXPECT_EQ(!Indicator()->isHidden(), c.shows) << c.message;
    EXPECT_EQ(!chat->ui->Image1->isHidden(), c.shows) << c.message;  // the chat window's own, in its hidden panel
  }
  ASSERT_TRUE(Indicator()->isVisible());
  const QImage shot = lobby->grab().toImage();
  shot.save(testing_support::ScreenshotPath("lobby_message_indicator_fr.png"));
  ASSERT_EQ(shot.size(), lobby->size());
  const QRect area(Indicator()->mapTo(lobby, QPoint(0, 0)), Indicator()->size());
  EXPECT_EQ(area.size(), QSize(20, 20));
  EXPECT_GT(Paper(shot, area), 60);
  EXPECT_EQ(Paper(shot, area.translated(-30, 0)), 0);

  chat->ui->TabbedNotebook1->setCurrentIndex(2);
  QTest::mouseClick(Indicator(), Qt::LeftButton);
  EXPECT_TRUE(chat->isVisible());
  EXPECT_EQ(chat->ui->TabbedNotebook1->currentIndex(), 2);
  // Activating the chat window hides the indicators.
  if (!chat->isActiveWindow()) {
    chat->activateWindow();
    QApplication::processEvents();
  }
  ASSERT_TRUE(chat->isActiveWindow());
  EXPECT_TRUE(Indicator()->isHidden());
  EXPECT_TRUE(chat->ui->Image1->isHidden());
}

TEST_F(MessageIndicator, DialogueShowsThePlayersPageWithTheLobbysSelectedPlayer) {
  const int ann = lobby->IndexInLListBox("Ann");
  ASSERT_GE(ann, 0);
  lobby->ui->LListBox1->setCurrentRow(ann);
  QTest::mouseClick(lobby->ui->BitBtn5, Qt::LeftButton);
  EXPECT_TRUE(chat->isVisible());
  EXPECT_EQ(chat->ui->TabbedNotebook1->currentIndex(), 1);
  const int selected = chat->ui->LListBox1->currentRow();
  ASSERT_GE(selected, 0);
  EXPECT_EQ(chat->VisiblePlayers()[static_cast<std::size_t>(selected)].Text, "Ann");
}
