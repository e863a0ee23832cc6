/*
 * Draws one page of the current game with any painter, working from the top down. DrawGamePage
 * hands each part the height left by the parts before it: the header takes a tenth, the board a
 * share set by PrintBoardSize, the move list the rest. Font sizes are measured against the
 * painter's own device, so the same code serves screens, bitmaps and printers. The painter's pen,
 * brush and font are changed and not restored.
 */
#include "board/GamePage.h"

#include <QFontMetrics>

#include <cmath>

#include "board/BoardDiagram.h"
#include "engine/GameRecord.h"
#include "engine/GameState.h"
#include "engine/MatchSetup.h"
#include "engine/Messages.h"
#include "engine/Notation.h"
#include "platform/Text.h"

namespace board {

int PrintBoardSize = 100;
int PreviewPageWidth = 0;
int PreviewPageHeight = 0;
std::function<QDateTime()> PageClock = [] { return QDateTime::currentDateTime(); };

namespace {

// These values are indexes into the engine's message table and must stay in step with it.
enum PageMessage {
  kMsgWhitePlayer = 100,
  kMsgBlackPlayer = 101,
  kMsgPrintedOn = 102,
  kMsgDateTimeFormat = 103,
  kMsgWhiteState = 104,
  kMsgBlackState = 105,
  kMsgNewGameLine = 106,
  kMsgToRoll = 107,
  kMsgToPlay = 108,
  kMsgDiceJoin = 109,
  kMsgGameEnded = 110,
};

// The widest move line the column width is fitted to.
constexpr const char* kSampleLine = "   6:2 N1-N3 N1xN2 B5xB8 N2-N5";
constexpr int kTitleMax = 50;

QString Msg(int n) { return platform::ToQString(engine::MsgText(n)); }
int Round(double x) { return static_cast<int>(std::lrint(x)); }
// The metrics are taken for the painter's device because the same point size covers a different
// number of pixels on a printer and on a bitmap.
int LineHeight(QPainter& canvas) { return QFontMetrics(canvas.font(), canvas.device()).height(); }
int TextWidth(QPainter& canvas, const QString& text) {
  return QFontMetrics(canvas.font(), canvas.device()).horizontalAdvance(text);
}

// The old canvas's text output: (x, y) is the top-left of the line.
void TextOut(QPainter& canvas, int x, int y, const QString& text) {
  // drawText places the baseline at the given point, so the ascent is added to make y the top of
  // the line.
  canvas.drawText(QPoint(x, y + QFontMetrics(canvas.font(), canvas.device()).ascent()), text);
}

// Tries point sizes on a copy of the font, then sets the largest that keeps the sample line within
// w; family and style stay as they were.
void FitFontToWidth(QPainter& canvas, int w) {
  QFont font = canvas.font();
  const QString sample = QString::fromLatin1(kSampleLine);
  const int size = LargestFittingSize(w, [&](int s) {
    font.setPointSize(s);
    return QFontMetrics(font, canvas.device()).horizontalAdvance(sample);
  });
  font.setPointSize(size);
  canvas.setFont(font);
}

// The title has the upper half, and two rows share the lower half. With h = 200 the names start at
// y + 100 and the state and date at y + 150, in a font fitted to 50 pixels. Right-hand texts are
// measured first so that they end 10 pixels from the edge.
void DrawPageHeader(QPainter& canvas, int x, int y, int w, int h) {
  canvas.drawRect(CornerRect(x, y, x + w, y + h).adjusted(0, 0, -1, -1));
  FitFontToPixelHeight(canvas, h / 2);
  const QString title = (QStringLiteral("DiceBrook ") + QString::fromLatin1(engine::kVersionText)).left(kTitleMax);
  TextOut(canvas, x + (w - TextWidth(canvas, title)) / 2, y + 1, title);
  FitFontToPixelHeight(canvas, h / 4);
  const QString name1 = platform::ToQString(engine::Game.PlayerName[0]);
  const QString name2 = platform::ToQString(engine::Game.PlayerName[1]);
  TextOut(canvas, x + 10, y + 2 * h / 4, Msg(kMsgWhitePlayer) + "  : " + name1);
  const QString right = name2 + " : " + Msg(kMsgBlackPlayer);
  TextOut(canvas, x + w - 10 - TextWidth(canvas, right), y + 2 * h / 4, right);
  const QString date = Msg(kMsgPrintedOn) + PageClock().toString(QtDateTimeFormat(Msg(kMsgDateTimeFormat)));
  TextOut(canvas, x + w - 10 - TextWidth(canvas, date), y + 3 * h / 4, date);
  TextOut(canvas, x + 10, y + 3 * h / 4, PageStateLine());
}

}  // namespace

// Translates run by run of equal letters, ignoring case: "dd/mm/yyyy hh:nn" becomes "dd/MM/yyyy
// HH:mm". Other letters are quoted so that Qt prints them as they stand.
QString QtDateTimeFormat(const QString& format) {
  QString out;
  bool afterHour = false;
  for (qsizetype i = 0; i < format.size();) {
    const QChar c = format[i].toLower();
    qsizetype n = 1;
    while (i + n < format.size() && format[i + n].toLower() == c) ++n;
    const char k = c.toLatin1();
    if (k == 'd' || k == 'y' || k == 's') out += QString(n, QChar(k));
    else if (k == 'h') out += QString(n, QChar('H'));
    else if (k == 'n') out += QString(n, QChar('m'));
    else if (k == 'm') out += QString(n, afterHour && n <= 2 ? QChar('m') : QChar('M'));
    else if (c.isLetter()) out += "'" + format.mid(i, n) + "'";
    else out += format.mid(i, n);
    // An "m" run means minutes only when the last letter run was hours. Separators leave the flag
    // alone, so in "hh:mm" the colon does not turn the minutes into a month.
    if (c.isLetter()) afterHour = k == 'h';
    i += n;
  }
  return out;
}

QString PageStateLine() {
  const engine::GameState& g = engine::Game;
  if (g.GamePhase == engine::kPhaseNewGame) return Msg(kMsgNewGameLine);
  QString line = Msg(g.SideToMove == engine::kWhite ? kMsgWhiteState : kMsgBlackState) + " ";
  // A double gives four part moves, so left counts those still to play; it matters only when both
  // dice are equal.
  const int d1 = g.Dice[0], d2 = g.Dice[1], left = 4 - g.PartMoves;
  switch (g.GamePhase) {
    case engine::kPhaseStartOfTurn: line += Msg(kMsgToRoll); break;
    case engine::kPhaseMoving:
      if ((d1 == 0 && d2 == 0) || (d1 == d2 && left <= 0)) {
        line += Msg(kMsgToRoll);
      } else if (d1 == d2) {
        // A double 5 with one part move made prints "5 (x3)" after the message; with a single move
        // left the count is omitted.
        line += Msg(kMsgToPlay) + QString::number(d1);
        if (left > 1) line += " (x" + QString::number(left) + ")";
      } else {
        line += Msg(kMsgToPlay);
        // A die of 0 is left out, and the joining text appears only when both dice are shown.
        if (d1 != 0) line += QString::number(d1);
        if (d1 != 0 && d2 != 0) line += Msg(kMsgDiceJoin);
        if (d2 != 0) line += QString::number(d2);
      }
      break;
    case engine::kPhaseGameOver:
    case engine::kPhaseEnded: line += Msg(kMsgGameEnded); break;
    default: break;
  }
  return line;
}

MoveListLayout LayOutMoveList(QPainter& canvas, int y0, int W, int H, int columns) {
  MoveListLayout layout;
  // The clamp also keeps the divisions below from dividing by zero.
  columns = std::clamp(columns, 1, 5);
  layout.ColumnWidth = W / columns;
  FitFontToWidth(canvas, layout.ColumnWidth);
  const int count = engine::MoveListLineCount();
  // With no moves Rows stays 0 and no lines are placed, though the painter's font has already been
  // changed.
  if (count == 0) return layout;
  // The extra row makes room for the remainder of the division: 31 lines in 3 columns give 11
  // rows, filled 11, 11 and 9.
  layout.Rows = count / columns + 1;
  // The width fit comes first; only when the rows would run past the page bottom is the font
  // fitted again, to the height available for each row.
  if (layout.Rows * LineHeight(canvas) + y0 > H) FitFontToPixelHeight(canvas, (H - y0) / layout.Rows);
  layout.FontSize = canvas.font().pointSize();
  layout.LineHeight = LineHeight(canvas);
  int s = 0;
  for (const std::string& text : engine::MoveListLines()) {
    layout.Lines.push_back({platform::ToQString(text),
                            QPoint((s / layout.Rows) * layout.ColumnWidth, y0 + (s % layout.Rows) * layout.LineHeight)});
    ++s;
  }
  return layout;
}

void DrawGamePage(QPainter& canvas, int W, int H, const PageParts& parts) {
  canvas.setBrush(Qt::white);
  canvas.setPen(Qt::NoPen);
  canvas.drawRect(0, 0, W, H);
  canvas.setPen(QPen(Qt::black, 1));
  int y = 0;
  if (parts.Header) {
    DrawPageHeader(canvas, 0, 0, W, H / 10);
    y = H / 10;
  }
  if (parts.Board) {
    const int rest = H - y;
    // The board is 0.8 times as high as it is wide. When the height left is the smaller side, the
    // factor 1.25 undoes that ratio: 800 pixels left on a page 1200 wide give, at 100 percent, a
    // width of 1000 and a height of 800.
    const int size = W <= rest ? Round(W * 0.01 * PrintBoardSize) : Round(rest * 0.01 * PrintBoardSize * 1.25);
    DrawBoardDiagram(canvas, (W - size) / 2, y, size, Round(0.8 * size));
    y += Round(0.8 * size);
  }
  if (parts.Moves) {
    const MoveListLayout list = LayOutMoveList(canvas, y, W, H, parts.Columns);
    // Set again because drawing the board may have left another pen in the painter.
    canvas.setPen(QPen(Qt::black, 1));
    canvas.setBackgroundMode(Qt::TransparentMode);
    for (const MoveListLayout::Line& line : list.Lines) TextOut(canvas, line.TopLeft.x(), line.TopLeft.y(), line.Text);
  }
}

}  // namespace board
