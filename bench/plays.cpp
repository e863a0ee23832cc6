// plays: the distinct positions after every legal play, for comparing any
// other move generator with ours. One input line = 26 counts of the side to
// move (index 0 the opponent's bar, 1-24 its points from its home, 25 its own
// bar, positive = its checkers) and two dice; one output line = the resulting
// positions as 26 counts each, separated by ";" (empty when no play).
#include <iostream>
#include <set>
#include <string>

#include "computer/BoardText.h"
#include "computer/Moves.h"

int main() {
  std::ios::sync_with_stdio(false);
  computer::TMoveList list;
  std::string line, rest, error;
  int number = 0, status = 0;
  while (std::getline(std::cin, line)) {
    ++number;
    computer::PointBoard board{};
    int a = 0, b = 0;
    if (!computer::ParseBoardLine(line, board, a, b, rest, error)) {
      std::cerr << "plays: line " << number << ": " << error << "\n";
      std::cout << "error\n";
      status = 1;
      continue;
    }
    computer::GenerateMoves(board, a, b, list, false);
    std::set<computer::PointBoard> seen;
    bool first = true;
    for (const auto& play : list) {
      if (!seen.insert(play.Board).second) continue;
      if (!first) std::cout << ';';
      std::cout << computer::FormatBoard(play.Board);
      first = false;
    }
    std::cout << '\n';
  }
  return status;
}
