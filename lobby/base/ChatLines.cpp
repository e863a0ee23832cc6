/*
 * Takes apart chat lines of the form "(label)text" and builds the chat export. The first brackets
 * alone decide where a label ends, so in a labelled line brackets later in the text change
 * nothing. ChatExportLines picks a label for each line and folds every finished output line into a
 * check value, which it adds last.
 */
#include "lobby/base/ChatLines.h"

#include "lobby/base/Text.h"

namespace lobby {

std::string SafeChatLine(std::string_view line) {
  std::string out(line.substr(0, kChatLineMax));
  // The cast keeps bytes from 0x80 up, such as the strip mark 0xA7, from comparing as negative and
  // being blanked.
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == '\x7F') c = ' ';
  return out;
}

std::string ChatLabel(std::string_view line) {
  const std::size_t open = line.find('(');
  const std::size_t close = line.find(')');
  // In ")(" the close comes first; without this test the length below would wrap around.
  if (open == std::string_view::npos || close == std::string_view::npos || close < open) return {};
  return std::string(line.substr(open + 1, close - open - 1));
}

std::string ChatCorrespondent(std::string_view line) {
  std::string label = ChatLabel(line);
  if (!label.empty() && label.front() == '$') label.erase(0, 1);
  return label;
}

std::string ChatText(std::string_view line) {
  const std::size_t close = line.find(')');
  return std::string(close == std::string_view::npos ? line : line.substr(close + 1));
}

bool IsOwnChatLine(std::string_view line) { return line.size() > 1 && line[1] == '$'; }

std::uint32_t FoldCheckValue(std::uint32_t value, std::string_view written) {
  for (std::size_t i = 1; i < written.size(); ++i) {
    const auto code = static_cast<unsigned char>(written[i]);
    // The first byte is skipped, so "AB" folded into 0 gives 66 x 2 = 132.
    if (code != ' ') value ^= static_cast<std::uint32_t>(code) * static_cast<std::uint32_t>(i + 1);
  }
  return value;
}

std::vector<std::string> ChatExportLines(const std::vector<std::string>& lines, std::string_view nickname,
                                         std::string_view opponent) {
  std::vector<std::string> out;
  std::uint32_t check = kChatExportSeed;
  for (const std::string& line : lines) {
    std::string label, text;
    if (line.find(')') != std::string::npos) {
      label = IsOwnChatLine(line) ? MessageText(79) + ChatCorrespondent(line) : MessageText(78) + ChatLabel(line);
      text = ChatText(line);
    } else if (!line.empty() && line.front() == kOwnStripMark) {
      label = MessageText(78) + std::string(nickname);
      text = " " + line.substr(1);
    } else {
      label = MessageText(78) + std::string(opponent);
      text = line;
    }
    out.push_back(label + " : " + text);
    // Label and separator count too, so this must follow the push.
    check = FoldCheckValue(check, out.back());
  }
  out.push_back(std::to_string(check));
  return out;
}

}  // namespace lobby
