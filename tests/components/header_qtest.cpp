// The sortable header: the sort cycle, the sort mark on the pixels, the last
// section reaching the edge, dividers and their drag, the section list.
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

#include "components/HeaderSort.h"
#include "components/support/FixtureDlg.h"

namespace {

using components::THeaderSort;

// 90 | 60 | 80 in a 304-pixel header with its one-pixel border.
struct Header {
  Header() {
    header.resize(304, 22);
    header.setSectionList({"90|Joueur", "60|Classement", "80|Pays"});
    header.OnSorted = [this](THeaderSort*, int value) { reported.push_back(value); };
    header.show();
  }
  void Click(int x, Qt::MouseButton button = Qt::LeftButton) { QTest::mouseClick(&header, button, {}, QPoint(x, 10)); }
  THeaderSort header;
  std::vector<int> reported;
};

TEST(HeaderSort, SortCycle) {
  struct Case {
    bool upAndDown;
    int sorted;
    int x;  // the click, in the header's coordinates
    Qt::MouseButton button;
    int expected;
  } cases[] = {
      {true, 2, 120, Qt::LeftButton, -2},  {false, 2, 120, Qt::LeftButton, 0}, {true, 2, 120, Qt::RightButton, 0},
      {true, -2, 120, Qt::LeftButton, 2},  {false, 2, 200, Qt::LeftButton, 3}, {true, -1, 200, Qt::RightButton, 3},
      {false, 0, 10, Qt::LeftButton, 1},   {false, 3, 300, Qt::LeftButton, 0},  // the last section reaches the edge
  };
  for (const Case& c : cases) {
    Header h;
    h.header.setUpandDown(c.upAndDown);
    h.header.setSorted(c.sorted);
    h.reported.clear();
    h.Click(c.x, c.button);
    EXPECT_EQ(h.header.Sorted(), c.expected) << c.sorted << " clicked at " << c.x;
    EXPECT_EQ(h.reported, std::vector<int>{c.expected});
  }
}

TEST(HeaderSort, SortedIsReportedEvenWhenUnchanged) {
  Header h;
  h.header.setSorted(9);  // beyond the sections: kept, no mark
  h.header.setSorted(9);
  EXPECT_EQ(h.reported, (std::vector<int>{9, 9}));
  EXPECT_EQ(h.header.Sorted(), 9);
  const QImage none = h.header.grab().toImage();
  h.header.setSorted(0);
  EXPECT_EQ(h.header.grab().toImage(), none);
}

// The triangle's pixels for section `s` (1-based), down or up, in the
// header's coordinates.
void ExpectMark(const QImage& image, const THeaderSort& header, int s, bool down) {
  int left = 0;
  for (int i = 0; i + 1 < s; ++i) left += header.Sections().Width(i);
  const int x = 1 + left + header.fontMetrics().horizontalAdvance(header.Sections().Get(s - 1)) + 12;
  const QColor grey(128, 128, 128), white(255, 255, 255);
  auto row = [&](int k) { return 1 + (down ? 4 + k : 11 - k); };
  for (int k = 1; k <= 7; ++k) {
    EXPECT_EQ(image.pixelColor(x - k, row(0)), grey) << "base " << k;
    EXPECT_EQ(image.pixelColor(x - 7 + k / 2, row(k)), grey) << "left side " << k;
    EXPECT_EQ(image.pixelColor(x - k / 2, row(k)), white) << "right side " << k;
  }
  EXPECT_NE(image.pixelColor(x - 4, row(8)), grey);  // nothing past the point
}

TEST(HeaderSort, SortMarkPixels) {
  Header h;
  h.header.setSorted(1);
  const QImage down = h.header.grab().toImage();
  SaveScreenshot(down, "header_sorted_down");
  ExpectMark(down, h.header, 1, true);
  h.header.setSorted(-3);
  const QImage up = h.header.grab().toImage();
  SaveScreenshot(up, "header_sorted_up");
  ExpectMark(up, h.header, 3, false);
}

TEST(HeaderSort, TheLastSectionTakesTheRest) {
  Header h;
  EXPECT_EQ(h.header.GetSectionWidth(2), 302 - 150);
  EXPECT_EQ(h.header.GetSectionWidth(3), 0);
  EXPECT_EQ(h.header.GetSectionWidth(-1), 0);
  // A section ending within 1 pixel of the edge is drawn to it: the row ends.
  h.header.Sections().Add("Extra");
  h.header.SetSectionWidth(2, 151);
  const QImage image = h.header.grab().toImage();
  const QColor edge = image.pixelColor(1 + 89, 5);  // the first section's right edge
  EXPECT_EQ(image.pixelColor(302, 5), edge);      // the third's lies at the border
  EXPECT_NE(image.pixelColor(301, 5), edge);
}

TEST(HeaderSort, DividersAreFoundWithinThreePixels) {
  Header h;
  struct Case {
    int x;
    bool divider;
  } cases[] = {{1 + 90, true}, {1 + 87, true}, {1 + 93, true}, {1 + 86, false}, {1 + 94, false}, {1 + 150, true}, {302, false}};
  for (const Case& c : cases) {
    QTest::mouseMove(&h.header, QPoint(c.x, 10));
    EXPECT_EQ(h.header.cursor().shape() == Qt::SizeHorCursor, c.divider) << c.x;
  }
  h.header.setAllowResize(false);
  QTest::mouseMove(&h.header, QPoint(1 + 89, 10));
  EXPECT_NE(h.header.cursor().shape(), Qt::SizeHorCursor);
}

TEST(HeaderSort, DraggingADividerResizesWithinLimits) {
  Header h;
  std::vector<std::pair<int, int>> sizing, sized;
  h.header.OnSizing = [&](THeaderSort*, int n, int w) { sizing.emplace_back(n, w); };
  h.header.OnSized = [&](THeaderSort*, int n, int w) { sized.emplace_back(n, w); };
  // Grab the second divider 2 pixels left of it, drag to x 200.
  QTest::mouseMove(&h.header, QPoint(1 + 148, 10));
  QTest::mousePress(&h.header, Qt::LeftButton, {}, QPoint(1 + 148, 10));
  QTest::mouseMove(&h.header, QPoint(1 + 200, 10));
  EXPECT_EQ(h.header.Sections().Width(1), 60 + 52);
  // Far to the left: held 4 pixels right of the previous divider.
  QTest::mouseMove(&h.header, QPoint(1 + 10, 10));
  QTest::mouseRelease(&h.header, Qt::LeftButton, {}, QPoint(1 + 10, 10));
  EXPECT_EQ(h.header.Sections().Width(1), 4 + 2);
  ASSERT_EQ(sizing.size(), 2u);
  EXPECT_EQ(sizing[0], std::make_pair(1, 112));
  EXPECT_EQ(sized, (std::vector<std::pair<int, int>>{{1, 6}}));
  EXPECT_EQ(h.header.Sorted(), 0);  // a drag is no sort click
}

TEST(HeaderStrings, AssignKeepsTheWidthsOfSurvivingCaptions) {
  Header h;
  auto& sections = h.header.Sections();
  h.header.SetSectionWidth(0, 111);
  sections.Assign(QStringList{"Joueur", "Classement", "Pays"});
  EXPECT_EQ(h.header.SectionList(), (QStringList{"111|Joueur", "60|Classement", "80|Pays"}));
  sections.Assign(QStringList{"Joueur", "Nouveau", "Pays"});
  const int text = h.header.fontMetrics().horizontalAdvance("Nouveau") + 8;
  EXPECT_EQ(h.header.SectionList(), (QStringList{"111|Joueur", QString::number(text) + "|Nouveau", "80|Pays"}));
  sections.Put(0, "Nom");
  EXPECT_EQ(sections.Width(0), h.header.fontMetrics().horizontalAdvance("Nom") + 8);
  components::THeaderStrings alone;
  alone.Add("Sans en-tête");
  EXPECT_EQ(alone.Width(0), 75);
  // A section that is not there cannot be deleted; the others stay.
  for (int bad : {-1, 1, 7}) EXPECT_THROW(alone.Delete(bad), std::out_of_range) << bad;
  EXPECT_EQ(alone.Count(), 1);
  alone.Delete(0);
  EXPECT_EQ(alone.Count(), 0);
}

TEST(HeaderStrings, StoredForm) {
  components::THeaderStrings sections;
  sections.ReadStoredForm({QChar(0) + QString("120") + QChar(0) + "Joueur", "Elo", QChar(0) + QString("x") + QChar(0) + "Pays"});
  ASSERT_EQ(sections.Count(), 3);
  EXPECT_EQ(sections.Get(0), "Joueur");
  EXPECT_EQ(sections.Width(0), 120);
  EXPECT_EQ(sections.Get(1), "Elo");
  EXPECT_EQ(sections.Width(1), 75);
  EXPECT_EQ(sections.Width(2), 75);
  EXPECT_EQ(sections.StoredForm()[0], QChar(0) + QString("120") + QChar(0) + "Joueur");
}

}  // namespace
