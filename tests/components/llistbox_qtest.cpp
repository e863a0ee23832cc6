// The highlight list box: colours of selected lines, the focus mark, the
// background hook, palette-safe colours and the update bracket.
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include "components/LListBox.h"
#include "components/support/FixtureDlg.h"
#include "platform/Messages.h"

namespace {

using components::odFocused;
using components::odSelected;
using components::PaletteSafeColor;
using components::TLListBox;
using platform::Rgb;

constexpr platform::TColor kPaletteRelative = platform::kPaletteRelativeFlag;

// The unflagged cases must match exactly: 128, 128, 128 comes back as it went in, while 129, 128,
// 128, one step away in red, gains the palette-relative flag.
TEST(PaletteSafeColor, VgaColoursStaySystemColoursResolveOthersArePaletteRelative) {
  EXPECT_EQ(PaletteSafeColor(Rgb(128, 128, 128)), Rgb(128, 128, 128));
  EXPECT_EQ(PaletteSafeColor(Rgb(192, 192, 192)), Rgb(192, 192, 192));
  EXPECT_EQ(PaletteSafeColor(Rgb(0, 128, 128)), Rgb(0, 128, 128));
  EXPECT_EQ(PaletteSafeColor(Rgb(129, 128, 128)), Rgb(129, 128, 128) | kPaletteRelative);
  EXPECT_EQ(PaletteSafeColor(Rgb(10, 20, 30)), Rgb(10, 20, 30) | kPaletteRelative);
  EXPECT_EQ(PaletteSafeColor(platform::clHighlight), platform::ColorToRgb(platform::clHighlight));
  EXPECT_GE(PaletteSafeColor(platform::clHighlight), 0);
}

// Pixels of the dotted focus mark in the left column (the text starts at 2).
int MarkPixels(const QImage& image, const QColor& color) {
  // Counts exact matches in column 0 alone, so text in the same colour, which starts at column 2,
  // can't add to the count. The mark is dotted, so callers test for more than zero and not for the
  // full height.
  int n = 0;
  for (int y = 0; y < image.height(); ++y) n += image.pixelColor(0, y) == color;
  return n;
}

struct List {
  List() {
    list.resize(160, 120);
    list.addItems({"Alice", "Bruno", "Chantal", "Denis"});
    // Not one of the colours PaletteSafeColor leaves alone, so the canvas brush carries the flag
    // while the painted pixels still read as plain 10, 20, 30.
    list.setHighBkColor(Rgb(10, 20, 30));
    list.setHighColor(Rgb(255, 255, 0));
  }
  TLListBox list;
};

TEST(LListBox, OwnerDrawingSeesTheHighlightOnlyOnSelectedLines) {
  List l;
  std::map<int, std::pair<platform::TColor, platform::TColor>> seen;
  // Records the colours before painting, as the list has set them up for this line. Keying by
  // index keeps one entry per line even if a line is drawn more than once.
  l.list.OnDrawItem = [&](components::TLListBox_* box, int index, const QRect& rect, unsigned) {
    seen[index] = {box->Canvas().brushColor, box->Canvas().fontColor};
    box->Canvas().painter->fillRect(rect, platform::ToQColor(box->Canvas().brushColor));
  };
  l.list.setCurrentRow(1);
  // The grab paints the widget at once, so `seen` is filled before the checks below.
  l.list.grab();
  const platform::TColor base = platform::FromQColor(l.list.palette().color(QPalette::Base));
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[1], std::make_pair(Rgb(10, 20, 30) | kPaletteRelative, Rgb(255, 255, 0)));
  EXPECT_EQ(seen[2].first, PaletteSafeColor(base));
  EXPECT_EQ(seen[0].first, PaletteSafeColor(base));
}

TEST(LListBox, DefaultDrawingAndTheFocusMark) {
  List l;
  for (bool drawFocus : {true, false}) {
    l.list.setDrawFocus(drawFocus);
    QImage image(100, 16, QImage::Format_RGB32);
    QPainter p(&image);
    l.list.DrawLine(p, 0, QRect(0, 0, 100, 16), odSelected | odFocused);
    p.end();
    EXPECT_EQ(MarkPixels(image, QColor(255, 255, 0)) > 0, drawFocus);
    // Holds with and without the mark: drawFocus changes column 0 but not the brush behind the
    // line.
    EXPECT_EQ(image.pixelColor(99, 8), QColor(10, 20, 30));  // the highlight brush
  }
}

TEST(LListBox, TheBackgroundHookPaintsUnselectedLinesAndTheEmptyArea) {
  List l;
  l.list.setItemHeight(16);
  for (int i = 0; i < 20; ++i) l.list.addItem(QString::number(i));
  // The four names plus twenty numbers make 24 lines, so 23 is the last. Scrolling to it moves the
  // top line off 0, which the offset check at the end needs to tell a real offset from zero.
  l.list.scrollToItem(l.list.item(23), QAbstractItemView::PositionAtBottom);
  const int top = l.list.TopIndex();
  ASSERT_GT(top, 0);
  std::vector<int> dyTiles;
  // The same hook later serves the empty list too, so `dyTiles` collects the calls from both lists
  // in order.
  l.list.OnEraseBkgnd = [&](components::TLListBox_* box, const QRect& rect, int dx, int dy) {
    EXPECT_EQ(dx, 0);
    dyTiles.push_back(dy);
    box->Canvas().painter->fillRect(rect, Qt::green);
  };
  QImage image(100, 16, QImage::Format_RGB32);
  QPainter p(&image);
  l.list.DrawLine(p, 5, QRect(0, 0, 100, 16), 0);
  EXPECT_EQ(image.pixelColor(99, 0), QColor(Qt::green));
  l.list.DrawLine(p, 5, QRect(0, 0, 100, 16), odSelected);  // a selected line: the brush
  EXPECT_EQ(image.pixelColor(99, 0), QColor(10, 20, 30));
  // The empty area of an empty list with the focus: the hook, then the mark.
  TLListBox empty;
  empty.OnEraseBkgnd = l.list.OnEraseBkgnd;
  empty.DrawLine(p, -1, QRect(0, 0, 100, 16), odFocused);
  p.end();
  EXPECT_EQ(image.pixelColor(99, 8), QColor(Qt::green));
  EXPECT_GT(MarkPixels(image, empty.palette().color(QPalette::Text)), 0);
  // Three draws but two entries: the unselected line reports the scrolled height, top line times
  // 16, the selected line never reaches the hook, and the empty list reports 0.
  EXPECT_EQ(dyTiles, (std::vector<int>{top * 16, 0}));
}

TEST(LListBox, ScreenshotOfAHighlightedList) {
  List l;
  l.list.setCurrentRow(2);
  SaveScreenshot(l.list.grab().toImage(), "llistbox_highlighted");
  const QImage image = l.list.grab().toImage();
  const QRect line = l.list.visualItemRect(l.list.item(2));
  // 60 pixels right of the centre lies beyond the short caption, so the sample hits the highlight
  // and not a letter.
  EXPECT_EQ(image.pixelColor(line.center() + QPoint(60, 1)), QColor(10, 20, 30));
}

// 0 begins an update and 1 ends it. The message is sent, not posted, so the effect can be checked
// on the next line.
void Bracket(TLListBox& list, int wParam) { platform::SendPrivateMessage(&list, platform::WM_LISTUPDATE, wParam); }

TEST(LListBox, UpdateBracketCounter) {
  TLListBox list;
  auto updating = [&] { return !list.viewport()->updatesEnabled(); };
  Bracket(list, 1);  // an end without a begin changes nothing
  EXPECT_FALSE(updating());
  Bracket(list, 0);
  EXPECT_TRUE(updating());
  Bracket(list, 1);
  EXPECT_FALSE(updating());

  Bracket(list, 0);
  Bracket(list, 0);
  Bracket(list, 1);
  EXPECT_TRUE(updating()) << "the first end leaves the update open";
  Bracket(list, 1);
  EXPECT_FALSE(updating()) << "the second completes it";
  Bracket(list, 1);
  EXPECT_FALSE(updating());

  // 255 pending begins still pair up with their ends.
  for (int i = 0; i < 255; ++i) Bracket(list, 0);
  // The counter must hold 255 without wrapping, or the list would end up in the wrong state here.
  for (int i = 0; i < 255; ++i) Bracket(list, 1);
  EXPECT_FALSE(updating());
}

TEST(LListBox, DeletingALineRedrawsOnceTheQueueIsServed) {
  TLListBox list;
  list.addItems({"a", "b", "c"});
  Bracket(list, 0);
  delete list.takeItem(1);
  platform::PostPrivateMessage(&list, platform::WM_LISTUPDATE, 1);
  // The posted end is still waiting in the queue, so the viewport stays frozen until the events
  // are served.
  EXPECT_FALSE(list.viewport()->updatesEnabled());
  QCoreApplication::sendPostedEvents(&list);
  EXPECT_TRUE(list.viewport()->updatesEnabled());
  EXPECT_EQ(list.count(), 2);
  // A list freed before the end arrives is no receiver any more.
  auto* doomed = new TLListBox;
  Bracket(*doomed, 0);
  platform::PostPrivateMessage(doomed, platform::WM_LISTUPDATE, 1);
  delete doomed;
  // Nothing is asserted: the test passes if serving the queue doesn't touch the deleted list.
  QCoreApplication::sendPostedEvents();
}

// Notes each redraw switch that SetRedraw lets through, then forwards it so the list behaves as
// usual.
class RecordingList : public TLListBox {
 public:
  std::vector<bool> passed;

 protected:
  void PassRedraw(bool on) override {
    passed.push_back(on);
    TLListBox::PassRedraw(on);
  }
};

TEST(LListBox, RedrawOnWithoutOffIsSwallowed) {
  RecordingList list;
  list.SetRedraw(true);
  EXPECT_TRUE(list.passed.empty());
  list.SetRedraw(false);
  list.SetRedraw(true);
  EXPECT_EQ(list.passed, (std::vector<bool>{false, true}));
  // The earlier off has already been paired, so this second on is dropped and the record stays at
  // two.
  list.SetRedraw(true);
  EXPECT_EQ(list.passed.size(), 2u);
}

}  // namespace
