// choose: the computer player's play, for comparing it with other programs.
// One input line = 26 counts of the side to move (as for `plays`), two dice
// and optionally a profile name; one output line = the position after the
// chosen play as 26 counts ("none" when the roll has no play). The built-in
// Expert profile stands in for any name (as for a profile not found). The
// bear-off table is read from DATA/ENDGAME.DAT beside the program.
#include <filesystem>
#include <iostream>
#include <string>

#include "computer/BearOff.h"
#include "computer/BoardText.h"
#include "computer/Player.h"
#include "engine/PlayerFiles.h"
#include "computer/Search.h"

int main() {
  std::ios::sync_with_stdio(false);
  std::error_code ec;
  const auto here = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
  std::string error;
  if (!computer::LoadEndgameTable((here / "DATA" / "ENDGAME.DAT").string(), &error))
    std::cerr << "choose: no bear-off table (" << error << ")\n";
  computer::CurrentStyle = computer::StyleOf(engine::ExpertProfile());
  std::string line, profile;
  int number = 0, status = 0;
  while (std::getline(std::cin, line)) {
    ++number;
    computer::PointBoard board{};
    int a = 0, b = 0;
    if (!computer::ParseBoardLine(line, board, a, b, profile, error)) {
      std::cerr << "choose: line " << number << ": " << error << "\n";
      std::cout << "error\n";
      status = 1;
      continue;
    }
    computer::EvalContext ctx;  // money play, cube 1, side 1 to move
    ctx.S = computer::CurrentStyle;
    computer::SearchHooks hooks;
    hooks.Poll = [] { return false; };
    const engine::ComputerPlay play = computer::Searcher(ctx, hooks).Choose(board, a, b);
    if (play.From[0] == 0) {
      std::cout << "none\n";
      continue;
    }
    for (int i = 0; i < 4; ++i)
      if (play.From[i] != 0) computer::ApplyDie(board, play.From[i], i < 2 ? play.Dice[i] : play.Dice[0]);
    std::cout << computer::FormatBoard(board) << '\n';
  }
  return status;
}
