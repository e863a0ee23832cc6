// Any bytes as a picture fed to the image library in chunks, as the picture
// control feeds a banner or a photo: the GIF decoder (its blocks, colour
// tables, LZW codes, interlaced rows, images placed past the screen and
// the areas they give back) must stay inside what it was given, and a
// picture it gives lies within the size limits, a GIF's at its screen's
// size.
#include <QImage>

#include <cstddef>
#include <cstdint>

#include "platform/ImageLib.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  // The first byte picks the format and the chunk size.
  const int format = 1 + data[0] % 5;
  const std::size_t chunk = 1 + (data[0] >> 3) * 97;
  platform::LIImageRecord record;
  int images = 0;
  if (!platform::LICreate(record, format)) return 0;
  record.notify = [&](platform::LIImageRecord& r, int code, int) {
    if (code == platform::kNotifyImage) {
      ++images;
      if (r.picture.width() > platform::kImageSideMax || r.picture.height() > platform::kImageSideMax) __builtin_trap();
      if (r.format == platform::kFormatGif && r.picture.size() != QSize(r.width, r.height)) __builtin_trap();
    }
    return code == platform::kNotifyDelay ? 1 : 0;
  };
  platform::LIStartDecode(record);
  for (std::size_t at = 1; at < size; at += chunk) {
    platform::LIDataDecode(record, reinterpret_cast<const char*>(data) + at, std::min(chunk, size - at));
    platform::LIFinishDecode(record);  // as after a frame delay
  }
  static const char zeros[16] = {};
  platform::LIDataDecode(record, zeros, sizeof zeros);
  platform::LIFinishDecode(record);
  platform::LIStopDecode(record, 0);
  platform::LIDestroy(record);
  return images >= 0 ? 0 : 1;
}
