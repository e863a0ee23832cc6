/*
 * Decides whether a photo's size is acceptable and builds the upload message: PhotoUploadText
 * escapes the bytes first, because the header carries the escaped length.
 */
#include "lobby/base/PhotoUpload.h"

#include <algorithm>

#include "lobby/base/Text.h"

namespace lobby {

int EffectivePhotoLimit(int serverLimit) { return std::min(serverLimit, kPhotoSendMax); }

bool PhotoSizeAccepted(std::uintmax_t size, int serverLimit) {
  // The limit is tested as positive before the cast, since a negative one would turn into a huge
  // unsigned value and let everything through.
  const int limit = EffectivePhotoLimit(serverLimit);
  return size > 0 && limit > 0 && size <= static_cast<std::uintmax_t>(limit);
}

std::string EscapePhotoBytes(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    // Byte 1 is itself escaped, to 1 and 65, so a 1 in the output begins a pair; byte 10 becomes 1
    // and 74.
    if (byte <= 32 || byte == '|') {
      out += '\x01';
      out += static_cast<char>(byte + 64);
    } else {
      out += c;
    }
  }
  return out;
}

char PhotoTypeLetter(std::string_view fileName) {
  const std::string upper = UpperCase(fileName);
  if (upper.find(".JPG") != std::string::npos) return 'J';
  if (upper.find(".GIF") != std::string::npos) return 'G';
  if (upper.find(".BMP") != std::string::npos) return 'B';
  return 'X';
}

std::string PhotoUploadText(std::string_view fileName, std::string_view nickname, std::string_view bytes) {
  const std::string escaped = EscapePhotoBytes(bytes);
  std::string text = "@Img:";
  text += PhotoTypeLetter(fileName);
  text += nickname;
  text += ':' + std::to_string(escaped.size()) + ':';
  return text + escaped + '|';
}

}  // namespace lobby
