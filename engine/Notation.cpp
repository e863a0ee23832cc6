/*
 * Writes positions and the game record as text. PlayText builds a play from up to four part moves:
 * PartMoveText writes each one, MergePartMoves joins those that continue each other, and repeats
 * are folded. EntryText feeds it from a record entry, MoveListLines walks the linked entries, and
 * GameText puts a board drawing, a status line and the move list together. From-points and board
 * counts reach PlayText from the mover's view, with the opponent's checkers negative. The notation
 * style is read from the settings on each use.
 */
#include "engine/Notation.h"

#include <algorithm>
#include <cstdlib>

#include "platform/base/Files.h"
#include "engine/GameState.h"
#include "engine/Operations.h"
#include "engine/PositionRecord.h"
#include "engine/Settings.h"
#include "engine/TextRoutines.h"

namespace engine {

int NotationStyle() { return Settings::Rules::Notation ? 1 : 0; }

namespace {

enum Msg {
  kMsgHalf1 = 2,      // points 1-12 in style 1
  kMsgHalf2 = 3,      // points 13-24 in style 1
  kMsgNoMove = 4,
  kMsgWhiteToMove = 7,
  kMsgBlackToMove = 8,
  kMsgGameEnd = 19,
  kMsgDouble = 23,
  kMsgTake = 24,
  kMsgBeaver = 25,
  kMsgDrop = 26,
  kMsgResign = 27,
  kMsgNotRolled = 31,
  kMsgDiceJoin = 109,
  kMsgToRoll = 242,
  kMsgRolled = 243,
  kMsgGameOver = 244,
  kMsgCubeAt = 245,
  kMsgCubeWhite = 246,
  kMsgCubeBlack = 247,
};

std::string Msg(int n) { return Ops.MessageText(n); }

char Separator() { return NotationStyle() == 1 ? '-' : '/'; }

}  // namespace

std::string PointText(int p, bool isDestination, Side side) {
  const bool style1 = NotationStyle() == 1;
  // Style 1 names points the same way for both sides, so Black's own numbering is mirrored first.
  // Black's 20 becomes 5 in the first half; White's 18 is 7 in the second half. The bar and off
  // swap between 25 and 0, which the next test treats alike.
  if (style1 && side == kBlack) p = 25 - p;
  // In style 0 the same off-board number reads "B" as the start of a move and "0" as its end;
  // style 1 writes "0" for both.
  if (p <= 0 || p >= 25) return style1 || isDestination ? "0" : "B";
  if (!style1) return std::to_string(p);
  return p <= 12 ? Msg(kMsgHalf1) + std::to_string(p) : Msg(kMsgHalf2) + std::to_string(25 - p);
}

std::string PartMoveText(int from, int die, Side side, const PointBoard& board) {
  if (from == 0) return Msg(kMsgNoMove) + " ";
  const int to = from - die;
  // from > die keeps the index at 1 or more: bearing off from 3 with a 5 gives to = -2, which must
  // not reach the board and is written as "0". With -1 on point 5, a 3 played from 8 reads "8/5*"
  // in style 0.
  const bool hit = from > die && to <= 25 && board[static_cast<std::size_t>(to)] < 0;
  if (NotationStyle() == 1)
    return PointText(from, false, side) + (hit ? "x" : "-") + PointText(to, true, side) + " ";
  return PointText(from, false, side) + "/" + PointText(to, true, side) + (hit ? "*" : "") + " ";
}

void MergePartMoves(std::string& a, std::string& b) {
  const char sep = Separator();
  // The trailing blank has to go before the comparison, or "8 " would not equal "8".
  const std::string ta = TrimBlanks(a), tb = TrimBlanks(b);
  // A hit in style 1 reads "x" in place of "-", so a hitting first move has
  // no separator here and never merges; in style 0 its "*" keeps it apart.
  const std::size_t pa = ta.find(sep);
  const std::size_t pb = NotationStyle() == 1 ? tb.find_first_of("-x") : tb.find(sep);
  // A text that was already merged away is empty and has no separator, so it drops out of later
  // pairs here.
  if (pa == std::string::npos || pb == std::string::npos) return;
  // Merges only when the first move ends where the second starts: "13/8" and "8/3" become "13/3".
  // The four characters taken from the second text leave room for its hit mark, so "8/3*" gives
  // "13/3*".
  if (ta.substr(pa + 1, 3) != tb.substr(0, pb)) return;
  a = ta.substr(0, pa) + tb.substr(pb, 4) + " ";
  b.clear();
}

std::string PlayText(Side side, const PointBoard& board, const std::array<int, 4>& from, int die1, int die2) {
  // The second part move uses the second die. The third and fourth exist only in a doublet, where
  // both dice are equal, so die1 serves for them.
  std::array<std::string, 4> t = {PartMoveText(from[0], die1, side, board), PartMoveText(from[1], die2, side, board),
                                  PartMoveText(from[2], die1, side, board), PartMoveText(from[3], die1, side, board)};
  // The result stays in t[i] and can grow with each later j: 13/10, 10/7, 7/4 and 4/1 end as a
  // single 13/1.
  for (int i = 0; i < 3; ++i)
    for (int j = i + 1; j < 4; ++j) MergePartMoves(t[i], t[j]);
  const std::string noMove = Msg(kMsgNoMove) + " ";
  // Runs after merging, so whole chains are compared. 8/5 8/5 6/3 6/3 becomes "(8/5)x2 (6/3)x2".
  // Repeated "no move" texts are reduced to one without brackets or a count, and cleared texts,
  // which also equal each other, stay empty.
  for (int i = 0; i < 3; ++i) {
    int same = 0;
    for (int j = i + 1; j < 4; ++j)
      if (t[j] == t[i]) {
        t[j].clear();
        ++same;
      }
    if (same > 0 && !t[i].empty() && t[i] != noMove)
      t[i] = "(" + TrimBlanks(t[i]) + ")x" + std::to_string(same + 1) + " ";
  }
  std::string text = t[0] + t[1];
  if (die1 == die2) text += t[2] + t[3];
  return text;
}

std::string EntryText(const TRecordEntry& entry) {
  const PositionRecord& pos = entry.Position;
  if (pos.Dice[0] == 0 && pos.Dice[1] == 0) return Msg(kMsgNotRolled);
  const Side side = SideOfSideByte(pos.SideByte);
  PointBoard counts = CountsOfRecord(pos);
  // PartMoveText recognises a hit by a negative count on the mover's own point number, so Black's
  // board has to be turned round.
  if (side == kBlack) counts = MirrorBoard(counts);
  std::array<int, 4> from{};
  // Only slots with a die are mirrored. An unused slot must keep its 0, as 25 would be written as
  // a move from the bar.
  for (std::size_t i = 0; i < 4; ++i)
    from[i] = side == kBlack && entry.Die[i] != 0 ? 25 - entry.From[i] : entry.From[i];
  return std::to_string(pos.Dice[0]) + ":" + std::to_string(pos.Dice[1]) + " " +
         PlayText(side, counts, from, entry.Die[0], entry.Die[1]);
}

std::vector<std::string> MoveListLines() {
  std::vector<std::string> lines;
  bool end = false;
  for (const TRecordEntry* e = GameRecord.First(); e && !end; e = e->Next) {
    const std::string indent = e->Position.SideByte == kBlack ? "    " : "";
    if (e->Next && e->Next->Position.CubeWord != e->Position.CubeWord) {
      // A cube action at the start of this turn. A cube word of 0 (only a
      // final entry holds one) reads as 1 rather than dividing by it.
      const int here = std::max(1, std::abs(static_cast<int>(e->Position.CubeWord)));
      // The ratio of the next cube word to this one tells the action: 2 to 4 gives 2, a take; 2 to
      // 8 gives 4, a beaver; 2 to 0 gives 0, a drop. Other ratios count as a resignation, such as
      // 2 to -2, where the words differ but the ratio is 1.
      const int q = std::abs(static_cast<int>(e->Next->Position.CubeWord)) / here;
      std::string action;
      if (q == 0) {
        action = Msg(kMsgDouble) + " / " + Msg(kMsgDrop);
        end = true;
      } else if (q == 2) {
        action = Msg(kMsgDouble) + " / " + Msg(kMsgTake);
      } else if (q == 4) {
        action = Msg(kMsgDouble) + " / " + Msg(kMsgBeaver);
      } else {
        action = Msg(kMsgResign) + " / ";
        end = true;
      }
      lines.push_back(indent + action);
    }
    // After a drop or a resignation the entry's own play is replaced by the game-end line, and the
    // loop then stops.
    if (!end && (e->Position.SideByte == kWhite || e->Position.SideByte == kBlack)) lines.push_back(indent + EntryText(*e));
    else lines.push_back(Msg(kMsgGameEnd));
  }
  return lines;
}

int MoveListLineCount() {
  int lines = 0;
  for (const TRecordEntry* e = GameRecord.First(); e; e = e->Next)
    lines += e->Next && e->Next->Position.CubeWord != e->Position.CubeWord ? 2 : 1;
  return lines;
}

// ---------------------------------------------------------------------------
// Text export

namespace {

constexpr int kLines = 15;
constexpr int kMaxMarks = 5;

using Drawing = std::array<std::string, kLines>;

// Each line is 44 characters wide, and the columns used in GameText depend on this layout. One
// number row serves top and bottom because each half counts 1 to 12: point 24 stands in the column
// headed 1. The line-drawing bytes are box characters of the old DOS code pages, so they need such
// a code page to show properly.
Drawing BoardTemplate(bool lineDrawing) {
  const std::string numbers = "   12 11 10 9  8  7       6  5  4  3  2  1  ";
  const char v = lineDrawing ? '\xB3' : '|';
  auto frame = [&](char left, char tee, char right) {
    const char h = lineDrawing ? '\xC4' : '-';
    return " " + std::string(1, left) + std::string(18, h) + tee + std::string(3, h) + tee + std::string(18, h) + right;
  };
  const std::string middle = " " + std::string(1, v) + std::string(18, ' ') + v + "   " + v + std::string(18, ' ') + v;
  Drawing d;
  d[0] = d[14] = numbers;
  d[1] = lineDrawing ? frame('\xDA', '\xC2', '\xBF') : frame('+', '+', '+');
  d[13] = lineDrawing ? frame('\xC0', '\xC1', '\xD9') : frame('+', '+', '+');
  for (int line = 2; line <= 12; ++line) d[line] = middle;
  d[7] = " " + std::string(1, v) + std::string(18, ' ') + v + "Bar" + v + std::string(18, ' ') + v;
  return d;
}

// Marks `count` checkers in a column from `firstLine` (1-based) going down
// (step 1) or up (step -1): one per line up to five, else four and the count.
void MarkColumn(Drawing& d, int column, int firstLine, int step, int count, char side1Char, char side2Char) {
  if (count == 0) return;
  const char mark = count > 0 ? side1Char : side2Char;
  const int n = std::abs(count);
  const int marks = n > kMaxMarks ? kMaxMarks - 1 : n;
  for (int k = 0; k < marks; ++k) d[firstLine - 1 + k * step][column - 1] = mark;
  if (n > kMaxMarks) {
    const std::string digits = std::to_string(n);
    std::string& line = d[firstLine - 1 + (kMaxMarks - 1) * step];
    // Overwrites as many characters as the number has, so the line keeps its width. Seven checkers
    // show as four marks and "7"; with 12 the second digit uses the blank column beside it.
    line.replace(static_cast<std::size_t>(column - 1), digits.size(), digits);
  }
}

}  // namespace

std::string GameText(bool lineDrawing, char side2Char, char side1Char) {
  const PointBoard counts = MakePointBoard(Game.Board, kWhite);
  Drawing d = BoardTemplate(lineDrawing);
  for (int i = 0; i < 6; ++i) {
    MarkColumn(d, 42 - 3 * i, 3, 1, counts[24 - i], side1Char, side2Char);  // 24 down to 19
    MarkColumn(d, 19 - 3 * i, 3, 1, counts[18 - i], side1Char, side2Char);  // 18 down to 13
    MarkColumn(d, 4 + 3 * i, 13, -1, counts[12 - i], side1Char, side2Char);  // 12 up to 7
    MarkColumn(d, 27 + 3 * i, 13, -1, counts[6 - i], side1Char, side2Char);  // 6 up to 1
  }
  MarkColumn(d, 23, 7, -1, counts[kBarPoint1], side1Char, side2Char);
  MarkColumn(d, 23, 9, 1, counts[kBarPoint2], side1Char, side2Char);

  std::string out;
  auto line = [&out](const std::string& s) { out += s + "\r\n"; };
  for (const std::string& s : d) line(s);
  line("");
  std::string status = Msg(Game.SideToMove == kBlack ? kMsgBlackToMove : kMsgWhiteToMove) + " ";
  switch (Game.GamePhase) {
    case kPhaseStartOfTurn: status += Msg(kMsgToRoll); break;
    case kPhaseMoving:
      status += Msg(kMsgRolled) + " " + std::to_string(Game.Dice[0]) + Msg(kMsgDiceJoin) + std::to_string(Game.Dice[1]);
      break;
    case kPhaseGameOver: status += Msg(kMsgGameOver); break;
    default: break;
  }
  line(status);
  // A cube that nobody owns gets no line.
  if (Game.CubeOwner != kNoSide)
    line(Msg(kMsgCubeAt) + std::to_string(Game.CubeValue) + Msg(Game.CubeOwner == kWhite ? kMsgCubeWhite : kMsgCubeBlack));

  for (const std::string& s : MoveListLines()) line(s);
  return out;
}

std::error_code ExportGameText(const std::string& fileName, bool lineDrawing, char side2Char, char side1Char) {
  // The whole text is built before the write starts; a failure comes back only as the returned
  // error code, so the caller has to look at it.
  return platform::WriteFileAtomically(fileName, GameText(lineDrawing, side2Char, side1Char));
}

}  // namespace engine
