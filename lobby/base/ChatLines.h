// Chat lines as the chat window and the board's strip keep them:
//   "(" sender ")" text       a received line
//   "($" recipient ")" text   a line the user sent
// and the strip's own "\xA7- " text and the opponent's "- " text. Senders
// and texts come from other players: a line is kept as plain text, bounded,
// with its control bytes made blanks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lobby {

inline constexpr std::size_t kChatListMax = 150;
inline constexpr std::size_t kChatLineMax = 1024;
inline constexpr char kOwnStripMark = '\xA7';
// The export's check value starts from this.
inline constexpr std::uint32_t kChatExportSeed = 0x5DEECE66u;

std::string SafeChatLine(std::string_view line);

// The text between the first "(" and the first ")" (empty without both),
// its "$" kept.
std::string ChatLabel(std::string_view line);
// The label without a leading "$": the other player of the line.
std::string ChatCorrespondent(std::string_view line);
// What follows the first ")" (the whole line without one).
std::string ChatText(std::string_view line);
// The user's own line: its second character is "$".
bool IsOwnChatLine(std::string_view line);

// The export: one line label " : " text per list line, then the check value
// as a decimal line. A strip line (no ")") is labelled by who wrote it: own
// lines (0xA7) with the user's nickname, the others with the opponent.
std::vector<std::string> ChatExportLines(const std::vector<std::string>& lines, std::string_view nickname,
                                         std::string_view opponent);
// Folds one written line into the check value: every byte from the second
// on that is not a blank XORs in its code times its 1-based position.
std::uint32_t FoldCheckValue(std::uint32_t value, std::string_view written);

}  // namespace lobby
