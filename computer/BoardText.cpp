/*
 * Writes a board as 26 blank-separated counts, and reads such a line back together with two dice
 * and a trailing remark, giving a reason when it refuses.
 */
#include "computer/BoardText.h"

#include <sstream>

namespace computer {

std::string FormatBoard(const PointBoard& b) {
  std::string out;
  for (int k = 0; k < 26; ++k) {
    if (k) out += ' ';
    out += std::to_string(b[k]);
  }
  return out;
}

bool ParseBoardLine(const std::string& line, PointBoard& board, int& a, int& b, std::string& rest,
                    std::string& error) {
  std::istringstream in(line);
  // Wider than the board's 8-bit counts, so that 300 reaches the range check instead of wrapping
  // to 44.
  long values[28];
  for (int i = 0; i < 28; ++i) {
    if (!(in >> values[i])) {
      error = "expected 26 counts and two dice, found " + std::to_string(i) + " numbers";
      return false;
    }
  }
  // The board is filled while the counts are checked, so a refused line may leave it changed; a, b
  // and rest are set after the last check.
  for (int k = 0; k < 26; ++k) {
    if (values[k] < -15 || values[k] > 15) {
      error = "count " + std::to_string(values[k]) + " at index " + std::to_string(k) + " is out of range";
      return false;
    }
    board[k] = static_cast<std::int8_t>(values[k]);
  }
  if (!IsValidPointBoard(board, &error)) return false;
  if (values[26] < 1 || values[26] > 6 || values[27] < 1 || values[27] > 6) {
    error = "dice must be 1 to 6";
    return false;
  }
  a = static_cast<int>(values[26]);
  b = static_cast<int>(values[27]);
  std::getline(in, rest);
  const auto first = rest.find_first_not_of(" \t\r");
  const auto last = rest.find_last_not_of(" \t\r");
  rest = first == std::string::npos ? std::string() : rest.substr(first, last - first + 1);
  return true;
}

}  // namespace computer
