// The LED strip: the scroll of a text through its steps and hold, temporary
// texts, the static text that waits, and the pixels of the dot font as the
// glyph source says they must be (the generated FONT.DAT registered as the
// board window registers it).
#include <QFontDatabase>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "components/Pub.h"
#include "components/support/FixtureDlg.h"
#include "components/support/Pixels.h"
#include "support/Patience.h"

namespace {

using components::TPub;

// The glyph source read on its own: character to 8 rows of 5 dots.
using Glyphs = std::map<char32_t, std::vector<std::string>>;

const Glyphs& SourceGlyphs() {
  static const Glyphs glyphs = [] {
    Glyphs g;
    std::ifstream in(SourcePath("data/fonts/fx8000g.txt"));
    std::string line;
    std::vector<char32_t> block;
    while (std::getline(in, line)) {
      if (line.starts_with(":")) {
        block.clear();
        const QStringList names = QString::fromStdString(line.substr(1)).split(' ', Qt::SkipEmptyParts);
        for (const QString& n : names) block.push_back(n == "space" ? U' ' : n.toUcs4().at(0));
      } else if (!line.empty() && (line[0] == '#' || line[0] == '.')) {
        for (std::size_t k = 0; k < block.size(); ++k) g[block[k]].push_back(line.substr(k * 6, 5));
      }
    }
    return g;
  }();
  return glyphs;
}

// The box of a character the font lacks.
const std::vector<std::string> kMissing = {"#####", "#...#", "#...#", "#...#", "#...#", "#...#", "#####", "....."};

const std::vector<std::string>& GlyphOf(char32_t c) {
  auto it = SourceGlyphs().find(c);
  return it == SourceGlyphs().end() ? kMissing : it->second;
}

// What the strip must show: background, the unlit dots of `cells` cells,
// then the texts lit at their heights. A cell is 12 x 16 pixels, a dot one
// pixel on a 2-pixel pitch.
struct Lit {
  QString text;
  int top;
};
QImage Expected(QSize size, int cells, const std::vector<Lit>& texts, QColor bk, QColor dots, QColor lit) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(bk);
  auto dot = [&](int x, int y, QColor c) {
    if (image.rect().contains(x, y)) image.setPixelColor(x, y, c);
  };
  for (int i = 0; i < cells; ++i)
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 5; ++c) dot(12 * i + 2 * c, 2 * r, dots);
  for (const Lit& t : texts) {
    const QList<uint> chars = t.text.toUcs4();
    for (int i = 0; i < chars.size(); ++i) {
      const auto& g = GlyphOf(chars[i]);
      for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 5; ++c)
          if (g[r][c] == '#') dot(12 * i + 2 * c, t.top + 2 * r, lit);
    }
  }
  return image;
}

// Cells of unlit dots the strip draws for its width.
int Cells(int width) { return std::min(width / 12 + 1, 200); }

class Strip : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static const int id = QFontDatabase::addApplicationFont(QString::fromStdString(ProgramPath("DATA/FONT.DAT")));
    ASSERT_GE(id, 0);
    ASSERT_TRUE(QFontDatabase::applicationFontFamilies(id).contains(QString::fromLatin1(components::kDotFontFamily)));
  }
  void SetUp() override {
    pub.resize(300, 16);
    pub.show();
  }
  QImage Shot() { return pub.grab().toImage(); }
  QImage Want(const std::vector<Lit>& texts) {
    return Expected(pub.size().boundedTo({pub.width(), 16}), Cells(pub.width()), texts, pub.BkColor(),
                    pub.PointColor(), pub.TextColor());
  }
  void Run(int ticks) {
    for (int k = 0; k < ticks; ++k) pub.Tick();
  }
  TPub pub;
};

TEST_F(Strip, FrenchTextScrollsInThroughItsStepsAndHolds) {
  const QString text = QString::fromUtf8("Joueurs connectés : 12, à jouer");
  pub.setStaticText(text);
  EXPECT_TRUE(pub.Scrolling());
  EXPECT_EQ(pub.TimerInterval(), 50);
  ExpectSameImage(Shot(), Want({{"", 0}, {text, 20}}), "before the first step");
  for (int step = 1; step <= 10; ++step) {
    pub.Tick();
    EXPECT_EQ(pub.Offset(), 2 * step);
    if (step < 10) {
      EXPECT_TRUE(pub.Scrolling()) << step;
      ExpectSameImage(Shot(), Want({{"", -2 * step}, {text, 20 - 2 * step}}), "step " + std::to_string(step));
    }
  }
  EXPECT_FALSE(pub.Scrolling());
  EXPECT_EQ(pub.TimerInterval(), 1000);  // the hold
  EXPECT_EQ(pub.ShownText(), text);
  ExpectSameImage(Shot(), Want({{text, 0}}), "at rest");
  pub.Tick();  // the hold ends: nothing more to bring in
  EXPECT_EQ(pub.TimerInterval(), 0);
  ExpectSameImage(Shot(), Want({{text, 0}}), "after the hold");
  SaveScreenshot(Shot(), "led-strip-french");
}

TEST_F(Strip, SpanishTemporaryTextHoldsThenTheStaticTextReturns) {
  pub.setStaticText("Matchs : 3");
  Run(11);
  const QString temporary = QString::fromUtf8("¡Bienvenido, señor Muñoz! ¿Jugamos?");
  pub.ShowText(temporary);
  Run(5);
  ExpectSameImage(Shot(), Want({{"Matchs : 3", -10}, {temporary, 10}}), "half way");
  Run(5);
  EXPECT_EQ(pub.ShownText(), temporary);
  EXPECT_EQ(pub.TimerInterval(), 1000);
  EXPECT_EQ(pub.StaticText(), "Matchs : 3");  // a temporary text is not stored
  ExpectSameImage(Shot(), Want({{temporary, 0}}), "held");
  SaveScreenshot(Shot(), "led-strip-spanish");

  // A new static text during the hold waits for its end.
  pub.setStaticText("Matchs : 4");
  EXPECT_FALSE(pub.Scrolling());
  ExpectSameImage(Shot(), Want({{temporary, 0}}), "still held");
  pub.Tick();  // the hold ends
  EXPECT_TRUE(pub.Scrolling());
  EXPECT_EQ(pub.IncomingText(), "Matchs : 4");
  EXPECT_EQ(pub.Offset(), 2);
  Run(9);
  EXPECT_EQ(pub.ShownText(), "Matchs : 4");
  ExpectSameImage(Shot(), Want({{"Matchs : 4", 0}}), "back");
}

// The strip's own timer drives the steps, the hold and the return.
TEST_F(Strip, ItsTimerRunsTheScrollAndTheHold) {
  pub.setStaticText("Salut");
  ASSERT_TRUE(QTest::qWaitFor([&] { return pub.ShownText() == "Salut"; }, testsupport::kPatienceMs))
      << "the static text to show";
  pub.ShowText(QString::fromUtf8("¡Hola!"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return pub.ShownText() == QString::fromUtf8("¡Hola!"); }, testsupport::kPatienceMs))
      << "the scrolled text to come in";
  ASSERT_TRUE(QTest::qWaitFor([&] { return pub.ShownText() == "Salut" && pub.TimerInterval() == 0; },
                              testsupport::kPatienceMs))
      << "the strip to come back to its static text and rest";
  ExpectSameImage(Shot(), Want({{"Salut", 0}}), "back at rest");
}

TEST_F(Strip, StaticTextSetDuringATemporaryScrollWaits) {
  pub.setStaticText("A");
  Run(11);
  pub.ShowText("B");
  Run(3);
  pub.setStaticText("C");
  EXPECT_EQ(pub.IncomingText(), "B");
  EXPECT_EQ(pub.Offset(), 6);
  Run(7 + 1);  // B arrives, its hold ends
  EXPECT_EQ(pub.IncomingText(), "C");
  Run(9);
  EXPECT_EQ(pub.ShownText(), "C");
}

TEST_F(Strip, StaticTextSetDuringAStaticScrollRestarts) {
  pub.setStaticText("A");
  Run(4);
  pub.setStaticText("B");
  EXPECT_EQ(pub.Offset(), 0);
  EXPECT_EQ(pub.IncomingText(), "B");
  EXPECT_EQ(pub.ShownText(), "");
}

TEST_F(Strip, SettingTheSameStaticTextDoesNothing) {
  pub.setStaticText("Salut");
  Run(11);
  Run(1);  // hold over, timer off
  const QImage before = Shot();
  pub.setStaticText("Salut");
  EXPECT_FALSE(pub.Scrolling());
  EXPECT_EQ(pub.TimerInterval(), 0);
  EXPECT_EQ(Shot(), before);
}

TEST_F(Strip, SecondTemporaryTextRestartsFromTheTextShown) {
  pub.setStaticText("Un");
  Run(11);
  pub.ShowText("Deux");
  Run(4);
  pub.ShowText("Trois");
  EXPECT_EQ(pub.Offset(), 0);
  EXPECT_EQ(pub.ShownText(), "Un");
  EXPECT_EQ(pub.IncomingText(), "Trois");
  pub.Tick();
  ExpectSameImage(Shot(), Want({{"Un", -2}, {"Trois", 18}}), "restarted");
}

TEST_F(Strip, TextsOfEveryLengthStayInsideTheBitmap) {
  struct Case {
    const char* name;
    QString text;
    int width;
  } cases[] = {
      {"empty", "", 300},
      {"one glyph", "x", 12},
      {"the longest row", QString(200, QChar('W')), 2400},
      {"missing characters", QString::fromUtf8("€ œuvre ½"), 120},
      {"narrower than a cell", QString::fromUtf8("été"), 5},
  };
  for (const Case& c : cases) {
    pub.resize(c.width, 16);
    pub.setStaticText(c.text);
    Run(10);
    ExpectSameImage(Shot(), Want({{c.text, 0}}), c.name);
  }
}

TEST_F(Strip, DotRowReachesTheRightEdgeUpTo200Cells) {
  struct Case {
    int width;
    int cells;
  } cases[] = {{12 * 157 + 5, 158}, {12 * 199 + 7, 200}, {12 * 230, 200}};
  for (const Case& c : cases) {
    pub.resize(c.width, 16);
    const QImage shot = Shot();
    EXPECT_EQ(shot.pixelColor(12 * (c.cells - 1), 0), pub.PointColor()) << c.width;
    if (12 * c.cells < c.width) {
      EXPECT_EQ(shot.pixelColor(12 * c.cells, 0), pub.BkColor()) << c.width;
    }
    ExpectSameImage(shot, Expected({c.width, 16}, c.cells, {}, pub.BkColor(), pub.PointColor(), pub.TextColor()),
                std::to_string(c.width));
  }
}

TEST_F(Strip, OnlyTheTop16RowsAreDrawn) {
  QWidget parent;
  parent.resize(100, 40);
  parent.setAutoFillBackground(true);
  QPalette p = parent.palette();
  p.setColor(QPalette::Window, Qt::white);
  parent.setPalette(p);
  TPub pub(&parent);
  pub.setGeometry(0, 0, 100, 30);
  parent.show();
  const QImage shot = parent.grab().toImage();
  EXPECT_EQ(pub.Bitmap().height(), 16);
  EXPECT_EQ(shot.pixelColor(2, 14), QColor(0, 128, 0));  // the last row of dots
  EXPECT_EQ(shot.pixelColor(1, 15), QColor(Qt::black));
  EXPECT_EQ(shot.pixelColor(2, 16), QColor(Qt::white));
  EXPECT_EQ(shot.pixelColor(50, 29), QColor(Qt::white));
}

TEST_F(Strip, ColoursOfTheLobbyStrips) {
  // The player counts: red on black over maroon dots; the news: green.
  TPub counts, news;
  for (TPub* strip : {&counts, &news}) strip->resize(360, 16);
  counts.setBkColor(Qt::black);
  counts.setTextColor(QColor(255, 0, 0));
  counts.setPointColor(QColor(128, 0, 0));
  counts.setStaticText(QString::fromUtf8("154 joueurs connectés, 37 matchs en cours"));
  news.setStaticText(QString::fromUtf8("Ce soir : tournoi à 21 h. ¡Suerte a todos!"));
  for (int k = 0; k < 10; ++k) {
    counts.Tick();
    news.Tick();
  }
  for (TPub* strip : {&counts, &news}) {
    strip->show();
    const QImage shot = strip->grab().toImage();
    ASSERT_EQ(shot.size(), QSize(360, 16));
    ExpectSameImage(shot,
                Expected(shot.size(), Cells(360), {{strip->ShownText(), 0}}, strip->BkColor(), strip->PointColor(),
                         strip->TextColor()),
                strip->ShownText().toStdString());
  }
  SaveScreenshot(counts.grab().toImage(), "led-strip-counts");
  SaveScreenshot(news.grab().toImage(), "led-strip-news");

  // A new dot colour is seen at the next paint.
  counts.setPointColor(QColor(64, 0, 0));
  EXPECT_EQ(counts.grab().toImage().pixelColor(0, 14), QColor(64, 0, 0));
}

}  // namespace
