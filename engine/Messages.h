// The UI message table: the texts the code shows at run time, numbered 0 to
// 399 and read at start-up from the message file of the language. A text may
// hold NUL bytes, which separate the lines of a multi-line message.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace engine {

inline constexpr int kMessageCount = 400;

// Languages as the settings store them.
inline constexpr int kLanguageNone = 0;
inline constexpr int kLanguageFrench = 1;
inline constexpr int kLanguageEnglish = 2;
inline constexpr int kLanguageSpanish = 3;

// Message numbers the engine itself names.
inline constexpr int kMsgCancel = 99;          // second button of a confirmation
inline constexpr int kMsgPendingList = 185;    // a list being fetched
inline constexpr int kMsgYes = 211;            // buttons of a question
inline constexpr int kMsgNo = 212;
inline constexpr int kMsgOk = 213;
inline constexpr int kMsgSingleGame = 256;     // 256-258: the game values
inline constexpr int kMsgUnlimitedLength = 350;
// Failures that are told to the user (the numbers after 350 are free).
inline constexpr int kMsgSettingsNotSaved = 360;
inline constexpr int kMsgStatisticsNotSaved = 361;
inline constexpr int kMsgGameNotSaved = 362;
inline constexpr int kMsgExportFailed = 363;

extern std::array<std::string, kMessageCount> MsgTable;
// Entries 1 to 3: the texts of messages 256 to 258 (entry 0 unused).
extern std::array<std::string, 4> GameValueTexts;
// Message 185, which the lobby compares its list lines with.
extern std::string PendingListText;

// Message n; an empty text for a number outside the table.
const std::string& MsgText(int n);

// DATA/String.DAT, DATA/StringUS.DAT or DATA/StringSP.DAT (English for any
// other language).
std::string_view MessageFileName(int language);

// Fills the table from the language's file in the program folder. On a read
// error the entries read so far stay and the error is returned.
std::error_code LoadMessageTable(int language);
std::error_code LoadMessageTableFrom(const std::filesystem::path& file);

// Start-up: falls back to English when the French file is missing (changing
// `language`), loads the table and sets PendingListText. When not even the
// English file is there the program ends with exit code 1 (false). Another
// language's file that is missing or unreadable gives the English texts
// (then the French ones), `language` unchanged.
bool InitMessageTable(int& language);

// One stored record's text: unscrambled, its label and blank removed, "@"
// made a blank and byte 0xB5 a line break (NUL).
std::string DecodeMessageRecord(std::string_view stored);
// The stored record of a label and a text (line breaks as NUL), scrambled
// with the given key offset. Blanks become "@" and line breaks byte 0xB5;
// a text cannot hold "@" or 0xB5 itself.
std::string EncodeMessageRecord(std::string_view label, std::string_view text, int keyOffset);

}  // namespace engine
