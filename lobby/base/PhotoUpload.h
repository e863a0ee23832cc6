// The own photo sent to the server: "@Img:" + type letter + nickname + ":" +
// escaped length + ":" + the escaped bytes + "|", written as it stands. The
// escape keeps the bar and control bytes out of the stream.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lobby {

// The server takes no photo above this, whatever limit it announces.
inline constexpr int kPhotoSendMax = 5120;

// The smaller of the server's limit and kPhotoSendMax.
int EffectivePhotoLimit(int serverLimit);
// A file of that size may be sent: not empty and within the limit.
bool PhotoSizeAccepted(std::uintmax_t size, int serverLimit);
// A byte of 32 or less, or "|", becomes byte 1 and the byte plus 64.
std::string EscapePhotoBytes(std::string_view bytes);
// 'J' for ".JPG" in the upper-case name, else 'G' ".GIF", 'B' ".BMP", 'X'.
char PhotoTypeLetter(std::string_view fileName);
std::string PhotoUploadText(std::string_view fileName, std::string_view nickname, std::string_view bytes);

}  // namespace lobby
