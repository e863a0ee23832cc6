// The photo download: one short HTTP/1.0 request per player photo on the
// photo socket (SocketsImage), stored as IMAGES/<name> in the data folder
// and shown by the open player card or invitation dialog.
//
// The name comes from another player's card, so only a plain file name is
// taken. The reply must be a "200" with a header that fits its buffer and a
// body of more than 511 bytes and at most kPhotoBodyMax; it is written to a
// temporary file that becomes the photo only once it is whole.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "platform/base/Members.h"

namespace net {

class TSockets;

inline constexpr std::size_t kPhotoHeaderMax = 1028;
inline constexpr std::size_t kPhotoReadMax = 1024;
inline constexpr std::size_t kPhotoBodyMax = 1u << 20;
inline constexpr std::size_t kPhotoMinimum = 512;
inline constexpr std::size_t kPhotoNameMax = 64;
inline constexpr int kMsgNoPhoto = 344;
inline constexpr int kMsgPhotoBusy = 348;
// A download that has not ended after this long is given up (a host that
// accepts and then says nothing would hold the photo socket for good).
extern int PhotoTimeoutMs;
// The photo server's port; tests point it elsewhere with
// DICEBROOK_PHOTO_PORT.
inline constexpr const char* kPhotoPort = "80";

struct PhotoOps {
  // The card (TCarteDlg) and invitation dialog (TInvDlg), when they exist:
  // hide LabelD and load the photo when it is theirs.
  std::function<void(const std::string& name)> PhotoArrived = [](const std::string&) {};
  // Both show message 344 in LabelD.
  std::function<void(const std::string& text)> ShowPhotoStatus = [](const std::string&) {};
};
// Every member by name (see platform/base/Members.h).
#define DICEBROOK_PHOTOOPS_MEMBERS(X) \
  X(PhotoArrived) X(ShowPhotoStatus)
DICEBROOK_MEMBER_LIST(PhotoOps, DICEBROOK_PHOTOOPS_MEMBERS);

extern PhotoOps PhotoWindows;

// The photo being fetched.
extern std::string PhotoFileName;
extern TSockets* PhotoSocket;

// A photo name fit to be a file name: 1 to 64 of letters, digits, ".",
// "_" and "-", not beginning with ".".
bool IsSafePhotoName(std::string_view name);

void DownloadPhoto(const std::string& name);
bool PhotoDownloadRunning();

void SocketsImageSessionConnected(TSockets& sender, int socket);
void SocketsImageDataAvailable(TSockets& sender, int socket);
void SocketsImageErrorOccurred(TSockets& sender, int error, const std::string& text);
void SocketsImageSessionClosed(TSockets& sender, int socket);
void BindPhotoSocket(TSockets& socket);

}  // namespace net
