// Server notices, the operator grant, pings between players, the rename
// answer and the service settings the server pushes after the login.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace net {

inline constexpr int kDefaultPhotoSizeLimit = 5120;
inline constexpr std::size_t kNewsEntries = 15;
inline constexpr std::size_t kNewsTextMax = 60;
inline constexpr std::size_t kWebSiteAddressMax = 120;
// The settings of the service are taken only this long after "@New:": later
// ones may be another player's text relayed by the server.
inline constexpr std::int64_t kServiceSettingsWindowMs = 30000;
// A player's ping is answered at most once in this time.
inline constexpr std::int64_t kPingAnswerIntervalMs = 5000;
// Notices that wait while a box from the server is open.
inline constexpr std::size_t kWaitingNoticesMax = 8;

// The photo server until the server's "WebImg:" names its own.
inline constexpr std::string_view kDefaultPhotoHost = "127.0.0.1";
inline constexpr std::string_view kDefaultPhotoPath = "/dbpictures/";
extern std::string PhotoHost;
extern std::string PhotoPath;  // ends with "/"
extern int PhotoSizeLimit;
extern bool PhotoUploadAllowed;
extern std::array<int, 4> RatedThresholds;
// News texts of the lobby's ticker; the entry after the last text is empty.
extern std::array<std::string, kNewsEntries> NewsTexts;
extern int NewsIndex;
extern std::string WebSiteAddress;
extern std::int64_t PingSentTick;
// The nickname asked for with "@RenameP:"; empty when no rename is asked.
extern std::string RequestedNickname;
extern std::string ConnectText;  // "Conect:", kept

// Resets the values above to their start values.
void ResetServiceSettings();
// The server may push its settings from now for a short while.
void OpenServiceSettings();
void CloseServiceSettings();
bool ServiceSettingsOpen();

// Shows a notice or asks a question for a server message. At most one such
// box is open at a time: a notice that comes meanwhile waits for it (a few
// at most), a question meanwhile is answered "no" (2).
int ShowServerNotice(const std::string& text, int kind);
// While such a box is open, keeps `ask` (an opponent's question, which must
// not be answered unseen) to run once the box is closed, and answers true;
// false when no box is open (or too much already waits): ask now.
bool AskWhenNoticesClose(std::function<void()> ask);

// Every byte 0xB5 as a line break (byte 0).
std::string WithLineBreaks(std::string_view text);

// Handlers, the prefix removed.
void HandleSysop(const std::string& fields);
void HandleDisplay(const std::string& fields);
void HandleSysopR(const std::string& fields);
void HandleConect(const std::string& fields);
void HandleSMes(const std::string& fields);
void HandleModalM(const std::string& fields);
void HandleImage(const std::string& fields);
void HandlePing(const std::string& fields);
void HandlePingR(const std::string& fields);
void HandleRenameP(const std::string& fields);
void HandleWebImgSize(const std::string& fields);
void HandleCanSendPicture(const std::string& fields);
void HandleWebImg(const std::string& fields);
void HandleServPub(const std::string& fields);
void HandleRated(const std::string& fields);
void HandlePub(const std::string& fields);
void HandleUpgrade(const std::string& fields);
void HandleUpgrade2(const std::string& fields);

}  // namespace net
