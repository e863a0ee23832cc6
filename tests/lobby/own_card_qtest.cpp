// The lobby's own card page: filled from the card that follows the login,
// uploaded as it stands, and with a new password only once it is confirmed.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "components/HeaderSort.h"
#include "components/LListBox.h"
#include "components/Translate.h"
#include "engine/Folders.h"
#include "lobby/Dlgcarte.h"
#include "lobby/Dlgserv.h"
#include "lobby/Install.h"
#include "lobby/OwnCard.h"
#include "lobby/PubDlg.h"
#include "lobby/Rankings.h"
#include "lobby/support/LobbyFixture.h"
#include "lobby/support/LobbyWindows.h"
#include "lobby/support/Screenshots.h"
#include "net/Connection.h"
#include "net/Dispatcher.h"
#include "net/Login.h"
#include "net/Windows.h"
#include "ui_Dlgserv.h"
#include "support/ModalSteps.h"

using namespace lobby;

namespace {

// Plays a login's card into the lobby and checks what the own card page shows and sends back.
// SetUp fills the connection page, dispatches the card as GetInfo followed by Summary, and moves
// what this sent into fillSent, so that sent starts empty for each test. The password lives on the
// card page, on the connection page and in net::LoginPassword; a changed one reaches the server
// only after a modal check, which Confirm answers. A second fixture creates the lobby in English
// and examines the card and ranking pages as pictures.
class OwnCardTest : public testing_support::LobbyTest {
 protected:
  void SetUp() override {
    LobbyTest::SetUp();
    net::Connected = 1;
    testing_support::RecordLobbyTraffic(sent, shown);
    lobby = CreateLobby(nullptr, {"dicebrook"});
    // Name and password come from the connection page: they return as "Me:secret" in the upload
    // line.
    lobby->ui->Edit1->setText("Me");
    lobby->ui->Edit2->setText("secret");
    lobby->show();
    // Raised before the card lines arrive, so that they are taken as the player's own card.
    OwnCardExpected = true;
    // Name, two free texts around the sex, then further fields with the flags and the country
    // last. "Hello" goes to Edit6 and "World" to Edit4.
    net::DispatchServerMessage("GetInfo:Me Myself:Hello:M:World:1500:3:FTFTT:DE");
    // The second half of the card brings the mail address and the map position, "me@x" and
    // "10/20/3".
    net::DispatchServerMessage("Summary:F0 O0 M0:01-01-26 00:00:1.2.3.4:me@x:10/20/3:");
    lobby->ui->TabbedNotebook1->setCurrentWidget(lobby->ui->TabCard);
    // Keeps the lines caused by filling the page apart from those a test causes itself.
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
    // Call this before the upload: the upload blocks inside the modal check, so the answer must
    // already be waiting in the event loop.
    testsupport::WhenTrue(
        &context, [] { return IsPasswordCheck(QApplication::activeModalWidget()); },
        [confirmation] {
          // Asked for again when the step runs; the condition has just found a visible dialog, so
          // it is not null.
          auto* verify = QApplication::activeModalWidget();
          auto* edit = verify->findChild<QLineEdit*>("Edit6");
          EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
          QTest::keyClicks(edit, confirmation);
          QTest::mouseClick(verify->findChild<QPushButton*>("OKBtn"), Qt::LeftButton);
        },
        "the password check to open");
  }
  // Recognises the check by its Edit6 field. With no modal window the argument is null, the cast
  // gives null and the answer is false.
  static bool IsPasswordCheck(QWidget* w) {
    return qobject_cast<QDialog*>(w) && w->isVisible() && w->findChild<QLineEdit*>("Edit6");
  }
  // A check still awaited goes with the test.
  QObject context;
  TServDlg* lobby = nullptr;
  std::vector<std::string> sent, shown, fillSent;
};

// Follows one card through the page: each field is compared with its part of the login lines, then
// one change is made and the upload compared with the same values.
TEST_F(OwnCardTest, TheLoginCardFillsThePageAndUploadsAsItStands) {
  TOwnCardPage& page = *OwnCardPage;
  EXPECT_EQ(page.Edit5->text(), "Me Myself");
  EXPECT_EQ(page.Edit6->text(), "Hello");
  EXPECT_EQ(page.Edit4->text(), "World");
  EXPECT_EQ(page.Edit3->text(), "me@x");
  EXPECT_EQ(OwnCardPosition(), "10/20/3");
  EXPECT_TRUE(page.Masculin->isChecked());
  EXPECT_FALSE(page.Feminin->isChecked());
  // The entry's data ends with the country code after a bar, so the check does not depend on the
  // country's displayed name.
  EXPECT_TRUE(lobby->ComboBox3->currentData().toString().endsWith("|DE"));
  EXPECT_EQ(page.Edit9->echoMode(), QLineEdit::Password);
  // Nothing differs from the received card yet, so there is nothing to upload.
  EXPECT_FALSE(page.Button17->isEnabled());
  // The card's second flag ticks the preferences' general messages.
  EXPECT_EQ(fillSent, (std::vector<std::string>{"@Silent:T"}));
  const QImage shot = lobby->ui->TabCard->grab().toImage();
  shot.save(testing_support::ScreenshotPath("own_card_fr.png"));
  EXPECT_EQ(shot.size(), lobby->ui->TabCard->size());
  // Below the group, the page's own background; the title is not red.
  EXPECT_EQ(shot.pixelColor(shot.width() - 3, shot.height() - 3), shot.pixelColor(2, shot.height() - 3));
  EXPECT_NE(page.GroupBox->palette().color(QPalette::WindowText), QColor(255, 0, 0));

  // The two sexes exclude each other, so one click changes both buttons and enables the upload.
  QTest::mouseClick(page.Feminin, Qt::LeftButton);
  EXPECT_FALSE(page.Masculin->isChecked());
  EXPECT_TRUE(page.Button17->isEnabled());
  QTest::mouseClick(page.Button17, Qt::LeftButton);
  ASSERT_EQ(sent.size(), 2u);
  // Only M has become F; the remaining fields, flags included, return as they were received. No
  // password check opens, as the password is unchanged.
  EXPECT_EQ(sent[0], "@SetInfo:Me:secret:Me Myself:Hello:F:World:FTFTT");
  // Country, mail address and position travel in a second line of their own.
  EXPECT_EQ(sent[1], "@Pays:DE:me@x:10/20/3");
  EXPECT_FALSE(page.Button17->isEnabled());
}

// The own card's country goes into the banner's request line: a country
// code as the lists hold them, or nothing.
TEST_F(OwnCardTest, TheBannerTakesOnlyACountryCode) {
  // The country stands between the first two dashes: "DE" gives "DB-DE-1-40", and a refused or
  // empty one leaves "DB--1-40". A line break inside it would end the request line early, and a
  // slash would alter its path.
  InstallBanner(nullptr);
  const struct {
    const char* country;
    const char* ident;
  } cases[] = {{"DE", "DB-DE-1-40"}, {"FR HTTP/1.0\r\nHost: x", "DB--1-40"}, {"F/../R", "DB--1-40"}, {"", "DB--1-40"}};
  for (const auto& c : cases) {
    // Raised again for each card, as every case delivers a new own card.
    OwnCardExpected = true;
    net::DispatchServerMessage(std::string("GetInfo:Me Myself:Hello:M:World:1500:3:FTFTT:") + c.country);
    net::DispatchServerMessage("Summary:F0 O0 M0:01-01-26 00:00:1.2.3.4:me@x:10/20/3:");
    EXPECT_EQ(PubDlg->Text("Edit2"), c.ident) << c.country;
  }
  // TearDown does not delete the banner, so the test that installed it does.
  delete PubDlg;
}

// The login's session: the page holds the connection page's password
// before any card comes.
TEST_F(OwnCardTest, TheLoginGivesThePageItsPassword) {
  // Two different texts show the direction of the copy: the connection page's value replaces the
  // one on the card page.
  OwnCardPage->Edit9->setText("stale");
  lobby->ui->Edit2->setText("fresh");
  net::LoginUi.OwnCardRequested(0);
  EXPECT_EQ(OwnCardPage->Edit9->text(), "fresh");
  // SetUp has already delivered a card, yet a new request puts the page back into waiting.
  EXPECT_FALSE(OwnCardPage->Button19->isEnabled());  // the card commands wait for the card
}

// Four attempts in a row, each starting from the password the previous one left: two refused, then
// two accepted.
TEST_F(OwnCardTest, ANewPasswordIsSentOnlyOnceConfirmed) {
  TOwnCardPage& page = *OwnCardPage;
  page.Edit9->setText("newpass");
  Confirm("other");
  // Returns only after the check has been answered, so the results can be read on the next line.
  page.Button17Click();
  EXPECT_TRUE(sent.empty());
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], "m116");
  // A refused change goes back to the password in force, and neither of the two upload lines is
  // sent.
  EXPECT_EQ(page.Edit9->text(), "secret");
  EXPECT_EQ(lobby->ui->Edit2->text(), "secret");

  // Passwords are compared exactly: another case does not confirm.
  shown.clear();
  page.Edit9->setText("newpass");
  Confirm("NEWPASS");
  page.Button17Click();
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(shown, (std::vector<std::string>{"m116"}));
  EXPECT_EQ(page.Edit9->text(), "secret");

  page.Edit9->setText("newpass");
  Confirm("newpass");
  page.Button17Click();
  ASSERT_EQ(sent.size(), 2u);
  // Searching backwards from position 0 can match only at the start, so this tests the prefix.
  EXPECT_EQ(sent[0].rfind("@SetInfo:Me:newpass:", 0), 0u);
  // An accepted password replaces the old one on the connection page and for the next login too.
  EXPECT_EQ(lobby->ui->Edit2->text(), "newpass");
  EXPECT_EQ(net::LoginPassword, "newpass");

  // The same password in another case is a new password: confirmed first.
  sent.clear();
  page.Edit9->setText("NEWPASS");
  // If the change were judged without regard to case, no check would open and this answer would
  // stay unused.
  Confirm("NEWPASS");
  page.Button17Click();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].rfind("@SetInfo:Me:NEWPASS:", 0), 0u);
  EXPECT_EQ(net::LoginPassword, "NEWPASS");
}

}  // namespace

namespace {

// The own card and ranking pages of the English lobby.
class EnglishPagesTest : public testing_support::LobbyTest {
 protected:
  void SetUp() override {
    LobbyTest::SetUp();
    // Language and archive have to be in place before CreateLobby, which makes the pages with
    // their captions.
    Prefs.Language = kLanguageEnglish;
    testing_support::RecordLobbyTraffic(sent, shown);
    // The archive path is global; TearDown puts this value back for the tests that follow.
    savedArchive = components::ArchivePath;
    components::ArchivePath = (engine::ProgramFolder / "DATA" / "US.DAT").string();
    lobby = CreateLobby(nullptr, {"dicebrook"});
    lobby->show();
  }
  void TearDown() override {
    delete lobby;
    components::ArchivePath = savedArchive;
    net::Windows = net::ClientWindows{};
    LobbyTest::TearDown();
  }
  // A dark pixel, the text's, inside `rect` of the picture.
  static bool HasText(const QImage& shot, QRect rect) {
    // Both bounds are included, as QRect's bottom and right are the last row and column inside it.
    // The first pixel with a grey value below 100 of 255 settles the answer.
    for (int y = rect.top(); y <= rect.bottom(); ++y)
      for (int x = rect.left(); x <= rect.right(); ++x)
        if (qGray(shot.pixel(x, y)) < 100) return true;
    return false;
  }
  TServDlg* lobby = nullptr;
  std::string savedArchive;
  std::vector<std::string> sent, shown;
};

TEST_F(EnglishPagesTest, TheOwnCardAndRankingPagesAreInEnglish) {
  TOwnCardPage& card = *OwnCardPage;
  EXPECT_EQ(card.GroupBox->title(), "Player card");
  EXPECT_EQ(card.PasswordLabel->text(), "Password:");
  EXPECT_EQ(card.GroupBox->findChild<QLabel*>("Label17")->text(), "Country:");
  EXPECT_EQ(card.Masculin->text(), "Male");
  EXPECT_EQ(card.Feminin->text(), "Female");
  EXPECT_EQ(card.Button17->text(), "Send to the server");
  EXPECT_EQ(card.Button19->text(), "Locate on the map");
  // Compared with the connection page's button and not with a literal: both must carry the same
  // caption.
  EXPECT_EQ(card.Button8->text(), lobby->ui->Button5->text());
  lobby->ui->TabbedNotebook1->setCurrentWidget(lobby->ui->TabCard);
  QImage shot = lobby->ui->TabCard->grab().toImage();
  shot.save(testing_support::ScreenshotPath("own_card_en.png"));
  EXPECT_EQ(shot.size(), lobby->ui->TabCard->size());
  // Gives a widget's rectangle in page coordinates, which are also those of the page's picture.
  const auto within = [](QWidget* w, QWidget* page) { return QRect(w->mapTo(page, QPoint(0, 0)), w->size()); };
  // Shrunk by 8 pixels at the sides and 6 above and below, so that a dark button frame does not
  // pass for text.
  EXPECT_TRUE(HasText(shot, within(card.Button19, lobby->ui->TabCard).adjusted(8, 6, -8, -6)));

  TRankingPage& ranking = *RankingPage;
  EXPECT_EQ(ranking.SpeedButton3->text(), "Countries");
  EXPECT_EQ(ranking.SpeedButton5->text(), "A country");
  EXPECT_EQ(ranking.Header2->Sections().Get(2), "Players");
  EXPECT_EQ(ranking.Header1->Sections().Get(1), "Flag");
  EXPECT_EQ(ranking.PopupMenu->actions().at(1)->text(), "Player card");
  lobby->ui->TabbedNotebook1->setCurrentWidget(lobby->ui->TabRanking);
  // Lets the newly chosen tab be laid out before its picture is taken.
  QApplication::processEvents();
  shot = lobby->ui->TabRanking->grab().toImage();
  shot.save(testing_support::ScreenshotPath("rankings_en.png"));
  EXPECT_EQ(shot.size(), lobby->ui->TabRanking->size());
  // The header's third section carries its caption; the list below is empty.
  const QRect header = within(ranking.Header2, lobby->ui->TabRanking);
  // The third section starts where the first two end, so their widths add up to its left edge.
  const int third = ranking.Header2->GetSectionWidth(0) + ranking.Header2->GetSectionWidth(1);
  EXPECT_TRUE(HasText(shot, QRect(header.left() + third + 2, header.top() + 2, 60, header.height() - 4)));
  const QRect list = within(ranking.ListBox5, lobby->ui->TabRanking);
  // The counterpart to the check above: an area without text must give false. The margin of 4
  // pixels leaves out the list's frame.
  EXPECT_FALSE(HasText(shot, list.adjusted(4, 4, -4, -4)));
}

}  // namespace
