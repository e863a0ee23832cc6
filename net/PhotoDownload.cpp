/*
 * Fetches one photo at a time over HTTP into the IMAGES folder. BindPhotoSocket must come first;
 * then DownloadPhoto connects, and the socket's events send the request, collect the header, write
 * the body to a hidden part file and, on close, rename that file to the photo's name. The events
 * share the state in "current", whose running flag makes late events harmless to a finished
 * download. A timer gives up a download that takes too long.
 */
#include "net/PhotoDownload.h"

#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <system_error>
#include <unistd.h>

#include "engine/Folders.h"
#include "engine/Messages.h"
#include "engine/ShowMessage.h"
#include "net/Notices.h"
#include "net/Sockets.h"

namespace net {

PhotoOps PhotoWindows;
std::string PhotoFileName;
int PhotoTimeoutMs = 30000;
TSockets* PhotoSocket = nullptr;

namespace {

namespace fs = std::filesystem;

// One download, from DownloadPhoto to the end of its connection.
struct Download {
  bool running = false;
  bool headerDone = false;
  bool statusOk = false;
  bool failed = false;
  std::string header;
  // Stays -1 when the server names no length.
  long long contentLength = -1;
  std::size_t bodySize = 0;
  int file = -1;
  fs::path part;
  fs::path target;
};

Download current;
// Numbers the downloads, so that a timer can tell its own from a later one.
unsigned downloadSerial = 0;
// The host last put into the socket's address, which may since have been replaced by the resolved
// one.
std::string lastPhotoHost;

fs::path ImagesFolder() { return engine::DataFolder / "IMAGES"; }

// Closes the file before removing it and then forgets both, so a second call does nothing.
void Discard() {
  if (current.file >= 0) ::close(current.file);
  current.file = -1;
  if (!current.part.empty()) {
    std::error_code ignored;
    fs::remove(current.part, ignored);
  }
  current.part.clear();
}

void EndSocket(TSockets& sender) {
  sender.SDisconnect();
  sender.SocketHandle = -1;
  sender.SecondSocket = -1;
}

void NoPhoto() { PhotoWindows.ShowPhotoStatus(engine::MsgText(kMsgNoPhoto)); }

// Gives the download up as if no photo came.
void GiveUp(TSockets& sender) {
  Discard();
  EndSocket(sender);
  // With running off, the timeout and later events of this connection leave the download alone.
  current.running = false;
  NoPhoto();
}

bool WriteAll(const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(current.file, data, size);
    // A signal can interrupt a write before any byte is taken; that is no failure, so it is tried
    // again. A short write goes on from where it stopped.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// Takes the next piece of the body, or returns false when the caller must give up. The size is
// checked before writing, so bytes beyond the limit or the announced length never reach the file.
// An empty piece is fine, but a part file that could not be opened is noticed here.
bool Body(const char* data, std::size_t size) {
  current.bodySize += size;
  if (current.bodySize > kPhotoBodyMax) return false;
  if (current.contentLength >= 0 && current.bodySize > static_cast<unsigned long long>(current.contentLength)) return false;
  return current.file >= 0 && WriteAll(data, size);
}

// "HTTP/1.x 200 ..." and, when there is one, a Content-Length.
void ReadHeader(std::string_view header) {
  std::string_view status = header.substr(0, header.find('\n'));
  if (status.ends_with('\r')) status.remove_suffix(1);
  // In "HTTP/1.1 200 OK" the blank is at 8 and the code at 9 to 11. The size test keeps these
  // indexes in range, and the test at 12 refuses a longer number such as "2000".
  current.statusOk = status.size() >= 12 && status.starts_with("HTTP/1.") && status[8] == ' ' &&
                     status.substr(9, 3) == "200" && (status.size() == 12 || status[12] == ' ');
  std::string lower(header);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  // The leading line feed ties the name to the start of a line, so "X-Content-Length:" does not
  // match. The searched text is 16 characters long, hence the offset below.
  const std::size_t at = lower.find("\ncontent-length:");
  if (at == std::string::npos) return;
  std::size_t i = at + 16;
  while (i < lower.size() && lower[i] == ' ') ++i;
  long long length = 0;
  std::size_t digits = 0;
  // At most 12 digits are read, which cannot overflow; without a digit the length stays unknown.
  for (; i < lower.size() && lower[i] >= '0' && lower[i] <= '9' && digits < 12; ++i, ++digits) length = length * 10 + (lower[i] - '0');
  if (digits > 0) current.contentLength = length;
}

// Where the header ends and the body begins (CR LF CR LF, or a bare LF LF),
// once all those bytes are here.
bool FindHeaderEnd(std::string_view collected, std::size_t& end, std::size_t& bodyAt) {
  const std::size_t crlf = collected.find("\r\n\r\n");
  const std::size_t lf = collected.find("\n\n");
  if (crlf == std::string_view::npos && lf == std::string_view::npos) return false;
  // When both endings occur, the one whose body starts first wins, since the other lies inside the
  // body. For "A\r\n\r\nB" the end is 1 and the body starts at 5.
  if (lf != std::string_view::npos && (crlf == std::string_view::npos || lf + 2 < crlf + 4)) {
    end = lf;
    bodyAt = lf + 2;
  } else {
    end = crlf;
    bodyAt = crlf + 4;
  }
  return true;
}

}  // namespace

// The name becomes part of a local path and of the request, so slashes and blanks are refused.
// Refusing a leading dot also keeps "..", and the names of part files, from being asked for.
bool IsSafePhotoName(std::string_view name) {
  if (name.empty() || name.size() > kPhotoNameMax || name.front() == '.') return false;
  return std::all_of(name.begin(), name.end(), [](unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
  });
}

bool PhotoDownloadRunning() { return current.running; }

void DownloadPhoto(const std::string& name) {
  if (!PhotoSocket) return;
  if (current.running || PhotoSocket->SocketHandle != -1) {
    engine::ShowGameMessage(engine::MsgText(kMsgPhotoBusy), engine::kMsgKindInformation);
    return;
  }
  // Must come before "current" is replaced below, or an open file and its part file would be
  // forgotten.
  Discard();
  if (!IsSafePhotoName(name)) {
    NoPhoto();
    return;
  }
  PhotoFileName = name;
  EndSocket(*PhotoSocket);
  // Set only when the host changes: otherwise the address resolved last time would be overwritten
  // by the name and looked up again.
  if (PhotoHost != lastPhotoHost) {
    PhotoSocket->IPAddr = PhotoHost;
    lastPhotoHost = PhotoHost;
  }
  current = Download{};
  current.running = true;
  const unsigned serial = ++downloadSerial;
  QTimer::singleShot(PhotoTimeoutMs, PhotoSocket, [serial] {
    // A timer is not stopped when its download ends, so it may fire during a later one; the serial
    // then differs and nothing happens.
    if (current.running && serial == downloadSerial && PhotoSocket) GiveUp(*PhotoSocket);
  });
  PhotoSocket->SConnect();
  // The next download goes to the address found for the name.
  if (!ResolvedAddressText.empty()) PhotoSocket->IPAddr = ResolvedAddressText;
}

void SocketsImageSessionConnected(TSockets& sender, int socket) {
  sender.SocketHandle = socket;
  sender.SecondSocket = socket;
  std::error_code ignored;
  fs::create_directories(ImagesFolder(), ignored);
  current.target = ImagesFolder() / PhotoFileName;
  current.part = ImagesFolder() / ("." + PhotoFileName + ".part");
  // Leftovers of an earlier try are emptied, and a symbolic link under this name makes the open
  // fail. A failure is not handled here but by Body.
  current.file = ::open(current.part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  // The server is asked for the name in lower case, while the local file keeps the case it was
  // asked for with.
  std::string lowerName = PhotoFileName;
  std::transform(lowerName.begin(), lowerName.end(), lowerName.begin(), [](unsigned char c) { return std::tolower(c); });
  const std::string path = PhotoPath + lowerName;
  // A blank or control byte would break up the request line.
  if (path.find_first_of(" \r\n", 0) != std::string::npos || std::any_of(path.begin(), path.end(), [](unsigned char c) { return c < 0x20; })) {
    GiveUp(sender);
    return;
  }
  sender.SetText2(socket, "GET " + path + " HTTP/1.0\r\nACCEPT:*/*\r\n");
  // The empty line ends the request; until it is sent the server goes on waiting for header lines.
  sender.SetText2(socket, "\r\n");
}

void SocketsImageDataAvailable(TSockets& sender, int socket) {
  char buffer[kPhotoReadMax];
  int length = static_cast<int>(sizeof buffer);
  const int n = sender.SReceive(socket, buffer, length);
  if (n <= 0 || !current.running) return;
  if (current.headerDone) {
    if (!Body(buffer, static_cast<std::size_t>(n))) GiveUp(sender);
    return;
  }
  // The header may arrive in several pieces, so they are joined until its end is found.
  current.header.append(buffer, static_cast<std::size_t>(n));
  std::size_t end = 0, bodyAt = 0;
  if (!FindHeaderEnd(current.header, end, bodyAt) || end >= kPhotoHeaderMax) {
    // A header that does not fit its buffer: no photo.
    if (current.header.size() >= kPhotoHeaderMax) GiveUp(sender);
    return;
  }
  current.headerDone = true;
  ReadHeader(std::string_view(current.header).substr(0, end));
  // The same read may already hold the start of the body; those bytes must be written before any
  // later piece.
  if (!current.statusOk || !Body(current.header.data() + bodyAt, current.header.size() - bodyAt)) GiveUp(sender);
}

void SocketsImageErrorOccurred(TSockets& sender, int, const std::string&) {
  Discard();
  EndSocket(sender);
  current.running = false;
}

void SocketsImageSessionClosed(TSockets& sender, int) {
  EndSocket(sender);
  if (!current.running) return;
  current.running = false;
  // Without an announced length the close itself marks the end of the body, so only the minimum
  // size can show a broken transfer. With one, the sizes must agree exactly.
  bool whole = current.headerDone && current.statusOk && current.file >= 0 && current.bodySize >= kPhotoMinimum &&
               (current.contentLength < 0 || current.bodySize == static_cast<unsigned long long>(current.contentLength));
  // Closing can still report a failed write, so its result counts. The handle is forgotten either
  // way, so that Discard does not close it again.
  if (current.file >= 0 && ::close(current.file) != 0) whole = false;
  current.file = -1;
  std::error_code error;
  // Within one folder the rename replaces an older photo in a single step, so a half-written one
  // is never seen under the final name.
  if (whole) fs::rename(current.part, current.target, error);
  if (!whole || error) {
    Discard();
    NoPhoto();
    return;
  }
  current.part.clear();
  PhotoWindows.PhotoArrived(PhotoFileName);
}

void BindPhotoSocket(TSockets& socket) {
  socket.Buffered = true;
  const char* port = std::getenv("DICEBROOK_PHOTO_PORT");
  // An environment variable can override the port; an empty value counts as unset.
  socket.Port = port && *port ? port : kPhotoPort;
  socket.OnSessionConnected = SocketsImageSessionConnected;
  socket.OnDataAvailable = SocketsImageDataAvailable;
  socket.OnErrorOccurred = SocketsImageErrorOccurred;
  socket.OnSessionClosed = SocketsImageSessionClosed;
  PhotoSocket = &socket;
  // A newly bound socket knows no address yet.
  lastPhotoHost.clear();
  current = Download{};
}

}  // namespace net
