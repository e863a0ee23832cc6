// The board diagram, the printed game page, and the print dialog with its
// preview, printing (to a PDF file through Qt's print support) and exports.
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "board/BoardDiagram.h"
#include "board/Dlgprint.h"
#include "board/FileQuestions.h"
#include "board/GamePage.h"
#include "board/MainForm.h"
#include "board/support/TestFolders.h"
#include "components/Translate.h"
#include "engine/GameRecord.h"
#include "engine/GameState.h"
#include "engine/Messages.h"
#include "engine/Notation.h"
#include "engine/Operations.h"
#include "engine/Settings.h"
#include "engine/TextRoutines.h"
#include "platform/Form.h"
#include "support/ModalScript.h"
#include "ui_Dlgprint.h"
#include "support/Patience.h"

namespace fs = std::filesystem;
using engine::CheckerEntry;
using engine::Game;
using engine::GameRecord;

namespace {

QString Shot(const char* name) { return QString::fromStdString((boardtest::ScreenshotDir() / name).string()); }

// A click on a box's or a radio button's indicator.
void Click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2)); }

// The two tests leave a gap: values from 64 to 224 are neither black nor white. Silver (192) and
// the blended edges of text therefore fail both, and "not black" does not mean white.
bool IsBlack(QRgb c) { return qRed(c) < 64 && qGreen(c) < 64 && qBlue(c) < 64; }
bool IsWhite(QRgb c) { return qRed(c) > 224 && qGreen(c) > 224 && qBlue(c) > 224; }
// Both bounds are inclusive, matching QRect, whose right() is left + width - 1. A rectangle 9 wide
// at x 490 covers 490 to 498. The rectangle must lie inside the image.
int BlackIn(const QImage& image, const QRect& r) {
  int n = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) n += IsBlack(image.pixel(x, y));
  return n;
}

// The drawing code reads global print options and the dialog asks through replaceable functions.
// The fixture resets the former before each case and puts the latter back afterwards.
class PrintTest : public testing::Test {
 protected:
  void SetUp() override {
    // The French texts that the cases expect, such as "Fin de la partie", come from this table.
    ASSERT_FALSE(engine::LoadMessageTableFrom(boardtest::ProgramDataDir() / "String.DAT"));
    engine::Ops = engine::EngineOps{};
    Game = engine::GameState{};
    GameRecord.Init();
    engine::Settings::Rules::Notation = true;
    engine::Settings::Display::Inverse = false;
    // These globals act on the next drawing, and the dialog cases change them, so each case starts
    // from black ink, no export and full size.
    board::PrintInk = board::kInkBlack;
    board::BitmapExportFlag = board::NoDithering = false;
    board::PrintBoardSize = 100;
    // A fixed clock keeps the date printed on the page, and with it the screenshots, the same from
    // run to run.
    board::PageClock = [] { return QDateTime(QDate(2026, 12, 19), QTime(4, 5)); };
  }
  void TearDown() override {
    GameRecord.Init();
    engine::Settings::Display::Inverse = false;
    // Many cases replace these functions with lambdas that capture their own locals, so the
    // originals must return before the next case runs.
    board::AskSaveFileName = saveAsk_;
    board::MakePrinter = makePrinter_;
    board::AskFont = askFont_;
  }
  // A 600 x 480 diagram of `pos`: W = 600, H = 480, so a checker is 32 x 32.
  static QImage Diagram(const board::DiagramPosition& pos, const board::DiagramStyle& style = {}) {
    // A new QImage holds undefined pixels, so it is filled with white before any pixel check can
    // mean something.
    QImage image(600, 480, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setFont(QFont("DejaVu Sans"));
    board::DrawDiagram(p, image.rect(), pos, style);
    return image;
  }
  // Zone comes before point in the arguments, but CheckerEntry takes point first, then zone,
  // height and side.
  static void Put(board::DiagramPosition& pos, int entry, int zone, int point, int height, int side) {
    pos.Board[static_cast<std::size_t>(entry)] = CheckerEntry{static_cast<std::uint8_t>(point), static_cast<std::uint8_t>(zone),
                                                              static_cast<std::uint8_t>(height), static_cast<std::uint8_t>(side)};
  }
  // Member initialisers run before SetUp and the test body, so these three copies hold the
  // functions as they were before the case replaced them.
  decltype(board::AskSaveFileName) saveAsk_ = board::AskSaveFileName;
  decltype(board::MakePrinter) makePrinter_ = board::MakePrinter;
  decltype(board::AskFont) askFont_ = board::AskFont;
};

// ---------------------------------------------------------------------------
// The diagram

TEST_F(PrintTest, FontFitIsTheLargestSizeBelowTheBandAndAtLeastOne) {
  struct Case {
    // `expected` is the largest size whose measure stays strictly below the limit. At 10 per size,
    // 55 gives 5, but 50 gives 4, since 5 * 10 is not below 50. Limits of 10 and 3 fit nothing and
    // still give 1, and a huge band stops at 4096.
    int limit, perSize, expected;
  } cases[] = {{55, 10, 5}, {50, 10, 4}, {10, 10, 1}, {3, 10, 1}, {1000000, 1, 4096}};
  for (const Case& c : cases) {
    int calls = 0;
    EXPECT_EQ(board::LargestFittingSize(c.limit, [&](int s) { ++calls; return s * c.perSize; }), c.expected)
        << c.limit;
    // 4096 is 2 to the power 12, so repeated halving needs about that many probes. Trying the
    // sizes one after another would break this limit at once.
    EXPECT_LE(calls, 14);  // a bounded search, whatever the band
  }
}

TEST_F(PrintTest, CheckersSitOnTheirPointsAndTheBoardMirrorsLeftToRight) {
  board::DiagramPosition pos;
  pos.GamePhase = engine::kPhaseNextGame;  // no dice
  Put(pos, 1, engine::kZoneQuarter1, 1, 0, engine::kWhite);   // point 1: bottom right
  Put(pos, 16, engine::kZoneQuarter4, 6, 0, engine::kBlack);  // top right end
  Put(pos, 2, engine::kZoneOff, 0, 0, engine::kWhite);         // borne off: not drawn
  for (const bool mirrored : {false, true}) {
    board::DiagramStyle style;
    style.Mirrored = mirrored;
    const QImage image = Diagram(pos, style);
    ASSERT_EQ(image.size(), QSize(600, 480));
    // The image is 600 wide, so mirroring maps x to 600 - x: 494 becomes 106. Only the columns
    // swap, and the rows checked stay the same.
    const int right = mirrored ? 106 : 494, left = mirrored ? 494 : 106;
    // Side 1: white inside a black outline, one pixel lower than its box (377).
    EXPECT_TRUE(IsWhite(image.pixel(right, 393))) << mirrored;
    // Looks at 9 pixels round the middle of the row, because the outline is a curve whose exact
    // top pixel may shift by a little.
    EXPECT_GT(BlackIn(image, QRect(right - 4, 377, 9, 1)), 0) << mirrored;
    // Side 2: filled with the ink.
    EXPECT_TRUE(IsBlack(image.pixel(right, 88))) << mirrored;
    // The same row on the opposite side is empty, so the checker was moved by the mirroring and
    // not drawn twice.
    EXPECT_TRUE(IsWhite(image.pixel(left, 88))) << mirrored;
    // The outer frame: pixels 60 to 539 either way.
    EXPECT_TRUE(IsBlack(image.pixel(60, 300))) << mirrored;
    EXPECT_TRUE(IsBlack(image.pixel(539, 300))) << mirrored;
    image.save(Shot(mirrored ? "diagram-mirrored.png" : "diagram-alone.png"));
  }
}

TEST_F(PrintTest, FifteenCheckersStackInLayersMovedAQuarterCheckerEach) {
  board::DiagramPosition pos;
  pos.GamePhase = engine::kPhaseNextGame;
  // Entries 1 to 15 take heights 0 to 14. Five heights make one layer, so height 14 is the last
  // row of the third layer.
  for (int h = 0; h < 15; ++h) Put(pos, 1 + h, engine::kZoneQuarter1, 1, h, engine::kWhite);
  const QImage image = Diagram(pos);
  image.save(Shot("diagram-fifteen.png"));
  // Height 14: row 4 of layer 2, v = 0.85 - 5 p/a - 2 p/(4a) -> y 232, + 1;
  // above it only the point's tip at 230.
  EXPECT_TRUE(IsBlack(image.pixel(494, 233)));
  EXPECT_EQ(BlackIn(image, QRect(484, 231, 21, 2)), 0);
  // The bottoms of heights 0, 5 and 10: a quarter checker (8 px) apart, each
  // layer over the one below.
  for (const int y : {408, 400, 392}) EXPECT_TRUE(IsBlack(image.pixel(494, y))) << y;
  // Row 396 lies between the bottoms at 392 and 400, in the white strip that the middle layer
  // leaves visible. Row 409 is just below the whole stack.
  EXPECT_TRUE(IsWhite(image.pixel(494, 396)));
  EXPECT_TRUE(IsWhite(image.pixel(494, 409)));
}

TEST_F(PrintTest, DiceCupCubeAndDoubletCount) {
  struct Case {
    const char* name;
    // partMoves counts the dice already played. A doublet gives four moves, so 1 played leaves 3
    // (two dice and a count), 2 leaves two dice, 3 leaves one die and 4 leaves none. An ordinary
    // die that has been played is 0.
    int phase, die1, die2, partMoves;
    bool die, secondDie, count;
  } cases[] = {
      {"to roll", engine::kPhaseStartOfTurn, 0, 0, 0, false, false, false},
      {"rolled 6-2", engine::kPhaseMoving, 6, 2, 0, true, true, false},
      {"played the 6", engine::kPhaseMoving, 0, 2, 1, false, true, false},
      {"doublet, all played", engine::kPhaseMoving, 3, 3, 4, false, false, false},
      {"doublet, 3 left", engine::kPhaseMoving, 3, 3, 1, true, true, true},
      {"doublet, 2 left", engine::kPhaseMoving, 3, 3, 2, true, true, false},
      {"doublet, 1 left", engine::kPhaseMoving, 3, 3, 3, true, false, false},
      {"game over", engine::kPhaseGameOver, 6, 2, 0, false, false, false},
  };
  for (const Case& c : cases) {
    board::DiagramPosition pos;
    pos.SideToMove = engine::kWhite;
    pos.GamePhase = c.phase;
    pos.Dice = {static_cast<std::uint8_t>(c.die1), static_cast<std::uint8_t>(c.die2)};
    pos.PartMoves = c.partMoves;
    const QImage image = Diagram(pos);
    // Die 1 spans y 192-239 at x 0-47, die 2 from y 250; the cup is an ellipse
    // at 192-211 whose sides slant inwards.
    EXPECT_EQ(IsBlack(image.pixel(0, 225)), c.die) << c.name;
    EXPECT_EQ(IsBlack(image.pixel(0, 275)), c.secondDie) << c.name;
    // The strip below the second die, where the count of a doublet is written. Only the state with
    // three moves left should put ink there.
    EXPECT_EQ(BlackIn(image, QRect(0, 307, 48, 19)) > 0, c.count) << c.name;
    // The cup's left side passes x 4 at y 230, inside die 1 when there is one.
    const bool cup = (c.phase == engine::kPhaseStartOfTurn || c.phase == engine::kPhaseMoving) && !c.die && !c.secondDie;
    EXPECT_EQ(BlackIn(image, QRect(2, 228, 5, 5)) > 0, cup) << c.name;
    if (c.count) image.save(Shot("diagram-dice-x3.png"));
  }
  // Reversed, side 1's dice are at the right edge.
  board::DiagramPosition rolled;
  rolled.GamePhase = engine::kPhaseMoving;
  rolled.Dice = {6, 2};
  board::DiagramStyle mirrored;
  mirrored.Mirrored = true;
  const QImage reversed = Diagram(rolled, mirrored);
  // A die is 48 pixels wide, so at the right edge it spans x 552 to 599, and both outer columns
  // are checked. Column 0, where it stands without mirroring, must be white.
  EXPECT_TRUE(IsBlack(reversed.pixel(599, 225)));
  EXPECT_TRUE(IsBlack(reversed.pixel(552, 225)));
  EXPECT_TRUE(IsWhite(reversed.pixel(0, 225)));
  // The cube: a centred one or one at 1 is not drawn; owner 2's sits on top.
  struct CubeCase {
    // The cube needs both an owner and a value above 1 to appear: 2 without an owner and 1 with an
    // owner each draw nothing.
    int value, owner;
    bool top, bottom;
  } cubes[] = {{2, engine::kNoSide, false, false}, {1, engine::kWhite, false, false},
               {4, engine::kBlack, true, false}, {8, engine::kWhite, false, true}};
  for (const CubeCase& c : cubes) {
    board::DiagramPosition pos;
    pos.GamePhase = engine::kPhaseNextGame;
    pos.CubeValue = c.value;
    pos.CubeOwner = c.owner;
    const QImage image = Diagram(pos);
    // Both places are read for each cube, so one drawn on the wrong side fails twice and a missing
    // one is noticed too.
    EXPECT_EQ(IsBlack(image.pixel(288, 70)), c.top) << c.value << " " << int(c.owner);
    EXPECT_EQ(IsBlack(image.pixel(288, 415)), c.bottom) << c.value << " " << int(c.owner);
  }
}

TEST_F(PrintTest, DarkPointsAreHatchedByInkOrFilledForABitmapExport) {
  // Top-left column 1 is dark: x 122-153, base row 72, middle column 138.
  board::DiagramPosition pos;
  pos.GamePhase = engine::kPhaseNextGame;
  struct Case {
    const char* name;
    QColor ink;
    bool exporting, noDithering;
    // The hatch counts from the base row 72. Every second row makes 74 a line and 75 a gap, while
    // every fourth makes 74 a gap and 76 a line. Grey ink thins out the hatch, but the lines
    // themselves stay pure black.
    int y;
    QRgb expected;
  } cases[] = {
      {"black ink, a line every 2 rows", board::kInkBlack, false, false, 74, qRgb(0, 0, 0)},
      {"black ink, between the lines", board::kInkBlack, false, false, 75, qRgb(255, 255, 255)},
      {"grey ink, every 4 rows", board::kInkGrey, false, false, 74, qRgb(255, 255, 255)},
      {"grey ink, on a line", board::kInkGrey, false, false, 76, qRgb(0, 0, 0)},
      {"export without dithering: silver", board::kInkBlack, true, true, 100, qRgb(0xC0, 0xC0, 0xC0)},
  };
  for (const Case& c : cases) {
    board::DiagramStyle style;
    style.Ink = c.ink;
    style.BitmapExport = c.exporting;
    style.NoDithering = c.noDithering;
    EXPECT_EQ(Diagram(pos, style).pixel(138, c.y), c.expected) << c.name;
  }
  // The light point beside it has only its sides.
  EXPECT_TRUE(IsWhite(Diagram(pos).pixel(106, 74)));
  // A hatch brush of diagonal lines: some black and some white inside.
  board::DiagramStyle hatched;
  // Export without NoDithering selects the brush pattern in place of horizontal lines or silver.
  hatched.BitmapExport = true;
  const QImage image = Diagram(pos, hatched);
  const int black = BlackIn(image, QRect(130, 90, 16, 16));
  // The square has 256 pixels. The two bounds rule out an empty and a solid fill without fixing
  // the exact pattern of the brush.
  EXPECT_GT(black, 10);
  EXPECT_LT(black, 16 * 16 - 10);
}

TEST_F(PrintTest, AVerySmallRectangleStillDraws) {
  QImage image(24, 20, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  board::DiagramPosition pos;
  board::DrawDiagram(p, image.rect(), pos, {});
  // The text bands are too low for any size here, so the fitted font ends at its minimum of 1, a
  // size Qt still accepts.
  EXPECT_EQ(p.font().pointSize(), 1);
  // Painting is finished before the pixels are read.
  p.end();
  EXPECT_TRUE(IsBlack(image.pixel(2, 10)));  // the frame at u = 0.1
}

// ---------------------------------------------------------------------------
// The page

// Records of games, side 1 and side 2 turns in turn, from the start position.
void RecordTurns(int turns, int cube = 1) {
  // Appends to the record, so calls can be chained, but each call starts with side 1 again. An
  // even number of turns before the next call keeps the sides alternating.
  engine::BoardRecord b{};
  engine::FillStartPosition(b, 1);
  for (int i = 0; i < turns; ++i) {
    // The same start position goes into every entry, because the list is built from the dice and
    // part moves alone to the extent these cases check it.
    engine::TRecordEntry& e = GameRecord.AddPosition(cube, engine::kNoSide, b, static_cast<std::uint8_t>(1 + i % 2));
    e.Position.Dice = {6, 1};
    // Side 1 moves down and side 2 up. 13 - 6 = 7 reads "N12-B7", and 12 + 6 = 18 reads "B12-N7",
    // since points above 12 are named 25 minus the point.
    e.AddPartMove(i % 2 ? 12 : 13, 6);
    e.AddPartMove(i % 2 ? 17 : 8, 1);
  }
}
// The last entry's side is 3 or 4, that is 2 + winner, which sets it apart from the turns with
// sides 1 and 2. Its cube word replaces the 1 passed to AddPosition and tells how the game ended.
void RecordFinal(int cubeWord, int winner) {
  engine::BoardRecord b{};
  engine::TRecordEntry& e = GameRecord.AddPosition(1, engine::kNoSide, b, static_cast<std::uint8_t>(2 + winner));
  e.Position.CubeWord = static_cast<std::int16_t>(cubeWord);
}
// A double taken, a beaver, then a redouble dropped.
void RecordCubeActions() {
  RecordTurns(2, 1);
  RecordTurns(2, -2);
  RecordTurns(1, 8);
  RecordFinal(0, 1);
}

TEST_F(PrintTest, MoveListFillsItsColumnsWithoutOverlapOrClipping) {
  struct Case {
    const char* name;
    std::function<void()> record;
    int columns;
    // `rows` is (entries + cube changes) div columns + 1. The short game gives 4 div 1 + 1 = 5 and
    // the long one 121 div 5 + 1 = 25. The resignation has 3 entries and one change, so 4 + 1 = 5,
    // although its list has only 3 lines.
    int lines, rows;
    std::vector<std::pair<int, std::string>> texts;  // slot, text
  } cases[] = {
      {"short game", [] { RecordTurns(3); RecordFinal(1, 1); }, 1, 4, 5,
       {{0, "6:1 N12-B7 B8-B7 "}, {1, "    6:1 B12-N7 N8-N7 "}, {3, "Fin de la partie"}}},
      {"long game over five columns", [] { RecordTurns(120); RecordFinal(1, 2); }, 5, 121, 25, {{120, "Fin de la partie"}}},
      {"40 lines in 3 columns", [] { RecordTurns(39); RecordFinal(1, 1); }, 3, 40, 14, {}},
      // Six entries and three cube changes: 9 div 2 + 1 rows; the drop ends
      // the list.
      {"cube actions", RecordCubeActions, 2, 8, 5,
       {{1, "    Double / Accepte"}, {4, "    Double / Redouble"}, {6, "Double / Refuse"}, {7, "Fin de la partie"}}},
      // Side 2 resigns in its turn: the list ends there.
      {"a resignation", [] { RecordTurns(2); RecordFinal(4096, 1); }, 1, 3, 5,
       {{1, "    Abandon / "}, {2, "Fin de la partie"}}},
      {"a cube word of 0 reads as 1", [] { RecordTurns(1, 0); RecordFinal(2, 1); }, 1, 3, 4,
       {{0, "Double / Accepte"}}},
  };
  for (const Case& c : cases) {
    // The record is global and the recording helpers append, so each case must start from an empty
    // one.
    GameRecord.Init();
    c.record();
    // The image is left unfilled because nothing is drawn on it. It only lends the painter a size
    // and a resolution for measuring text.
    QImage page(600, 848, QImage::Format_RGB32);
    QPainter p(&page);
    p.setFont(QFont("DejaVu Sans"));
    const int y0 = 480;
    const board::MoveListLayout list = board::LayOutMoveList(p, y0, page.width(), page.height(), c.columns);
    ASSERT_EQ(static_cast<int>(list.Lines.size()), c.lines) << c.name;
    EXPECT_EQ(list.Rows, c.rows) << c.name;
    for (const auto& [slot, text] : c.texts) EXPECT_EQ(list.Lines[static_cast<std::size_t>(slot)].Text.toStdString(), text) << c.name;
    // Takes the font from the painter after the layout has run, and for the same device, so the
    // widths are those the layout worked with.
    const QFontMetrics fm(p.font(), &page);
    std::vector<QRect> boxes;
    for (std::size_t i = 0; i < list.Lines.size(); ++i) {
      const auto& line = list.Lines[i];
      const QRect box(line.TopLeft, QSize(fm.horizontalAdvance(line.Text), list.LineHeight));
      EXPECT_TRUE(page.rect().contains(box)) << c.name << " line " << i;
      EXPECT_LE(box.width(), list.ColumnWidth) << c.name << " line " << i;
      // Compares each line with those before it, which covers every pair once: 121 lines make 7260
      // comparisons.
      for (const QRect& other : boxes) EXPECT_FALSE(box.intersects(other)) << c.name << " line " << i;
      boxes.push_back(box);
    }
    if (c.rows == 14) {
      // The list runs down each column first; the last one holds 12 lines.
      EXPECT_EQ(list.Lines[14].TopLeft, QPoint(list.ColumnWidth, y0));
      // Slot 39 is 2 * 14 + 11, so it sits in the third column, 11 lines below the top. Only the
      // case with three columns has 14 rows.
      EXPECT_EQ(list.Lines[39].TopLeft, QPoint(2 * list.ColumnWidth, y0 + 11 * list.LineHeight));
    }
  }
}

TEST_F(PrintTest, HeaderStateLineByPhase) {
  struct Case {
    // A die of 0 has been played and is left out of the text, so 0 and 2 read "2". For 5-5 the
    // count is 4 - partMoves: "(x3)" after one move, no count after three, and after four the side
    // is to roll again.
    int phase, side, d1, d2, partMoves;
    const char* expected;
  } cases[] = {
      {engine::kPhaseStartOfTurn, 1, 0, 0, 0, "Blanc doit lancer les dés"},
      {engine::kPhaseMoving, 2, 6, 2, 0, "Noir doit jouer 6-2"},
      {engine::kPhaseMoving, 1, 0, 2, 1, "Blanc doit jouer 2"},
      {engine::kPhaseMoving, 1, 5, 5, 1, "Blanc doit jouer 5 (x3)"},
      {engine::kPhaseMoving, 1, 5, 5, 3, "Blanc doit jouer 5"},
      {engine::kPhaseMoving, 1, 5, 5, 4, "Blanc doit lancer les dés"},
      {engine::kPhaseEnded, 2, 0, 0, 0, "Noir partie terminée"},
      {engine::kPhaseNoMove, 2, 0, 0, 0, "Noir "},
      {engine::kPhaseNewGame, 1, 0, 0, 0, "Nouvelle partie"},
  };
  for (const Case& c : cases) {
    Game.GamePhase = static_cast<std::uint8_t>(c.phase);
    Game.SideToMove = static_cast<engine::Side>(c.side);
    Game.Dice = {static_cast<std::uint8_t>(c.d1), static_cast<std::uint8_t>(c.d2)};
    Game.PartMoves = static_cast<std::uint8_t>(c.partMoves);
    // The expected texts hold accents in UTF-8, hence fromUtf8. The phase without a move gives
    // just the name and a space, and a new game names no side.
    EXPECT_EQ(board::PageStateLine(), QString::fromUtf8(c.expected)) << c.phase;
  }
  // In Qt's formats "mm" means minutes and "MM" months, so an unconverted "dd/mm/yyyy" would print
  // the minutes as the month. "nn" becomes the minutes and "hh" the 24-hour form.
  EXPECT_EQ(board::QtDateTimeFormat("dd/mm/yyyy hh:nn"), "dd/MM/yyyy HH:mm");
  EXPECT_EQ(board::QtDateTimeFormat("mm/dd/yyyy hh:nn:ss"), "MM/dd/yyyy HH:mm:ss");
}

TEST_F(PrintTest, PagePartsAndTheBoardSize) {
  RecordTurns(4);
  struct Case {
    const char* name;
    board::PageParts parts;
    QSize page;
    int boardSize;
    // False only means "not black". The second pixel lies 4 to the left of the frame, so the pair
    // pins down the frame's position and thus the size and centring of the diagram.
    std::vector<std::pair<QPoint, bool>> black;  // pixel, black or white
    int firstInkRow;  // first row with ink, -1 for none, -2 not checked
  } cases[] = {
      {"nothing ticked", {false, false, false, 1}, {600, 848}, 100, {}, -1},
      // The banner's frame; below the top tenth nothing.
      {"header only", {true, false, false, 1}, {600, 848}, 100, {{{0, 40}, true}, {{599, 40}, true}, {{300, 83}, true}}, 0},
      // Landscape at 100 %: the diagram is 675 x 540 from x 86, y 84; its
      // frame at u = 0.1 is x 86 + 68.
      {"landscape board", {true, true, false, 1}, {848, 600}, 100, {{{154, 330}, true}, {{150, 330}, false}}, -2},
      // Portrait at 50 %: 300 x 240, centred: frame at 150 + 30.
      {"portrait half board", {false, true, false, 1}, {600, 848}, 50, {{{180, 120}, true}, {{176, 120}, false}}, -2},
  };
  for (const Case& c : cases) {
    board::PrintBoardSize = c.boardSize;
    QImage page(c.page, QImage::Format_RGB32);
    // Red shows whether the page clears its own background: any pixel it leaves unpainted counts
    // as ink below. With nothing ticked the whole page must therefore have turned white.
    page.fill(Qt::red);
    {
      QPainter p(&page);
      p.setFont(QFont("DejaVu Sans"));
      board::DrawGamePage(p, page.width(), page.height(), c.parts);
    }
    for (const auto& [pixel, black] : c.black) EXPECT_EQ(IsBlack(page.pixel(pixel)), black) << c.name << " " << pixel.x() << "," << pixel.y();
    // Finds the first row with a pixel that is not white. The condition on `first` ends the outer
    // loop, since the break leaves only the inner one, and -1 means a blank page.
    int first = -1;
    for (int y = 0; y < page.height() && first < 0; ++y)
      for (int x = 0; x < page.width(); ++x) {
        if (!IsWhite(page.pixel(x, y))) {
          first = y;
          break;
        }
      }
    if (c.firstInkRow != -2) {
      EXPECT_EQ(first, c.firstInkRow) << c.name;
    }
    if (!c.parts.Board && c.parts.Header) {
      // The header takes a tenth of the height, 84.8 of 848 rows, so from row 85 down there must
      // be no ink while the board and the moves are off.
      EXPECT_EQ(BlackIn(page, QRect(0, 85, 600, 848 - 85)), 0) << c.name;
    }
  }
}

// ---------------------------------------------------------------------------
// The dialog

// A finished game: side 1 and 2 play, a double is taken, side 1 wins.
void RecordFinishedMatchGame() {
  Game.PlayerName = {"Alice", "Bob"};
  Game.OpponentName = "Bob";
  Game.GamePhase = engine::kPhaseEnded;
  Game.SideToMove = engine::kWhite;
  engine::FillStartPosition(Game.Board, 1);
  // Six turns, an even number, end with side 2, so the next call rightly starts with side 1. Five
  // more at cube 2 and the final entry make 12 records with one cube change.
  RecordTurns(6);
  RecordTurns(5, 2);
  RecordFinal(2, 1);
}

// Belongs before the dialog is built, which shows these values from the start. A case that calls
// SaveSettings or uses the board window changes them, so the dialog cases set them all again and
// don't rely on what an earlier one left.
void ResetPrintSettings() {
  namespace P = engine::Settings::Print;
  P::Size = 100;
  P::Col = 2;
  P::Player = P::Baord = P::Moves = true;
  P::Orient = 1;
  P::Font = "DejaVu Sans";
  P::Gray = false;
  P::ExpCadre = true;
  P::ExpL = 320;
  P::ExpH = 240;
  P::PionB = "X";
  P::PionN = "O";
}

// The PDF format works without any printer on the machine. The caller owns the result, and
// MakePrinter may equally return null, which the dialog takes as "no printer".
std::unique_ptr<QPrinter> PdfPrinter(const QString& file) {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer->setOutputFormat(QPrinter::PdfFormat);
  printer->setOutputFileName(file);
  printer->setResolution(150);
  return printer;
}

TEST_F(PrintTest, WithoutAPrinterPrintingIsOffAndSaysWhy) {
  ResetPrintSettings();
  board::MakePrinter = [] { return std::unique_ptr<QPrinter>(); };
  board::TBkPrintDlg dialog(nullptr, false);
  // Printing and its set-up are off, while the two export buttons stay on, because an export needs
  // no printer.
  EXPECT_FALSE(dialog.ui->Button1->isEnabled());
  EXPECT_FALSE(dialog.ui->Button2->isEnabled());
  EXPECT_EQ(dialog.ui->Button1->toolTip().toStdString(), "Aucune imprimante n'est installée");
  EXPECT_TRUE(dialog.ui->Button6->isEnabled());
  EXPECT_TRUE(dialog.ui->Button5->isEnabled());
}

TEST_F(PrintTest, PreviewFollowsZoomOrientationAndTheBoxes) {
  RecordFinishedMatchGame();
  ResetPrintSettings();
  board::MakePrinter = [] { return std::unique_ptr<QPrinter>(); };
  board::TBkPrintDlg dialog(nullptr, false);
  dialog.show();
  // Sizes, scroll bars and visibility are settled only once the window is on screen, so the checks
  // below wait for it.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, testsupport::kPatienceMs)) << "the print dialog to show";
  EXPECT_EQ(dialog.size(), QSize(520, 409));
  EXPECT_EQ(dialog.ui->Label1->text(), "100 %");
  EXPECT_EQ(dialog.ui->SpinEdit1->value(), 2);
  // The viewport without scroll bars. Its 263 x 371 is close to A4 upright (263 * 297 / 210 is
  // about 372), and zoom 1 fills it exactly.
  const QSize client = dialog.ui->ScrollBox1->maximumViewportSize();
  ASSERT_EQ(client, QSize(263, 371));
  EXPECT_EQ(dialog.ui->PaintBox1->size(), client);
  EXPECT_EQ(QSize(board::PreviewPageWidth, board::PreviewPageHeight), client);
  QImage shot = dialog.grab().toImage();
  shot.save(Shot("print-dialog-zoom1.png"));
  // The preview page: white, with the diagram's frame at u = 0.1 of 263 px
  // (x 26 inside the paint box, which sits at 8 + 9 + 1 in the dialog).
  const QPoint box = dialog.ui->PaintBox1->mapTo(&dialog, QPoint(0, 0));
  EXPECT_TRUE(IsWhite(shot.pixel(box + QPoint(2, 100))));
  // Reads a single column 60 rows high and asks for more than 40 black pixels, which leaves room
  // for gaps where other parts of the diagram meet the frame.
  EXPECT_GT(BlackIn(shot, QRect(box + QPoint(26, 60), QSize(1, 60))), 40);

  // Zoom 3 by two clicks on the arrow: the page is three times the client area.
  QScrollBar* zoom = dialog.ui->ScrollBar2;
  // 4 pixels from the right edge hits the bar's arrow, which moves by one step, so two clicks go
  // from 1 to 3.
  QTest::mouseClick(zoom, Qt::LeftButton, {}, QPoint(zoom->width() - 4, zoom->height() / 2));
  QTest::mouseClick(zoom, Qt::LeftButton, {}, QPoint(zoom->width() - 4, zoom->height() / 2));
  EXPECT_EQ(dialog.ui->ScrollBar2->value(), 3);
  EXPECT_EQ(dialog.ui->PaintBox1->size(), client * 3);
  // The scroll area works out its range when pending events are handled, so they must run before
  // the maximum is read.
  QApplication::processEvents();
  EXPECT_GT(dialog.ui->ScrollBox1->verticalScrollBar()->maximum(), 0);
  dialog.grab().save(Shot("print-dialog-zoom3.png"));
  dialog.ui->ScrollBar2->setValue(1);
  QApplication::processEvents();
  EXPECT_EQ(dialog.ui->PaintBox1->size(), client);
  EXPECT_FALSE(dialog.ui->ScrollBox1->verticalScrollBar()->isVisible());

  // Landscape: A4 across the paint box's width.
  dialog.ui->TabSet1->setCurrentIndex(1);
  EXPECT_EQ(dialog.ui->Notebook1->currentIndex(), 1);
  Click(dialog.ui->RadioButton2);
  // The same width with A4 on its side: 263 * 210 / 297 is about 186.
  EXPECT_EQ(QSize(board::PreviewPageWidth, board::PreviewPageHeight), QSize(263, 186));
  // Ink saving: grey ink.
  Click(dialog.ui->CheckBox4);
  EXPECT_EQ(board::PrintInk, board::kInkGrey);

  // The board size label follows the scroll bar; the preview takes it.
  dialog.ui->TabSet1->setCurrentIndex(2);
  QScrollBar* size = dialog.ui->ScrollBar1;
  // At 100 the handle is to the right of this point, so the click falls in the groove and moves by
  // a page of 5, from 100 to 95.
  QTest::mouseClick(size, Qt::LeftButton, {}, QPoint(size->width() / 3, size->height() / 2));  // a page down
  EXPECT_EQ(dialog.ui->Label1->text(), "95 %");
  EXPECT_EQ(board::PrintBoardSize, 95);
  QApplication::processEvents();
  dialog.grab().save(Shot("print-dialog-landscape.png"));

  // The font button takes only the chosen name, for the sample and the page.
  board::AskFont = [](QWidget*, const QFont& start) -> std::optional<QFont> {
    EXPECT_EQ(start.family(), "DejaVu Sans");
    return QFont("DejaVu Serif", 30);
  };
  dialog.ui->TabSet1->setCurrentIndex(1);
  QTest::mouseClick(dialog.ui->Button4, Qt::LeftButton);
  EXPECT_EQ(dialog.ui->Panel1->font().family(), "DejaVu Serif");
  EXPECT_NE(dialog.ui->Panel1->font().pointSize(), 30);
  EXPECT_EQ(dialog.ui->PaintBox1->font().family(), "DejaVu Serif");
  // Called directly because the dialog is still open. The checks that follow show the grey ink,
  // landscape and size chosen above in the settings.
  dialog.SaveSettings();
  EXPECT_EQ(engine::Settings::Print::Font, "DejaVu Serif");
  EXPECT_EQ(engine::Settings::Print::Orient, 2);
  EXPECT_TRUE(engine::Settings::Print::Gray);
  EXPECT_EQ(engine::Settings::Print::Size, 95);

  // The export panel and its button's caption.
  QTest::mouseClick(dialog.ui->Button6, Qt::LeftButton);
  EXPECT_TRUE(dialog.ui->Panel3->isVisible());
  EXPECT_EQ(dialog.ui->Button6->text(), "Exporter <<");
  QApplication::processEvents();
  dialog.grab().save(Shot("print-dialog-export.png"));
  // The button is a switch: the second click hides the panel and turns the arrows of the caption
  // back.
  QTest::mouseClick(dialog.ui->Button6, Qt::LeftButton);
  EXPECT_FALSE(dialog.ui->Panel3->isVisible());
  EXPECT_EQ(dialog.ui->Button6->text(), "Exporter >>");
}

// The pages of a PDF as pictures, through poppler's pdftoppm.
std::vector<QImage> PdfPages(const QString& pdf, int dpi) {
  const QString tool = QStandardPaths::findExecutable("pdftoppm");
  if (tool.isEmpty()) return {};
  const QString stem = pdf + "-page";
  QProcess::execute(tool, {"-r", QString::number(dpi), "-png", pdf, stem});
  std::vector<QImage> pages;
  // Reads the numbered pictures until one is missing. One digit is enough for the single page
  // expected, and up to nine pages would still be counted, so surplus pages are noticed.
  for (int i = 1; i < 10; ++i) {
    QImage page(stem + "-" + QString::number(i) + ".png");
    if (page.isNull()) break;
    pages.push_back(page);
  }
  return pages;
}

TEST_F(PrintTest, PrintingAFinishedGameMakesOnePdfPageWithTheDiagramAndTheList) {
  RecordFinishedMatchGame();
  ResetPrintSettings();
  const TempFolder folder;
  const QString pdf = QString::fromStdString((folder.path() / "game.pdf").string());
  // Set before the dialog is built, because the print button is enabled only when a printer could
  // be made.
  board::MakePrinter = [pdf] { return PdfPrinter(pdf); };
  board::TBkPrintDlg dialog(nullptr, false);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, testsupport::kPatienceMs)) << "the print dialog to show";
  ASSERT_TRUE(dialog.ui->Button1->isEnabled());
  QTest::mouseClick(dialog.ui->Button1, Qt::LeftButton);
  EXPECT_EQ(dialog.ModalResult(), platform::mrOk);
  ASSERT_TRUE(QFile::exists(pdf));
  // 50 dots per inch keeps the picture small: 210 mm * 50 / 25.4 is about 413 pixels and 297 mm
  // about 585.
  const std::vector<QImage> pages = PdfPages(pdf, 50);
  if (pages.empty()) GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
  ASSERT_EQ(pages.size(), 1u);
  const QImage& page = pages[0];
  page.save(Shot("printed-page.png"));
  // An A4 page at 50 dpi, printed within the printer's margins.
  EXPECT_NEAR(page.width(), 413, 2);
  EXPECT_NEAR(page.height(), 585, 2);
  // The header's frame near the top, the diagram's frame below it, the move
  // list under the diagram: three bands of ink, in that order.
  auto rowInk = [&](int y) { return BlackIn(page, QRect(0, y, page.width(), 1)); };
  // Rows are told apart by how much ink they hold. The first with ink over more than half the
  // width is the header's frame, since lines of text don't cover that much.
  int header = -1, list = -1;
  for (int y = 0; y < page.height(); ++y)
    if (rowInk(y) > page.width() / 2) {
      header = y;
      break;
    }
  ASSERT_GE(header, 0);
  EXPECT_LT(header, 60);
  // The diagram's horizontal frame lines span 0.8 of its width.
  int frames = 0;
  // Starts 60 rows below the header's first line so as to skip the header. The diagram's upper and
  // lower frame lines must both be found, hence at least two.
  for (int y = header + 60; y < page.height() * 3 / 4; ++y) frames += rowInk(y) > page.width() / 2;
  EXPECT_GE(frames, 2);
  // The last quarter of the page lies below the diagram. Only its left half is searched, where the
  // first of the two columns begins.
  for (int y = page.height() * 3 / 4; y < page.height() && list < 0; ++y)
    if (BlackIn(page, QRect(0, y, page.width() / 2, 1)) > 0) list = y;
  EXPECT_GT(list, 0);
}

// "&Configurer" lets the user choose where the page goes: here the file
// printer with another file, chosen in the set-up and then printed on by
// "&Imprimer".
TEST_F(PrintTest, TheSetUpChoosesThePrinterThatPrints) {
  RecordFinishedMatchGame();
  ResetPrintSettings();
  const TempFolder folder;
  const QString first = QString::fromStdString((folder.path() / "first.pdf").string());
  const QString chosen = QString::fromStdString((folder.path() / "chosen.pdf").string());
  board::MakePrinter = [first] { return PdfPrinter(first); };
  board::TBkPrintDlg dialog(nullptr, false);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  ASSERT_TRUE(dialog.ui->Button2->isEnabled());
  bool printerChoice = false;
  QString setUpButton;
  testsupport::ModalScript user;
  // The first condition picks any modal window other than the print dialog, whatever its type, and
  // the action then checks what it is.
  user.When([&dialog](QWidget* w) { return w != &dialog; }, [&](QWidget* setup) {
    // "printers" and "filename" are names of widgets inside Qt's own print dialog, so a different
    // kind of dialog yields null here.
    auto* printers = setup->findChild<QComboBox*>("printers");
    auto* file = setup->findChild<QLineEdit*>("filename");
    printerChoice = qobject_cast<QPrintDialog*>(setup) && printers && file;
    // An unexpected window is closed here. Otherwise its modal loop would hold up the click below
    // for good, and the case could not reach the assertion that reports it.
    if (!printerChoice) return qobject_cast<QDialog*>(setup)->reject();
    QImage(setup->grab().toImage()).save(Shot("print-setup.png"));
    // The caption is read before the click, which closes the window.
    setUpButton = setup->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->text();
    file->setText(chosen);
    QTest::mouseClick(setup->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
  });
  // Must come before the click on the set-up button, because that click returns only when the
  // set-up has been closed.
  user.Start();
  QTest::mouseClick(dialog.ui->Button2, Qt::LeftButton);
  EXPECT_TRUE(user.Done());
  ASSERT_TRUE(printerChoice) << "the set-up offers no choice of printer";
  EXPECT_EQ(setUpButton, "OK");  // it sets up, it does not print
  QTest::mouseClick(dialog.ui->Button1, Qt::LeftButton);
  EXPECT_EQ(dialog.ModalResult(), platform::mrOk);
  // The file proposed first must not exist at all, so the page went to the printer from the set-up
  // and not to both.
  EXPECT_FALSE(QFile::exists(first));
  ASSERT_TRUE(QFile::exists(chosen));
  const std::vector<QImage> pages = PdfPages(chosen, 50);
  if (pages.empty()) GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
  ASSERT_EQ(pages.size(), 1u);
  pages[0].save(Shot("printed-on-chosen-printer.png"));
  // The page has about 240,000 pixels at this resolution, so 1000 black ones rule out an empty
  // sheet.
  EXPECT_GT(BlackIn(pages[0], pages[0].rect()), 1000);
}

// Answers the next save question with `file` and records the question.
struct SaveAnswer {
  std::optional<QString> file;
  board::SaveFileQuestion asked;
  int count = 0;
  void Install() {
    board::AskSaveFileName = [this](QWidget*, const board::SaveFileQuestion& q) {
      asked = q;
      ++count;
      return file;
    };
  }
};

// In a BMP the bits per pixel are a two-byte number at offset 28, low byte first. Index 29 is the
// last one read, so at least 30 bytes are needed. Anything shorter or without the "BM" mark gives
// -1.
int BmpBitsPerPixel(const QString& file) {
  const std::string bytes = boardtest::ReadFile(file.toStdString());
  if (bytes.size() < 30 || bytes.substr(0, 2) != "BM") return -1;
  return static_cast<unsigned char>(bytes[28]) | static_cast<unsigned char>(bytes[29]) << 8;
}

TEST_F(PrintTest, BitmapExportWritesTheNamedFileInOneBitOrInColour) {
  RecordFinishedMatchGame();
  ResetPrintSettings();
  engine::Settings::Directories::Save = "/tmp";
  board::MakePrinter = [] { return std::unique_ptr<QPrinter>(); };
  const TempFolder folder;
  // Side 2's checkers and the pips in grey ink come out as a pattern of
  // alternating pixels at one bit, not as white.
  auto greyPatterns = [](const QImage& image) {
    int n = 0;
    for (int y = 0; y + 4 <= image.height(); ++y)
      for (int x = 0; x + 4 <= image.width(); ++x) {
        bool alternate = true;
        // A pixel whose i + j is even must equal the window's corner, and an odd one must be its
        // opposite. The first mismatch ends both loops through `alternate`.
        for (int j = 0; j < 4 && alternate; ++j)
          for (int i = 0; i < 4 && alternate; ++i)
            alternate = IsBlack(image.pixel(x + i, y + j)) == (IsBlack(image.pixel(x, y)) == ((i + j) % 2 == 0));
        n += alternate;
      }
    return n;
  };
  struct Case {
    bool noDithering, greyInk;
    // Dithering gives a file of 1 bit per pixel, and turning it off gives 24 bits. Grey ink is
    // combined only with 1 bit, where it has to become a pattern.
    int bits;
    const char* shot;
  } cases[] = {{false, false, 1, "export-1bit.png"},
               {false, true, 1, "export-1bit-grey-ink.png"},
               {true, false, 24, "export-colour.png"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shot);
    SaveAnswer answer;
    answer.file = QString::fromStdString((folder.path() / "partie.bmp").string());
    answer.Install();
    board::TBkPrintDlg dialog(nullptr, false);
    dialog.show();
    if (c.greyInk) {
      // CheckBox4 sits on the second tab, which must be in front before the mouse can reach the
      // box.
      QTest::mouseClick(dialog.ui->TabSet1, Qt::LeftButton, {}, dialog.ui->TabSet1->tabRect(1).center());
      Click(dialog.ui->CheckBox4);
      ASSERT_TRUE(dialog.ui->CheckBox4->isChecked());
    }
    // Opens the export panel, which holds CheckBox6 and Button5.
    QTest::mouseClick(dialog.ui->Button6, Qt::LeftButton);
    if (c.noDithering) Click(dialog.ui->CheckBox6);
    QTest::mouseClick(dialog.ui->Button5, Qt::LeftButton);
    EXPECT_EQ(answer.count, 1);
    EXPECT_EQ(answer.asked.ProposedName, "Partie.BMP");
    EXPECT_EQ(answer.asked.Folder, "/tmp");
    EXPECT_EQ(answer.asked.Title, "Exportation graphique");
    EXPECT_EQ(dialog.ModalResult(), platform::mrOk);
    // The flag changes how dark points are drawn, so it must be off again after the export, or the
    // next preview or print would use the export's fill.
    EXPECT_FALSE(board::BitmapExportFlag);
    EXPECT_EQ(BmpBitsPerPixel(*answer.file), c.bits);
    const QImage image(*answer.file);
    // The size comes from the settings ExpL and ExpH, and not from the preview or the paper.
    ASSERT_EQ(image.size(), QSize(320, 240));
    image.save(Shot(c.shot));
    // The header's frame is black in both; silver points only in colour.
    EXPECT_TRUE(IsBlack(image.pixel(0, 10)));
    bool silver = false;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) silver |= image.pixel(x, y) == qRgb(0xC0, 0xC0, 0xC0);
    // Silver is the fill without dithering. One bit per pixel has no room for it, so there it must
    // be absent.
    EXPECT_EQ(silver, c.noDithering);
    if (c.bits == 1) {
      EXPECT_EQ(greyPatterns(image) > 0, c.greyInk);
    }
  }
}

TEST_F(PrintTest, ExportsThatCannotBeMadeSayItOnceAndWriteNothing) {
  RecordFinishedMatchGame();
  const TempFolder folder;
  std::vector<std::string> shown;
  // Records each message in place of a window, which lets the case count them.
  engine::Ops.ShowMessage = [&](const std::string& text, int) {
    shown.push_back(text);
    return 1;
  };
  QString why;
  const QString huge = QString::fromStdString((folder.path() / "huge.bmp").string());
  // A bitmap no memory can hold (its lines alone are beyond what an image
  // can address) is refused before anything is drawn or written.
  EXPECT_FALSE(board::WritePageBitmap(huge, QSize(100000000, 10), true, QFont(), {}, &why));
  EXPECT_FALSE(QFile::exists(huge));
  EXPECT_EQ(why, "100000000 x 10");

  // A folder that does not exist: one message, the dialog stays open.
  ResetPrintSettings();
  board::MakePrinter = [] { return std::unique_ptr<QPrinter>(); };
  SaveAnswer answer;
  // The folder "none" is not created, so the file can't be opened for writing.
  answer.file = QString::fromStdString((folder.path() / "none" / "x.bmp").string());
  answer.Install();
  board::TBkPrintDlg dialog(nullptr, false);
  dialog.show();
  QTest::mouseClick(dialog.ui->Button6, Qt::LeftButton);
  QTest::mouseClick(dialog.ui->Button5, Qt::LeftButton);
  ASSERT_EQ(shown.size(), 1u);
  // Compares only the part before the first NUL character. If there is none, find returns npos and
  // substr yields the whole text.
  EXPECT_EQ(shown[0].substr(0, shown[0].find('\0')), engine::MsgText(engine::kMsgExportFailed));
  EXPECT_EQ(dialog.ModalResult(), platform::mrNone);
  // A cancelled question writes nothing and keeps the dialog open.
  answer.file.reset();
  QTest::mouseClick(dialog.ui->Button5, Qt::LeftButton);
  EXPECT_EQ(dialog.ModalResult(), platform::mrNone);
  // Still one message: a cancelled question is no failure and is not reported.
  EXPECT_EQ(shown.size(), 1u);
  EXPECT_FALSE(board::BitmapExportFlag);
}

TEST_F(PrintTest, TextExportEqualsTheGameTextWithTheDialogsCharacters) {
  RecordFinishedMatchGame();
  ResetPrintSettings();
  board::MakePrinter = [] { return std::unique_ptr<QPrinter>(); };
  const TempFolder folder;
  SaveAnswer answer;
  answer.file = QString::fromStdString((folder.path() / "partie.txt").string());
  answer.Install();
  board::TBkPrintDlg dialog(nullptr, false);
  dialog.show();
  QTest::mouseClick(dialog.ui->Button6, Qt::LeftButton);
  dialog.ui->TabSet2->setCurrentIndex(1);
  EXPECT_EQ(dialog.ui->Notebook2->currentIndex(), 1);
  EXPECT_TRUE(dialog.ui->CheckBox5->isChecked());  // ExpCadre
  // The box starts ticked from ExpCadre, so this click turns the thin frame off, which matches the
  // `false` passed to GameText below.
  Click(dialog.ui->CheckBox5);
  dialog.ui->Edit1->clear();
  QTest::keyClicks(dialog.ui->Edit1, "w");
  dialog.ui->Edit2->clear();
  QTest::keyClicks(dialog.ui->Edit2, "b");
  QTest::mouseClick(dialog.ui->Button5, Qt::LeftButton);
  EXPECT_EQ(answer.asked.ProposedName, "Partie.TXT");
  EXPECT_EQ(answer.asked.Title, "Exportation texte");
  EXPECT_EQ(dialog.ModalResult(), platform::mrOk);
  // "Pions blancs" is the character of side 2's checkers.
  EXPECT_EQ(boardtest::ReadFile(answer.file->toStdString()), engine::GameText(false, 'w', 'b'));
  // The thin frame and the export size are load only; the characters are stored.
  dialog.SaveSettings();
  // The box was unticked, yet the setting is still true: SaveSettings leaves it alone, while the
  // two characters are written.
  EXPECT_TRUE(engine::Settings::Print::ExpCadre);
  EXPECT_EQ(engine::Settings::Print::PionB, "w");
  EXPECT_EQ(engine::Settings::Print::PionN, "b");
  // An empty field can't supply a character, so saving falls back to "X". The 800 typed for the
  // export width is not stored, and ExpL keeps its 320.
  dialog.ui->Edit1->clear();
  dialog.ui->SpinEdit2->setValue(800);
  dialog.SaveSettings();
  EXPECT_EQ(engine::Settings::Print::PionB, "X");
  EXPECT_EQ(engine::Settings::Print::ExpL, 320);
}

TEST_F(PrintTest, TheBoardWindowsCommandsOpenTheDialogAndExportTheText) {
  RecordFinishedMatchGame();
  ResetPrintSettings();
  board::MakePrinter = [] { return std::unique_ptr<QPrinter>(); };
  board::TMainForm form{board::TMainForm::LayoutOnly{}};
  // Cancel still stores the settings.
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<board::TBkPrintDlg*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->ui->SpinEdit1->setValue(4);
    QTest::mouseClick(dialog->ui->Button3, Qt::LeftButton);
  });
  form.Imprime1Click();
  EXPECT_EQ(engine::Settings::Print::Col, 4);
  // The dialog is gone when the command returns, so the export that follows does not run
  // underneath it.
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

  // The menu's text export proposes the opponent's name, made safe.
  const TempFolder folder;
  // The separators and the colon turn into "_", giving ".._x_y_z", and the leading dots are then
  // dropped, which leaves "_x_y_z".
  Game.OpponentName = "../x/y:z";
  SaveAnswer answer;
  answer.file = QString::fromStdString((folder.path() / "bob.txt").string());
  answer.Install();
  form.ExporterenTXT1Click();
  EXPECT_EQ(answer.asked.ProposedName, "_x_y_z.TXT");
  EXPECT_EQ(answer.asked.DefaultSuffix, "TXT");
  // This command has no dialog to ask, so it uses the thin frame and the characters "X" and "O"
  // held in the settings.
  EXPECT_EQ(boardtest::ReadFile(answer.file->toStdString()), engine::GameText(true, 'X', 'O'));
}

TEST_F(PrintTest, EnglishAndSpanishTextsComeFromTheArchives) {
  board::MakePrinter = [] { return std::unique_ptr<QPrinter>(); };
  // The fixture does not restore the archive path or the language, so the case keeps the path and
  // puts both back at the end. The loop uses only EXPECT checks, which don't leave the function
  // early.
  const std::string archive = components::ArchivePath;
  struct Case {
    int language;
    const char* archive;
    const char* print;
    const char* tab;
  } cases[] = {{engine::kLanguageEnglish, "US.DAT", "&Print", "Printer"},
               {engine::kLanguageSpanish, "SP.DAT", "&Imprimir", "Impresora"}};
  for (const Case& c : cases) {
    // Language and archive are set before the dialog is built, since its captions are already
    // translated when the constructor returns.
    engine::Settings::Display::Langage = c.language;
    components::ArchivePath = (boardtest::ProgramDataDir() / c.archive).string();
    board::TBkPrintDlg dialog;
    EXPECT_EQ(dialog.ui->Button1->text(), QString::fromUtf8(c.print));
    EXPECT_EQ(dialog.ui->TabSet1->tabText(1), QString::fromUtf8(c.tab));
    if (c.language == engine::kLanguageEnglish) {
      dialog.show();
      dialog.grab().save(Shot("print-dialog-en.png"));
    }
  }
  engine::Settings::Display::Langage = engine::kLanguageFrench;
  components::ArchivePath = archive;
}

TEST(SafeFileName, ReducesOutsideNamesToASafeStem) {
  struct Case {
    const char* name;
    // The length is cut to `max`, so ten letters with 4 give "abcd". Only leading dots and spaces
    // are dropped: "../../etc/passwd" first becomes ".._.._etc_passwd" and then "_.._etc_passwd",
    // with the inner dots kept. A byte such as \xe9 passes unchanged, while a tab becomes "_".
    std::size_t max;
    const char* expected;
  } cases[] = {{"Bob", 40, "Bob"},
               {"../../etc/passwd", 40, "_.._etc_passwd"},
               {"a\\b:c*d?e\"f<g>h|i", 40, "a_b_c_d_e_f_g_h_i"},
               {" .hidden", 40, "hidden"},
               {"tab\there", 40, "tab_here"},
               {"Joueur\xe9", 40, "Joueur\xe9"},
               {"abcdefghij", 4, "abcd"}};
  for (const Case& c : cases) EXPECT_EQ(engine::SafeFileName(c.name, c.max), c.expected) << c.name;
}

}  // namespace
