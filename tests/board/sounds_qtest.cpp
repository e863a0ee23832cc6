// The sound file, the rules of PlayGameSound and playing through SDL's
// dummy audio driver; the board cursors.
#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstdlib>

#include "board/Sounds.h"
#include "board/StartUpParts.h"
#include "board/support/TestFolders.h"
#include "engine/Messages.h"
#include "engine/Settings.h"

namespace fs = std::filesystem;
namespace Settings = engine::Settings;

namespace {

const fs::path kSoundFile = boardtest::ProgramDataDir() / "SOUND.DAT";

// The sound settings are globals that the tests change, so SetUp writes all four again before each
// test.
class Sounds : public ::testing::Test {
 protected:
  void SetUp() override {
    board::LoadSounds(kSoundFile);
    Settings::Sound::Actif = true;
    Settings::Sound::Digit = 255;
    Settings::Sound::Beep = false;
    Settings::Display::Langage = 1;
  }
  void TearDown() override { board::FreeProgramSounds(); }
  // As a member this is built before SetUp runs, so the driver is already chosen when LoadSounds
  // is called, and it outlives TearDown.
  boardtest::EnvVar driver{"SDL_AUDIODRIVER", "dummy"};
};

TEST_F(Sounds, TheBuiltFileHoldsNineteenWaveImages) {
  const std::string bytes = boardtest::ReadFile(kSoundFile);
  // Sixty sizes of four bytes make a header of 240 bytes, and the images follow it.
  ASSERT_GT(bytes.size(), 240u);
  const board::SoundImages& images = board::LoadedSounds();
  for (int k = 0; k < board::kSoundCount; ++k) {
    // Sounds are numbered from 1 and the images from 0, so sound 3 is images[2].
    SCOPED_TRACE(k + 1);
    EXPECT_TRUE(board::IsPlayableWave(images[k]));
    // 22050 Hz, mono, 16 bits, at least a twentieth of a second, at most two.
    EXPECT_EQ(images[k].substr(22, 2), std::string("\x01\x00", 2));
    // A wave header takes 44 bytes. 22050 samples of two bytes are 44100 bytes a second, so 2205
    // bytes last a twentieth of a second and 88200 last two.
    EXPECT_GT(images[k].size(), 44u + 2205u);
    EXPECT_LT(images[k].size(), 44u + 88200u);
  }
  // The sixty sizes: nineteen used, the rest zero.
  for (int k = 19; k < 60; ++k) EXPECT_EQ(bytes.substr(4 * k, 4), std::string(4, '\0'));
}

TEST_F(Sounds, ADamagedFileLoadsAsNoSoundAndPlaysNothing) {
  const std::string good = boardtest::ReadFile(kSoundFile);
  // Puts together the low three bytes of a little-endian size: 10 27 00 in hex gives 0x2710, or
  // 10000. The casts matter because plain char may be signed, and a byte such as 0xA0 would then
  // count as negative.
  auto sizeAt = [&](int k) { return static_cast<unsigned char>(good[4 * k]) | static_cast<unsigned char>(good[4 * k + 1]) << 8 |
                                    static_cast<unsigned char>(good[4 * k + 2]) << 16; };
  // The cut file keeps the header, two whole images and 50 bytes of the third: with sizes 1000 and
  // 2000 it ends at 240 + 3000 + 50 = 3290. The negative size is four FF bytes, which is -1 as a
  // signed number.
  struct Case {
    const char* what;
    std::string bytes;
    int playable;  // the sounds that survive, from the first
  } cases[] = {
      {"empty", "", 0},
      {"header cut", good.substr(0, 100), 0},
      {"cut in the third image", good.substr(0, 240 + sizeAt(0) + sizeAt(1) + 50), 2},
      {"a negative size", std::string("\xff\xff\xff\xff", 4) + good.substr(4), 0},
      {"the first image not a wave", good.substr(0, 240) + "JUNK" + good.substr(244), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const board::SoundImages images = board::ParseSoundFile(c.bytes);
    int playable = 0;
    for (const std::string& image : images) playable += !image.empty();
    if (std::string(c.what) == "the first image not a wave") {
      EXPECT_TRUE(images[0].empty());
      // JUNK overwrites four bytes at offset 240 and leaves the sizes alone, so only the first of
      // the nineteen images is lost.
      EXPECT_EQ(playable, 18);
    } else {
      EXPECT_EQ(playable, c.playable);
    }
    const fs::path file = fs::temp_directory_path() / "dicebrook-damaged-sound.dat";
    boardtest::WriteFile(file, c.bytes);
    board::LoadSounds(file);
    // Sound 3 is tried only where its image is missing. Its category and the sound switch are on,
    // so the missing image alone must make the call return false.
    if (images[2].empty()) {
      EXPECT_FALSE(board::PlayGameSound(3, 2, false));
    }
    fs::remove(file);
  }
}

// Adding 1000 to a number forces the sound past both the switch and the categories: 1003 plays 3.
// Category 2 is off when bit 2 of Digit is clear, while category 0 needs no bit. In language 2,
// sound 6 becomes 13 and sound 1 becomes 19, but 4 stays as it is.
TEST_F(Sounds, CategoriesForcedSoundsAndTheEnglishVersions) {
  struct Case {
    const char* what;
    bool actif;
    int digit;
    int language;
    int number, category;
    int played;  // 0 nothing
  } cases[] = {
      {"a dice roll", true, 255, 1, 3, 2, 3},
      {"its category off", true, 255 & ~2, 1, 3, 2, 0},
      {"no category at all", true, 0, 1, 11, 3, 0},
      {"forced with no category", true, 0, 1, 1003, 2, 3},
      {"forced with the sound off", false, 255, 1, 1011, 3, 11},
      {"the sound off", false, 255, 1, 11, 3, 0},
      {"category 0 always", true, 0, 1, 12, 0, 12},
      {"English double", true, 255, 2, 6, 4, 13},
      {"English pass", true, 255, 2, 1, 1, 19},
      {"English dice stay", true, 255, 2, 4, 2, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Settings::Sound::Actif = c.actif;
    Settings::Sound::Digit = c.digit;
    Settings::Display::Langage = c.language;
    // The last number carries over from case to case, so a refused sound is checked by its leaving
    // this value unchanged.
    const int before = board::LastSoundPlayed();
    const bool played = board::PlayGameSound(c.number, c.category, false);
    EXPECT_EQ(played, c.played != 0);
    EXPECT_EQ(board::LastSoundPlayed(), c.played != 0 ? c.played : before);
  }
  EXPECT_TRUE(board::AudioAvailable());
}

TEST_F(Sounds, AWaitedSoundReturnsWhenItHasPlayed) {
  // The end-of-game motif, waited for: when it returns the device holds
  // nothing more of it.
  EXPECT_TRUE(board::PlayGameSound(9, 5, true));
  EXPECT_EQ(board::LastSoundPlayed(), 9);
  EXPECT_FALSE(board::SoundPlaying());
}

TEST_F(Sounds, WithoutAudioNothingPlaysAndNothingFails) {
  // SetUp has already loaded the sounds under the dummy driver. They are freed first so that the
  // next load meets the new driver name.
  board::FreeProgramSounds();
  boardtest::EnvVar none{"SDL_AUDIODRIVER", "no-such-driver"};
  board::LoadSounds(kSoundFile);
  EXPECT_FALSE(board::PlayGameSound(3, 2, false));
  // This call asks to wait for the end of the sound. With no audio it must return false rather
  // than wait for something that never starts.
  EXPECT_FALSE(board::PlayGameSound(9, 5, true));
  EXPECT_FALSE(board::AudioAvailable());
}

TEST(BoardCursor, TheComputerAndTheNetworkHaveTheirShapes) {
  QWidget window;
  auto* box = new QWidget(&window);
  // The window here is a plain QWidget, so the object name is what marks this child as the board.
  box->setObjectName("MainPaintBox");
  // 0 comes last, which shows that the arrow returns after a bitmap cursor.
  for (int k : {5, 6, 0}) {
    board::SetBoardCursor(&window, k);
    EXPECT_EQ(board::BoardCursor(), k);
    EXPECT_EQ(box->cursor().shape(), k == 0 ? Qt::ArrowCursor : Qt::BitmapCursor);
    if (k != 0) {
      EXPECT_EQ(box->cursor().pixmap().size(), QSize(32, 32));
    }
  }
}

}  // namespace
