// Writes a UI message file from its readable source.
//
//   mkmessages <required numbers> <source.txt> <output.DAT>
//
// The source has one "number<TAB>label<TAB>text" line per message (UTF-8;
// "\n" in a text is a line break; lines starting with "#" are comments).
// The output holds records 0 to the highest number, empty where a number
// has no line. The build fails on a number out of range or given twice, a
// missing required number, a character with no Windows-1252 byte, a text
// holding "@" or byte 0xB5 (they mean a blank and a line break), or a
// record too long for its length byte.
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "engine/Messages.h"
#include "platform/base/Cp1252.h"

namespace {

int Fail(const std::string& where, const std::string& what) {
  std::cerr << where << ": " << what << "\n";
  return 1;
}

std::string Unescape(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      out += '\0';
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return Fail("mkmessages", "usage: mkmessages <required> <source> <output>");
  std::set<int> required;
  {
    std::ifstream in(argv[1]);
    if (!in) return Fail(argv[1], "cannot read");
    std::string word;
    while (in >> word) {
      if (word[0] == '#') {
        std::getline(in, word);
        continue;
      }
      required.insert(std::stoi(word));
    }
  }
  std::ifstream in(argv[2]);
  if (!in) return Fail(argv[2], "cannot read");
  std::map<int, std::string> records;
  std::string line;
  for (int lineNo = 1; std::getline(in, line); ++lineNo) {
    const std::string where = std::string(argv[2]) + ":" + std::to_string(lineNo);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const auto tab1 = line.find('\t');
    const auto tab2 = tab1 == std::string::npos ? tab1 : line.find('\t', tab1 + 1);
    if (tab2 == std::string::npos) return Fail(where, "expected number<TAB>label<TAB>text");
    int number = -1;
    try {
      number = std::stoi(line.substr(0, tab1));
    } catch (...) {
    }
    if (number < 0 || number >= engine::kMessageCount) return Fail(where, "message number out of range");
    if (records.count(number)) return Fail(where, "message " + std::to_string(number) + " given twice");
    const std::string label = line.substr(tab1 + 1, tab2 - tab1 - 1);
    if (label.empty() || label.find(' ') != std::string::npos) return Fail(where, "a label is one word");
    const std::string utf8 = Unescape(line.substr(tab2 + 1));
    const std::string text = platform::Utf8ToCp1252(utf8, 0);
    if (platform::Cp1252ToUtf8(text) != utf8)
      return Fail(where, "a character has no Windows-1252 byte");
    if (text.find('@') != std::string::npos || text.find('\xB5') != std::string::npos)
      return Fail(where, "\"@\" and \"\xC2\xB5\" cannot be written in a message");
    if (text.empty() && required.count(number)) return Fail(where, "empty text");
    const std::string record = engine::EncodeMessageRecord(label, text, number % 10);
    if (record.size() > 255) return Fail(where, "message too long for its record");
    if (engine::DecodeMessageRecord(record) != text) return Fail(where, "record does not read back");
    records[number] = record;
  }
  for (const int n : required) {
    if (!records.count(n)) return Fail(argv[2], "message " + std::to_string(n) + " is missing");
  }
  std::ostringstream out;
  const int last = records.empty() ? -1 : records.rbegin()->first;
  for (int n = 0; n <= last; ++n) {
    const std::string& r = records[n];
    out << static_cast<char>(r.size()) << r;
  }
  std::ofstream file(argv[3], std::ios::binary);
  file << out.str();
  if (!file.flush()) return Fail(argv[3], "cannot write");
  return 0;
}
