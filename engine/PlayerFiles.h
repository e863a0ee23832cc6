// The engine's small files in the data folder: DATA/SCORES.DAT (statistics
// of each pair of players, 117-byte records), DATA/MATCH.DAT (185-byte match
// records, created and never written here), DATA/Humans.dat (names of the
// human players met, 256-byte records), DATA/Match.log (a line per finished
// server match), and the computer-player profiles of DATA/Players.dat
// (88-byte records, read only).
//
// Names in SCORES.DAT and Players.dat are scrambled (escape form off). A
// 21-byte name field holds the key-offset byte and at most 19 characters,
// and names are compared after the same cut, so that a 20-character
// nickname still finds its record. The check words are CRC-32 (IEEE) over
// the bytes before them; nothing verifies them.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/Records.h"

namespace engine {

inline constexpr std::size_t kScoresRecordSize = 117;
inline constexpr std::size_t kHumanRecordSize = 256;
// Plain characters a scrambled 21-byte name field keeps.
inline constexpr std::size_t kStoredNameMax = 19;
inline constexpr std::string_view kDefaultProfileName = "Expert";
inline constexpr std::string_view kServerComputerName = "Quillmarble";

struct ScoresRecord {
  std::array<std::string, 2> Name;  // plain
  std::array<bool, 2> Computer{};
  std::array<std::int16_t, 2> GamesWon{};
  std::array<std::int16_t, 2> Points{};
  std::array<std::int16_t, 2> Gammons{};
  std::array<std::int16_t, 2> Backgammons{};
  // Index h + 12 counts the games of h points (-12..12): + won by slot 1.
  std::array<std::int16_t, 25> Histogram{};
  bool Championship = false;
  bool operator==(const ScoresRecord&) const = default;
};

using ScoresBytes = std::array<std::uint8_t, kScoresRecordSize>;
using MatchBytes = std::array<std::uint8_t, MatchRecord::kSize>;
using ProfileBytes = std::array<std::uint8_t, ComputerPlayerRecord::kSize>;

// Stored forms. The Stamp routines scramble the names (with a key offset
// from the run-time generator unless one is given), write the check word
// and the mark 0x0301; StampMatchRecord also stamps the date and time.
ScoresBytes StampScoresRecord(const ScoresRecord& record);
ScoresRecord ReadScoresRecord(std::span<const std::uint8_t, kScoresRecordSize> bytes);
MatchBytes StampMatchRecord(MatchRecord& record);
MatchBytes EncodeMatchRecord(const MatchRecord& record);
MatchRecord DecodeMatchRecord(std::span<const std::uint8_t, MatchRecord::kSize> bytes);
ProfileBytes EncodeComputerPlayerRecord(const ComputerPlayerRecord& profile, int keyOffset = -1);
ComputerPlayerRecord DecodeComputerPlayerRecord(std::span<const std::uint8_t, ComputerPlayerRecord::kSize> bytes);

std::uint32_t Crc32(std::span<const std::uint8_t> bytes);
// Days since 1899-12-30, the fraction the time of day (local time).
double ToDateTime(const std::tm& local);

// Record number of the current pair in SCORES.DAT; -1 when none.
extern int ScoresIndex;
// The profile that computer players use when theirs is not found.
extern ComputerPlayerRecord DefaultProfile;
// The built-in "Expert" profile.
ComputerPlayerRecord ExpertProfile();

// Makes sure SCORES.DAT and MATCH.DAT exist in the data folder.
void CreateStatisticsFiles();
// Names of sides 1 and 2, the match scores and length; in use.
void FillMatchRecord(MatchRecord& record);
// Finds or makes the pair's SCORES.DAT record and loads the computer
// profiles of the computer-played sides.
void SelectPlayersStatistics(bool computer1, bool computer2, bool championship);
// The same, then AddHumanName for each human side, side 1 first.
void PairPlayersStatistics(bool computer1, bool computer2, bool championship);
void AddHumanName(std::string_view name);
// The pair's record at a record number of SCORES.DAT (the result dialog
// counts the game into it); the write replaces the file whole.
std::optional<ScoresRecord> ReadScoresRecordAt(int index);
bool WriteScoresRecordAt(int index, const ScoresRecord& record);

// 0 (no winner yet), 1 or 2.
int MatchWinner(const MatchRecord& record);
std::string MatchLengthText(int code);

// The profile of that name in DATA/Players.dat of the data folder, or the
// built-in default. Always true.
bool FindComputerPlayer(std::string_view name, ComputerPlayerRecord& profile);
// Hands the profile's style values to the computer player.
void LoadComputerPlayer(const ComputerPlayerRecord& profile);
// Re-reads "Expert" into DefaultProfile.
void ReloadDefaultProfile();

// What the match log needs from the lobby and the server.
struct MatchLogPlayer {
  double Rating = 0;
  int Experience = 0;
};
struct MatchLogContext {
  std::string LoginName;  // the lobby's nickname field
  // A match resumed against the server's computer opponent: the name it
  // carries and the rating text the server gave with it.
  std::string SubstituteName;
  std::string SubstituteRatingText;
  // The lobby's player list; nothing for a player not in it.
  std::function<std::optional<MatchLogPlayer>(std::string_view name)> FindPlayer;
  char DecimalSeparator = '.';
};
// The line (without its end) for a finished match; nothing when the match
// is not logged (watching, or a resumed match that ended level).
std::optional<std::string> MatchLogLine(const MatchRecord& record, const MatchLogContext& context,
                                        const std::tm& now);
// Appends that line to DATA/Match.log of the data folder.
void AppendMatchLog(const MatchRecord& record, const MatchLogContext& context);

}  // namespace engine
