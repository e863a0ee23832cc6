// The match history as the lobby's player action opens it: the request, the
// server's lines through the dispatcher, their columns and colours, sorting
// by date and by score, and asking again from inside the dialog.
#include <QApplication>
#include <QImage>
#include <QTest>
#include <QTimer>
#include <QFontMetrics>
#include <gtest/gtest.h>

#include <functional>

#include "components/HeaderSort.h"
#include "lobby/Dlghist.h"
#include "lobby/Dlgserv.h"
#include "lobby/Install.h"
#include "lobby/base/ActionNames.h"
#include "lobby/base/History.h"
#include "lobby/support/LobbyFixture.h"
#include "lobby/support/LobbyWindows.h"
#include "lobby/support/Screenshots.h"
#include "support/ModalSteps.h"
#include "net/Connection.h"
#include "net/Dispatcher.h"
#include "net/Windows.h"
#include "ui_Dlghist.h"
#include "ui_Dlgserv.h"

using namespace lobby;

namespace {

// Pixels of the row leaning clearly to green or to red (the text is
// smoothed, so its colour shows in shades).
int Pixels(const QImage& image, int top, int height, QColor colour) {
  // `colour` only selects which channel must lead, and by more than 60 over both others. A
  // smoothed green such as (100, 180, 100) counts, while greys and black never do. Rows below the
  // image's edge are skipped.
  int n = 0;
  for (int y = top; y < top + height && y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (colour.green() > colour.red()) n += c.green() > c.red() + 60 && c.green() > c.blue() + 60;
      else n += c.red() > c.green() + 60 && c.red() > c.blue() + 60;
    }
  return n;
}

// Each test opens the history of Ann through the lobby's own action, then plays the server by
// handing "History:" messages to the dispatcher while the window is open.
class HistoryTest : public testing_support::ConnectedLobbyTest {
 protected:
  void SetUp() override {
    LobbyTest::SetUp();
    messages[339] = "Abandon";
    OpenLobby();
    testing_support::AddLobbyPlayer("Ann", kStateFree);
    ShowLobby();
  }
  void OpenFor(const QString& player, std::function<void(THistDlg&)> look) {
    for (int row = 0; row < lobby->ui->LListBox1->count(); ++row)
      if (lobby->ui->LListBox1->item(row)->text().contains(player)) lobby->ui->LListBox1->setCurrentRow(row);
    bool seen = false;
    QObject context;
    // Prepared before the action is started, because the call returns only after the history
    // window has been closed again.
    testsupport::WhenModal<THistDlg>(
        &context, HistDlg,
        [&](THistDlg& history) {
          look(history);
          // A failed ASSERT in `look` leaves only `look`, so the flag is still set and the window
          // still closed; otherwise the modal call would hang.
          seen = true;
          QTest::mouseClick(history.ui->Button2, Qt::LeftButton);
        },
        "the history window to open");
    // The action code packs two values, the list it came from times 100 plus the action itself.
    lobby->Cartedevisite(kFromPlayers * 100 + kActionHistory);
    EXPECT_TRUE(seen);
  }
};

TEST_F(HistoryTest, LinesArriveColouredAndSort) {
  OpenFor("Ann", [this](THistDlg& history) {
    Ui::THistDlg& ui = *history.ui;
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], "@History:20:Ann");
    // The button stays off from the request until "Endall", so a second request cannot mix its
    // lines with the first.
    EXPECT_FALSE(ui.Button1->isEnabled());
    ASSERT_EQ(ui.ListBox1->count(), 1);
    EXPECT_EQ(ui.ListBox1->item(0)->text(), "Chargement...");
    // A win, a loss and a draw, with dates in an order that differs from their order as text. The
    // time has a colon of its own, so only the first colon of a message may separate its name from
    // its content.
    for (const char* line : {"03-02-26 10:15 Bob 5 3 10001 1500/10 1620/40 0",
                             "12-01-26 22:40 Cy 1 7 20007 1510/11 1400/5 1",
                             "05-02-26 08:05 Dee 4 4 9999 1490/9 1480/50 0"})
      net::DispatchServerMessage(std::string("History:") + line);
    // The end mark takes away the pending line, which is why exactly the three matches remain.
    net::DispatchServerMessage("History:Endall");
    EXPECT_TRUE(ui.Button1->isEnabled());
    ASSERT_EQ(ui.ListBox1->count(), 3);
    EXPECT_EQ(ui.ListBox1->item(0)->text(), "03/02/26 10:15 Bob 5 3 10001 1500/10 1620/40 0");

    // Rows are 13 pixels high, so the three matches start at 0, 13 and 26. Drawing has to be
    // checked before the sorting below moves them.
    const QImage shot = testing_support::GrabDrawnRows(ui.ListBox1);
    shot.save(testing_support::ScreenshotPath("history_fr.png"));
    ASSERT_EQ(shot.size(), ui.ListBox1->viewport()->size());
    EXPECT_GT(Pixels(shot, 0, 13, QColor(0, 128, 0)), 10);    // won
    EXPECT_GT(Pixels(shot, 13, 13, QColor(255, 0, 0)), 10);   // lost
    // The date and time end before the opponent's column.
    const QFontMetrics metrics(ui.ListBox1->viewport()->font());
    EXPECT_LT(2 + metrics.horizontalAdvance("03/02/26 10:15"), ui.Header1->GetSectionWidth(0));
    // The 4-4 draw in the third row must have neither colour.
    EXPECT_EQ(Pixels(shot, 26, 13, QColor(255, 0, 0)) + Pixels(shot, 26, 13, QColor(0, 128, 0)), 0);
    const QImage whole = history.grab().toImage();
    whole.save(testing_support::ScreenshotPath("history_dialog_fr.png"));
    EXPECT_EQ(whole.size(), QSize(470, 330));

    // Newest first, then the largest margin first.
    ui.Header1->setSorted(1);
    // Words count from 1, so the third is the opponent after date and time. Sorted as plain text,
    // 12/01/26 would come first; the right order is 05/02, 03/02, 12/01.
    EXPECT_EQ(HistWord(history.ui->ListBox1->item(0)->text().toStdString(), 3), "Dee");
    EXPECT_EQ(HistWord(history.ui->ListBox1->item(2)->text().toStdString(), 3), "Cy");
    ui.Header1->setSorted(3);
    // The margin is signed: Bob has 5 - 3 = 2, Dee 0 and Cy 1 - 7 = -6. By size alone Cy would
    // lead.
    EXPECT_EQ(HistWord(history.ui->ListBox1->item(0)->text().toStdString(), 3), "Bob");
    EXPECT_EQ(HistWord(history.ui->ListBox1->item(2)->text().toStdString(), 3), "Cy");

    // Asking again for the selected opponent from the popup's "Historique".
    ui.ListBox1->setCurrentRow(2);
    // Row 2 is Cy only because of the score sort just made, so the selection must follow the
    // sorted list and not the order of arrival.
    EXPECT_EQ(history.SelectedOpponent(), "Cy");
    // Triggering the action directly avoids opening the popup, which would need its own event
    // handling.
    history.findChild<QAction*>("Historique1")->trigger();
    EXPECT_EQ(sent.back(), "@History:20:Cy");
    EXPECT_EQ(ui.Edit1->text(), "Cy");
  });
}

// Column 4 drops the added 10000 or 20000, so 10001 gives 1 and 20007 gives 7; 10000 leaves
// nothing and shows 7, while 9999 stays whole. Columns 5 and 6 show the two ratings in the reverse
// of their stored order. A line that ends early gives an empty text.
TEST(HistoryColumns, TextsOfTheStoredLine) {
  const struct {
    const char* line;
    int column;
    const char* text;
  } cases[] = {
      {"03/02/26 10:15 Bob 5 3 10001 1500/10 1620/40 0", 1, "03/02/26  10:15"},
      {"03/02/26 10:15 Bob 5 3 10001 1500/10 1620/40 0", 3, "5-3"},
      {"03/02/26 10:15 Bob 5 3 10001 1500/10 1620/40 0", 4, "1"},
      {"03/02/26 10:15 Bob 5 3 10000 1500/10 1620/40 0", 4, "7"},
      {"03/02/26 10:15 Bob 5 3 20007 1500/10 1620/40 0", 4, "7"},
      {"03/02/26 10:15 Bob 5 3 9999 1500/10 1620/40 0", 4, "9999"},
      {"03/02/26 10:15 Bob 5 3 9999 1500/10 1620/40 0", 5, "1620/40"},
      {"03/02/26 10:15 Bob 5 3 9999 1500/10 1620/40 0", 6, "1500/10"},
      {"03/02/26 10:15 Bob", 7, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(HistColumnText(c.line, c.column), c.text) << c.line << " " << c.column;
  // A date that does not read keeps its text, "-" turned to "/".
  EXPECT_EQ(HistoryStoredLine("3-2-x 10:15 Bob 5 3 9 a b 0"), "3/2/x 10:15 Bob 5 3 9 a b 0");
}

// What a server may send in "History:": numbers as large as they come, and
// more lines than were asked for.
TEST(HistoryColumns, LargeNumbersKeepTheirKeysAndNotes) {
  // The score key is a single character. The margins here exceed an int, and are held to 185 and
  // -69 so that the code stays within 1 to 255 and never becomes a zero character. The length key
  // adds 100, which takes 2147483647 past an int as well, so the sum needs a wider type.
  const struct {
    const char* line;
    int column;
    std::string key;
  } cases[] = {
      {"03/02/26 10:15 Bob 2147483647 -2147483648 5 a b 0", 3, std::string(1, static_cast<char>(70 + 185))},
      {"03/02/26 10:15 Bob -2147483648 2147483647 5 a b 0", 3, std::string(1, static_cast<char>(70 - 69))},
      {"03/02/26 10:15 Bob 5 3 2147483647 a b 0", 4, "2147483747"},
      {"03/02/26 10:15 Bob 5 3 -2147483648 a b 0", 4, "-2147483548"},
  };
  for (const auto& c : cases) EXPECT_EQ(HistSortKey(c.line, c.column), c.key) << c.line << " " << c.column;
  // Codes outside the known notes, and texts that are no number, give an empty note and not some
  // unrelated message.
  for (const char* code : {"2147483647", "-2147483648", "62", "0", "x", ""}) EXPECT_EQ(HistoryNoteText(code), "") << code;
  // The last code with a note: 61 reads message 399, an offset of 338, and 62 above already gives
  // nothing.
  EXPECT_EQ(HistoryNoteText("61"), MessageText(399));
}

// The window limits the list itself and does not rely on the server to send only what was
// requested.
TEST_F(HistoryTest, AFloodOfLinesStopsAtTheLargestCount) {
  OpenFor("Ann", [](THistDlg& history) {
    // The same line each time, so the count also shows that repeated matches are kept as separate
    // rows.
    for (int i = 0; i < 500; ++i) net::DispatchServerMessage("History:03-02-26 10:15 Bob 5 3 7 1500/10 1620/40 0");
    EXPECT_EQ(history.ui->ListBox1->count(), kHistoryLinesMax + 1);  // with the pending line
    net::DispatchServerMessage("History:Endall");
    // The end mark must still work after lines have been dropped: it removes the pending line and
    // leaves the full count of matches.
    EXPECT_EQ(history.ui->ListBox1->count(), kHistoryLinesMax);
  });
}

}  // namespace
