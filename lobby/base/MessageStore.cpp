/*
 * Moves messages between a file of fixed-size records, text lines in the shared list
 * StoredMessageLines, and the commands that send them. LoadMessages fills the list from the file
 * in reverse, the other functions work on it by index, and SaveMessages reverses it again on the
 * way out. The list therefore runs from the oldest line at the front to the newest at the back,
 * with the pieces of a long message on consecutive lines. Saving does nothing until a load has
 * been tried.
 */
#include "lobby/base/MessageStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <charconv>
#include <system_error>

#include "engine/Folders.h"
#include "lobby/base/Players.h"
#include "lobby/base/Text.h"

namespace lobby {

namespace fs = std::filesystem;

// Guards both directions: a second load would insert the file's messages again, and a save before
// the load would replace the store with a list that lacks them.
bool MessagesLoaded = false;

namespace {

// Each string takes one length byte plus its field: 0 + 21 = 21, 21 + 21 = 42, 42 + 11 = 53, 53 +
// 255 = 308. The two flag bytes then end the record at 310.
constexpr std::size_t kSenderAt = 0, kTimeAt = 21, kDateAt = 42, kTextAt = 53, kProtectedAt = 308, kReadAt = 309;

void PutString(std::array<char, kStoredRecordSize>& record, std::size_t at, std::size_t field, std::string_view text) {
  text = text.substr(0, field);
  record[at] = static_cast<char>(text.size());
  std::copy(text.begin(), text.end(), record.begin() + static_cast<std::ptrdiff_t>(at + 1));
}

std::string GetString(std::string_view record, std::size_t at, std::size_t field) {
  // Read as unsigned, since a length above 127 would be negative in a signed char and turn into a
  // huge size. The caller must pass a full record.
  const std::size_t length = std::min<std::size_t>(static_cast<unsigned char>(record[at]), field);
  return std::string(record.substr(at + 1, length));
}

// Positions of the first four colons of a line (npos when missing).
std::array<std::size_t, 4> Colons(std::string_view line) {
  // Four colons are enough because the text comes last and may hold colons of its own. One inside
  // the flag, sender or date would shift the fields after it.
  std::array<std::size_t, 4> at{};
  std::size_t from = 0;
  for (auto& c : at) {
    c = from == std::string_view::npos ? std::string_view::npos : line.find(':', from);
    from = c == std::string_view::npos ? c : c + 1;
  }
  return at;
}

// Index 0 is the flag, 3 the text. A field whose closing colon is missing runs to the end of the
// line, as the text does by design.
std::string Field(std::string_view line, int index) {
  const auto at = Colons(line);
  if (at[static_cast<std::size_t>(index)] == std::string_view::npos) return {};
  const std::size_t begin = at[static_cast<std::size_t>(index)] + 1;
  const std::size_t end = index < 3 ? at[static_cast<std::size_t>(index) + 1] : std::string_view::npos;
  return std::string(line.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin));
}

bool ValidIndex(int index) { return index >= 0 && index < static_cast<int>(StoredMessageLines.size()); }

std::string WithoutJoins(std::string text) {
  // The end goes first and emptiness is tested again, so a piece that is a single join byte
  // becomes empty.
  if (!text.empty() && text.back() == kPieceJoin) text.pop_back();
  if (!text.empty() && text.front() == kPieceJoin) text.erase(0, 1);
  return text;
}

}  // namespace

std::array<char, kStoredRecordSize> EncodeStoredMessage(const StoredMessage& m) {
  // Zero-filled, so the bytes behind a short string are the same on every write.
  std::array<char, kStoredRecordSize> record{};
  PutString(record, kSenderAt, kStoredSenderField, m.Sender);
  PutString(record, kTimeAt, kStoredTimeField, m.Time);
  PutString(record, kDateAt, kStoredDateField, m.Date);
  PutString(record, kTextAt, kStoredTextField, m.Text);
  record[kProtectedAt] = m.Protected ? 1 : 0;
  record[kReadAt] = m.Read ? 1 : 0;
  return record;
}

StoredMessage DecodeStoredMessage(std::string_view record) {
  StoredMessage m;
  if (record.size() < kStoredRecordSize) return m;
  m.Sender = GetString(record, kSenderAt, kStoredSenderField);
  m.Time = GetString(record, kTimeAt, kStoredTimeField);
  m.Date = GetString(record, kDateAt, kStoredDateField);
  m.Text = GetString(record, kTextAt, kStoredTextField);
  m.Protected = record[kProtectedAt] != 0;
  m.Read = record[kReadAt] != 0;
  return m;
}

std::optional<std::vector<StoredMessage>> ReadMessageFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<StoredMessage> messages;
  std::array<char, kStoredRecordSize> record;
  // The read fails on a tail shorter than a record, which ends the loop before it is decoded. The
  // count bounds the list whatever the file's size.
  while (messages.size() < kBlockLinesMax && in.read(record.data(), record.size()))
    messages.push_back(DecodeStoredMessage(std::string_view(record.data(), record.size())));
  return messages;
}

bool WriteMessageFile(const fs::path& file, const std::vector<StoredMessage>& messages) {
  if (file.empty()) return false;
  // In the same folder, so that the rename stays within one file system and replaces the old file
  // in one step.
  const fs::path temporary = fs::path(file).concat(".new");
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  bool ok = true;
  for (const StoredMessage& m : messages) {
    const auto record = EncodeStoredMessage(m);
    std::size_t done = 0;
    // A write may take fewer bytes than asked, so the loop goes on from where it stopped.
    while (ok && done < record.size()) {
      const ssize_t n = ::write(fd, record.data() + done, record.size() - done);
      if (n < 0) ok = false;
      else done += static_cast<std::size_t>(n);
    }
  }
  // The calls stand left of "&& ok" so that they run after a failed write too and the descriptor
  // is closed. Syncing before the rename keeps the new name from pointing at data not yet on disk.
  ok = ::fsync(fd) == 0 && ok;
  ok = ::close(fd) == 0 && ok;
  std::error_code error;
  if (ok) fs::rename(temporary, file, error);
  if (!ok || error) {
    fs::remove(temporary, error);
    return false;
  }
  return true;
}

std::string MessageLine(int number, const StoredMessage& m) {
  // Protection hides the read state: a protected unread message becomes "A", which
  // ParseMessageLine turns back into protected and read.
  const char flag = m.Protected ? 'A' : m.Read ? 'T' : 'F';
  return std::to_string(number) + ':' + flag + ':' + m.Sender + ':' + m.Date + m.Time + ':' + m.Text;
}

StoredMessage ParseMessageLine(std::string_view line) {
  StoredMessage m;
  const char flag = MessageFlag(line);
  m.Protected = flag == 'A';
  m.Read = flag == 'A' || flag == 'T';
  m.Sender = Field(line, 1).substr(0, kStoredSenderField);
  const std::string moment = Field(line, 2);
  m.Date = moment.substr(0, kStoredDateField);
  // The date and time are joined without a separator and split at 10 characters; substr would
  // throw on a shorter text without this test.
  if (moment.size() > kStoredDateField) m.Time = moment.substr(kStoredDateField, kStoredTimeField);
  m.Text = Field(line, 3).substr(0, kStoredTextField);
  return m;
}

char MessageFlag(std::string_view line) {
  const std::string flag = Field(line, 0);
  return flag.empty() ? 'F' : flag.front();
}

std::string MessageSender(std::string_view line) {
  std::string sender = Field(line, 1);
  if (!sender.empty() && sender.front() == '$') sender.erase(0, 1);
  return sender;
}

std::string MessageDate(std::string_view line) { return Field(line, 2); }
std::string MessageTextField(std::string_view line) { return Field(line, 3); }

std::string WithMessageFlag(std::string_view line, char flag) {
  const auto at = Colons(line);
  // Without a character after the first colon there is no flag to replace, and the line comes back
  // unchanged.
  if (at[0] == std::string_view::npos || at[0] + 1 >= line.size()) return std::string(line);
  std::string out(line);
  out[at[0] + 1] = flag;
  return out;
}

bool IsContinuationLine(std::string_view line) {
  const std::string text = Field(line, 3);
  return !text.empty() && text.front() == kPieceJoin;
}

fs::path MessageStorePath() {
  // Keeping just the last path component holds the store inside DATA. An empty name gives an empty
  // path, which WriteMessageFile refuses.
  const fs::path name = fs::path(UserFileName("MES")).filename();
  if (name.empty()) return {};
  return engine::DataFolder / "DATA" / name;
}

fs::path MessageFallbackPath() { return engine::DataFolder / "DATA" / "MESSAGE.DAT"; }

bool LoadMessages() {
  if (MessagesLoaded) return false;
  const fs::path store = MessageStorePath();
  std::error_code error;
  const fs::path file = !store.empty() && fs::exists(store, error) ? store : MessageFallbackPath();
  // Set before the read, so that a user with no file yet can still save. Messages read from the
  // fallback go to the user's own store at the next save.
  MessagesLoaded = true;
  const auto messages = ReadMessageFile(file);
  if (!messages) return false;
  // Inserting at the front reverses the file: three records give lines numbered 2, 1, 0.
  for (std::size_t i = 0; i < messages->size(); ++i)
    StoredMessageLines.insert(StoredMessageLines.begin(), MessageLine(static_cast<int>(i), (*messages)[i]));
  if (StoredMessageLines.size() > kBlockLinesMax) StoredMessageLines.resize(kBlockLinesMax);
  return true;
}

bool SaveMessages() {
  if (!MessagesLoaded) return false;
  std::vector<StoredMessage> messages;
  messages.reserve(StoredMessageLines.size());
  for (auto line = StoredMessageLines.rbegin(); line != StoredMessageLines.rend(); ++line)
    messages.push_back(ParseMessageLine(*line));
  return WriteMessageFile(MessageStorePath(), messages);
}

std::vector<int> VisibleMessageIndexes() {
  std::vector<int> shown;
  for (int i = static_cast<int>(StoredMessageLines.size()) - 1; i >= 0; --i)
    if (!IsContinuationLine(StoredMessageLines[static_cast<std::size_t>(i)])) shown.push_back(i);
  return shown;
}

std::string JoinedMessageText(int hiddenIndex) {
  if (!ValidIndex(hiddenIndex)) return {};
  std::string piece = MessageTextField(StoredMessageLines[static_cast<std::size_t>(hiddenIndex)]);
  std::string text = piece;
  if (!text.empty() && text.back() == kPieceJoin) text.pop_back();
  // The raw piece decides whether another follows, so its join byte is tested before being
  // stripped: "ab£", "£cd£", "£ef" give "abcdef". The end of the list also ends the message.
  for (int next = hiddenIndex + 1; !piece.empty() && piece.back() == kPieceJoin && ValidIndex(next); ++next) {
    piece = MessageTextField(StoredMessageLines[static_cast<std::size_t>(next)]);
    text += WithoutJoins(piece);
  }
  return text;
}

std::string OpenMessage(int hiddenIndex) {
  if (!ValidIndex(hiddenIndex)) return {};
  std::string& line = StoredMessageLines[static_cast<std::size_t>(hiddenIndex)];
  if (MessageFlag(line) != 'A') line = WithMessageFlag(line, 'T');
  return JoinedMessageText(hiddenIndex);
}

char ToggleProtection(int hiddenIndex) {
  if (!ValidIndex(hiddenIndex)) return 0;
  std::string& line = StoredMessageLines[static_cast<std::size_t>(hiddenIndex)];
  // Unprotecting gives "T", never "F", so a message that was unread before does not become unread
  // again.
  const char flag = MessageFlag(line) == 'A' ? 'T' : 'A';
  line = WithMessageFlag(line, flag);
  return flag;
}

void DeleteMessage(int hiddenIndex) {
  if (!ValidIndex(hiddenIndex)) return;
  auto& lines = StoredMessageLines;
  // Only indexes above the deleted message shift, so callers holding several must delete from the
  // highest down.
  auto end = lines.begin() + hiddenIndex + 1;
  while (end != lines.end() && IsContinuationLine(*end)) ++end;
  lines.erase(lines.begin() + hiddenIndex, end);
}

bool MakeRoomForMessage() {
  auto& lines = StoredMessageLines;
  while (lines.size() >= kBlockLinesMax) {
    // The search starts at the oldest line. Each pass removes a whole message, so more than one
    // line may come free, and earlier deletions stand even when the answer is false.
    const auto oldest = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
      return !IsContinuationLine(line) && MessageFlag(line) != 'A';
    });
    if (oldest == lines.end()) return false;
    DeleteMessage(static_cast<int>(oldest - lines.begin()));
  }
  return true;
}

int NextMessageNumber() {
  int next = 0;
  // Every line is checked because loaded numbers fall towards the back while the newest line is
  // there. An empty list gives 0.
  for (const std::string& line : StoredMessageLines) {
    int number = 0;
    const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), number);
    if (error == std::errc() && end != line.data() && number >= next) next = number + 1;
  }
  return next;
}

void DeleteUnprotectedMessages() {
  // Only first pieces are listed: continuations go with their message, and those of a protected
  // one stay.
  const std::vector<int> shown = VisibleMessageIndexes();
  // The visible list is the hidden list reversed: from its last line to its
  // first, hidden indexes only grow, so delete from the highest.
  for (int index : shown)
    if (MessageFlag(StoredMessageLines[static_cast<std::size_t>(index)]) != 'A') DeleteMessage(index);
}

std::vector<std::string> MessageCommands(std::string_view recipient, std::string_view memo) {
  recipient = recipient.substr(0, kStoredSenderField);
  std::string rest(memo);
  if (!rest.empty() && rest.front() == kPieceJoin) rest.insert(rest.begin(), ' ');
  std::vector<std::string> commands;
  bool first = true;
  while (!rest.empty()) {
    // A memo of 450 characters gives pieces of 200, 200 and 50, or 201, 202 and 51 with their join
    // bytes, which fit the 254-byte text field. An empty memo gives no command.
    std::string piece = rest.substr(0, kMessagePieceLength);
    rest.erase(0, piece.size());
    if (!first) piece.insert(piece.begin(), kPieceJoin);
    if (!rest.empty()) piece += kPieceJoin;
    commands.push_back("@Mess:" + std::string(recipient) + ":" + piece);
    first = false;
  }
  return commands;
}

}  // namespace lobby
