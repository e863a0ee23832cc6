/*
 * Packs player statistics, matches and computer-player profiles into fixed-size byte records and
 * keeps them in files of the data folder. The encoders and decoders work on the same hard-wired
 * byte offsets, so the two halves of a pair must change together. SelectPlayersStatistics finds or
 * appends the record of the current two players and leaves its number in ScoresIndex and the
 * side-to-slot mapping in Game.RecordSlot; the routines that read or write a score record by index
 * use such a number. Records are added or replaced by rewriting the whole file through a temporary
 * one, while the match log is a text file that is appended to directly. Write failures end in
 * StatisticsFailed and do not stop the game.
 */
#include "engine/PlayerFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <tuple>
#include <vector>

#include "engine/Folders.h"
#include "engine/GameState.h"
#include "engine/MatchSetup.h"
#include "engine/Messages.h"
#include "engine/Operations.h"
#include "engine/PositionRecord.h"
#include "engine/Random.h"
#include "engine/Scramble.h"
#include "engine/TextRoutines.h"
#include "platform/base/Bytes.h"
#include "platform/base/Files.h"
#include "platform/base/Real48.h"
#include "platform/base/RecordFile.h"

namespace engine {

// Zero-based record number in SCORES.DAT of the pair selected last; -1 before the first selection
// and when a new pair's record could not be written.
int ScoresIndex = -1;
// The profile FindComputerPlayer falls back on; it holds the built-in values until
// ReloadDefaultProfile runs.
ComputerPlayerRecord DefaultProfile = ExpertProfile();

namespace {

namespace fs = std::filesystem;
using platform::ConstByteSpan;
using platform::GetI16;
using platform::GetU8;
using platform::PutI16;
using platform::PutU16;
using platform::PutU32;
using platform::PutU8;

// Written right after the checksum in the statistics and match records, and not covered by it.
constexpr std::uint16_t kRecordMark = 0x0301;
// A name field is a length byte and 20 characters, 21 bytes in all, which is why the second name
// starts at 21.
constexpr std::size_t kNameRoom = 20;
// Nine 6-byte reals packed without gaps after the name: the last one fills bytes 69 to 74, just
// before the flag at 75.
constexpr std::array<std::size_t, 9> kRealOffsets = {21, 27, 33, 39, 45, 51, 57, 63, 69};

std::string StoredName(std::string_view name) {
  return std::string(name.substr(0, std::min(name.size(), kStoredNameMax)));
}

// A name field: key offset + at most 19 scrambled characters.
void PutScrambledName(std::span<std::uint8_t> buf, std::size_t off, std::string_view name, int keyOffset) {
  // A negative keyOffset draws a random one, so the same name may be stored as different bytes
  // each time; names must therefore be compared after unscrambling. A given offset makes the bytes
  // repeatable and is reduced to one digit: 13 becomes 3.
  const int o = keyOffset >= 0 ? keyOffset % 10 : RunTimeRandom(10);
  platform::PutShortString(buf, off, ScrambleWithOffset(StoredName(name), o, false), kNameRoom);
}

std::string GetScrambledName(ConstByteSpan buf, std::size_t off) {
  std::string name = platform::GetShortString(buf, off, kNameRoom);
  UnscrambleString(name, static_cast<int>(kNameRoom), false);
  return name;
}

// Both names are cut first because the file holds only the cut form; a longer name would otherwise
// never match its own record. Names that differ only after the cut count as the same.
bool SameStoredName(std::string_view a, std::string_view b) { return StoredName(a) == StoredName(b); }

void PutPair(std::span<std::uint8_t> buf, std::size_t off, const std::array<std::int16_t, 2>& v) {
  PutI16(buf, off, v[0]);
  PutI16(buf, off + 2, v[1]);
}

std::array<std::int16_t, 2> GetPair(ConstByteSpan buf, std::size_t off) {
  return {GetI16(buf, off), GetI16(buf, off + 2)};
}

// The 60 bytes both the statistics and the match records start with: two
// scrambled names, two computer flags, four pairs of counters.
using Pair = std::array<std::int16_t, 2>;
// Names lie at 0 and 21, the flags at 42 and 43 and the counter pairs at 44, 48, 52 and 56. Index
// 0 or 1 is the slot in the record, which need not be the side in the current game.
struct PairHead {
  std::array<std::string, 2> Name;
  std::array<bool, 2> Computer{};
  std::array<Pair, 4> Counts{};
};

void PutHead(std::span<std::uint8_t> b, const PairHead& h) {
  PutScrambledName(b, 0, h.Name[0], -1);
  PutScrambledName(b, 21, h.Name[1], -1);
  PutU8(b, 42, h.Computer[0]);
  PutU8(b, 43, h.Computer[1]);
  for (std::size_t i = 0; i < 4; ++i) PutPair(b, 44 + 4 * i, h.Counts[i]);
}

PairHead GetHead(ConstByteSpan b) {
  PairHead h;
  h.Name = {GetScrambledName(b, 0), GetScrambledName(b, 21)};
  h.Computer = {GetU8(b, 42) != 0, GetU8(b, 43) != 0};
  for (std::size_t i = 0; i < 4; ++i) h.Counts[i] = GetPair(b, 44 + 4 * i);
  return h;
}

// Changes only a to z; bytes of accented letters stay as they are.
std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  }
  return out;
}

// Statistics are a side matter: the game goes on, and the user hears of a
// failure once per run.
void StatisticsFailed() {
  // Never reset, so every failure after the first one passes silently.
  static bool told = false;
  if (told) return;
  told = true;
  Ops.ShowMessage(MsgText(kMsgStatisticsNotSaved), 0);
}

// Appends a record to a file of fixed records through a temporary file, so
// that a failure leaves the old file whole. A cut-off last record is dropped.
// Gives the new record's number; nothing when the write failed.
std::optional<std::int64_t> AppendRecord(const fs::path& path, std::span<const std::uint8_t> record) {
  // A file that cannot be read counts as empty, so the first record gets number 0.
  std::string bytes = platform::ReadWholeFile(path).value_or(std::string());
  // Cutting to a whole number of records keeps the new one aligned. With records of 100 bytes, a
  // file of 250 is cut to 200 and the new record becomes number 2.
  bytes.resize(bytes.size() - bytes.size() % record.size());
  const auto number = static_cast<std::int64_t>(bytes.size() / record.size());
  bytes.append(reinterpret_cast<const char*>(record.data()), record.size());
  // The call gives an error value, so true means the write failed.
  if (platform::WriteFileAtomically(path, bytes)) return std::nullopt;
  return number;
}

fs::path UserFile(std::string_view name) { return DataFile(DataFolder, name); }

}  // namespace

// The common reflected CRC-32, computed bit by bit without a table; the text "123456789" gives
// 0xCBF43926.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const std::uint8_t b : bytes) {
    crc ^= b;
    // The subtraction makes a mask of all ones when the lowest bit is set and zero otherwise, so
    // the polynomial is applied without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// Gives days since 30 December 1899, with the time of day as the fraction: noon on 1 January 1900
// is 2.5. The tm fields count years from 1900 and months from 0, hence the corrections.
double ToDateTime(const std::tm& t) {
  using namespace std::chrono;
  const sys_days day = year_month_day{year{t.tm_year + 1900}, month{static_cast<unsigned>(t.tm_mon + 1)},
                                      std::chrono::day{static_cast<unsigned>(t.tm_mday)}};
  const auto days = (day - sys_days{year{1899} / December / 30}).count();
  return static_cast<double>(days) + (t.tm_hour * 3600 + t.tm_min * 60 + t.tm_sec) / 86400.0;
}

ScoresBytes StampScoresRecord(const ScoresRecord& r) {
  ScoresBytes b{};
  PutHead(b, {r.Name, r.Computer, {r.GamesWon, r.Points, r.Gammons, r.Backgammons}});
  // The 16-bit entries start at 60 and must end before the flag at 110, which leaves room for 25.
  for (std::size_t i = 0; i < r.Histogram.size(); ++i) PutI16(b, 60 + 2 * i, r.Histogram[i]);
  PutU8(b, 110, r.Championship);
  // Must follow all the fields before it, since it sums bytes 0 to 110; a field set later would
  // not be covered.
  PutU32(b, 111, Crc32(std::span(b).first(111)));
  PutU16(b, 115, kRecordMark);
  return b;
}

ScoresRecord ReadScoresRecord(std::span<const std::uint8_t, kScoresRecordSize> b) {
  ScoresRecord r;
  const PairHead h = GetHead(b);
  r.Name = h.Name;
  r.Computer = h.Computer;
  // The order must match the one StampScoresRecord passes to PutHead.
  std::tie(r.GamesWon, r.Points, r.Gammons, r.Backgammons) = std::tuple(h.Counts[0], h.Counts[1], h.Counts[2], h.Counts[3]);
  for (std::size_t i = 0; i < r.Histogram.size(); ++i) r.Histogram[i] = GetI16(b, 60 + 2 * i);
  r.Championship = GetU8(b, 110) != 0;
  return r;
}

MatchBytes EncodeMatchRecord(const MatchRecord& r) {
  MatchBytes b{};
  PutHead(b, {r.Name, r.Computer, {r.GamesWon, r.Score, r.Gammons, r.Backgammons}});
  // Covers only the 60-byte head, so the match settings, position and date can change without
  // changing the sum.
  PutU32(b, 60, Crc32(std::span(b).first(60)));
  PutU16(b, 64, kRecordMark);
  PutU16(b, 66, r.CubeLimit);
  PutU8(b, 68, r.GammonsCount);
  PutU8(b, 69, r.InUse);
  PutU8(b, 70, r.NoBeaver);
  PutU8(b, 71, r.Championship);
  platform::PutI32(b, 72, r.MatchLength);
  PutU8(b, 76, r.CrawfordState);
  PutU8(b, 77, r.PositionFollows);
  // The position has to fit between 78 and the date at 147, which is 69 bytes.
  EncodePositionRecord(r.Position, std::span(b).subspan(78, PositionRecord::kSize));
  platform::PutF64(b, 147, r.DateTime);
  return b;
}

// Also sets DateTime in the caller's record to the current local time; EncodeMatchRecord keeps the
// time it is given.
MatchBytes StampMatchRecord(MatchRecord& r) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  r.DateTime = ToDateTime(local);
  return EncodeMatchRecord(r);
}

MatchRecord DecodeMatchRecord(std::span<const std::uint8_t, MatchRecord::kSize> b) {
  MatchRecord r;
  const PairHead h = GetHead(b);
  r.Name = h.Name;
  r.Computer = h.Computer;
  std::tie(r.GamesWon, r.Score, r.Gammons, r.Backgammons) = std::tuple(h.Counts[0], h.Counts[1], h.Counts[2], h.Counts[3]);
  r.CubeLimit = platform::GetU16(b, 66);
  r.GammonsCount = GetU8(b, 68) != 0;
  r.InUse = GetU8(b, 69) != 0;
  r.NoBeaver = GetU8(b, 70) != 0;
  r.Championship = GetU8(b, 71) != 0;
  r.MatchLength = platform::GetI32(b, 72);
  r.CrawfordState = GetU8(b, 76);
  r.PositionFollows = GetU8(b, 77) != 0;
  r.Position = DecodePositionRecord(b.subspan(78, PositionRecord::kSize));
  r.DateTime = platform::GetF64(b, 147);
  return r;
}

ProfileBytes EncodeComputerPlayerRecord(const ComputerPlayerRecord& p, int keyOffset) {
  ProfileBytes b{};
  PutScrambledName(b, 0, p.Name, keyOffset);
  for (std::size_t i = 0; i < 9; ++i) {
    // A value that has no Real48 form is stored as an empty one instead of failing the whole
    // record.
    const platform::Real48 r = platform::DoubleToReal48(p.R[i]).value_or(platform::Real48{});
    std::copy(r.begin(), r.end(), b.begin() + static_cast<std::ptrdiff_t>(kRealOffsets[i]));
  }
  PutU8(b, 75, p.ShowThinking);
  PutU8(b, 78, p.IncludeDoublets);
  // The sum includes the scrambled name, so it depends on the key offset as well as on the values.
  PutU32(b, 79, Crc32(std::span(b).first(79)));
  return b;
}

ComputerPlayerRecord DecodeComputerPlayerRecord(std::span<const std::uint8_t, ComputerPlayerRecord::kSize> b) {
  ComputerPlayerRecord p;
  p.Name = GetScrambledName(b, 0);
  for (std::size_t i = 0; i < 9; ++i) p.R[i] = platform::Real48ToDouble(b.data() + kRealOffsets[i]);
  p.ShowThinking = GetU8(b, 75) != 0;
  p.IncludeDoublets = GetU8(b, 78) != 0;
  return p;
}

ComputerPlayerRecord ExpertProfile() {
  ComputerPlayerRecord p;
  p.Name = std::string(kDefaultProfileName);
  // The list is R1 to R9, so index 4, 0.78, is R5.
  p.R = {0.35, 0.19, 0.35, 0.29, 0.78, 0.52, 0.0, 0.58, 1.0};
  return p;
}

void CreateStatisticsFiles() {
  for (const auto& [name, size] : {std::pair{"SCORES.DAT", kScoresRecordSize},
                                   std::pair{"MATCH.DAT", std::size_t{MatchRecord::kSize}}}) {
    platform::RecordFile f(size);
    const fs::path path = UserFile(name);
    // Open gives an error when it fails, so Create runs only then and an existing file keeps its
    // records.
    if (f.Open(path) && f.Create(path)) StatisticsFailed();
  }
}

// Sets only the names, score, length and in-use flag; the caller's other fields stay as they were.
void FillMatchRecord(MatchRecord& r) {
  r.Name = Game.PlayerName;
  r.Score = {static_cast<std::int16_t>(Game.MatchScore[0]), static_cast<std::int16_t>(Game.MatchScore[1])};
  r.MatchLength = Game.MatchLength;
  r.InUse = true;
}

void SelectPlayersStatistics(bool f1, bool f2, bool champ) {
  // Trimmed in place before anything else, so that the search, a new record and the name labels
  // use the same text.
  for (auto& name : Game.PlayerName) name = TrimBlanks(name);
  Game.ComputerSide = {f1, f2};
  for (std::size_t s = 0; s < 2; ++s) {
    if (Game.ComputerSide[s]) FindComputerPlayer(Game.PlayerName[s], Game.ComputerProfile[s]);
  }
  const std::string& n1 = Game.PlayerName[0];
  const std::string& n2 = Game.PlayerName[1];

  const fs::path path = UserFile("SCORES.DAT");
  int found = -1;
  bool firstIsSide1 = true;
  platform::RecordFile file(kScoresRecordSize);
  if (!file.Open(path, platform::RecordFile::Mode::ReadOnly)) {
    ScoresBytes bytes{};
    // Stops at the first match. The counter also advances over records skipped for the other
    // championship setting, so k stays the true record number.
    for (int k = 0; found < 0 && !file.Read(bytes); ++k) {
      const ScoresRecord r = ReadScoresRecord(bytes);
      if (r.Championship != champ) continue;
      // A pair may be stored in either order, and the computer flags must swap with the names. If
      // the record holds A, B and B now plays side 1, the second test matches and RecordSlot
      // becomes 2, 1: side 1's counters are in slot 2.
      if (SameStoredName(r.Name[0], n1) && SameStoredName(r.Name[1], n2) && r.Computer[0] == f1 &&
          r.Computer[1] == f2) {
        found = k;
      } else if (SameStoredName(r.Name[0], n2) && SameStoredName(r.Name[1], n1) && r.Computer[0] == f2 &&
                 r.Computer[1] == f1) {
        found = k;
        firstIsSide1 = false;
      }
    }
    file.Close();
  }
  if (found < 0) {
    ScoresRecord r;
    r.Name = {n1, n2};
    r.Computer = {f1, f2};
    r.Championship = champ;
    const std::optional<std::int64_t> at = AppendRecord(path, StampScoresRecord(r));
    if (!at) StatisticsFailed();
    // After a failed write the index is -1, for which ReadScoresRecordAt gives nothing.
    found = at ? static_cast<int>(*at) : -1;
  }
  ScoresIndex = found;
  Game.RecordSlot = firstIsSide1 ? std::array<std::uint8_t, 2>{1, 2} : std::array<std::uint8_t, 2>{2, 1};
  ShowPlayerNames();
  Game.BothComputer = f1 && f2;
}

// The selection has to come first: it trims the names and sets ComputerSide, and the loop relies
// on both.
void PairPlayersStatistics(bool f1, bool f2, bool champ) {
  SelectPlayersStatistics(f1, f2, champ);
  for (std::size_t s = 0; s < 2; ++s) {
    if (!Game.ComputerSide[s]) AddHumanName(Game.PlayerName[s]);
  }
}

void AddHumanName(std::string_view name) {
  const fs::path path = UserFile("Humans.dat");
  platform::RecordFile file(kHumanRecordSize);
  if (!file.Open(path, platform::RecordFile::Mode::ReadOnly)) {
    std::array<std::uint8_t, kHumanRecordSize> bytes{};
    while (!file.Read(bytes)) {
      // Compares up to 255 bytes exactly, case included, unlike the shorter cut used for
      // statistics.
      if (platform::GetShortString(bytes, 0, 255) == name.substr(0, std::min<std::size_t>(name.size(), 255)))
        return;
    }
  }
  std::array<std::uint8_t, kHumanRecordSize> record{};
  platform::PutShortString(record, 0, name, 255);
  if (!AppendRecord(path, record)) StatisticsFailed();
}

std::optional<ScoresRecord> ReadScoresRecordAt(int index) {
  platform::RecordFile file(kScoresRecordSize);
  ScoresBytes bytes{};
  // The tests run left to right, so a negative index never reaches the file and a number past the
  // end fails at the seek or the read.
  if (index < 0 || file.Open(UserFile("SCORES.DAT"), platform::RecordFile::Mode::ReadOnly) ||
      file.Seek(index) || file.Read(bytes)) {
    return std::nullopt;
  }
  return ReadScoresRecord(bytes);
}

bool WriteScoresRecordAt(int index, const ScoresRecord& record) {
  const fs::path path = UserFile("SCORES.DAT");
  std::string bytes = platform::ReadWholeFile(path).value_or(std::string());
  const auto at = static_cast<std::size_t>(index) * kScoresRecordSize;
  // Replaces existing records only and never lengthens the file. A negative index makes the offset
  // above meaningless, so it is tested before that offset is used.
  if (index < 0 || at + kScoresRecordSize > bytes.size()) {
    StatisticsFailed();
    return false;
  }
  const ScoresBytes stamped = StampScoresRecord(record);
  std::copy(stamped.begin(), stamped.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
  if (platform::WriteFileAtomically(path, bytes)) {
    StatisticsFailed();
    return false;
  }
  return true;
}

// Returns the winning side, or 0 when there is none yet. Lengths above 20000 carry an offset:
// 20007 is a match to 7, so a score of 5 to 7 gives 2. With a negative length the higher score
// wins whatever the length, and a tie gives 0.
int MatchWinner(const MatchRecord& r) {
  int length = r.MatchLength;
  if (length > 20000) length -= 20000;
  if (length == 10000) length = 7;  // HyperGammon
  const int s1 = r.Score[0], s2 = r.Score[1];
  if (length == 0) return 0;  // no match
  if (length > 0) return s2 >= length ? 2 : s1 >= length ? 1 : 0;
  return s1 > s2 ? 1 : s2 > s1 ? 2 : 0;
}

std::string MatchLengthText(int code) {
  // These codes have to be caught before the plain number below; 20007 is shown as 7.
  if (code == 9999 || code == 10000 || code == 10001) return Ops.MessageText(kMsgUnlimitedLength);
  if (code >= 20000 && code <= 30000) return std::to_string(code - 20000);
  return std::to_string(code);
}

// Fills the profile in either case: from the first record with that name, otherwise from
// DefaultProfile. The result is true for both, so it does not tell whether the name was found.
bool FindComputerPlayer(std::string_view name, ComputerPlayerRecord& profile) {
  platform::RecordFile file(ComputerPlayerRecord::kSize);
  if (!file.Open(UserFile("Players.dat"), platform::RecordFile::Mode::ReadOnly)) {
    ProfileBytes bytes{};
    while (!file.Read(bytes)) {
      ComputerPlayerRecord p = DecodeComputerPlayerRecord(bytes);
      if (SameStoredName(p.Name, name)) {
        profile = std::move(p);
        return true;
      }
    }
  }
  profile = DefaultProfile;
  return true;
}

void LoadComputerPlayer(const ComputerPlayerRecord& p) {
  const auto& R = p.R;
  // The array counts from 0, so R[5] is R6. The built-in profile is passed as 0.52, 0.0, 0.35,
  // 0.19, 0.29, 0.35, 0.78, 0.58, 1.0.
  Ops.SetComputerStyle(p.IncludeDoublets ? 1 : 0, {R[5], R[6], R[0], R[1], R[3], R[2], R[4], R[7], R[8]});
  Ops.SetThinkingDisplay(p.ShowThinking);
}

void ReloadDefaultProfile() {
  ComputerPlayerRecord p;
  // Reset before the search, because the search falls back on DefaultProfile; without this, values
  // loaded earlier would survive when the file no longer has the entry.
  DefaultProfile = ExpertProfile();
  FindComputerPlayer(kDefaultProfileName, p);
  DefaultProfile = p;
}

std::optional<std::string> MatchLogLine(const MatchRecord& r, const MatchLogContext& ctx, const std::tm& now) {
  if (Game.Spectator) return std::nullopt;
  std::array<std::string, 2> names = r.Name;
  // Keeps the names as recorded for the player lookup, since the substitution below changes only
  // the names to be printed.
  const std::array<std::string, 2> original = r.Name;
  int length = r.MatchLength;
  const bool resumed = length < 0;
  // A negative length marks a resumed match. A tie gives no line, and the length is lowered to the
  // higher score: length -7 at 3 to 1 is logged as 3.
  if (resumed) {
    length = -length;
    if (r.Score[0] == r.Score[1]) return std::nullopt;
    const int m = std::max(r.Score[0], r.Score[1]);
    if (m < length) length = m;
    for (auto& n : names) {
      if (n == kServerComputerName) n = ctx.SubstituteName;
    }
  }
  // Puts the logged-in player first, ignoring case; when that name is not side 1's, side 2 comes
  // first. Names, scores and ratings all follow this order.
  const bool side1First = Upper(r.Name[0]) == Upper(ctx.LoginName);
  const std::array<std::size_t, 2> order = side1First ? std::array<std::size_t, 2>{0, 1}
                                                      : std::array<std::size_t, 2>{1, 0};
  // Names and ratings come from the server: no control character may start
  // a line of its own in the log.
  auto safe = [](std::string s) {
    for (char& c : s) {
      const auto u = static_cast<unsigned char>(c);
      if (u < 0x20 || u == 0x7F) c = '?';
    }
    return s;
  };
  char date[32];
  std::snprintf(date, sizeof date, "%02d-%02d-%02d %02dh%02d ", now.tm_mday, now.tm_mon + 1,
                now.tm_year % 100, now.tm_hour, now.tm_min);
  std::string line = date;
  line += safe(names[order[0]]) + " " + safe(names[order[1]]) + " " + std::to_string(r.Score[order[0]]) + " " +
          std::to_string(r.Score[order[1]]) + " " + std::to_string(length);
  for (const std::size_t i : order) {
    std::optional<MatchLogPlayer> player;
    // The server's computer player is not looked up in a resumed match, so the substitute rating
    // text is printed for it.
    if (!(resumed && original[i] == kServerComputerName) && ctx.FindPlayer) player = ctx.FindPlayer(original[i]);
    if (player) {
      char rating[64];
      std::snprintf(rating, sizeof rating, " %.2f/%d", player->Rating, player->Experience);
      std::string text = rating;
      // Applied to the rating alone, so points in names stay: with a comma, 1523.40/250 becomes
      // 1523,40/250.
      std::replace(text.begin(), text.end(), '.', ctx.DecimalSeparator);
      line += text;
    } else {
      line += " " + safe(ctx.SubstituteRatingText);
    }
  }
  return line;
}

void AppendMatchLog(const MatchRecord& record, const MatchLogContext& context) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const std::optional<std::string> line = MatchLogLine(record, context, local);
  if (!line) return;
  const std::string text = *line + "\r\n";
  // Append mode puts each write at the current end of the file, and the file is created when it
  // does not exist.
  const int fd = ::open(UserFile("Match.log").c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  // The descriptor is tested first so that nothing is written to an invalid one; a partial write
  // counts as a failure too.
  if (fd < 0 || ::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) StatisticsFailed();
  if (fd >= 0) ::close(fd);
}

}  // namespace engine
