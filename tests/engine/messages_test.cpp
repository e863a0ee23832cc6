/*
 * Checks the message tables: the shipped language files, the decoding of one record, files that
 * are too short, too long or damaged, and the choice of language at startup. The load functions
 * return something true on failure, while InitMessageTable returns true on success. Loading fills
 * global tables, so each check of MsgText, GameValueTexts or PendingListText depends on the latest
 * load.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/Folders.h"
#include "engine/Messages.h"
#include "engine/Operations.h"
#include "engine/Scramble.h"
#include "support/TempFolder.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Takes several numbers per line and skips empty lines and those starting with #. Reading a line
// stops at its first word that is not a number. The environment variable must be set, since a path
// cannot be built from a null pointer.
std::vector<int> RequiredNumbers() {
  std::ifstream in(fs::path(std::getenv("DICEBROOK_SOURCE_DIR")) / "data/messages/required.txt");
  std::vector<int> numbers;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    for (int n; words >> n;) numbers.push_back(n);
  }
  return numbers;
}

// A record is one length byte followed by its bytes, so an entry may hold at most 255. Opening the
// file truncates it, which lets a test write the same path again.
void WriteRecords(const fs::path& file, const std::vector<std::string>& stored) {
  std::ofstream out(file, std::ios::binary);
  for (const auto& s : stored) out << static_cast<char>(s.size()) << s;
}

}  // namespace

TEST(MessageFiles, EveryUsedNumberHasATextInEachLanguage) {
  ProgramFolder = std::getenv("DICEBROOK_PROGRAM_DIR");
  const std::vector<int> required = RequiredNumbers();
  // A missing list would give an empty vector and a loop that checks nothing; the count catches
  // that.
  ASSERT_GT(required.size(), 200u);
  for (const int language : {kLanguageFrench, kLanguageEnglish, kLanguageSpanish}) {
    ASSERT_FALSE(LoadMessageTable(language)) << language;
    for (const int n : required) EXPECT_FALSE(MsgText(n).empty()) << "language " << language << " message " << n;
    EXPECT_EQ(GameValueTexts[2], "Gammon");
  }
  LoadMessageTable(kLanguageFrench);
  EXPECT_EQ(MsgText(kMsgOk), "O&k");
  EXPECT_EQ(MsgText(57), "Voulez-vous vraiment quitter ");  // blanks come back, the last one too
  EXPECT_EQ(MsgText(kMsgSingleGame), "Partie simple");
  EXPECT_EQ(GameValueTexts[1], "Partie simple");
  LoadMessageTable(kLanguageEnglish);
  EXPECT_EQ(MsgText(kMsgYes), "&Yes");
  // Numbers outside the table, below 0 or from 400 up, give an empty text.
  EXPECT_EQ(MsgText(-1), "");
  EXPECT_EQ(MsgText(400), "");
}

// Decoding is given no offset, so records scrambled with 4, 0 and 7 must all be readable from
// their bytes alone. Without a blank there is no label to remove, and the whole text stays.
TEST(MessageFiles, RecordDecoding) {
  // "@" is a blank, byte 0xB5 a line break; the label and its blank go.
  EXPECT_EQ(DecodeMessageRecord(ScrambleWithOffset("Label Deux@lignes\xB5suite", 4, true)),
            std::string("Deux lignes\0suite", 17));
  EXPECT_EQ(DecodeMessageRecord(ScrambleWithOffset("NoBlank", 0, true)), "NoBlank");
  EXPECT_EQ(DecodeMessageRecord(""), "");
  const std::string text("Bonjour \xE9t\xE9\0ligne", 17);
  EXPECT_EQ(DecodeMessageRecord(EncodeMessageRecord("Hello", text, 7)), text);
}

TEST(MessageFiles, ShortLongAndDamagedFiles) {
  TempFolder folder;
  const fs::path file = folder.path() / "DATA" / "StringUS.DAT";
  // 258 records: the third game value is missing.
  std::vector<std::string> stored;
  // Fills records 0 to 257. Game value 2 comes from record 257, so value 3 would need record 258
  // and stays empty.
  for (int n = 0; n < 258; ++n) stored.push_back(EncodeMessageRecord("L", "m" + std::to_string(n), n % 10));
  WriteRecords(file, stored);
  ASSERT_FALSE(LoadMessageTableFrom(file));
  EXPECT_EQ(MsgText(257), "m257");
  EXPECT_EQ(GameValueTexts[2], "m257");
  EXPECT_EQ(GameValueTexts[3], "");

  // More than 400 records: the rest is ignored.
  for (int n = 258; n < 420; ++n) stored.push_back(EncodeMessageRecord("L", "m" + std::to_string(n), 0));
  WriteRecords(file, stored);
  ASSERT_FALSE(LoadMessageTableFrom(file));
  EXPECT_EQ(MsgText(399), "m399");

  // A record cut short keeps what came before it and reports the error.
  std::ofstream(file, std::ios::binary | std::ios::app);
  std::string bytes;
  for (int n = 0; n < 3; ++n) {
    const std::string r = EncodeMessageRecord("L", "x" + std::to_string(n), 0);
    bytes += static_cast<char>(r.size()) + r;
  }
  // Promises 64 bytes, but only five follow.
  bytes += '\x40';
  bytes += "short";
  std::ofstream(file, std::ios::binary) << bytes;
  EXPECT_TRUE(LoadMessageTableFrom(file));
  EXPECT_EQ(MsgText(2), "x2");
  // The load before this one had put "m3" here, so an empty text shows that old entries are
  // cleared before reading.
  EXPECT_EQ(MsgText(3), "");
  EXPECT_TRUE(LoadMessageTableFrom(folder.path() / "none"));
}

TEST(MessageFiles, InitFallsBackToEnglish) {
  TempFolder folder;
  ProgramFolder = folder.path();
  int language = kLanguageFrench;
  const EngineOps saved = Ops;
  int exitCode = -1;
  Ops.ExitProgram = [&](int code) { exitCode = code; };
  EXPECT_FALSE(InitMessageTable(language));  // no file at all: the program ends
  EXPECT_EQ(exitCode, 1);
  Ops = saved;

  // kMsgPendingList indexes this vector unchecked, so it must stay below 186.
  std::vector<std::string> stored(186, EncodeMessageRecord("L", "", 0));
  stored[kMsgPendingList] = EncodeMessageRecord("Loading", "Loading...", 5);
  WriteRecords(folder.path() / "DATA" / "StringUS.DAT", stored);
  EXPECT_TRUE(InitMessageTable(language));
  // A missing French file changes the caller's language to English, unlike the Spanish case at the
  // end, which keeps its language.
  EXPECT_EQ(language, kLanguageEnglish);
  EXPECT_EQ(PendingListText, "Loading...");

  stored[kMsgPendingList] = EncodeMessageRecord("Loading", "Chargement...", 5);
  WriteRecords(folder.path() / "DATA" / "String.Dat", stored);  // found whatever its case
  language = kLanguageFrench;
  EXPECT_TRUE(InitMessageTable(language));
  EXPECT_EQ(language, kLanguageFrench);
  EXPECT_EQ(PendingListText, "Chargement...");

  // Spanish without a usable StringSP.DAT: the English texts, still Spanish.
  stored[kMsgPendingList] = EncodeMessageRecord("Loading", "Loading...", 5);
  WriteRecords(folder.path() / "DATA" / "StringUS.DAT", stored);
  // The empty string means that no file is written; "\x05" announces five bytes and none follow.
  for (const char* spanish : {"", "\x05"}) {  // none; a first record cut short
    const fs::path file = folder.path() / "DATA" / "StringSP.DAT";
    fs::remove(file);
    if (*spanish) std::ofstream(file, std::ios::binary) << spanish;
    language = kLanguageSpanish;
    EXPECT_TRUE(InitMessageTable(language));
    EXPECT_EQ(language, kLanguageSpanish);
    // The French load left "Chargement..." here, so in the first round this text can only come
    // from the English file.
    EXPECT_EQ(PendingListText, "Loading...") << (*spanish ? "cut short" : "missing");
  }
}
