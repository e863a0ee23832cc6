// The stored messages: the per-user store DATA/<NICK>.MES (headerless 310-byte
// records, the message fetched last first) and the lobby's hidden list of
// message lines (StoredMessageLines) built from it. A line reads
//   number ":" flag ":" sender ":" date-and-time ":" text
// with flag "A" protected, "T" read, "F" unread. A message longer than 200
// characters travels and is kept as several pieces joined by the byte 0xA3:
// each piece but the first starts with it, each but the last ends with it.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lobby {

inline constexpr std::size_t kStoredRecordSize = 310;
inline constexpr std::size_t kStoredSenderField = 20;
inline constexpr std::size_t kStoredTimeField = 20;
inline constexpr std::size_t kStoredDateField = 10;
inline constexpr std::size_t kStoredTextField = 254;
inline constexpr std::size_t kMessagePieceLength = 200;
inline constexpr char kPieceJoin = '\xA3';

struct StoredMessage {
  std::string Sender;
  std::string Time;  // the date-and-time text after its first 10 characters
  std::string Date;  // its first 10 characters
  std::string Text;
  bool Protected = false;
  bool Read = false;
  bool operator==(const StoredMessage&) const = default;
};

// One record, field by field; strings cut to their fields.
std::array<char, kStoredRecordSize> EncodeStoredMessage(const StoredMessage& message);
// A record's lengths are clamped to their fields.
StoredMessage DecodeStoredMessage(std::string_view record);

// Every whole record of the file (a short tail is ignored); nothing when the
// file cannot be opened.
std::optional<std::vector<StoredMessage>> ReadMessageFile(const std::filesystem::path& file);
// Writes a temporary file beside `file` and renames it over; false (and the
// old file untouched) on any error.
bool WriteMessageFile(const std::filesystem::path& file, const std::vector<StoredMessage>& messages);

std::string MessageLine(int number, const StoredMessage& message);
StoredMessage ParseMessageLine(std::string_view line);
// The line's fields: flag, sender, date-and-time, text (empty when absent).
char MessageFlag(std::string_view line);
std::string MessageSender(std::string_view line);  // without a leading "$"
std::string MessageDate(std::string_view line);
std::string MessageTextField(std::string_view line);
// The line with another flag.
std::string WithMessageFlag(std::string_view line, char flag);
// Its text starts with 0xA3 (only the text field's first byte counts, so a
// "£" inside a message never hides it).
bool IsContinuationLine(std::string_view line);

// The store of the current login: DATA/<NICK>.MES in the data folder, and
// DATA/MESSAGE.DAT there that is read in its place when it is missing.
std::filesystem::path MessageStorePath();
std::filesystem::path MessageFallbackPath();

// Read since the connection opened (cleared with the lists).
extern bool MessagesLoaded;

// LoadMessages: once per connection, the hidden list from the store. True
// when a file was read.
bool LoadMessages();
// SaveMessages: the hidden list to the store, when it was loaded.
bool SaveMessages();

// Indexes in the hidden list of the lines the visible list shows, in its
// order (the message fetched last first, continuations left out).
std::vector<int> VisibleMessageIndexes();
// The message that starts at that hidden line, its pieces joined.
std::string JoinedMessageText(int hiddenIndex);
// Opening marks the message read (unless protected); answers its text.
std::string OpenMessage(int hiddenIndex);
// Protected becomes read, anything else protected. Answers the new flag.
char ToggleProtection(int hiddenIndex);
// Deletes the message and its continuation lines.
void DeleteMessage(int hiddenIndex);
// Deletes every message that is not protected, continuations with them.
void DeleteUnprotectedMessages();
// A full store makes room for one more line by deleting its oldest
// messages that are not protected; false when only protected ones are left.
bool MakeRoomForMessage();
// The number that a new line of the hidden list starts with: one more than
// any line has.
int NextMessageNumber();

// The "@Mess:" commands of a memo: 200-character pieces joined by 0xA3. A
// text that starts with 0xA3 gets a blank in front so that it cannot pass
// for a continuation; the recipient is cut to a nickname's length.
std::vector<std::string> MessageCommands(std::string_view recipient, std::string_view memo);

}  // namespace lobby
