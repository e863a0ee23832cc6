#include "lobby/base/Sorts.h"

#include <algorithm>
#include <functional>

#include "lobby/base/Text.h"
#include "platform/base/Real48.h"

namespace lobby {

namespace {

constexpr double kPositionStep = 0.0001;
constexpr double kMemberBonus = 1000000;
constexpr std::size_t kPivotKeyMax = 40;
constexpr int kUnratedBase = 20000;
constexpr int kUnratedCodeMax = 30000;

const Tclient& RecordOf(const PlayerLine& line) {
  static const Tclient none;
  return line.Record ? *line.Record : none;
}

bool IsFreeMember(const Tclient& r) { return r.Info.size() >= 3 && r.Info[2] == 'F'; }

// The key as the sort stores it, a 6-byte real.
double AsStored(double key) { return platform::RoundedAsReal48(key); }

// Hoare's quicksort with keys computed afresh at every comparison.
template <typename Key, typename KeyAt, typename Swap>
void QuickSort(int lo, int hi, const KeyAt& keyAt, const Swap& swap,
               const std::function<Key(Key)>& pivotOf) {
  int i = lo, j = hi;
  const Key pivot = pivotOf(keyAt((lo + hi) / 2));
  do {
    // The keys move with the entries, so the pivot entry is no sentinel:
    // the scans stop at the bounds.
    while (i < hi && keyAt(i) < pivot) ++i;
    while (j > lo && pivot < keyAt(j)) --j;
    if (i <= j) {
      swap(i, j);
      ++i;
      --j;
    }
  } while (i <= j);
  if (lo < j) QuickSort<Key>(lo, j, keyAt, swap, pivotOf);
  if (i < hi) QuickSort<Key>(i, hi, keyAt, swap, pivotOf);
}

// Keys already in strictly rising order: every partition of QuickSort then
// stops both scans on one entry and swaps it with itself (a truncated pivot
// too stops them on adjacent entries, swapping nothing), so the list stays as
// it is. A list sorted again after a few changes is told in one pass.
template <typename KeyAt>
bool StrictlyRising(std::size_t size, const KeyAt& keyAt) {
  for (std::size_t i = 1; i < size; ++i)
    if (!(keyAt(static_cast<int>(i - 1)) < keyAt(static_cast<int>(i)))) return false;
  return true;
}

// Byte order of the text keys: the traits of char compare bytes as
// unsigned, as memcmp does.
struct ByteKey {
  std::string_view text;
  bool operator<(const ByteKey& other) const { return text.compare(other.text) < 0; }
};

}  // namespace

int SortChoiceOfSection(int sortedValue, int current) {
  switch (sortedValue < 0 ? -sortedValue : sortedValue) {
    case 0: return kSortNone;
    case 1: return kSortName;
    case 2: return kSortElo;
    case 3: return kSortExperience;
    case 4: return kSortState;
    case 5: return kSortCountry;
    case 6: return kSortSex;
    default: return current;
  }
}

namespace {

// What a number key takes from its line's record: made once per line, it
// moves with the line while the position part is added at each comparison.
struct NumberPart {
  double value;  // added to the position part
  bool freeMember;
};

NumberPart NumberPartOf(const PlayerLine& line, const PlayerSortOrder& order) {
  const Tclient& r = RecordOf(line);
  double value = 0;
  switch (order.Choice) {
    // at - x is at + (-x) to the bit.
    case kSortElo: value = -r.Elo; break;
    case kSortExperience: value = -static_cast<double>(r.Experience); break;
    case kSortState: value = RemapStatusIndex(r.State); break;
    case kSortSex: value = StatusLetterIndex(r.Info); break;
    default: break;
  }
  return {value, IsFreeMember(r)};
}

double NumberKey(const NumberPart& part, int position, const PlayerSortOrder& order) {
  const double at = position * kPositionStep;
  const int c = order.Choice;
  const bool numbered = c == kSortElo || c == kSortExperience || c == kSortState || c == kSortSex;
  double key = numbered ? part.value + at : 0;
  if (!order.Ascending) key = -key;
  if (order.MembersFirst && !part.freeMember) key -= kMemberBonus;
  return AsStored(key);
}

}  // namespace

double PlayerNumberKey(const PlayerLine& line, int position, const PlayerSortOrder& order) {
  return NumberKey(NumberPartOf(line, order), position, order);
}

std::string PlayerTextKey(const PlayerLine& line, const PlayerSortOrder& order) {
  const Tclient& r = RecordOf(line);
  std::string key = UpperCase(line.Text);
  if (order.Choice == kSortCountry) key = (r.Info.size() > 3 ? r.Info.substr(3) : std::string()) + key;
  if (!order.Ascending)
    for (char& c : key) c = static_cast<char>(255 - static_cast<unsigned char>(c));
  if (order.MembersFirst) key.insert(key.begin(), IsFreeMember(r) ? 'z' : 'a');
  return key;
}

void SortPlayers(PlayerList& players, const PlayerSortOrder& order) {
  if (order.Choice < kSortName || order.Choice > kSortSex) return;
  if (order.DropHidden) players.DeleteIf(IsHiddenLine);
  if (players.Size() < 2) return;
  const int hi = static_cast<int>(players.Size()) - 1;
  if (order.Choice == kSortName || order.Choice == kSortCountry) {
    // A text key depends on its line alone: each is made once and moves
    // with its line.
    std::vector<std::string> keys;
    keys.reserve(players.Size());
    for (std::size_t i = 0; i < players.Size(); ++i) keys.push_back(PlayerTextKey(players[i], order));
    const auto swap = [&](int a, int b) {
      players.Swap(static_cast<std::size_t>(a), static_cast<std::size_t>(b));
      std::swap(keys[static_cast<std::size_t>(a)], keys[static_cast<std::size_t>(b)]);
    };
    const auto keyAt = [&](int i) { return ByteKey{keys[static_cast<std::size_t>(i)]}; };
    if (StrictlyRising(players.Size(), keyAt)) return;
    // The pivot is a copy, used only before the calls within.
    std::string pivot;
    QuickSort<ByteKey>(0, hi, keyAt, swap, [&pivot](ByteKey k) {
      pivot.assign(k.text.substr(0, kPivotKeyMax));
      return ByteKey{pivot};
    });
  } else {
    // The key depends on the position, so only its record part is made once.
    std::vector<NumberPart> parts;
    parts.reserve(players.Size());
    for (std::size_t i = 0; i < players.Size(); ++i) parts.push_back(NumberPartOf(players[i], order));
    const auto swap = [&](int a, int b) {
      players.Swap(static_cast<std::size_t>(a), static_cast<std::size_t>(b));
      std::swap(parts[static_cast<std::size_t>(a)], parts[static_cast<std::size_t>(b)]);
    };
    const auto keyAt = [&](int i) { return NumberKey(parts[static_cast<std::size_t>(i)], i, order); };
    if (StrictlyRising(players.Size(), keyAt)) return;
    QuickSort<double>(0, hi, keyAt, swap, [](double k) { return k; });
  }
}

double MatchSortKey(std::string_view line, bool membersFirst) {
  double key = 0;
  if (const auto close = line.find(']'); close != std::string_view::npos) {
    if (const auto average = ParseDecimal(line.substr(close + 1))) key = -*average;
  }
  if (membersFirst)
    for (std::size_t i = 0; i < 2 && i < line.size(); ++i)
      if (line[i] == '*') key -= kMemberBonus;
  return key;
}

void SortMatches(std::vector<std::string>& lines, bool membersFirst) {
  if (lines.size() < 2) return;
  const auto keyAt = [&](int i) { return MatchSortKey(lines[static_cast<std::size_t>(i)], membersFirst); };
  const auto swap = [&](int a, int b) { std::swap(lines[static_cast<std::size_t>(a)], lines[static_cast<std::size_t>(b)]); };
  QuickSort<double>(0, static_cast<int>(lines.size()) - 1, keyAt, swap, [](double k) { return k; });
}

int LoginCharsFault(std::string_view nickname, std::string_view password, bool invisible) {
  if (invisible) return 0;
  if (nickname.empty()) return 115;
  if (password.empty()) return 116;
  const auto allowed = [](unsigned char c) {
    return c == '"' || c == '\'' || c == '-' || c == '_' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
           (c >= 'a' && c <= 'z');
  };
  for (const char c : nickname)
    if (!allowed(static_cast<unsigned char>(c))) return 115;
  for (const char c : password)
    if (!allowed(static_cast<unsigned char>(c))) return 116;
  return 0;
}

bool InvitationRatingCheck(double a, double b, double c, double d, const std::array<int, 4>& t) {
  if (a < b) {
    std::swap(a, b);
    d = c;
  }
  return a < t[0] || b > t[1] || d > t[3] || a - b < t[2];
}

int UnratedLength(int code) {
  return code > kUnratedBase && code <= kUnratedCodeMax ? code - kUnratedBase : 0;
}

std::string LengthColumnText(std::string_view code, bool pointsUnit) {
  std::string_view text = Trim(code);
  if (!text.empty() && text.front() == '-') text.remove_prefix(1);
  const std::string points = pointsUnit ? " " + TrimCopy(MessageText(224)) : std::string();
  const auto n = ParseInt(text);
  if (n == 9999) return MessageText(295);
  if (n == 10000) return "HyperGammon";
  if (n == 10001) return "NackGammon";
  if (n && UnratedLength(*n) > 0) return std::to_string(UnratedLength(*n)) + points + " " + MessageText(338);
  return TrimCopy(text) + points;
}

}  // namespace lobby
