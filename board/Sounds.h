// The game's sounds, read once from DATA/SOUND.DAT and played from memory
// through SDL2 audio, and the board's mouse cursors. A machine without
// audio plays nothing and says nothing.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

class QWidget;

namespace board {

inline constexpr int kSoundCount = 19;
inline constexpr int kSoundHeaderSizes = 60;
using SoundImages = std::array<std::string, kSoundCount>;

// The images of a sound file: a header of 60 little-endian sizes, then the
// images back to back. A size that is negative or runs past the end leaves
// that sound and the following ones empty; an image that is not a PCM wave
// file is left empty too.
SoundImages ParseSoundFile(std::string_view bytes);
// A RIFF/WAVE image whose chunks lie inside it, PCM, 8 or 16 bits.
bool IsPlayableWave(std::string_view image);

void LoadSounds(const std::filesystem::path& file);
void FreeSounds();
const SoundImages& LoadedSounds();

// The sound number actually played for a request: n mod 1000, then the
// English versions for language 2.
int SoundToPlay(int number, int language);
// Plays when sound is on and the category is enabled ([Sound] Digit), or
// when forced (number above 1000); else beeps when [Sound] Beep is on.
// Returns whether a sound was started.
bool PlayGameSound(int number, int category, bool wait);
// The last sound handed to the audio device (0 none), for whoever checks.
int LastSoundPlayed();
// How many sounds have been handed to the audio device so far.
int SoundsStarted();
// The audio device could be opened.
bool AudioAvailable();
// The device still holds some of the last sound to play.
bool SoundPlaying();
void CloseAudio();

// Board cursors: 0 normal, 5 the computer plays, 6 the remote opponent.
inline constexpr int kCursorComputerShape = 5;
inline constexpr int kCursorNetworkShape = 6;
void SetBoardCursor(QWidget* boardWindow, int cursor);
int BoardCursor();

}  // namespace board
