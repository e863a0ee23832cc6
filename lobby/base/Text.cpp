/*
 * Turns the server's Windows-1252 texts into what the interface shows, and into keys that can be
 * compared. Names are upper-cased byte by byte and looked up in lists that already hold upper
 * case. Dates pass through ReadServerMoment into seconds, are shifted by ServerClockOffset and
 * split again by CivilFromSeconds, so SyncServerClock has to run first for the shown times to
 * follow the local clock. The number and date parsers accept a text only as a whole and return
 * nullopt otherwise. Language, decimals and separator are globals read at each call, so a change
 * shows from the next formatted text on.
 */
#include "lobby/base/Text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "engine/GameModel.h"
#include "engine/Operations.h"
#include "engine/PlayerFiles.h"
#include "lobby/base/Hooks.h"
#include "lobby/base/Players.h"
#include "lobby/base/Preferences.h"

namespace lobby {

LobbyHooks Hooks;
Preferences Prefs;
std::string Nickname;
// Only written, by FormatArgAs and FormatRating; ParseDecimal takes both "," and "." whatever
// stands here.
char DecimalSeparator = ',';
// "janv.", "févr." ... as Windows-1252 bytes.
std::array<std::string, 12> ShortMonthNames = {
    "janv.", "f\xE9vr.", "mars", "avr.", "mai",  "juin",
    "juil.", "ao\xFBt",  "sept.", "oct.", "nov.", "d\xE9""c."};
double ServerClockOffset = 0;

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

char UpperByte(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 32);
  // The accented small letters lie 32 above their capitals. 0xF7 is the division sign: without the
  // exception it would become 0xD7, the multiplication sign.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<char>(c - 32);
  switch (c) {
    case 0x9A: return '\x8A';  // š
    case 0x9C: return '\x8C';  // œ
    case 0x9E: return '\x8E';  // ž
    case 0xFF: return '\x9F';  // ÿ
    default: return static_cast<char>(c);
  }
}

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(int y, int m, int d) {
  // January and February count with the year before, which puts the leap day at the very end of
  // the counted year.
  y -= m <= 2;
  // Division truncates towards zero, so a negative year is moved down by 399 to land in the right
  // 400-year era.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = static_cast<int>(y - era * 400);
  // Day of the year counted from 1 March as 0: 1 April gives (153 * 1 + 2) / 5 + 1 - 1 = 31.
  const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 146097 is the number of days in 400 years, 719468 the number from 1 March of year 0 to 1
  // January 1970.
  return era * 146097 + doe - 719468;
}

struct Civil {
  int Year, Month, Day, Hour, Minute, Second;
};

// The inverse of DaysFromCivil, with the time of day split off first.
Civil CivilFromSeconds(std::int64_t t) {
  std::int64_t days = t / kSecondsPerDay;
  std::int64_t rest = t % kSecondsPerDay;
  // A moment before 1970 leaves a negative remainder: -1 gives day 0 and rest -1, which becomes
  // day -1 and 86399, that is 23:59:59.
  if (rest < 0) {
    rest += kSecondsPerDay;
    --days;
  }
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int doe = static_cast<int>(days - era * 146097);
  // The corrections take out the leap days before dividing by 365. Day 1460 of an era is a 29
  // February: 1460 / 365 would already say year 4, (1460 - 1) / 365 rightly says 3.
  const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int mp = (5 * doy + 2) / 153;
  const int d = doy - (153 * mp + 2) / 5 + 1;
  // Month 0 is March here, so 10 and 11 are January and February; they belong to the next civil
  // year, which the following line adds.
  const int m = mp + (mp < 10 ? 3 : -9);
  const int y = static_cast<int>(yoe + era * 400) + (m <= 2);
  return {y, m, d, static_cast<int>(rest / 3600), static_cast<int>(rest / 60 % 60),
          static_cast<int>(rest % 60)};
}

// `m` must be 1 to 12, as it indexes the table; ReadServerMoment tests the month before it calls
// this.
int DaysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return m == 2 && leap ? 29 : kDays[m - 1];
}

// Reads 1 to `maxDigits` digits at `pos`.
std::optional<int> ReadNumber(std::string_view text, std::size_t& pos, int maxDigits) {
  int value = 0, digits = 0;
  // The digit limit also keeps `value` from overflowing. A digit too many stays in the text and
  // fails the caller's next Expect: "123/" read with two digits leaves "3/", where "/" was wanted.
  while (pos < text.size() && digits < maxDigits && text[pos] >= '0' && text[pos] <= '9') {
    value = value * 10 + (text[pos] - '0');
    ++pos;
    ++digits;
  }
  if (digits == 0) return std::nullopt;
  return value;
}

// Moves `pos` only on a match.
bool Expect(std::string_view text, std::size_t& pos, char c) {
  if (pos >= text.size() || text[pos] != c) return false;
  ++pos;
  return true;
}

// Entries are compared as they are stored, so a list entry that is not in upper case is never
// found.
bool ContainsName(const std::vector<std::string>& list, std::string_view upperName) {
  for (const std::string& entry : list)
    if (entry == upperName) return true;
  return false;
}

// The server text of a date after its first ":", its first 14 characters
// with ":00" for the seconds and "/" between the date's numbers.
std::string ServerMomentText(std::string_view serverText) {
  // The first ":" must end a prefix: "x:05-03-24 18:07" gives "05/03/24 18:07:00", whereas without
  // the "x:" the cut would fall inside the time.
  const std::size_t colon = serverText.find(':');
  std::string_view rest = colon == std::string_view::npos ? serverText : serverText.substr(colon + 1);
  std::string text(rest.substr(0, 14));
  text += ":00";
  for (char& c : text)
    if (c == '-') c = '/';
  return text;
}

// The letter in the pattern decides the form, not the type held by the argument: a real is rounded
// for "%d", and a text is parsed, counting as 0 when unreadable.
std::string FormatArgAs(char type, const std::string& conversion, const FormatArg& arg) {
  char buffer[128];
  auto asDouble = [&]() -> double {
    if (auto* i = std::get_if<long long>(&arg)) return static_cast<double>(*i);
    if (auto* d = std::get_if<double>(&arg)) return *d;
    return ParseDecimal(std::get<std::string>(arg)).value_or(0);
  };
  switch (type) {
    case 'd': case 'u': case 'x': case 'X': {
      long long v = 0;
      if (auto* i = std::get_if<long long>(&arg)) v = *i;
      else if (auto* d = std::get_if<double>(&arg)) v = std::llround(*d);
      else v = ParseInt(std::get<std::string>(arg)).value_or(0);
      // The value is a long long, so the conversion needs the "ll" length. "u" is printed as a
      // signed number too.
      const std::string f = conversion + (type == 'd' || type == 'u' ? "lld" : type == 'x' ? "llx" : "llX");
      std::snprintf(buffer, sizeof buffer, f.c_str(), v);
      return buffer;
    }
    case 'f': case 'n': case 'e': case 'g': {
      // Without a precision a real takes two decimals.
      std::string f = conversion;
      if (f.find('.') == std::string::npos && type != 'g') f += ".2";
      // "n" must never reach snprintf, where it means writing through a pointer; it is printed as
      // "f".
      f += type == 'n' ? 'f' : type;
      std::snprintf(buffer, sizeof buffer, f.c_str(), asDouble());
      std::string out = buffer;
      for (char& c : out)
        if (c == '.') c = DecimalSeparator;
      return out;
    }
    default: {  // 's'
      // Width and precision do not apply to "s": the text goes out whole, without passing through
      // the buffer.
      if (auto* s = std::get_if<std::string>(&arg)) return *s;
      if (auto* i = std::get_if<long long>(&arg)) return std::to_string(*i);
      std::snprintf(buffer, sizeof buffer, "%g", std::get<double>(arg));
      return buffer;
    }
  }
}

}  // namespace

// Seconds since 1970 of the local wall clock, read as if it had no time zone. ReadServerMoment
// counts the server's dates the same way, so subtracting the two gives the clock difference with
// the time zones included.
std::int64_t SystemLocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return DaysFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) * kSecondsPerDay +
         local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

static std::int64_t LocalNow() { return Hooks.LocalNow ? Hooks.LocalNow() : SystemLocalNow(); }

// One byte gives one byte, so the length and the positions stay the same; UpperCaseEquals and
// UpperCaseContains rely on that.
std::string UpperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = UpperByte(static_cast<unsigned char>(c));
  return out;
}

namespace {

// Each byte's upper case, and the bytes that another byte upper-cases to.
struct CaseTables {
  std::array<char, 256> upper{};
  std::array<bool, 256> otherCase{};
};

// Built once, at the first call, so that the comparisons only index a table.
const CaseTables& Cases() {
  static const CaseTables tables = [] {
    CaseTables t;
    for (int c = 0; c < 256; ++c) {
      t.upper[c] = UpperByte(static_cast<unsigned char>(c));
      const auto u = static_cast<unsigned char>(t.upper[c]);
      // "a" upper-cases to "A", which marks "A": a search for it must also consider "a". A digit
      // maps to itself and stays unmarked.
      if (u != c) t.otherCase[u] = true;
    }
    return t;
  }();
  return tables;
}

}  // namespace

// `upper` must already be in upper case; a small letter in it matches nothing, not even itself.
bool UpperCaseEquals(std::string_view text, std::string_view upper) {
  if (text.size() != upper.size()) return false;
  const auto& up = Cases().upper;
  // From the end: names that differ mostly differ in their last letters.
  for (std::size_t k = upper.size(); k-- > 0;)
    if (up[static_cast<unsigned char>(text[k])] != upper[k]) return false;
  return true;
}

bool UpperCaseContains(std::string_view text, std::string_view upper) {
  if (upper.empty()) return true;
  const auto same = [&](std::size_t at) { return UpperCaseEquals(text.substr(at, upper.size()), upper); };
  const auto& otherCase = Cases().otherCase;
  const char first = upper.front();
  if (!otherCase[static_cast<unsigned char>(first)]) {
    // A first byte that has no other case (a blank, a bar) is looked for
    // as it stands.
    for (std::size_t at = text.find(first); at != std::string_view::npos && at + upper.size() <= text.size();
         at = text.find(first, at + 1))
      if (same(at)) return true;
    return false;
  }
  // The bound is written as a sum because text.size() - upper.size() would wrap around when the
  // text is the shorter one.
  for (std::size_t at = 0; at + upper.size() <= text.size(); ++at)
    if (same(at)) return true;
  return false;
}

std::string_view Trim(std::string_view text) {
  // The bytes are compared as unsigned: where char is signed, accented letters are negative and
  // would be trimmed as blanks.
  std::size_t b = 0, e = text.size();
  while (b < e && static_cast<unsigned char>(text[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(text[e - 1]) <= ' ') --e;
  return text.substr(b, e - b);
}

bool IsCountryCode(std::string_view code) {
  return !code.empty() && code.size() <= 7 && std::all_of(code.begin(), code.end(), [](unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  });
}

std::string TrimCopy(std::string_view text) { return std::string(Trim(text)); }

std::optional<int> ParseInt(std::string_view text) {
  text = Trim(text);
  // from_chars reads a "-" but refuses a "+", hence the removal.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Refuses trailing characters ("12a") as well as numbers that do not fit, such as 2147483648.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string FormatText(std::string_view pattern, std::initializer_list<FormatArg> args) {
  std::string out;
  auto next = args.begin();
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%') {
      out += pattern[i];
      continue;
    }
    std::size_t j = i + 1;
    if (j < pattern.size() && pattern[j] == '%') {
      out += '%';
      i = j;
      continue;
    }
    std::string conversion = "%";
    // Collects flags, width and precision, so "%-5.1f" hands "%-5.1" and the letter "f" to
    // FormatArgAs.
    while (j < pattern.size() && (pattern[j] == '-' || pattern[j] == '.' ||
                                  (pattern[j] >= '0' && pattern[j] <= '9')))
      conversion += pattern[j++];
    if (j >= pattern.size() || std::string_view("dufnegsxX").find(pattern[j]) == std::string_view::npos) {
      out += pattern.substr(i, j - i);  // not a conversion: kept as written
      // The loop's ++i then lands on the character that stopped the scan, which is handled as
      // ordinary text: "%5z" comes out unchanged.
      i = j - 1;
      continue;
    }
    // A conversion without an argument left writes nothing, and arguments left over are ignored.
    if (next != args.end()) out += FormatArgAs(pattern[j], conversion, *next++);
    i = j;
  }
  return out;
}

std::string MessageText(int n) { return engine::Ops.MessageText(n); }

std::string FormatMessage(int n, std::initializer_list<FormatArg> args) {
  return FormatText(MessageText(n), args);
}

std::string FormatRating(double rating) {
  char buffer[64];
  if (Prefs.EloDecimals) {
    std::snprintf(buffer, sizeof buffer, "%.2f", rating);
    std::string out = buffer;
    for (char& c : out)
      if (c == '.') c = DecimalSeparator;
    return out;
  }
  // 1500.5 is shown as 1500 and 1501.5 as 1502.
  std::snprintf(buffer, sizeof buffer, "%.0f", std::nearbyint(rating));
  return buffer;
}

std::optional<double> ParseDecimal(std::string_view text) {
  // from_chars knows only "." whatever the locale, so commas are turned first. "1.234,5" becomes
  // "1.234.5" and is refused by the end check below.
  std::string normal(Trim(text));
  for (char& c : normal)
    if (c == ',') c = '.';
  if (!normal.empty() && normal.front() == '+') normal.erase(0, 1);
  if (normal.empty()) return std::nullopt;
  double value = 0;
  const auto [end, ec] = std::from_chars(normal.data(), normal.data() + normal.size(), value);
  // from_chars also reads "inf" and "nan", which the last test keeps out.
  if (ec != std::errc() || end != normal.data() + normal.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

std::string FormatMatchScore(std::string_view score, bool swap) {
  const std::size_t at = score.find('\xE0');  // "à"
  // Each mark is looked for from the one before it, so a bracket ahead of the "à" is passed over.
  const std::size_t open = score.find('[', at == std::string_view::npos ? 0 : at);
  const std::size_t close = score.find(']', open == std::string_view::npos ? 0 : open);
  if (at == std::string_view::npos || open == std::string_view::npos || close == std::string_view::npos)
    return {};
  auto a = ParseInt(score.substr(0, at));
  auto b = ParseInt(score.substr(at + 1, open - at - 1));
  auto code = ParseInt(score.substr(open + 1, close - open - 1));
  if (!a || !b || !code) return {};
  // Swapped before the comparisons below, since the choice between the leading and the trailing
  // sentence depends on whose score `x` is.
  if (swap) std::swap(a, b);
  long long x = *a, y = *b, c = *code;
  const bool unrated = c > engine::kUnratedBase;
  // The base comes off first, so an unrated match picks its sentence like a rated one. "3 à 5[c]"
  // with c = kUnratedBase + 7 leaves 7, takes message 249 with 7, 5, 3 and ends with message 337.
  if (unrated) c -= engine::kUnratedBase;
  std::string out;
  if (c == engine::kUnlimitedMatch)
    out = x > y ? FormatMessage(299, {x, y}) : x < y ? FormatMessage(300, {y, x}) : FormatMessage(301, {x, y});
  else if (c == engine::kHyperGammon)
    out = FormatText("HyperGammon %d-%d", {x, y});
  else if (c == engine::kNackGammon)
    out = FormatText("NackGammon %d-%d", {x, y});
  else
    out = x > y ? FormatMessage(248, {c, x, y}) : x < y ? FormatMessage(249, {c, y, x}) : FormatMessage(250, {c, x, y});
  if (unrated) out += " " + MessageText(337);
  return out;
}

bool FormatMatchPair(std::string& score) {
  const bool to = Prefs.Language == kLanguageEnglish || Prefs.Language == kLanguageSpanish;
  const std::size_t at = score.find('\xE0');
  std::optional<int> a, b;
  if (at != std::string::npos) {
    a = ParseInt(std::string_view(score).substr(0, at));
    b = ParseInt(std::string_view(score).substr(at + 1));
  }
  if (a && b) {
    score = engine::MatchLengthText(*a) + (to ? " to " : " \xE0 ") + engine::MatchLengthText(*b);
    return true;
  }
  if (to && at != std::string::npos) score.replace(at, 1, "to");
  return false;
}

bool IsIgnoredPlayer(std::string_view decoratedName) {
  // "Anna (2$bob)" is looked up as "BOB": the part in parentheses wins over what stands before it,
  // then everything up to the "$" goes. A missing ")" takes the rest of the text.
  std::string_view name = decoratedName;
  if (const std::size_t open = name.find('('); open != std::string_view::npos) {
    name = name.substr(open + 1);
    name = name.substr(0, name.find(')'));
  }
  if (const std::size_t dollar = name.find('$'); dollar != std::string_view::npos)
    name = name.substr(dollar + 1);
  return ContainsName(Prefs.ExcludedPlayers, UpperCase(Trim(name)));
}

bool IsFavouritePlayer(std::string_view name) {
  std::string upper = UpperCase(Trim(name));
  if (!upper.empty() && upper.back() == '\0') upper.pop_back();
  return ContainsName(Prefs.FavouritePlayers, upper);
}

// The list is UnfinishedOpponents, which net::RequestMatchList empties; the answer is then false
// until it is filled again.
bool IsInServerNameList(std::string_view name) {
  return ContainsName(UnfinishedOpponents, UpperCase(Trim(name)));
}

// Only the first character counts, and a small "f" ranks with the unknown ones.
int StatusLetterIndex(std::string_view info) {
  if (info.empty()) return 3;
  switch (info.front()) {
    case 'F': return 0;
    case 'O': return 1;
    case 'M': return 2;
    default: return 3;
  }
}

int RemapStatusIndex(int state) {
  switch (state) {
    case kStateFree: return 0;
    case kStateBusy: return 3;
    case kStateWatching: return 2;
    case kStateWaiting: return 1;
    case kStateHidden: return 4;
    default: return 5;
  }
}

std::optional<std::int64_t> ReadServerMoment(std::string_view text) {
  std::size_t pos = 0;
  auto day = ReadNumber(text, pos, 2);
  if (!day || !Expect(text, pos, '/')) return std::nullopt;
  auto month = ReadNumber(text, pos, 2);
  if (!month || !Expect(text, pos, '/')) return std::nullopt;
  const std::size_t yearStart = pos;
  auto year = ReadNumber(text, pos, 4);
  if (!year || !Expect(text, pos, ' ')) return std::nullopt;
  // `pos` is already past the blank, so at most 3 means one or two digits: 69 becomes 2069 and 70
  // becomes 1970, while a year written with three or four digits stays as read.
  if (pos - yearStart <= 3) *year += *year < 70 ? 2000 : 1900;  // two-digit years
  auto hour = ReadNumber(text, pos, 2);
  if (!hour || !Expect(text, pos, ':')) return std::nullopt;
  auto minute = ReadNumber(text, pos, 2);
  if (!minute || !Expect(text, pos, ':')) return std::nullopt;
  auto second = ReadNumber(text, pos, 2);
  if (!second || pos != text.size()) return std::nullopt;
  // The month is tested before the day because DaysInMonth indexes its table with it.
  if (*month < 1 || *month > 12 || *day < 1 || *day > DaysInMonth(*year, *month) || *hour > 23 ||
      *minute > 59 || *second > 59)
    return std::nullopt;
  return DaysFromCivil(*year, *month, *day) * kSecondsPerDay + *hour * 3600 + *minute * 60 + *second;
}

void SyncServerClock(std::string_view serverText) {
  const auto moment = ReadServerMoment(ServerMomentText(serverText));
  // Local 19:07 against server 18:07 gives 3600 / 86400, about 0.0417 days. An unreadable text
  // sets the offset back to 0 and does not keep the former one.
  ServerClockOffset = moment ? static_cast<double>(LocalNow() - *moment) / kSecondsPerDay : 0;
}

std::string ServerMomentAsLocal(std::string_view text) {
  // Takes the bare date, without the prefix FormatServerDate expects; the seconds are added
  // because ReadServerMoment requires them.
  const auto moment = ReadServerMoment(std::string(text) + ":00");
  if (!moment) return {};
  // The offset is a fraction of a day, so it is rounded back to whole seconds: a product of
  // 3599.9999 cut to 3599 would show the minute before.
  const Civil t = CivilFromSeconds(*moment + std::llround(ServerClockOffset * kSecondsPerDay));
  char out[64];
  const bool english = Prefs.Language == kLanguageEnglish;
  std::snprintf(out, sizeof out, "%02d/%02d/%02d %02d:%02d", english ? t.Month : t.Day, english ? t.Day : t.Month,
                t.Year % 100, t.Hour, t.Minute);
  return out;
}

std::string FormatServerDate(std::string_view serverText) {
  const auto moment = ReadServerMoment(ServerMomentText(serverText));
  if (!moment) return {};
  const Civil t = CivilFromSeconds(*moment + std::llround(ServerClockOffset * kSecondsPerDay));
  const std::string& month = ShortMonthNames[t.Month - 1];
  char out[96];
  if (Prefs.Language == kLanguageEnglish) {
    // Hour 0 and hour 12 both show as 12, told apart by "am" and "pm"; 18 shows as 6.
    const int hour12 = t.Hour % 12 == 0 ? 12 : t.Hour % 12;
    std::snprintf(out, sizeof out, "%s %d, %02d %dh%02d %s", month.c_str(), t.Day, t.Year % 100, hour12,
                  t.Minute, t.Hour < 12 ? "am" : "pm");
  } else {
    std::snprintf(out, sizeof out, "%d %s %02d %dh%02d", t.Day, month.c_str(), t.Year % 100, t.Hour, t.Minute);
  }
  return out;
}

std::string FormatGameCounts(std::string_view text) {
  // "F12 O3 M4:..." keeps "F12 O3 M4", which gives 12, 3 and 4 and fills message 303 with 19, 12
  // and 3. Fewer than three counts give an empty text.
  text = text.substr(0, text.find(':'));
  long long counts[3];
  int found = 0;
  std::size_t pos = 0;
  while (found < 3) {
    while (pos < text.size() && text[pos] == ' ') ++pos;
    if (pos >= text.size()) return {};
    std::size_t end = text.find(' ', pos);
    if (end == std::string_view::npos) end = text.size();
    // The letter is skipped without being looked at, so the counts are told apart by their order
    // alone. A letter without digits is refused by ParseInt.
    auto count = ParseInt(text.substr(pos + 1, end - pos - 1));
    if (!count || *count < 0) return {};
    counts[found++] = *count;
    pos = end;
  }
  return FormatMessage(303, {counts[0] + counts[1] + counts[2], counts[0], counts[1]});
}

std::string FormatDateForLanguage(std::string_view date) {
  // The length test keeps the substr calls below in range. "05/03/24" becomes "03/05/24"; in
  // English anything after the eighth character is dropped.
  if (Prefs.Language != kLanguageEnglish || date.size() < 8) return std::string(date);
  std::string out;
  out += date.substr(3, 2);
  out += '/';
  out += date.substr(0, 2);
  out += '/';
  out += date.substr(6, 2);
  return out;
}

std::string UserFileName(std::string_view extension) {
  std::string name = UpperCase(Nickname);
  // The name is built from the upper-cased nickname, so the way its letters are typed does not
  // change the file. Callers must test for an empty result, since one refused character rejects
  // the whole name.
  if (name.empty() || name.size() > 20) return {};
  for (char& c : name) {
    if (c == '"') c = '\'';
    const unsigned char u = static_cast<unsigned char>(c);
    // Dots, slashes and blanks are not in the list, so a nickname cannot lead out of the DATA
    // folder.
    const bool safe = (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u == '\'' ||
                      u == '-' || u >= 0xA0;
    if (!safe) return {};
  }
  return Prefs.DataFolder + "DATA/" + name + "." + std::string(extension);
}

Fields SplitFields(std::string_view text, std::size_t parts) {
  Fields out;
  // Fields::push_back checks no bound, so this limit keeps it inside its array.
  parts = std::min(parts, Fields::kMax);
  // "a:b:c" in 2 parts gives "a" and "b:c". There is always at least one field, even for an empty
  // text or 0 parts. The fields are views, so the text must outlive them.
  while (out.size() + 1 < parts) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) break;
    out.push_back(text.substr(0, colon));
    text.remove_prefix(colon + 1);
  }
  out.push_back(text);
  return out;
}

}  // namespace lobby
