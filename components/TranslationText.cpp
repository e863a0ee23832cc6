/*
 * Converts translation lines between the Windows-1252 bytes the program works on and the escaped
 * UTF-8 that translators edit, splits a readable file into lines, and compares names.
 * ReadableLines leaves escapes as they are, so its lines still have to go through LineFromReadable
 * before they match the program's form.
 */
#include "components/TranslationText.h"

#include <algorithm>
#include <stdexcept>

#include "platform/base/Cp1252.h"

namespace components {

std::string ReadableLine(std::string_view line) {
  std::string escaped;
  for (char c : line) {
    // Escaping precedes the conversion, which would otherwise turn bytes 253 and 254 into ordinary
    // letters.
    if (c == kCrByte) escaped += "\\r";
    else if (c == kLfByte) escaped += "\\n";
    else if (c == '\\') escaped += "\\\\";
    else escaped += c;
  }
  return platform::Cp1252ToUtf8(escaped);
}

std::string LineFromReadable(std::string_view readable) {
  // A byte no character maps to stands in for the unmappable ones.
  const std::string bytes = platform::Utf8ToCp1252(readable, '\x81');
  std::string line;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\x81') throw std::invalid_argument("a character Windows-1252 lacks");
    if (c == kCrByte || c == kLfByte) throw std::invalid_argument("the characters \xC3\xBD and \xC3\xBE are reserved");
    if (c != '\\') {
      line += c;
      continue;
    }
    // A backslash at the very end yields '\0' here and is refused below as an unknown escape.
    const char next = i + 1 < bytes.size() ? bytes[++i] : '\0';
    if (next == 'r') line += kCrByte;
    else if (next == 'n') line += kLfByte;
    else if (next == '\\') line += '\\';
    else throw std::invalid_argument("unknown escape after a backslash");
  }
  return line;
}

std::vector<std::string> ReadableLines(std::string_view fileText) {
  std::vector<std::string> lines;
  while (!fileText.empty()) {
    const std::size_t end = fileText.find('\n');
    std::string_view line = fileText.substr(0, end);
    fileText = end == std::string_view::npos ? std::string_view() : fileText.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    lines.emplace_back(line);
  }
  return lines;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
  // The four-iterator form also compares the lengths, so a mere prefix is not equal.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace components
