// The lobby's rankings page: each button's request, the server's lines
// through the dispatcher, ties, colours of the own and connected players,
// the country ranking under its own header, and the popup's actions.
#include <QComboBox>
#include <QImage>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "components/HeaderSort.h"
#include "components/LListBox.h"
#include "lobby/Dlgserv.h"
#include "lobby/Install.h"
#include "lobby/Rankings.h"
#include "lobby/base/Rankings.h"
#include "lobby/support/LobbyFixture.h"
#include "lobby/support/LobbyWindows.h"
#include "lobby/support/Screenshots.h"
#include "net/Connection.h"
#include "net/Dispatcher.h"
#include "net/Windows.h"
#include "ui_Dlgserv.h"

using namespace lobby;

namespace {

// Pixels of a row's name column (after the place and the flag) that lean
// clearly to one colour (the text is smoothed).
int Leaning(const QImage& image, int top, int height, char colour) {
  // A channel must lead both others by more than 80, so black, white and grey count for nothing,
  // while blue half blended with white, about (128, 128, 255), still counts. A letter other than
  // 'r' asks for blue.
  int n = 0;
  for (int y = top; y < top + height && y < image.height(); ++y)
    for (int x = 66; x < 152; ++x) {
      const QColor c = image.pixelColor(x, y);
      if (colour == 'r') n += c.red() > c.green() + 80 && c.red() > c.blue() + 80;
      else n += c.blue() > c.red() + 80 && c.blue() > c.green() + 80;
    }
  return n;
}

class RankingsTest : public testing_support::ConnectedLobbyTest {
 protected:
  void SetUp() override {
    LobbyTest::SetUp();
    OpenLobby();
    // Only these two are added as connected; the other names in the served lines are not, and the
    // colour checks rest on that.
    testing_support::AddLobbyPlayer("Me", kStateFree);
    testing_support::AddLobbyPlayer("Ann", kStateFree);
    ShowLobby();
    // The page must be the current tab: Qt reports widgets on a hidden page as not visible, and
    // the header checks would fail.
    lobby->ui->TabbedNotebook1->setCurrentWidget(lobby->ui->TabRanking);
  }
  // Plays the server's part: each line goes out behind "Class:", and "Class:Endall" closes the
  // answer. A click turns the buttons off until then, so a test that clicks again has to serve
  // first.
  void Serve(std::initializer_list<const char*> lines) {
    for (const char* line : lines) net::DispatchServerMessage(std::string("Class:") + line);
    net::DispatchServerMessage("Class:Endall");
  }
};

TEST_F(RankingsTest, EachButtonAsksForItsRanking) {
  TRankingPage& page = *RankingPage;
  // With the selection cleared, the country of the last request can only come from the item found
  // below.
  lobby->ComboBox5->setCurrentIndex(-1);
  for (int i = 0; i < lobby->ComboBox5->count(); ++i)
    if (lobby->ComboBox5->itemData(i).toString().endsWith("|DE")) lobby->ComboBox5->setCurrentIndex(i);
  const struct {
    QToolButton* button;
    const char* command;
    bool countries;
  } cases[] = {{page.SpeedButton1, "@Class:20", false},
               {page.SpeedButton2, "@ClassE:20", false},
               {page.SpeedButton3, "@ClassM:", true},
               {page.SpeedButton5, "@ClassP:DE", false}};
  for (const auto& c : cases) {
    // Commands pile up in sent, so it is emptied to leave just the one this click makes.
    sent.clear();
    QTest::mouseClick(c.button, Qt::LeftButton);
    ASSERT_EQ(sent.size(), 1u) << c.command;
    EXPECT_EQ(sent[0], c.command);
    EXPECT_FALSE(page.SpeedButton1->isEnabled());
    EXPECT_EQ(page.ListBox5->item(0)->text(), "Chargement...");
    EXPECT_EQ(page.Header1->isVisible(), c.countries);
    EXPECT_EQ(page.Header2->isVisible(), !c.countries);
    Serve({"1:X:1500:3"});
    EXPECT_TRUE(page.SpeedButton1->isEnabled());
    EXPECT_EQ(page.ListBox5->count(), 1);
  }
}

// An operator's long ranking arrives a line a message: each message adds
// its line to the list and leaves the lines shown (and the user's place in
// them) as they are.
TEST_F(RankingsTest, EachRankingLineIsAddedToTheListShown) {
  TRankingPage& page = *RankingPage;
  QTest::mouseClick(page.SpeedButton1, Qt::LeftButton);
  for (int place = 1; place <= 300; ++place)
    net::DispatchServerMessage("Class:" + std::to_string(place) + ":P" + std::to_string(place) + ":1500:3");
  ASSERT_EQ(page.ListBox5->count(), 301);
  page.ListBox5->setCurrentRow(120);
  // Marks on the rows shown: rows made again would not carry them.
  for (int row : {1, 120}) page.ListBox5->item(row)->setData(Qt::UserRole, row);
  net::DispatchServerMessage("Class:301:P301:1500:3");
  ASSERT_EQ(page.ListBox5->count(), 302);
  EXPECT_EQ(page.ListBox5->item(1)->data(Qt::UserRole).toInt(), 1);
  EXPECT_EQ(page.ListBox5->item(120)->data(Qt::UserRole).toInt(), 120);
  EXPECT_EQ(page.ListBox5->currentRow(), 120);
  EXPECT_EQ(page.ListBox5->item(301)->text(), "301:P301:1500:3");
  net::DispatchServerMessage("Class:Endall");
  ASSERT_EQ(page.ListBox5->count(), 301);
  EXPECT_EQ(page.ListBox5->item(0)->text(), "1:P1:1500:3");
  EXPECT_EQ(page.SelectedLine(), "120:P120:1500:3");
}

TEST_F(RankingsTest, PlayerLinesShowTiesOnceAndColourTheOwnAndConnected) {
  TRankingPage& page = *RankingPage;
  QTest::mouseClick(page.SpeedButton1, Qt::LeftButton);
  Serve({"1:Ann:1900,10:300:+5 -2 +1:FR", "1:Me:1900,10:250:+4 -3 +0:DE", "3:Zed:1800,00:90:+1 -1 +0:US",
         "NC:Old:1500:5", "NC:Gone:1500:2"});
  EXPECT_EQ(RankingPlaceShown(RankingLines, 1), "");
  EXPECT_EQ(RankingPlaceShown(RankingLines, 2), "3");
  EXPECT_EQ(RankingPlaceShown(RankingLines, 4), "NC");
  // A section of the country header resized by the user resizes the
  // players' header too.
  page.Header1->SetSectionWidth(2, 100);
  page.Header1->OnSized(page.Header1, 2, 100);
  EXPECT_EQ(page.Header2->GetSectionWidth(2), 100);
  page.Header1->OnSized(page.Header1, 2, 86);
  const QImage shot = testing_support::GrabDrawnRows(page.ListBox5, 14);
  shot.save(testing_support::ScreenshotPath("rankings_players_fr.png"));
  ASSERT_EQ(shot.size(), page.ListBox5->viewport()->size());
  EXPECT_GT(Leaning(shot, 0, 14, 'b'), 5);   // Ann, connected
  EXPECT_GT(Leaning(shot, 14, 14, 'r'), 5);  // the user, red although connected
  EXPECT_EQ(Leaning(shot, 28, 14, 'b') + Leaning(shot, 28, 14, 'r'), 0);
  const QImage tab = lobby->ui->TabRanking->grab().toImage();
  tab.save(testing_support::ScreenshotPath("rankings_page_fr.png"));
  EXPECT_EQ(tab.size(), lobby->ui->TabRanking->size());

  // "Carte de visite" of the popup asks for the selected player's card.
  page.ListBox5->setCurrentRow(2);
  sent.clear();
  page.PopupMenu->findChild<QAction*>("MenuItem12")->trigger();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], "@GetInfo:Zed");
}

TEST_F(RankingsTest, TheCountryRankingHasItsHeaderAndNoBlue) {
  TRankingPage& page = *RankingPage;
  QTest::mouseClick(page.SpeedButton3, Qt::LeftButton);
  Serve({"1:Ann:1700:12:+50 -20 +3:FR", "2:DE:1650:40:+10 -10 +0:DE"});
  EXPECT_TRUE(page.CountryRanking());
  const QImage shot = testing_support::GrabDrawnRows(page.ListBox5, 14);
  shot.save(testing_support::ScreenshotPath("rankings_countries_fr.png"));
  ASSERT_EQ(shot.size(), page.ListBox5->viewport()->size());
  EXPECT_EQ(Leaning(shot, 0, 14, 'b'), 0);
}

// The total adds all three numbers, 5 + 2 + 1 = 8, though only the first two appear in brackets. A
// field that lacks a sign, a digit or the third number comes back unchanged.
TEST(RankingMatches, Formatting) {
  const struct {
    const char* field;
    const char* text;
  } cases[] = {{"+5 -2 +1", "8 (+5 -2)"}, {"+0 -0 +0", "0 (+0 -0)"}, {"5 2 1", "5 2 1"}, {"+5 -x +1", "+5 -x +1"},
               {"+5 -2", "+5 -2"}, {"", ""}};
  for (const auto& c : cases) EXPECT_EQ(FormatRankingMatches(c.field), c.text) << c.field;
}

}  // namespace
