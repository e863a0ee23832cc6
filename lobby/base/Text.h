// Text routines shared by the lobby, the chat window, the dialogs and the
// dispatcher: names, numbers, scores, server dates and per-user file names.
// All texts are Windows-1252 byte strings.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace lobby {

// Upper case of a Windows-1252 text, accented letters included.
std::string UpperCase(std::string_view text);
// Whether UpperCase(text) holds `upper`, without making the copy.
bool UpperCaseContains(std::string_view text, std::string_view upper);
// Whether UpperCase(text) is `upper`, without making the copy.
bool UpperCaseEquals(std::string_view text, std::string_view upper);
// Without the control characters and blanks at both ends.
std::string_view Trim(std::string_view text);
// A country code as the server's lists hold them: 1 to 7 letters or digits.
// Anything else names no flag and never goes into a file name or a request.
bool IsCountryCode(std::string_view code);
std::string TrimCopy(std::string_view text);
// The fields of a message, held in place: a message is split without
// taking memory.
class Fields {
 public:
  static constexpr std::size_t kMax = 16;
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  std::string_view operator[](std::size_t i) const { return items_[i]; }
  std::string_view front() const { return items_[0]; }
  std::string_view back() const { return items_[size_ - 1]; }
  const std::string_view* begin() const { return items_.data(); }
  const std::string_view* end() const { return items_.data() + size_; }
  void push_back(std::string_view field) { items_[size_++] = field; }

 private:
  std::array<std::string_view, kMax> items_{};
  std::size_t size_ = 0;
};
// Splits at ":" into at most `parts` fields (at most Fields::kMax), the last
// taking the rest.
Fields SplitFields(std::string_view text, std::size_t parts);
// A decimal integer (optional sign, surrounding blanks allowed) that fits in
// 32 bits; nothing for anything else.
std::optional<int> ParseInt(std::string_view text);

// A message text with its "%d", "%s", "%f", "%.Nf" and "%%" filled in order.
using FormatArg = std::variant<long long, double, std::string>;
std::string FormatText(std::string_view pattern, std::initializer_list<FormatArg> args);
std::string MessageText(int n);
std::string FormatMessage(int n, std::initializer_list<FormatArg> args);

// Ratings: two decimals with the locale's separator, or a whole number
// (halves to even) without [Display] EloDec.
std::string FormatRating(double rating);
// Reads a decimal written with "," or "."; nothing when it is not a finite
// number.
std::optional<double> ParseDecimal(std::string_view text);

// "a à b[code]" as a sentence, the leader's score first; with `swap` as the
// other player sees it. Empty when the text is not a score.
std::string FormatMatchScore(std::string_view score, bool swap);
// "a à b" with both numbers as match-length texts; "to" in place of "à" in
// the English and Spanish interfaces. Nothing when a number is unreadable
// (the text then still has its "to") and false is returned.
bool FormatMatchPair(std::string& score);

bool IsIgnoredPlayer(std::string_view decoratedName);
bool IsFavouritePlayer(std::string_view name);
bool IsInServerNameList(std::string_view name);

// Sex order of the sorts: "F" 0, "O" 1, "M" 2, else 3.
int StatusLetterIndex(std::string_view info);
// Display rank of a state: free, waiting, watching, busy, hidden, other.
int RemapStatusIndex(int state);

// Local clock minus the server's, in days; 0 until the own card arrives.
extern double ServerClockOffset;
void SyncServerClock(std::string_view serverText);
// A server date ("x:dd-mm-yy hh:mm", or with "/") in the local time of the
// interface; empty when unreadable.
std::string FormatServerDate(std::string_view serverText);
// "dd/mm/yy hh:nn" of the server's clock as "dd/mm/yy hh:nn" of the local
// one ("mm/dd/yy hh:nn" in the English interface); empty when unreadable.
std::string ServerMomentAsLocal(std::string_view text);
// "F12 O3 M4:..." as message 303 with the sum, the first and second counts.
std::string FormatGameCounts(std::string_view text);
// "dd/mm/yy" as "mm/dd/yy" in the English interface.
std::string FormatDateForLanguage(std::string_view date);

// DATA/<NICKNAME>.<ext> in the data folder, for the nickname of the lobby.
// Empty when the nickname cannot name a file safely.
std::string UserFileName(std::string_view extension);

// A moment read from "dd/mm/yy hh:nn:ss"; seconds since 1970 (local clock).
std::optional<std::int64_t> ReadServerMoment(std::string_view text);

}  // namespace lobby
