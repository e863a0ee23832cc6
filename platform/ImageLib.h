// Our image library: the ten calls the picture control makes, over Qt's
// image readers. The control feeds a picture file's bytes in chunks; the
// library tells it, through the record's notification routine, when an
// image is complete (8), when its rows are ready (4) and when a frame
// delay begins (5). A GIF is cut into its images as its bytes arrive, so
// an animation plays while it is fed; the other formats decode once the
// feed is finished.
#pragma once

#include <QImage>
#include <QRect>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QPainter;

namespace platform {

// Format codes. Code 2 (GIF) gets the control's zero-byte completion rule.
enum ImageFormat : int { kFormatNone = 0, kFormatBmp = 1, kFormatGif = 2, kFormatJpeg = 3, kFormatPng = 4, kFormatIco = 5 };

// Notification codes.
inline constexpr int kNotifyRows = 4;
inline constexpr int kNotifyDelay = 5;
inline constexpr int kNotifyImage = 8;

// The palettes are tokens: the display is true colour.
inline constexpr std::intptr_t kFixedPaletteToken = 0x1F1F;

// Pixel limits of one picture; bigger ones decode as nothing.
inline constexpr int kImageSideMax = 4096;
inline constexpr int kImageAllocationMb = 64;

struct LIImageRecord {
  void* owner = nullptr;
  int format = kFormatNone;
  std::function<int(LIImageRecord&, int code, int extra)> notify;
  int width = 0;
  int height = 0;
  std::intptr_t fixedPalette = 0;
  std::intptr_t ownPalette = 0;
  // The decoded picture (the current image of an animation, composed).
  QImage picture;
  int frameDelay = 0;  // hundredths of a second
  int rowsDecoded = 0;
  int delayWord = 0;  // cleared by the control before it finishes a delayed frame
  bool moreImages = false;
  bool multiImage = false;
  bool transparent = false;

  // The library's own state.
  struct State;
  std::shared_ptr<State> state;
};

// True when the record's state was made.
bool LICreate(LIImageRecord& record, int format);
void LIDestroy(LIImageRecord& record);
void LIStartDecode(LIImageRecord& record);
void LIDataDecode(LIImageRecord& record, const char* bytes, std::size_t count);
void LIStopDecode(LIImageRecord& record, int);
void LIFinishDecode(LIImageRecord& record);
// Paints the picture with its top-left corner at (x, y); with `rowsSoFar`
// only the rows decoded so far.
void LIPaint(const LIImageRecord& record, QPainter& painter, int x, int y, bool rowsSoFar = false);
void LIPaintBackground(const LIImageRecord& record, QPainter& painter, const QRect& area);
// The format code of a file the library reads, 0 for any other file.
int LIGetFileInfo(const std::string& path);
std::intptr_t LIGetFixedPalette();

}  // namespace platform
