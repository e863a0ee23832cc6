// One printable page of the current game: a header banner, the board diagram
// and the move list in one to five columns. The same routine draws the
// print preview, the printed page and the exported bitmap; only the painter's
// device and the page size differ.
#pragma once

#include <QDateTime>
#include <QPainter>
#include <QPoint>
#include <QString>

#include <functional>
#include <vector>

namespace board {

// The board size in percent (10 to 100) and the preview page size, as the
// print dialog last set them.
extern int PrintBoardSize;
extern int PreviewPageWidth;
extern int PreviewPageHeight;

// The clock of the header's date line (tests set their own).
extern std::function<QDateTime()> PageClock;

// The parts of the page the print dialog's boxes select.
struct PageParts {
  bool Header = true;  // "&Nom des joueurs"
  bool Board = true;   // "&Position des pions"
  bool Moves = true;   // "&Liste des mouvements"
  int Columns = 1;     // 1 to 5
};

// The move list as laid out on a page: its font size, line height and each
// line's top-left corner.
struct MoveListLayout {
  int FontSize = 1;
  int LineHeight = 0;
  int Rows = 0;
  int ColumnWidth = 0;
  struct Line {
    QString Text;
    QPoint TopLeft;
  };
  std::vector<Line> Lines;
};
// Sets the painter's font size for the list below y0 on a page W x H and
// places its lines.
MoveListLayout LayOutMoveList(QPainter& canvas, int y0, int W, int H, int columns);

// The state line of the header (who is to move and what they must do).
QString PageStateLine();
// A date-time format of the message table ("dd/mm/yyyy hh:nn") in Qt's terms.
QString QtDateTimeFormat(const QString& format);

// Fills the page white and draws the selected parts from the top down, in the
// painter's font (its family and style; the sizes are fitted here).
void DrawGamePage(QPainter& canvas, int W, int H, const PageParts& parts);

}  // namespace board
