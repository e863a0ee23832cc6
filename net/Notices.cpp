/*
 * Acts on the server's notices, pings, rename answer and pushed settings, each handler taking the
 * text that follows the message's prefix. Boxes go through ShowServerNotice, which queues notices
 * that arrive while one is up; AskWhenNoticesClose puts the opponent's questions in the same
 * queue. OpenServiceSettings starts a time window, and the handlers of the operator level, photo
 * address, photo size, banner and rated thresholds change nothing outside it. ResetServiceSettings
 * puts the shared values back to their start state.
 */
#include "net/Notices.h"

#include <algorithm>
#include <deque>
#include <map>
#include <optional>

#include "engine/Operations.h"
#include "engine/TextRoutines.h"
#include "lobby/base/Preferences.h"
#include "lobby/base/Text.h"
#include "net/Connection.h"
#include "net/Dispatcher.h"
#include "net/Outgoing.h"
#include "net/Windows.h"

namespace net {

std::string PhotoHost(kDefaultPhotoHost);
std::string PhotoPath(kDefaultPhotoPath);
int PhotoSizeLimit = kDefaultPhotoSizeLimit;
bool PhotoUploadAllowed = true;
std::array<int, 4> RatedThresholds = {1700, 1500, 350, 150};
std::array<std::string, kNewsEntries> NewsTexts;
int NewsIndex = 0;
std::string WebSiteAddress;
std::int64_t PingSentTick = 0;
std::string RequestedNickname;
std::string ConnectText;

namespace {

constexpr std::size_t kRenamedNicknameMax = 20;
constexpr std::size_t kPingAnswerMemory = 256;
constexpr std::int64_t kTickModulus = std::int64_t{1} << 32;
constexpr int kPhotoSizeLimitMax = 16 * 1024 * 1024;

bool settingsOpen = false;
std::int64_t settingsOpenedAt = 0;
// This flag and the next remember an entry already added, so that a repeated grant does not add it
// twice.
bool countryEntryAdded = false;
bool fullCountryEntryAdded = false;
// Boxes now open through ShowServerNotice. It is lowered for a moment while a waiting question
// runs.
int noticeDepth = 0;
// What waits for the open box: a notice to show, or a question of the
// opponent to ask (its handler, run again).
struct Waiting {
  std::string Notice;
  // When set, the entry is a question and Notice is ignored.
  std::function<void()> Ask;
};
std::deque<Waiting> waitingNotices;
// Upper-cased player name to the tick of our last answer to that player.
std::map<std::string, std::int64_t> lastPingAnswer;

// A tick count of the 32-bit clock the ping messages carry.
std::optional<std::int64_t> ParseTick(std::string_view text) {
  text = lobby::Trim(text);
  // Ten digits hold the largest 32-bit value, and the limit keeps the sum below from overflowing:
  // 4294967295 is taken, 4294967296 is refused.
  if (text.empty() || text.size() > 10) return std::nullopt;
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value >= kTickModulus) return std::nullopt;
  return value;
}

// Seconds from a tick to now on the wrapping 32-bit clock.
double SecondsSince(std::int64_t tick) {
  const std::int64_t now = TickCountNow() % kTickModulus;
  // The remainder of a negative number is negative in C++, hence the added modulus and second
  // remainder. With tick 4294967000 and now 704 the difference is -4294966296, which becomes 1000
  // ms, so 1.0 second across the wrap.
  return static_cast<double>(((now - tick) % kTickModulus + kTickModulus) % kTickModulus) * 0.001;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && engine::SameTextNoCase(text.substr(0, prefix.size()), prefix);
}

// Refuses spaces, line ends and other control characters, and bytes above 0x7E whether char is
// signed or not. An empty text passes, so callers test for that themselves.
bool PrintableAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c > ' ' && c < 0x7F; });
}

}  // namespace

// The start values are written out here as well as in the definitions above; change both together.
// noticeDepth is left alone, because a box still open lowers it itself when it closes.
void ResetServiceSettings() {
  PhotoHost = kDefaultPhotoHost;
  PhotoPath = kDefaultPhotoPath;
  PhotoSizeLimit = kDefaultPhotoSizeLimit;
  PhotoUploadAllowed = true;
  RatedThresholds = {1700, 1500, 350, 150};
  NewsTexts = {};
  NewsIndex = 0;
  WebSiteAddress.clear();
  PingSentTick = 0;
  RequestedNickname.clear();
  ConnectText.clear();
  settingsOpen = false;
  countryEntryAdded = false;
  fullCountryEntryAdded = false;
  waitingNotices.clear();
  lastPingAnswer.clear();
}

void OpenServiceSettings() {
  settingsOpen = true;
  settingsOpenedAt = TickCountNow();
}

void CloseServiceSettings() { settingsOpen = false; }

// The flag stays set when the time runs out, so ask this function and not the flag. Any number of
// settings may be taken within the window.
bool ServiceSettingsOpen() {
  return settingsOpen && TickCountNow() - settingsOpenedAt <= kServiceSettingsWindowMs;
}

// Kind 0 bypasses the queue entirely. While a box is open, a notice of kind 4 is queued, or
// dropped when 8 already wait, and returns 0; another kind returns 2 at once. The result is the
// answer to this call's own box, not to those shown after it.
int ShowServerNotice(const std::string& text, int kind) {
  if (kind == 0) return engine::Ops.ShowMessage(text, kind);
  if (noticeDepth > 0) {
    if (kind != 4) return 2;
    if (waitingNotices.size() < kWaitingNoticesMax) waitingNotices.push_back({text, {}});
    return 0;
  }
  struct Depth {
    Depth() { ++noticeDepth; }
    ~Depth() { --noticeDepth; }
  };
  int result = 0;
  {
    const Depth open;
    result = engine::Ops.ShowMessage(text, kind);
    while (!waitingNotices.empty()) {
      // Taken off the queue before it is shown: a question run below can open a box whose own loop
      // empties the same queue.
      Waiting next = std::move(waitingNotices.front());
      waitingNotices.pop_front();
      if (!next.Ask) {
        engine::Ops.ShowMessage(next.Notice, 4);
        continue;
      }
      // A question is asked as if no box were open: it opens its own.
      --noticeDepth;
      try {
        next.Ask();
      } catch (...) {
        // Restores the count before the exception leaves, since Depth's destructor will lower it
        // once more.
        ++noticeDepth;
        throw;
      }
      ++noticeDepth;
    }
  }
  return result;
}

bool AskWhenNoticesClose(std::function<void()> ask) {
  if (noticeDepth == 0 || waitingNotices.size() >= kWaitingNoticesMax) return false;
  waitingNotices.push_back({{}, std::move(ask)});
  return true;
}

std::string WithLineBreaks(std::string_view text) {
  std::string out(text);
  std::replace(out.begin(), out.end(), '\xB5', '\0');
  return out;
}

void HandleSysop(const std::string& fields) {
  std::string text = lobby::MessageText(192);
  // Added as a single char: appending the literal "\0" would add nothing, as it reads as an empty
  // C string.
  text += '\0';
  text += WithLineBreaks(fields);
  ShowServerNotice(text, 4);
}

void HandleDisplay(const std::string& fields) { ShowServerNotice(WithLineBreaks(fields), 4); }

void HandleConect(const std::string& fields) { ConnectText = fields; }

void HandleSMes(const std::string& fields) {
  if (fields.empty()) return;
  // The first character only selects the kind and is not shown: "AHello" gives kind 3 and "Hello".
  Windows.AddChatMessage(fields.front() == 'A' ? 3 : 4, fields.substr(1));
}

void HandleModalM(const std::string& fields) { Windows.AddStripLine("- " + fields); }

void HandleImage(const std::string&) {}

// Level 0 is stored and nothing more; level 10 also gets a history of 100. Other levels get the
// menu, one country entry and the card address, and level 1 adds the second entry, the preview
// command and a history of 150.
void HandleSysopR(const std::string& fields) {
  const auto level = lobby::ParseInt(fields);
  if (!level || *level < 0 || !ServiceSettingsOpen()) return;
  OperatorLevel = *level;
  if (*level == 0) return;
  Windows.SetHistoryMaximum(100);
  if (*level == 10) return;
  Windows.ShowOperatorMenu();
  if (!countryEntryAdded) Windows.AddCountryEntry("Sysop|SYS");
  countryEntryAdded = true;
  if (*level == 1) {
    if (!fullCountryEntryAdded) Windows.AddCountryEntry("SysopFull|SYF");
    fullCountryEntryAdded = true;
    Windows.ShowPreviewCommand();
    Windows.SetHistoryMaximum(150);
  }
  Windows.ShowCardAddress();
}

void HandlePing(const std::string& fields) {
  const auto f = SplitFields(fields, 2);
  if (f.size() < 2) return;
  const std::string name(f[0]);
  const auto tick = ParseTick(f[1]);
  if (name.empty() || name.size() > kPlayerNameMax || !tick) return;
  // Our own ping has come back, so the time shown is our round trip through the server.
  if (engine::SameTextNoCase(name, lobby::Nickname)) {
    Windows.EnablePingControls();
    PingSentTick = *tick;
    ShowServerNotice(lobby::FormatMessage(310, {SecondsSince(*tick)}), 4);
    return;
  }
  // Answered once per player in a while, so that a flood of pings cannot
  // make us flood the server.
  const std::int64_t now = TickCountNow();
  // Upper-cased so that one name in different letter cases shares one limit.
  const std::string key = lobby::UpperCase(name);
  const auto last = lastPingAnswer.find(key);
  if (last != lastPingAnswer.end() && now - last->second < kPingAnswerIntervalMs) return;
  // Bounds the memory at 256 names. Forgetting them all means that a player answered a moment ago
  // may be answered again early.
  if (lastPingAnswer.size() >= kPingAnswerMemory) lastPingAnswer.clear();
  lastPingAnswer[key] = now;
  // The sender's tick goes back unchanged, so the sender measures the trip on its own clock and
  // the two clocks need not agree.
  Outgoing.Command("@STo:" + name + ":#PingR:" + lobby::Nickname + ":" + std::to_string(*tick));
}

void HandlePingR(const std::string& fields) {
  const auto f = SplitFields(fields, 2);
  if (f.size() < 2) return;
  const auto tick = ParseTick(f[1]);
  if (!tick) return;
  PingSentTick = *tick;
  Windows.EnablePingControls();
  ShowServerNotice(lobby::FormatMessage(311, {std::string(f[0]), SecondsSince(*tick)}), 4);
}

void HandleRenameP(const std::string& fields) {
  // Only the answer to our own request counts.
  if (RequestedNickname.empty()) return;
  static constexpr int kRefusals[] = {115, 329, 331};
  if (fields == "0") {
    ShowServerNotice(lobby::MessageText(330), 4);
    // The settings' [Net] Login: the next start logs in under the new name.
    LoginName = RequestedNickname.substr(0, kRenamedNicknameMax);
    RequestedNickname.clear();
    Windows.SaveSettings();
    engine::Ops.ExitProgram(1);
  } else if (fields == "1" || fields == "2" || fields == "3") {
    RequestedNickname.clear();
    // Answer "2" picks index 1, message 329. An answer other than "0" to "3" leaves the request
    // pending.
    ShowServerNotice(lobby::MessageText(kRefusals[fields[0] - '1']), 4);
  }
}

void HandleWebImgSize(const std::string& fields) {
  const auto bytes = lobby::ParseInt(fields);
  if (!bytes || *bytes <= 0 || *bytes > kPhotoSizeLimitMax || !ServiceSettingsOpen()) return;
  PhotoSizeLimit = *bytes;
  Windows.ShowPhotoSizeLimit(*bytes);
}

// The arrival of the message is enough, its text is ignored; ResetServiceSettings allows uploads
// again.
void HandleCanSendPicture(const std::string&) { PhotoUploadAllowed = false; }

void HandleWebImg(const std::string& fields) {
  if (!ServiceSettingsOpen()) return;
  std::string_view address = fields;
  if (StartsWithNoCase(address, "http://")) address.remove_prefix(7);
  const std::size_t slash = address.find('/');
  const std::string_view host = address.substr(0, slash);
  std::string path = slash == std::string_view::npos ? "/" : std::string(address.substr(slash));
  if (path.back() != '/') path += '/';
  // The host is connected to and the path goes into a request line.
  if (host.empty() || !PrintableAscii(host) || host.find(':') != std::string_view::npos || !PrintableAscii(path))
    return;
  // Host and path are stored only after both have passed, so a bad message leaves the former pair
  // intact.
  PhotoHost = std::string(host);
  PhotoPath = std::move(path);
  Windows.SetPhotoHost(PhotoHost);
}

// Reads host, minutes and web address, separated by ":". Each part is applied as soon as it is
// read, so a message that ends early or has a bad address still changes the parts before it.
void HandleServPub(const std::string& fields) {
  if (!ServiceSettingsOpen()) return;
  std::string_view text = fields;
  if (engine::SameTextNoCase(text.substr(0, text.find(':')), "HTTP"))
    text = text.size() > text.find(':') + 3 ? text.substr(text.find(':') + 3) : std::string_view();
  const std::size_t colon = text.find(':');
  std::string host(text.substr(0, colon));
  // Only the host is replaced by the local machine; the interval and the web address still come
  // from the message.
  if (lobby::Prefs.PubSwitch) host = "127.0.0.1";
  if (host.empty() || !PrintableAscii(host)) return;
  Windows.SetBannerServer(host);
  if (colon == std::string_view::npos) return;
  text.remove_prefix(colon + 1);
  const std::size_t next = text.find(':');
  const auto minutes = lobby::ParseInt(text.substr(0, next));
  // Missing, unreadable, zero or negative minutes become 5.
  Windows.SetBannerInterval(minutes && *minutes > 0 ? *minutes : 5);
  if (next == std::string_view::npos) return;
  text.remove_prefix(next + 1);
  // The address up to the next ":", a leading "http://" being part of it.
  std::size_t skip = 0;
  if (StartsWithNoCase(text, "http://")) skip = 7;
  else if (StartsWithNoCase(text, "https://")) skip = 8;
  std::string address(text.substr(0, text.find(':', skip)));
  address.resize(std::min(address.size(), kWebSiteAddressMax));
  if (address.empty() || !PrintableAscii(address)) return;
  if (!StartsWithNoCase(address, "http://") && !StartsWithNoCase(address, "https://")) address = "http://" + address;
  WebSiteAddress = address;
  Windows.SetWebSite(WebSiteAddress);
}

void HandleRated(const std::string& fields) {
  const auto f = SplitFields(fields, 4);
  if (f.size() < 4 || !ServiceSettingsOpen()) return;
  // Collected apart, so that one bad value leaves all four former thresholds in force.
  std::array<int, 4> values{};
  for (std::size_t i = 0; i < 4; ++i) {
    const auto v = lobby::ParseInt(f[i]);
    if (!v || *v < 0) return;
    values[i] = *v;
  }
  RatedThresholds = values;
}

void HandlePub(const std::string& fields) {
  std::size_t entry = 0;
  std::string_view text = fields;
  // Stops after 14 texts, which leaves room in the 15 entries for the empty one that ends the
  // list. "A@B" fills entries 0 and 1 and clears entry 2.
  while (entry + 1 < kNewsEntries) {
    const std::size_t at = text.find('@');
    std::string piece(text.substr(0, std::min(at, kNewsTextMax)));
    // Since "@" separates the texts, a text carries its own "@" as byte 0xA3.
    std::replace(piece.begin(), piece.end(), '\xA3', '@');
    NewsTexts[entry++] = std::move(piece);
    if (at == std::string_view::npos) break;
    // Skips to the separator, not to the cut, so the rest of a text longer than 60 bytes is not
    // taken for the next one.
    text.remove_prefix(at + 1);
  }
  NewsTexts[entry].clear();
  NewsIndex = 0;
}

void HandleUpgrade(const std::string& fields) {
  const auto f = SplitFields(fields, 2);
  const std::string text = f.size() > 1 ? WithLineBreaks(f[1]) : std::string();
  ShowServerNotice(lobby::FormatMessage(202, {lobby::FormatDateForLanguage(f[0]), text}), 4);
}

void HandleUpgrade2(const std::string& fields) {
  ShowServerNotice(lobby::FormatMessage(209, {WithLineBreaks(fields)}), 4);
}

}  // namespace net
