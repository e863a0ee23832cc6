/*
 * Loads the numbered interface texts from a file of scrambled records, each preceded by one length
 * byte. InitMessageTable picks the language and tries the fallbacks, LoadMessageTableFrom fills
 * MsgTable in file order, and DecodeMessageRecord turns each record into text. EncodeMessageRecord
 * does the reverse. MsgText returns references into the table, so loading again changes the text
 * behind a reference that is still held.
 */
#include "engine/Messages.h"

#include <algorithm>
#include <fstream>

#include "engine/Folders.h"
#include "engine/Operations.h"
#include "engine/Scramble.h"

namespace engine {

std::array<std::string, kMessageCount> MsgTable;
std::array<std::string, 4> GameValueTexts;
std::string PendingListText;

namespace {

constexpr char kLineBreak = '\xB5';


void SetGameValueTexts() {
  for (std::size_t g = 1; g <= 3; ++g) GameValueTexts[g] = MsgTable[kMsgSingleGame + g - 1];
}

}  // namespace

const std::string& MsgText(int n) {
  static const std::string empty;
  return n >= 0 && n < kMessageCount ? MsgTable[static_cast<std::size_t>(n)] : empty;
}

std::string_view MessageFileName(int language) {
  switch (language) {
    case kLanguageFrench: return "String.DAT";
    case kLanguageSpanish: return "StringSP.DAT";
    default: return "StringUS.DAT";
  }
}

std::string DecodeMessageRecord(std::string_view stored) {
  std::string text = Unscrambled(stored, true);
  if (text.size() > 255) text.resize(255);
  // Only the first blank ends the label, since blanks of the text itself are stored as "@". "M7
  // Hello@there" gives "Hello there"; a record without a blank is kept whole.
  if (const auto blank = text.find(' '); blank != std::string::npos) text.erase(0, blank + 1);
  for (char& c : text) {
    if (c == '@') c = ' ';
    else if (c == kLineBreak) c = '\0';
  }
  return text;
}

// The label must not contain a blank, because decoding cuts at the first one and the rest of the
// label would end up in the text.
std::string EncodeMessageRecord(std::string_view label, std::string_view text, int keyOffset) {
  std::string plain(label);
  plain += ' ';
  for (const char c : text) plain += c == ' ' ? '@' : c == '\0' ? kLineBreak : c;
  return ScrambleWithOffset(plain, keyOffset, true);
}

std::error_code LoadMessageTableFrom(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  // Returns before the table is cleared, so a file that cannot be opened leaves the earlier texts
  // in place.
  if (!in) return std::make_error_code(std::errc::no_such_file_or_directory);
  for (auto& entry : MsgTable) entry.clear();
  for (int k = 0; k < kMessageCount; ++k) {
    const int length = in.get();
    // The end of the file at a record boundary is no error: a file may hold fewer than
    // kMessageCount records, and the remaining texts stay empty.
    if (length == std::char_traits<char>::eof()) break;
    std::string stored(static_cast<std::size_t>(length), '\0');
    in.read(stored.data(), length);
    if (in.gcount() != length) {
      // A record cut short: keep what came before it.
      SetGameValueTexts();
      return std::make_error_code(std::errc::io_error);
    }
    MsgTable[static_cast<std::size_t>(k)] = DecodeMessageRecord(stored);
  }
  SetGameValueTexts();
  return {};
}

std::error_code LoadMessageTable(int language) {
  return LoadMessageTableFrom(DataFile(ProgramFolder, MessageFileName(language)));
}

bool InitMessageTable(int& language) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // The French file is looked for whatever language was chosen, so its absence turns Spanish into
  // English too.
  if (!fs::exists(DataFile(ProgramFolder, MessageFileName(kLanguageFrench)), ec)) {
    language = kLanguageEnglish;
    if (!fs::exists(DataFile(ProgramFolder, MessageFileName(kLanguageEnglish)), ec)) {
      Ops.ExitProgram(1);
      return false;
    }
  }
  // A missing or unreadable file of the chosen language gives the English
  // texts, then the French ones, rather than blank messages.
  for (const int l : {language, int{kLanguageEnglish}, int{kLanguageFrench}}) {
    const std::error_code error = LoadMessageTable(l);
    // A file that did not open left MsgTable as it was, so texts found there say nothing about
    // this attempt. A file cut short is accepted if it gave at least one text.
    const bool opened = error != std::errc::no_such_file_or_directory;
    if (opened && std::any_of(MsgTable.begin(), MsgTable.end(), [](const std::string& t) { return !t.empty(); }))
      break;
  }
  PendingListText = MsgText(kMsgPendingList);
  return true;
}

}  // namespace engine
