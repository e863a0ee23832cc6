// The player card as the dispatcher opens it from the server's three card
// messages: texts, photo, flag, the map with its marker, blinking for
// another player, dragging and sending on the own card.
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

#include "engine/Folders.h"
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
#include "ui_Dlgcarte.h"
#include "ui_Dlgserv.h"
#include "support/ModalSteps.h"

using namespace lobby;

namespace {

// Exact colours looked up in the grabbed pictures: the card's background and the sea on the map.
const QColor kCardColour(255, 255, 200);
const QColor kSea(70, 120, 190);

// Opens cards by feeding server messages to the dispatcher, with a temporary data folder that
// holds one photo, IMAGES/ann.jpg. Connection state, operator level and data folder are globals,
// so TearDown puts them back.
class CardTest : public testing_support::LobbyTest {
 protected:
  void SetUp() override {
    LobbyTest::SetUp();
    ASSERT_TRUE(folder.isValid());
    savedData = engine::DataFolder;
    engine::DataFolder = folder.path().toStdString();
    QDir(folder.path()).mkpath("IMAGES");
    // A flat green saved at quality 100 comes back from JPEG unchanged, so a test can compare a
    // photo pixel exactly.
    QImage photo(60, 80, QImage::Format_RGB32);
    photo.fill(QColor(0, 160, 0));
    ASSERT_TRUE(photo.save(folder.path() + "/IMAGES/ann.jpg", "JPEG", 100));
    net::Connected = 1;
    // Installed before the lobby is created, so anything sent from then on lands in `sent`.
    testing_support::RecordLobbyTraffic(sent, shown);
    lobby = CreateLobby(nullptr, {"dicebrook"});
    // The user's name is set both in the lobby's edit and in Nickname. A card whose login name
    // matches it, in any case, is the user's own.
    lobby->ui->Edit1->setText("Me");
    Nickname = "Me";
  }
  void TearDown() override {
    delete lobby;
    net::Connected = 0;
    net::OperatorLevel = 0;
    // Cleared once the lobby is gone, so that the table keeps no pointer to a deleted window.
    net::Windows = net::ClientWindows{};
    engine::DataFolder = savedData;
    LobbyTest::TearDown();
  }
  // The server's answer; `look` runs while the card is open, then a key
  // closes it.
  void Answer(const std::string& info, const std::string& info2, const std::string& summary,
              std::function<void(TCarteDlg&)> look) {
    // The step for the card is arranged first, because dispatching Summary opens the card modally
    // and returns only after the key press has closed it.
    bool seen = false;
    QObject context;
    testsupport::WhenModal<TCarteDlg>(
        &context, CarteDlg,
        [&](TCarteDlg& card) {
          look(card);
          seen = true;
          QTest::keyClick(&card, Qt::Key_Space);
        },
        "the card to open");
    net::DispatchServerMessage("GetInfo:" + info);
    // The second message is optional: with an empty `info2` the card is built from GetInfo and
    // Summary alone.
    if (!info2.empty()) net::DispatchServerMessage("GetInfo2:" + info2);
    net::DispatchServerMessage("Summary:" + summary);
    // If the card never opened, `look` and all its checks would have been skipped without a word.
    // This makes that a failure.
    EXPECT_TRUE(seen);
  }
  QPoint MarkerCentre(TCarteDlg& card) {
    // Marker and map share a parent, so subtracting the map's corner gives map coordinates,
    // comparable with the x/y of a location such as 300/50/2.
    const QRect map = card.ui->Image4->geometry();
    return card.ui->Image5->geometry().center() - map.topLeft();
  }
  QTemporaryDir folder;
  std::filesystem::path savedData;
  TServDlg* lobby = nullptr;
  std::vector<std::string> sent, shown;
};

// The network address shows to the operators the server grants a level,
// not to a history-only level 10.
TEST_F(CardTest, TheAddressShowsOnlyToOperators) {
  // Not a simple threshold: level 10 is higher than 2 and still hides the address.
  for (const auto& [level, shown] : {std::pair{0, false}, std::pair{10, false}, std::pair{2, true}, std::pair{1, true}}) {
    SCOPED_TRACE(level);
    net::OperatorLevel = level;
    // The colon inside the time 14:20 is also a separator, so the address is the field after the
    // minutes. The label's text is set at every level; only its visibility changes.
    Answer("Ann Lee::F::1500:3:TTTTT:FR", "FR::Ann", "F0 O0 M0:05-03-26 14:20:10.0.0.7:a@x::", [shown](TCarteDlg& card) {
      EXPECT_EQ(card.ui->LabeliP->isVisible(), shown);
      EXPECT_EQ(card.ui->LabeliP->text(), "10.0.0.7");
    });
  }
}

TEST_F(CardTest, AnotherPlayersCardShowsPhotoFlagAndBlinkingMarker) {
  // A colon inside a text would end its field, so the bytes \x81 and \x80 stand for it and show as
  // colons on the card.
  Answer("Ann Lee:Likes \x81primes\x80:F:Second text:1712,5:84:FTT:FR:Paris",
         "DE:Berlin:Ann", "F12 O3 M4:05-03-26 14:20:10.0.0.7:ann@example.org:300/50/2:ann.jpg",
         [this](TCarteDlg& card) {
           Ui::TCarteDlg& ui = *card.ui;
           EXPECT_EQ(ui.Label1->text(), "Ann Lee");
           EXPECT_EQ(ui.Label4->text(), "Ann");
           EXPECT_EQ(ui.Label2->text(), "Likes :primes:");
           // The rating 1712,5 is shown with two decimals, followed by the 84 from the same
           // message.
           EXPECT_EQ(ui.Label9->text(), "1712,50 / 84");
           // GetInfo says Paris and GetInfo2 says Berlin: the second message wins.
           EXPECT_EQ(ui.Label10->text(), "Berlin");
           EXPECT_TRUE(ui.Image6->isVisible());   // member
           EXPECT_TRUE(ui.Image1->isVisible());   // female
           EXPECT_FALSE(ui.Image2->isVisible());
           EXPECT_FALSE(ui.LabeliP->isVisible());  // no operator level
           EXPECT_FALSE(ui.LabelD->isVisible());   // the photo is there
           EXPECT_FALSE(ui.Panel1->isVisible());
           EXPECT_FALSE(card.Draggable());
           // From the location 300/50/2: x, y, then the number of the map.
           EXPECT_EQ(card.MapNumber(), 2);
           EXPECT_EQ(MarkerCentre(card), QPoint(300, 50));
           EXPECT_EQ(card.GetLocation(), "300/50/2");
           EXPECT_TRUE(card.Timer1->isActive());

           // The blinking may have the marker switched off at this moment, and the picture needs
           // it.
           ui.Image5->show();
           const QImage shot = card.grab().toImage();
           shot.save(testing_support::ScreenshotPath("card_other_fr.png"));
           // The height is 168 for the upper part plus 184 for the map. The own card adds a panel
           // of 34, giving 386.
           ASSERT_EQ(shot.size(), QSize(356, 352));
           EXPECT_EQ(shot.pixelColor(350, 120), kCardColour);
           EXPECT_EQ(shot.pixelColor(30, 60), QColor(0, 160, 0));    // the photo
           // The map starts at y 168, so a marker centred at 300/50 covers the window point 302,
           // 218.
           EXPECT_EQ(shot.pixelColor(302, 168 + 50), QColor(255, 0, 0));  // the marker
           EXPECT_EQ(shot.pixelColor(2, 170), kSea);

           // Blinking: the marker turns off and on.
           const bool before = ui.Image5->isVisible();
           EXPECT_TRUE(QTest::qWaitFor([&] { return ui.Image5->isVisible() != before; }, testsupport::kPatienceMs))
               << "the marker to blink";
           // "Carte suivante" goes round the four maps.
           for (int expected : {3, 4, 1}) {
             card.NextMap();
             EXPECT_EQ(card.MapNumber(), expected);
           }
           // A click on the flag folds the map away.
           QTest::mouseClick(ui.Image3, Qt::LeftButton);
           // Only the upper part is left. The blinking stops with the map hidden.
           EXPECT_EQ(card.height(), 168);
           EXPECT_EQ(ui.Label211->text(), "+");
           EXPECT_FALSE(card.Timer1->isActive());
         });
  // Looking at another player's card, even turning its maps, sends nothing to the server.
  EXPECT_TRUE(sent.empty());
}

TEST_F(CardTest, TheOwnCardInAnotherCaseIsDraggedAndSent) {
  // "ME" against the nickname "Me": case does not count. Name, location and photo are empty, so
  // the defaults show.
  Answer("::M::1500:0:T", "::ME", "F0 O0 M0:01-01-26 00:00:1.2.3.4::", [this](TCarteDlg& card) {
    Ui::TCarteDlg& ui = *card.ui;
    EXPECT_EQ(ui.Label1->text(), "??????");
    EXPECT_FALSE(ui.Image6->isVisible());  // "T" reads as TTFTT: not a member
    EXPECT_TRUE(ui.Image2->isVisible());
    EXPECT_EQ(ui.LabelD->text(), "m344");
    EXPECT_TRUE(card.Draggable());
    EXPECT_TRUE(ui.Panel1->isVisible());
    EXPECT_TRUE(ui.Button2->isVisible());
    EXPECT_TRUE(ui.Image5->isVisible());
    // With no location given the marker starts in the middle of the 356 by 184 map, 178/92, on map
    // 4.
    EXPECT_EQ(card.GetLocation(), "178/92/4");
    EXPECT_EQ(card.height(), 168 + 184 + 34);

    const QImage shot = card.grab().toImage();
    shot.save(testing_support::ScreenshotPath("card_own_fr.png"));
    ASSERT_EQ(shot.size(), QSize(356, 386));
    EXPECT_EQ(shot.pixelColor(180, 168 + 92), QColor(255, 0, 0));
    EXPECT_EQ(shot.pixelColor(3, 384), kCardColour);

    // Dragging the marker, then past the map's edge: it stays on the map.
    QTest::mousePress(ui.Image4, Qt::LeftButton, {}, QPoint(40, 30));
    // The press alone moves the marker; no mouse move is needed.
    EXPECT_EQ(MarkerCentre(card), QPoint(40, 30));
    QTest::mouseMove(ui.Image4, QPoint(60, 35));
    QTest::mouseRelease(ui.Image4, Qt::LeftButton, {}, QPoint(60, 35));
    // A click on the map belongs to the marker and does not close the card.
    EXPECT_TRUE(card.isVisible());
    QTest::mousePress(ui.Image4, Qt::LeftButton, {}, QPoint(500, -20));
    QTest::mouseRelease(ui.Image4, Qt::LeftButton, {}, QPoint(500, -20));
    // x 500 is held at 355, the last column of the 356 wide map, and y -20 at 0.
    EXPECT_EQ(MarkerCentre(card), QPoint(355, 0));
    QTest::mousePress(ui.Image4, Qt::LeftButton, {}, QPoint(120, 70));
    QTest::mouseRelease(ui.Image4, Qt::LeftButton, {}, QPoint(120, 70));
    EXPECT_EQ(card.GetLocation(), "120/70/4");
  });
  // Read after the card has closed: the last place dragged to is now the own position.
  EXPECT_EQ(OwnCardPosition(), "120/70/4");
}

TEST_F(CardTest, APhotoUnderCheckOrOutsideItsFolderIsNotLoaded) {
  const struct {
    const char* photo;
    // "X" gives m345. The path with ".." would lead to the existing ann.jpg, so its m346 shows
    // that the name is refused rather than the file missing. A file that does not exist gives the
    // same text.
    const char* status;
  } cases[] = {{"X", "m345"}, {"../IMAGES/ann.jpg", "m346"}, {"missing.jpg", "m346"}};
  for (const auto& c : cases) {
    Answer("Bob:::::", "", std::string("F0 O0 M0:01-01-26 00:00:1.2.3.4:b@x:900/-40/1:") + c.photo,
           [&](TCarteDlg& card) {
             EXPECT_EQ(card.ui->LabelD->text(), c.status) << c.photo;
             EXPECT_TRUE(card.ui->LabelD->isVisible()) << c.photo;
             // A marker given off the map is drawn at its edge.
             EXPECT_EQ(MarkerCentre(card), QPoint(355, 0));
             QTest::mouseClick(card.ui->LabelD, Qt::LeftButton);
             // For "X" a click on the status changes nothing.
             if (std::string(c.photo) == "X") {
               EXPECT_EQ(card.ui->LabelD->text(), "m345");
             }
           });
  }
}

TEST_F(CardTest, TheOwnCardAtLoginFillsThePageAndSetsTheClock) {
  // With this flag set, the same messages fill the lobby's own page and no card opens. That is why
  // they are dispatched directly here and not through Answer, which waits for a modal card.
  OwnCardExpected = true;
  net::DispatchServerMessage("GetInfo:Me Myself:Hello:M:World:1500:3:TTT:FR");
  net::DispatchServerMessage("Summary:F0 O0 M0:01-01-26 00:00:1.2.3.4:me@x:10/20/3:");
  EXPECT_FALSE(CarteDlg->isVisible());
  // The flag serves once: the answer clears it, and a later card opens as usual.
  EXPECT_FALSE(OwnCardExpected);
  EXPECT_EQ(OwnCardPosition(), "10/20/3");
  EXPECT_NE(ServerClockOffset, 0);
}

}  // namespace
