// The lobby's own card page: filled from the card that follows the login,
// uploaded as it stands, and with a new password only once it is confirmed.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "lobby/Dlgcarte.h"
#include "lobby/Dlgserv.h"
#include "lobby/Install.h"
#include "lobby/OwnCard.h"
#include "lobby/support/LobbyFixture.h"
#include "lobby/support/LobbyWindows.h"
#include "lobby/support/Screenshots.h"
#include "net/Connection.h"
#include "net/Dispatcher.h"
#include "net/Windows.h"
#include "ui_Dlgserv.h"

using namespace lobby;

namespace {

class OwnCardTest : public testing_support::LobbyTest {
 protected:
  void SetUp() override {
    LobbyTest::SetUp();
    net::Connected = 1;
    testing_support::RecordLobbyTraffic(sent, shown);
    lobby = CreateLobby(nullptr, {"dicebrook"});
    lobby->ui->Edit1->setText("Me");
    lobby->ui->Edit2->setText("secret");
    lobby->show();
    OwnCardExpected = true;
    net::DispatchServerMessage("GetInfo:Me Myself:Hello:M:World:1500:3:FTFTT:DE");
    net::DispatchServerMessage("Summary:F0 O0 M0:01-01-26 00:00:1.2.3.4:me@x:10/20/3:");
    lobby->ui->TabbedNotebook1->setCurrentWidget(lobby->ui->TabCard);
    fillSent = sent;
    sent.clear();
  }
  void TearDown() override {
    delete lobby;
    net::Connected = 0;
    net::Windows = net::ClientWindows{};
    LobbyTest::TearDown();
  }
  // Types `confirmation` into the password check when it opens.
  void Confirm(const QString& confirmation) {
    QTimer::singleShot(30, [confirmation] {
      auto* verify = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_TRUE(verify);
      auto* edit = verify->findChild<QLineEdit*>("Edit6");
      EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
      QTest::keyClicks(edit, confirmation);
      QTest::mouseClick(verify->findChild<QPushButton*>("OKBtn"), Qt::LeftButton);
    });
  }
  TServDlg* lobby = nullptr;
  std::vector<std::string> sent, shown, fillSent;
};

TEST_F(OwnCardTest, TheLoginCardFillsThePageAndUploadsAsItStands) {
  TOwnCardPage& page = *OwnCardPage;
  EXPECT_EQ(page.Edit5->text(), "Me Myself");
  EXPECT_EQ(page.Edit6->text(), "Hello");
  EXPECT_EQ(page.Edit4->text(), "World");
  EXPECT_EQ(page.Edit3->text(), "me@x");
  EXPECT_EQ(OwnCardPosition(), "10/20/3");
  EXPECT_TRUE(page.Masculin->isChecked());
  EXPECT_FALSE(page.Feminin->isChecked());
  EXPECT_TRUE(lobby->ComboBox3->currentData().toString().endsWith("|DE"));
  EXPECT_EQ(page.Edit9->echoMode(), QLineEdit::Password);
  EXPECT_FALSE(page.Button17->isEnabled());
  // The card's second flag ticks the preferences' general messages.
  EXPECT_EQ(fillSent, (std::vector<std::string>{"@Silent:T"}));
  const QImage shot = lobby->ui->TabCard->grab().toImage();
  shot.save(testing_support::ScreenshotPath("own_card_fr.png"));
  EXPECT_EQ(shot.size(), lobby->ui->TabCard->size());
  // Below the group, the page's own background; the title is not red.
  EXPECT_EQ(shot.pixelColor(shot.width() - 3, shot.height() - 3), shot.pixelColor(2, shot.height() - 3));
  EXPECT_NE(page.GroupBox->palette().color(QPalette::WindowText), QColor(255, 0, 0));

  QTest::mouseClick(page.Feminin, Qt::LeftButton);
  EXPECT_FALSE(page.Masculin->isChecked());
  EXPECT_TRUE(page.Button17->isEnabled());
  QTest::mouseClick(page.Button17, Qt::LeftButton);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0], "@SetInfo:Me:secret:Me Myself:Hello:F:World:FTFTT");
  EXPECT_EQ(sent[1], "@Pays:DE:me@x:10/20/3");
  EXPECT_FALSE(page.Button17->isEnabled());
}

TEST_F(OwnCardTest, ANewPasswordIsSentOnlyOnceConfirmed) {
  TOwnCardPage& page = *OwnCardPage;
  page.Edit9->setText("newpass");
  Confirm("other");
  page.Button17Click();
  EXPECT_TRUE(sent.empty());
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], "m116");
  EXPECT_EQ(page.Edit9->text(), "secret");
  EXPECT_EQ(lobby->ui->Edit2->text(), "secret");

  page.Edit9->setText("newpass");
  Confirm("NEWPASS");
  page.Button17Click();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].rfind("@SetInfo:Me:newpass:", 0), 0u);
  EXPECT_EQ(lobby->ui->Edit2->text(), "newpass");
  EXPECT_EQ(net::LoginPassword, "newpass");
}

}  // namespace
