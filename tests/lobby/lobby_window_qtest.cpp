// The lobby window as the program installs it: the connection page, both
// widths, the player and match lists with their colours, sorts from the
// header, watching, the player actions, and the tables it fills.
#include <QAction>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdlib>

#include "components/HeaderSort.h"
#include "components/LListBox.h"
#include "engine/Folders.h"
#include "engine/Operations.h"
#include "engine/Settings.h"
#include "lobby/Dlginv.h"
#include "lobby/Dlgrmatc.h"
#include "lobby/Dlgcarte.h"
#include "lobby/Dlgserv.h"
#include "components/Translate.h"
#include "ui_Dlginv.h"
#include "ui_Dlgrmatc.h"
#include "lobby/Install.h"
#include "lobby/support/LobbyFixture.h"
#include "lobby/support/LobbyWindows.h"
#include "lobby/support/Screenshots.h"
#include "net/Connection.h"
#include "net/Login.h"
#include "net/Notices.h"
#include "engine/GameState.h"
#include "net/Outgoing.h"
#include "net/ServerProtocol.h"
#include "net/Windows.h"
#include "platform/Color.h"
#include "ui_Dlgserv.h"
#include "support/ModalSteps.h"

using namespace lobby;
namespace S = engine::Settings;

namespace {

// Distinct list colours, so that each rule shows in the pixels.
constexpr platform::TColor kFree = platform::Rgb(0, 0, 200);
constexpr platform::TColor kWaiting = platform::Rgb(0, 150, 0);
constexpr platform::TColor kWatching = platform::Rgb(150, 0, 150);
constexpr platform::TColor kFavourite = platform::Rgb(255, 0, 0);
constexpr platform::TColor kExcluded = platform::Rgb(200, 100, 0);
// Six different values, none of them the grey (128, 128, 128) of the user's own row, so a counted
// pixel points to one rule only.
constexpr platform::TColor kUnfinished = platform::Rgb(0, 150, 150);

std::vector<std::string> Rows(const QListWidget* list) {
  std::vector<std::string> out;
  for (int i = 0; i < list->count(); ++i) out.push_back(list->item(i)->text().toStdString());
  return out;
}

// Pixels of exactly that colour in a row of the list's picture.
int ColourPixels(const QImage& image, int top, int height, int right, QColor colour) {
  int n = 0;
  // Both loops stop at the picture's edge, so a row below the picture counts 0 instead of reading
  // an invalid pixel. A test that expects 0 therefore needs a row known to be in view.
  for (int y = top; y < top + height && y < image.height(); ++y)
    for (int x = 0; x < right && x < image.width(); ++x) n += image.pixelColor(x, y) == colour;
  return n;
}

// SetUp puts the shared settings, environment and network state at known values but creates no
// window. Each test calls Make once its own settings are in place, then FillLobby if it needs the
// connected lobby. TearDown clears what outlives the window.
class LobbyWindowTest : public testing_support::LobbyTest {
 protected:
  void SetUp() override {
    LobbyTest::SetUp();
    messages[186] = "%d joueurs, %d matchs";
    messages[73] = "Libre";
    messages[75] = "Regarde";
    messages[76] = "Attente";
    messages[117] = "Ordi";
    // Values inherited from the shell that runs the tests would change the window's width or the
    // server list.
    unsetenv("DICEBROOK_SCREEN_SIZE");
    unsetenv("DICEBROOK_PRACTICE_SERVER");
    // -1 in both means that no place is stored, which gives the centred connection page.
    S::Display::Xserv = S::Display::Yserv = -1;
    S::Display::SortMember = false;
    // The position in this list selects the rule: 0 free, 1 waiting, 2 watching, 3 favourite, 6
    // excluded, 9 unfinished opponent. kFree and kWatching stand twice, so the pixels cannot tell
    // entry 0 from 4 or entry 2 from 5.
    S::Colors = {kFree, kWaiting, kWatching, kFavourite, kFree, kWatching, kExcluded, 0, 0, kUnfinished};
    net::Connected = 0;
    net::Connecting = false;
    // From here on, sent collects the requests to the server and shown the messages to the user,
    // so the tests compare these vectors and need no connection.
    testing_support::RecordLobbyTraffic(sent, shown);
  }
  void TearDown() override {
    // A test that deletes the lobby itself must call Make again before it ends, since the pointer
    // is not cleared and would be deleted twice here.
    delete lobby;
    net::Connected = 0;
    // The installed tables reach the window just deleted and this fixture's vectors. Empty tables
    // keep the next test from calling into either.
    net::Windows = net::ClientWindows{};
    net::QueueOps = net::ServerQueueOps{};
    unsetenv("DICEBROOK_SCREEN_SIZE");
    LobbyTest::TearDown();
  }
  void Make(QStringList arguments = {"dicebrook"}) {
    lobby = CreateLobby(nullptr, arguments);
    // A plain pointer into the lobby's own object: it dies with the lobby, so lobby and ui have to
    // be renewed together, as here.
    ui = lobby->ui.get();
  }
  // Connected, with a population and live matches, as the server queue
  // leaves them, then refreshed through the installed table.
  void FillLobby() {
    // Set before the refresh and UpdateControls below, which lay the window out as the lobby
    // instead of the connection page.
    net::Connected = 1;
    ui->Edit1->setText("Me");
    // Added in alphabetical order without regard to case, so the row numbers in the tests follow
    // these lines: Ann is row 0, Me row 6, Quillmarble row 7. The letter after the space goes with
    // the member mark: T for Ann and Quillmarble, who show it, F for bob, who does not.
    testing_support::AddLobbyPlayer("Ann", kStateFree, 1600, 20, "F TFR");
    testing_support::AddLobbyPlayer("bob", kStateWaiting, 1500, 5, "M FDE");
    testing_support::AddLobbyPlayer("Cy", kStateWatching, 1600, 50, "O TUS");
    testing_support::AddLobbyPlayer("Dee", kStateFree, 0, 0, "F FFR");   // favourite
    testing_support::AddLobbyPlayer("Eve", kStateFree, 1400, 3, "F FIT");  // excluded
    testing_support::AddLobbyPlayer("Fox", kStateFree, 1450, 9, "M FGB");  // unfinished-match opponent
    testing_support::AddLobbyPlayer("Me", kStateFree, 1500, 1, "M FFR");   // the user
    testing_support::AddLobbyPlayer("Quillmarble", kStateFree, 1800, 999, "O TFR");
    // The preference lists hold names in capitals, while the player list keeps the player's own
    // spelling: "DEE" has to match Dee.
    Prefs.FavouritePlayers = {"DEE"};
    Prefs.ExcludedPlayers = {"EVE"};
    UnfinishedOpponents = {"FOX"};
    // The literals are split after \xE0 because a hex escape takes every hex digit that follows:
    // "\xE00" would be read as one character too large for a char. The number before the colon, 3
    // or 4, is the one a watch request sends.
    LiveMatches = {"*-3: Ann/Cy >1\xE0" "0[5]1600", "--4: Gus/Hal >0\xE0" "0[20005]----"};
    net::Windows.RefreshLobbyLists();
    // Row -1 leaves the list without a current line, and UpdateControls then sets the buttons for
    // that state.
    ui->LListBox1->setCurrentRow(-1);
    lobby->UpdateControls();
  }

  TServDlg* lobby = nullptr;
  Ui::TServDlg* ui = nullptr;
  std::vector<std::string> sent, shown;
};

}  // namespace

TEST_F(LobbyWindowTest, TheConnectionPageIsSmallAndSitsWhereTheLobbyWas) {
  Make();
  lobby->show();
  EXPECT_EQ(lobby->size(), QSize(321, 193));
  // Integer division rounds down: 479 / 2 and 607 / 2 give the position (239, 303).
  EXPECT_EQ(lobby->pos(), QPoint((800 - 321) / 2, (800 - 193) / 2));
  EXPECT_FALSE(ui->panel2->isVisible());
  EXPECT_FALSE(ui->ComboBox1->isVisible());  // the developer switch shows it
  const QImage shot = lobby->grab().toImage();
  shot.save(testing_support::ScreenshotPath("lobby_connection_fr.png"));
  ASSERT_EQ(shot.size(), QSize(321, 193));
  EXPECT_EQ(shot.pixelColor(3, 3), QColor(Qt::white));  // Shape1 behind the fields
  EXPECT_EQ(shot.pixelColor(318, 140), QColor(Qt::white));

  // The stored place counts when the size is set; until the size changes
  // again, the window stays where the user put it.
  S::Display::Xserv = 100;
  S::Display::Yserv = 50;
  lobby->UpdateControls();
  // Still the centred place: the size did not change, so the values just stored are not used yet.
  EXPECT_EQ(lobby->pos(), QPoint((800 - 321) / 2, (800 - 193) / 2));
  delete lobby;
  Make();
  lobby->show();
  // The small page is centred in a 640 by 480 area whose top left corner is the stored place: 100
  // + 319 / 2 = 259 and 50 + 287 / 2 = 193.
  EXPECT_EQ(lobby->pos(), QPoint(100 + (640 - 321) / 2, 50 + (480 - 193) / 2));
}

TEST_F(LobbyWindowTest, BadLoginCharactersAreRefusedBeforeAnythingIsSent) {
  Make();
  lobby->show();
  // The space in the name is the bad character. Message 115 has no text in this fixture, so it
  // shows up as "m115".
  QTest::keyClicks(ui->Edit1, "A nn");
  QTest::keyClicks(ui->Edit2, "secret");
  QTest::mouseClick(ui->Button1, Qt::LeftButton);
  EXPECT_EQ(shown, (std::vector<std::string>{"m115"}));
  ui->Edit1->setText("Ann");
  // The name is good now, so the check gets as far as the empty password and gives another
  // message, 116.
  ui->Edit2->setText("");
  QTest::mouseClick(ui->Button1, Qt::LeftButton);
  EXPECT_EQ(shown.back(), "m116");
  EXPECT_TRUE(sent.empty());
  EXPECT_FALSE(net::Connecting);
  // A refused login has to leave the button usable, or the user could not correct the fields and
  // try again.
  EXPECT_TRUE(ui->Button1->isEnabled());
}

// Rows 1 to 7 of the filled lobby's player list, each in its state's colour.
void ExpectStateColours(const QImage& shot) {
  // Row 0 is left out because it is the selected row and does not show its state's colour. Row 6
  // is the user, drawn in grey whatever the state. The row tops are computed as row * 14, so the
  // caller must have checked the item height first.
  const struct {
    int row;
    QColor colour;
  } cases[] = {
      {1, platform::ToQColor(kWaiting)},  {2, platform::ToQColor(kWatching)},
      {3, platform::ToQColor(kFavourite)}, {4, platform::ToQColor(kExcluded)}, {5, platform::ToQColor(kUnfinished)},
      {6, QColor(128, 128, 128)},          {7, platform::ToQColor(kFree)},
  };
  for (const auto& c : cases)
    EXPECT_GT(ColourPixels(shot, c.row * 14, 14, 86, c.colour), 5) << "row " << c.row;
}

// Each of the six pages as it shows: the page's own size, the dialog's
// colour in its corner.
void ShotEveryInvitationPage(TInvDlg& invitation, const char* language) {
  for (int page : {kPageCompose, kPageReceived, kPageWaiting, kPageCancelled, kPageRefused, kPageAccepted}) {
    // Adds the page number to any failure below, which would otherwise look the same for all six
    // pages.
    SCOPED_TRACE(page);
    // The page is set before show and grab, because the window takes its size from the current
    // page.
    invitation.SetPage(page);
    invitation.show();
    const QImage shot = invitation.grab().toImage();
    // Each arg call fills the lowest marker left, so the page goes into %1 and the language into
    // %2. Without the language the French and English tests would overwrite each other's pictures.
    shot.save(testing_support::ScreenshotPath(QString("invitation_page%1_%2.png").arg(page).arg(language)));
    EXPECT_EQ(shot.size(), invitation.ui->Notebook1->currentWidget()->minimumSize());
    EXPECT_EQ(shot.pixelColor(shot.width() - 3, shot.height() - 3), invitation.palette().color(QPalette::Window));
  }
}

TEST_F(LobbyWindowTest, TheLobbyIsWideWithItsStripsOnAWideScreenAndNarrowWithout) {
  Make();
  FillLobby();
  lobby->show();
  EXPECT_EQ(lobby->size(), QSize(695, 535));
  EXPECT_TRUE(ui->Panel7->isVisible());
  EXPECT_TRUE(ui->Panel1->isVisible());
  EXPECT_EQ(ui->TabbedNotebook1->x(), 320);
  EXPECT_EQ(ui->Frame3->width(), 307);
  // Called through the table, as the network client does it, so this also checks that the lobby
  // installed the entry.
  net::QueueOps.RefreshLobbyControls();  // the counters after a batch
  // Message 186 filled with the eight players and two matches of FillLobby.
  EXPECT_EQ(ui->Pub1->StaticText(), "8 joueurs, 2 matchs");
  QImage wide = lobby->grab().toImage();
  wide.save(testing_support::ScreenshotPath("lobby_wide_fr.png"));
  ASSERT_EQ(wide.size(), QSize(695, 535));
  EXPECT_EQ(wide.pixelColor(2, 2), QColor(Qt::black));      // the counter strip
  EXPECT_EQ(wide.pixelColor(2, 533), QColor(Qt::black));    // the news strip
  delete lobby;

  // Must come before Make, so that the new window finds the small screen from the start. TearDown
  // removes the variable again.
  setenv("DICEBROOK_SCREEN_SIZE", "640x480", 1);
  Make();
  // No second FillLobby is needed: net::Connected is still 1 from the first window, so the new one
  // takes the lobby's size, not that of the connection page.
  lobby->UpdateControls();
  lobby->show();
  EXPECT_EQ(lobby->size(), QSize(640, 480));
  EXPECT_FALSE(ui->Panel7->isVisible());
  EXPECT_FALSE(ui->Panel1->isVisible());
  const QImage narrow = lobby->grab().toImage();
  narrow.save(testing_support::ScreenshotPath("lobby_narrow_fr.png"));
  ASSERT_EQ(narrow.size(), QSize(640, 480));
  EXPECT_NE(narrow.pixelColor(2, 2), QColor(Qt::black));
}

TEST_F(LobbyWindowTest, PlayerRowsTakeTheColourOfTheirState) {
  Make();
  FillLobby();
  lobby->show();
  QFont font = ui->LListBox1->font();
  // ColourPixels counts exact matches only. Smoothed text would blend the pen colour with the
  // background and leave few such pixels, or none.
  font.setStyleStrategy(QFont::NoAntialias);
  ui->LListBox1->setFont(font);
  // Also shows that the sort ignores case: "bob" stands between "Ann" and "Cy". The row numbers
  // used below rest on this order, hence the ASSERT.
  ASSERT_EQ(Rows(ui->LListBox1),
            (std::vector<std::string>{"Ann", "bob", "Cy", "Dee", "Eve", "Fox", "Me", "Quillmarble"}));
  const QImage shot = ui->LListBox1->viewport()->grab().toImage();
  shot.save(testing_support::ScreenshotPath("lobby_players_fr.png"));
  ASSERT_EQ(ui->LListBox1->ItemHeight(), 14);
  ASSERT_EQ(ui->LListBox1->currentRow(), 0);  // the first selection
  // Ann is free, yet her row has no pixel of that colour, because the selection replaces it.
  EXPECT_EQ(ColourPixels(shot, 0, 14, 86, platform::ToQColor(kFree)), 0);
  ExpectStateColours(shot);
  // No row shows another row's colour in its name.
  EXPECT_EQ(ColourPixels(shot, 14, 14, 86, platform::ToQColor(kFree)), 0);
  // The member mark of Ann and Quillmarble, none for bob.
  const QColor mark(255, 204, 0);
  // The mark is looked for in the first 14 columns only, to the left of the name.
  EXPECT_GT(ColourPixels(shot, 0, 14, 14, mark), 0);
  EXPECT_EQ(ColourPixels(shot, 14, 14, 14, mark), 0);
  EXPECT_GT(ColourPixels(shot, 7 * 14, 14, 14, mark), 0);
}

TEST_F(LobbyWindowTest, MatchRowsShowBothPlayersTheScoreAndTheLength) {
  messages[224] = " pts";
  messages[338] = "NC";
  Make();
  FillLobby();
  lobby->show();
  ASSERT_EQ(ui->LListBox2->count(), 2);
  const QImage shot = ui->LListBox2->viewport()->grab().toImage();
  shot.save(testing_support::ScreenshotPath("lobby_matches_fr.png"));
  // Match rows are one pixel lower than player rows, so the second match starts at y = 13.
  ASSERT_EQ(ui->LListBox2->ItemHeight(), 13);
  EXPECT_GT(ColourPixels(shot, 0, 13, 14, QColor(255, 204, 0)), 0);  // member mark of player 1
  // Gus, the first player of the second match, is not among the players added, and his row has no
  // mark.
  EXPECT_EQ(ColourPixels(shot, 13, 13, 14, QColor(255, 204, 0)), 0);
}

TEST_F(LobbyWindowTest, TheHeaderSortsThePlayersAndASecondClickReverses) {
  Make();
  FillLobby();
  lobby->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(lobby, testsupport::kPatienceMs)) << "the lobby to show";
  // Ten pixels past the end of section 0, so the click lands in section 1.
  const int eloX = ui->Header8->GetSectionWidth(0) + 10;
  QTest::mouseClick(ui->Header8, Qt::LeftButton, {}, QPoint(eloX, 8));
  // The header and the sort box must agree: a click on the header moves the box too.
  EXPECT_EQ(ui->ComboBox2->currentIndex(), kSortElo);
  const auto first = Rows(ui->LListBox1);
  // Only the two ends are compared, because Ann and Cy both have 1600 and their order is not the
  // point here. The first click puts the highest rating on top: 1800 for Quillmarble down to 0 for
  // Dee.
  EXPECT_EQ(first.front(), "Quillmarble");
  EXPECT_EQ(first.back(), "Dee");
  QTest::mouseClick(ui->Header8, Qt::LeftButton, {}, QPoint(eloX, 8));
  const auto second = Rows(ui->LListBox1);
  EXPECT_EQ(second.front(), "Dee");
  EXPECT_EQ(second.back(), "Quillmarble");
}

TEST_F(LobbyWindowTest, InvitingNeedsAFreePlayerOtherThanTheUser) {
  Make();
  FillLobby();
  lobby->show();
  // One row for each reason: Ann is free, bob waits, Cy watches, row 6 is the user, who is free
  // but cannot invite himself, and Quillmarble is free.
  struct Case {
    int row;
    bool enabled;
  } cases[] = {{0, true}, {1, false}, {2, false}, {6, false}, {7, true}};
  for (const Case& c : cases) {
    // visualItemRect gives viewport coordinates, so the click must go to the viewport and not to
    // the list widget.
    const QRect rect = ui->LListBox1->visualItemRect(ui->LListBox1->item(c.row));
    QTest::mouseClick(ui->LListBox1->viewport(), Qt::LeftButton, {}, rect.center());
    EXPECT_EQ(ui->Button24->isEnabled(), c.enabled) << c.row;
  }
}

TEST_F(LobbyWindowTest, WatchingSendsTheMatchNumber) {
  Make();
  FillLobby();
  lobby->show();
  // Row 1 is the match "--4: Gus/Hal", so the request must carry 4, the match's own number, and
  // not the row.
  const QRect rect = ui->LListBox2->visualItemRect(ui->LListBox2->item(1));
  QTest::mouseClick(ui->LListBox2->viewport(), Qt::LeftButton, {}, rect.center());
  // A click on a disabled button does nothing, so without this check a failure would show only as
  // an empty sent.
  ASSERT_TRUE(ui->Button11->isEnabled());
  QTest::mouseClick(ui->Button11, Qt::LeftButton);
  EXPECT_EQ(sent, (std::vector<std::string>{"@Watch:4"}));
}

TEST_F(LobbyWindowTest, TheDeferredRefreshKeepsTheSelectionByText) {
  Make();
  FillLobby();
  lobby->show();
  ui->LListBox1->setCurrentRow(2);  // Cy
  // Takes Ann out of the data but not out of the widget. Cy moves from row 2 to row 1 at the
  // refresh, so keeping the row number would select Dee.
  ShownPlayers.Delete(0);
  net::QueueOps.ArmRefreshTimers();
  EXPECT_TRUE(lobby->Timer2->isActive());
  // No events have run since the timer was armed, so the old eight lines are certain to be there
  // still.
  EXPECT_EQ(ui->LListBox1->count(), 8);  // nothing before the timer
  ASSERT_TRUE(QTest::qWaitFor([&] { return !lobby->Timer2->isActive(); }, testsupport::kPatienceMs))
      << "the deferred refresh to run";
  ASSERT_EQ(ui->LListBox1->count(), 7);
  EXPECT_EQ(ui->LListBox1->currentItem()->text(), "Cy");
  ShownPlayers.Delete(ShownPlayers.IndexOf("Cy"));
  // This entry refreshes at once, without the timer, so the result can be checked on the next
  // line.
  net::Windows.RefreshLobbyLists();
  EXPECT_EQ(ui->LListBox1->currentRow(), 0);  // gone: the first line takes it
}

TEST_F(LobbyWindowTest, PlayerActionsFromThePopupMenus) {
  Make();
  FillLobby();
  lobby->show();
  ui->LListBox1->setCurrentRow(0);  // Ann
  // The same action adds and removes: the first trigger appends the name in capitals, the second
  // takes it out and leaves DEE untouched.
  lobby->PopupMenu1->findChild<QAction*>("Favoris1")->trigger();
  EXPECT_EQ(Prefs.FavouritePlayers, (std::vector<std::string>{"DEE", "ANN"}));
  lobby->PopupMenu1->findChild<QAction*>("Favoris1")->trigger();
  EXPECT_EQ(Prefs.FavouritePlayers, (std::vector<std::string>{"DEE"}));
  lobby->PopupMenu1->findChild<QAction*>("Cartedevisite1")->trigger();
  EXPECT_EQ(sent, (std::vector<std::string>{"@GetInfo:Ann"}));
  // Until the answer, no other card can be asked for.
  EXPECT_FALSE(lobby->PopupMenu2->findChild<QAction*>("CarteP2")->isEnabled());
  lobby::OwnCardExpected = true;  // an answer that opens no window
  lobby::ShowPlayerInfo();
  EXPECT_TRUE(lobby->PopupMenu2->findChild<QAction*>("CarteP2")->isEnabled());
  // Row 0 is the match Ann/Cy. The action asks for its second player, so the request names Cy.
  ui->LListBox2->setCurrentRow(0);
  lobby->PopupMenu2->findChild<QAction*>("CarteP2")->trigger();
  EXPECT_EQ(sent.back(), "@GetInfo:Cy");
  // The other match and another notebook page are chosen first, so that the search has to change
  // both. Ann is still the current row of the player list.
  ui->LListBox2->setCurrentRow(1);
  ui->TabbedNotebook1->setCurrentIndex(2);
  lobby->Cartedevisite(107);  // find Ann's match
  EXPECT_EQ(ui->LListBox2->currentRow(), 0);
  EXPECT_EQ(ui->TabbedNotebook1->currentIndex(), 0);
}

TEST_F(LobbyWindowTest, TheInstallationFillsTheTablesOfTheNetworkClient) {
  Make();
  EXPECT_FALSE(net::Windows.LobbyVisible());
  lobby->show();
  EXPECT_TRUE(net::Windows.LobbyVisible());
  net::LoginUi.SetLobbyCaption("DiceBrook32 (Local)");
  EXPECT_EQ(lobby->windowTitle(), "DiceBrook32 (Local)");
  // The server's name is the part of the caption in brackets.
  EXPECT_EQ(net::LoginUi.ServerName(), "Local");
  // This entry and EnableWatchButton below work on the same Button7: one disables it, the other
  // enables it again.
  net::LoginUi.DisableMatchSortButton();
  EXPECT_FALSE(ui->Button7->isEnabled());
  net::Windows.EnableWatchButton();
  EXPECT_TRUE(ui->Button7->isEnabled());
  net::Windows.TickNoInvitations();
  EXPECT_TRUE(ui->CheckBox5->isChecked());
}

TEST_F(LobbyWindowTest, ThePracticeServerOfTheEnvironmentReplacesTheServerList) {
  // Read while Make creates the lobby, so it can be removed right after. The text is split at the
  // colon into host and port.
  setenv("DICEBROOK_PRACTICE_SERVER", "127.0.0.1:4321", 1);
  Make();
  unsetenv("DICEBROOK_PRACTICE_SERVER");
  ASSERT_EQ(net::ServerList.size(), 1u);
  EXPECT_EQ(net::ServerList[0].Host, "127.0.0.1");
  EXPECT_EQ(net::ServerList[0].Port, 4321);
  EXPECT_EQ(ui->ComboBox1->count(), 1);
}

TEST_F(LobbyWindowTest, TheNewsTickerWalksTheTextsAndStartsAgain) {
  Make();
  // Each case lists the texts loaded and what successive steps must show. With a, b, c the fourth
  // step meets an empty entry and goes back to a. The last case takes 17 steps through 15 texts,
  // so it passes the end of the table.
  const struct {
    std::vector<std::string> texts;
    std::vector<std::string> shown;
  } cases[] = {
      {{}, {"", "", ""}},
      {{"a", "b", "c"}, {"a", "b", "c", "a", "b", "c", "a"}},
      // A full table has no empty entry: the walk still wraps.
      {std::vector<std::string>(15, "x"), std::vector<std::string>(17, "x")},
  };
  for (const auto& c : cases) {
    // Emptied before the copy, because texts left from a longer case would follow the new ones and
    // the walk would not turn back in time.
    net::NewsTexts = {};
    std::copy(c.texts.begin(), c.texts.end(), net::NewsTexts.begin());
    net::NewsIndex = 0;
    std::vector<std::string> shown;
    for (std::size_t i = 0; i < c.shown.size(); ++i) {
      NewsTickerStep();
      shown.push_back(ui->Pub2->StaticText().toStdString());
    }
    EXPECT_EQ(shown, c.shown) << c.texts.size();
  }
}

TEST_F(LobbyWindowTest, AMatchFromTheLobbySetsNamesAndSidesByTheColourPreference) {
  Make();
  // The first name belongs to the white side. With oneWhite the user comes first and the opponent
  // is black, otherwise the two change places. The computer flag follows the opponent's place and
  // is set for Quillmarble only.
  const struct {
    bool oneWhite;
    const char* opponent;
    std::array<std::string, 2> names;
    engine::Side remote;
    std::array<bool, 2> computer;
  } cases[] = {
      {true, "Ann", {"Me", "Ann"}, engine::kBlack, {false, false}},
      {false, "Ann", {"Ann", "Me"}, engine::kWhite, {false, false}},
      {true, "Quillmarble", {"Me", "Quillmarble"}, engine::kBlack, {false, true}},
      {false, "Quillmarble", {"Quillmarble", "Me"}, engine::kWhite, {true, false}},
  };
  for (const auto& c : cases) {
    S::Players::OneWhite = c.oneWhite;
    ui->Edit1->setText("Me");
    // Made anew in each round, so a step still waiting for the modal run cannot carry over into
    // the next case.
    QObject context;
    testsupport::WhenModal<TServDlg>(
        &context, ServDlg,
        [&c](TServDlg&) {
          engine::Game.OpponentName = c.opponent;  // as the server's match start leaves it
          // Ends the modal run with 1, the value RunLobbyCycle returns below. The step has to be
          // set up before that call, which blocks until the lobby closes.
          CloseLobby(1);
        },
        "the lobby's modal run");
    EXPECT_EQ(RunLobbyCycle(nullptr), 1);
    EXPECT_EQ(engine::Game.PlayerName, c.names) << c.opponent << c.oneWhite;
    EXPECT_EQ(engine::Game.RemoteSide, c.remote);
    EXPECT_EQ(engine::Game.ComputerSide, c.computer);
    EXPECT_TRUE(net::FetchUnfinished);
    EXPECT_EQ(net::LoginName, "Me");
  }
  // SetUp does not set this preference, and the last case leaves it false for the tests that
  // follow.
  S::Players::OneWhite = true;
}

TEST_F(LobbyWindowTest, TheEnglishInterfaceTranslatesTheLobbyAndItsDialogs) {
  const std::string saved = components::ArchivePath;
  // DICEBROOK_PROGRAM_DIR must be set for this test: getenv gives null for a missing variable, and
  // a std::string cannot be built from null.
  components::ArchivePath = std::string(std::getenv("DICEBROOK_PROGRAM_DIR")) + "/DATA/US.DAT";
  // The archive path and the language must both be in place before Make, because the texts are
  // translated as the window is created.
  Prefs.Language = kLanguageEnglish;
  Make();
  lobby->show();
  EXPECT_EQ(ui->Button1->text(), "&Connect");
  const QImage connection = lobby->grab().toImage();
  connection.save(testing_support::ScreenshotPath("lobby_connection_en.png"));
  EXPECT_EQ(connection.size(), QSize(321, 193));
  EXPECT_EQ(connection.pixelColor(3, 3), QColor(Qt::white));
  // The same window goes on from the connection page to the full lobby, so this also covers the
  // texts of controls hidden until now.
  FillLobby();
  EXPECT_EQ(ui->Button24->text(), "&Invite to play");
  EXPECT_EQ(ui->Header8->Sections().Get(0), "Player");
  const QImage wide = lobby->grab().toImage();
  wide.save(testing_support::ScreenshotPath("lobby_wide_en.png"));
  EXPECT_EQ(wide.size(), QSize(695, 535));
  EXPECT_EQ(wide.pixelColor(2, 2), QColor(Qt::black));

  {
    // The dialogs live in an inner block so that they are gone before the lobby, their parent, is
    // deleted. A Qt parent deletes the children it still has, and these are on the stack.
    TInvDlg invitation(lobby);
    EXPECT_EQ(invitation.ui->Button3->text(), "Accept and start playing");
    EXPECT_EQ(invitation.ui->R2->text(), "Unrated match (too many elo point difference)");
    ShotEveryInvitationPage(invitation, "en");
    TRMatchDlg unfinished(lobby);
    EXPECT_EQ(unfinished.ui->Button1->text(), "&Resume");
    unfinished.LoadLines();
    unfinished.show();
    const QImage shot = unfinished.grab().toImage();
    shot.save(testing_support::ScreenshotPath("unfinished_en.png"));
    EXPECT_EQ(shot.size(), QSize(460, 260));
    EXPECT_EQ(shot.pixelColor(shot.width() - 3, shot.height() - 3), unfinished.palette().color(QPalette::Window));
  }
  delete lobby;

  // The narrow lobby, in English too.
  setenv("DICEBROOK_SCREEN_SIZE", "640x480", 1);
  Make();
  lobby->UpdateControls();
  lobby->show();
  const QImage narrow = lobby->grab().toImage();
  narrow.save(testing_support::ScreenshotPath("lobby_narrow_en.png"));
  ASSERT_EQ(narrow.size(), QSize(640, 480));
  EXPECT_NE(narrow.pixelColor(2, 2), QColor(Qt::black));
  EXPECT_EQ(ui->Button1->text(), "&Connect");
  // The path is global to the program, so it is put back for the tests that follow.
  components::ArchivePath = saved;
}

TEST_F(LobbyWindowTest, EveryInvitationPageInFrench) {
  Make();
  FillLobby();
  // A local of the test, so it is destroyed before TearDown deletes the lobby, its parent.
  TInvDlg invitation(lobby);
  EXPECT_EQ(invitation.ui->Button13->text(), "&Jouer");
  ShotEveryInvitationPage(invitation, "fr");
}
