/*
 * Loads a packed set of wave images into memory and plays them one at a time through a single SDL
 * device, and also sets the pointer shape of the board. A play request passes the user's sound
 * settings, is mapped to a slot for the language, and is then decoded afresh and queued. The
 * device is opened by the first sound that needs it and reopened when the format changes. Closing
 * the audio resets that state, so a later sound can start it again.
 */
#include "board/Sounds.h"

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

#include "board/Services.h"
#include "board/StartUpParts.h"
#include "engine/Folders.h"
#include "platform/base/Files.h"
#include "engine/Operations.h"
#include "engine/Settings.h"

namespace Settings = engine::Settings;

namespace board {
namespace {

SoundImages sounds;
int lastPlayed = 0;
int started = 0;
int boardCursor = 0;

// Builds the value from the highest byte down: 10 01 00 00 gives 272. The caller must make sure
// that four bytes exist at the offset. The unsigned cast keeps bytes above 127 from being
// sign-extended.
std::uint32_t Le32(std::string_view b, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
  return v;
}
std::uint16_t Le16(std::string_view b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8));
}

// The audio device, opened on first use with the format of the first sound.
struct Audio {
  // Set by the first attempt to start SDL audio, so that a failure is remembered and not retried
  // on every sound until CloseAudio clears it.
  bool Tried = false;
  bool Ok = false;
  SDL_AudioDeviceID Device = 0;
  SDL_AudioSpec Format{};
} audio;

// An open device is kept as long as rate, sample format and channels match. When opening fails,
// Device is 0 and the next sound tries again.
bool OpenAudio(const SDL_AudioSpec& wanted) {
  if (audio.Device != 0 && audio.Format.freq == wanted.freq && audio.Format.format == wanted.format &&
      audio.Format.channels == wanted.channels)
    return true;
  if (!audio.Tried) {
    audio.Tried = true;
    // SDL would catch SIGINT and SIGTERM into a quit event nobody reads: the
    // program must end on them as any other does.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    audio.Ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  }
  if (!audio.Ok) return false;
  if (audio.Device != 0) SDL_CloseAudioDevice(audio.Device);
  // With no changes allowed, SDL converts to the hardware itself, and the queued data may stay in
  // the wanted format. The callback is null, which SDL_QueueAudio requires.
  audio.Device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &audio.Format, 0);
  if (audio.Device == 0) return false;
  audio.Format = wanted;
  return true;
}

// Plays an image; with `wait`, returns when it has been played (bounded by
// its length and a little more).
bool PlayImage(const std::string& image, bool wait) {
  if (image.empty()) return false;
  SDL_RWops* rw = SDL_RWFromConstMem(image.data(), static_cast<int>(image.size()));
  if (!rw) return false;
  SDL_AudioSpec format{};
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  // The argument 1 makes SDL close the memory stream even on failure, so no path here has to free
  // it.
  if (!SDL_LoadWAV_RW(rw, 1, &format, &buffer, &length)) return false;
  bool played = false;
  if (OpenAudio(format)) {
    // A new sound cuts the one that is playing, as one channel does.
    SDL_ClearQueuedAudio(audio.Device);
    played = SDL_QueueAudio(audio.Device, buffer, length) == 0;
    // A device starts out paused; without this call the queued sound would stay silent.
    SDL_PauseAudioDevice(audio.Device, 0);
  }
  // SDL_QueueAudio has made its own copy, so the buffer can go while the sound still plays.
  SDL_FreeWAV(buffer);
  if (played && wait) {
    const int bytesPerSecond = format.freq * format.channels * (SDL_AUDIO_BITSIZE(format.format) / 8);
    // The time limit ends the wait even if the device stops draining its queue. At 22050 Hz, mono,
    // 16 bits, a sound of 88200 bytes lasts 2000 ms and the limit is 2200 ms. No events are
    // handled during this wait.
    const auto limit = std::chrono::steady_clock::now() +
                       std::chrono::milliseconds(bytesPerSecond > 0 ? 1000LL * length / bytesPerSecond + 200 : 200);
    while (SDL_GetQueuedAudioSize(audio.Device) > 0 && std::chrono::steady_clock::now() < limit)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return played;
}

QCursor DrawnCursor(int shape) {
  // 32 x 32, hot spot at the tip of the arrow; a small screen (the
  // computer) or two linked dots (the network) beside it.
  QImage img(32, 32, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  const QPolygon arrow({QPoint(0, 0), QPoint(0, 17), QPoint(4, 13), QPoint(7, 20), QPoint(10, 19), QPoint(7, 12),
                        QPoint(12, 12)});
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(Qt::white);
  p.drawPolygon(arrow);
  if (shape == kCursorComputerShape) {
    p.setBrush(QColor(0x30, 0x60, 0xa0));
    p.drawRoundedRect(QRect(15, 14, 15, 11), 2, 2);
    p.setBrush(Qt::black);
    p.drawRect(QRect(19, 26, 7, 3));
  } else {
    p.setBrush(QColor(0xf0, 0xc0, 0x40));
    p.drawEllipse(QPoint(18, 26), 4, 4);
    p.drawEllipse(QPoint(27, 17), 4, 4);
    p.drawLine(QPoint(20, 23), QPoint(25, 20));
  }
  // Painting must have ended before the image is converted and, on return, destroyed.
  p.end();
  return QCursor(QPixmap::fromImage(img), 0, 0);
}

}  // namespace

// Walks the RIFF chunks and accepts only PCM of one or two channels, 8 or 16 bits, with a data
// chunk that is not empty. Unknown chunks are skipped, and the two required ones may come in
// either order.
bool IsPlayableWave(std::string_view b) {
  if (b.size() < 44 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") return false;
  if (Le32(b, 4) > b.size() - 8) return false;
  bool pcm = false, data = false;
  std::size_t at = 12;
  while (at + 8 <= b.size()) {
    const std::string_view id = b.substr(at, 4);
    const std::uint32_t size = Le32(b, at + 4);
    // The loop condition guarantees eight bytes at this offset, so the subtraction cannot wrap
    // below zero.
    if (size > b.size() - at - 8) return false;
    if (id == "fmt ") {
      // The bit depth sits in the last two of these 16 bytes, so a shorter chunk could not be read
      // in full.
      if (size < 16) return false;
      const int format = Le16(b, at + 8), channels = Le16(b, at + 10), bits = Le16(b, at + 22);
      pcm = format == 1 && channels >= 1 && channels <= 2 && (bits == 8 || bits == 16);
    } else if (id == "data") {
      data = size > 0;
    }
    // Chunks are padded to an even length: a size of 5 moves on by 14 bytes. A missing pad byte at
    // the end merely ends the loop.
    at += 8 + size + (size & 1);
  }
  return pcm && data;
}

// The images lie back to back after the size table, so each start is the sum of the sizes before
// it. A bad size therefore ends the parse, keeping the sounds already read, while an unplayable
// image just leaves its slot empty and the next one is still found.
SoundImages ParseSoundFile(std::string_view bytes) {
  SoundImages out;
  if (bytes.size() < 4 * kSoundHeaderSizes) return out;
  std::size_t at = 4 * kSoundHeaderSizes;
  for (int k = 0; k < kSoundCount; ++k) {
    const auto size = static_cast<std::int32_t>(Le32(bytes, static_cast<std::size_t>(4 * k)));
    if (size < 0 || static_cast<std::size_t>(size) > bytes.size() - at) break;
    const std::string_view image = bytes.substr(at, static_cast<std::size_t>(size));
    if (IsPlayableWave(image)) out[static_cast<std::size_t>(k)] = std::string(image);
    at += static_cast<std::size_t>(size);
  }
  return out;
}

// A file that cannot be opened gives no bytes, and the loaded set then becomes empty; PlayImage
// refuses an empty image.
void LoadSounds(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  sounds = ParseSoundFile(bytes);
}

void FreeSounds() { sounds = SoundImages{}; }
const SoundImages& LoadedSounds() { return sounds; }

// Thousands are dropped first, so 1006 becomes 6, which English turns into 13. Other languages
// keep 6.
int SoundToPlay(int number, int language) {
  number %= 1000;
  if (language == engine::kLanguageEnglish) {
    switch (number) {
      case 1: return 19;
      case 2: return 18;
      case 6: return 13;
      case 7: return 14;
      case 8: return 15;
      case 9: return 16;
      case 10: return 17;
      default: break;
    }
  }
  return number;
}

bool PlayGameSound(int number, int category, bool wait) {
  // Category 0 ignores the mask; category 3 tests bit 2, worth 4. The limit of 31 keeps the shift
  // in range, and categories outside it count as off.
  const bool categoryOn = category == 0 || (category >= 1 && category <= 31 && (Settings::Sound::Digit >> (category - 1)) & 1);
  // A number above 1000 plays even when sound is switched off or its category is muted.
  const bool play = (Settings::Sound::Actif && categoryOn) || number > 1000;
  if (!play) {
    // The beep replaces sounds only when they are off altogether; a muted category stays silent.
    if (!Settings::Sound::Actif && Settings::Sound::Beep) QApplication::beep();
    return false;
  }
  const int n = SoundToPlay(number, Settings::Display::Langage);
  // Slots are numbered from 1, so a multiple of 1000, which maps to 0, is refused here.
  if (n < 1 || n > kSoundCount) return false;
  // PlayImage blocks without handling events, so what is pending gets its turn first.
  if (wait) engine::Ops.PumpMessages();
  const bool played = PlayImage(sounds[static_cast<std::size_t>(n - 1)], wait);
  if (played) {
    lastPlayed = n;
    ++started;
  }
  return played;
}

int LastSoundPlayed() { return lastPlayed; }
int SoundsStarted() { return started; }
// False until a sound has opened the device, even on a machine that has one.
bool AudioAvailable() { return audio.Device != 0; }
bool SoundPlaying() { return audio.Device != 0 && SDL_GetQueuedAudioSize(audio.Device) > 0; }

// The device goes before the subsystem it belongs to, which is only quit if it was started.
void CloseAudio() {
  if (audio.Device != 0) SDL_CloseAudioDevice(audio.Device);
  if (audio.Ok) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  audio = Audio{};
}

void SetBoardCursor(QWidget* boardWindow, int cursor) {
  // The status text comes before the early return, so it is shown again even when the shape is
  // unchanged.
  if (cursor == kCursorComputerShape && engine::Ops.MessageText(43).size() > 0)
    engine::Ops.ShowStatusText(engine::Ops.MessageText(43));
  if (boardCursor == cursor) return;
  boardCursor = cursor;
  QWidget* box = boardWindow ? boardWindow->findChild<QWidget*>("MainPaintBox") : nullptr;
  if (!box) return;
  if (cursor == kCursorComputerShape || cursor == kCursorNetworkShape) {
    box->setCursor(DrawnCursor(cursor));
  } else {
    box->unsetCursor();
  }
  QCursor::setPos(QCursor::pos());
}

int BoardCursor() { return boardCursor; }

}  // namespace board

namespace board {

void LoadProgramSounds() {
  LoadSounds(platform::FindFileIgnoringCase(engine::ProgramFolder / "DATA", "SOUND.DAT"));
}

void FreeProgramSounds() {
  FreeSounds();
  CloseAudio();
}

}  // namespace board
