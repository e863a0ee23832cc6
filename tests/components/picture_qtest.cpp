// The picture control: loading, animation with its delays and loop, damaged
// pictures, the painting modes and the transition reveal, interrupted or
// not.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <sstream>

#include "components/LFImage.h"
#include "data/pictures/GifWriter.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using components::TLFimage;

// QRgb is laid out as 0xAARRGGBB. These are opaque, so they read the same in premultiplied and
// plain formats and can be compared directly with canvas pixels.
constexpr QRgb kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF;

fs::path ProgramDir() { return fs::path(DICEBROOK_TEST_PROGRAM_DIR); }
fs::path AnimationFile() { return ProgramDir() / "fixtures" / "ANIM.GIF"; }

fs::path ScreenshotDir() {
  const fs::path dir = ProgramDir() / ".." / "screenshots";
  fs::create_directories(dir);
  return dir;
}

// Binary mode matters here and in Write(): a newline translation would corrupt picture bytes.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

// The stream is closed when the function returns, so the file is complete before a control opens
// it.
void Write(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// A plain picture of one colour, saved in a format Qt writes.
fs::path SavePicture(const fs::path& folder, const std::string& name, QSize size, QRgb colour) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(colour);
  const fs::path path = folder / name;
  // Qt picks the format from the extension in `name`. The callers use .png, which is lossless, so
  // exact colours can be expected after loading.
  EXPECT_TRUE(image.save(QString::fromStdString(path.string())));
  return path;
}

// A GIF of one image in two colours: left half `left`, right half `right`.
std::string TwoColourGif(int w, int h, QRgb left, QRgb right) {
  pictures::GifImage image;
  // For an odd width the right half is the wider one: a width of 23 gives 11 columns of `left` and
  // 12 of `right`.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.pixels.push_back(x < w / 2 ? 0 : 1);
  // The palette takes plain 0xRRGGBB values, so the alpha byte of the QRgb is masked off.
  return pictures::WriteGif(w, h, {left & 0xFFFFFF, right & 0xFFFFFF}, {image}, false);
}

// Every image of a GIF as the library composes it, fed in chunks of
// `chunk` bytes; with `copies` false only the last one is kept, the others
// are null.
std::vector<QImage> DecodeFrames(const std::string& gif, std::size_t chunk, bool copies = true) {
  std::vector<QImage> frames;
  platform::LIImageRecord record;
  EXPECT_TRUE(platform::LICreate(record, platform::kFormatGif));
  // Called from inside the decoding for every finished image. The picture goes on changing with
  // later images, so a deep copy keeps this moment. On a 4000 x 4000 screen a copy takes 64
  // million bytes, hence the null images when `copies` is false: they still count the images.
  record.notify = [&](platform::LIImageRecord& r, int code, int) {
    if (code == platform::kNotifyImage) frames.push_back(copies ? r.picture.copy() : QImage());
    return 0;
  };
  platform::LIStartDecode(record);
  for (std::size_t at = 0; at < gif.size(); at += chunk)
    platform::LIDataDecode(record, gif.data() + at, std::min(chunk, gif.size() - at));
  platform::LIFinishDecode(record);
  platform::LIStopDecode(record, 0);
  // Must come before LIDestroy(): the record's picture as it stands after the last image replaces
  // the last null entry.
  if (!copies && !frames.empty()) frames.back() = record.picture;
  platform::LIDestroy(record);
  return frames;
}

// The same images as Qt's own GIF reader gives them.
std::vector<QImage> QtFrames(const std::string& gif) {
  QByteArray bytes(gif.data(), static_cast<qsizetype>(gif.size()));
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "gif");
  std::vector<QImage> frames;
  // read() returns false after the last image, which ends the loop. The conversion is needed
  // because QImage's == also compares the format, and the decoder's frames are premultiplied ARGB.
  QImage frame;
  while (reader.read(&frame)) frames.push_back(frame.convertToFormat(QImage::Format_ARGB32_Premultiplied));
  return frames;
}

// Pixels with some repetition and some noise, so that the codes grow to 12
// bits and the table fills.
std::vector<std::uint8_t> Pattern(int w, int h, int colours, unsigned seed) {
  std::vector<std::uint8_t> pixels;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // A linear congruential step on an unsigned value, whose overflow wraps by definition, so a
      // given seed yields the same pixels on every run.
      seed = seed * 1103515245u + 12345u;
      // The repetition is blocks 3 wide and 5 high whose index grows to the right and downwards;
      // about one pixel in seven has noise added. The final modulo keeps the index inside a
      // palette of `colours` entries.
      pixels.push_back(static_cast<std::uint8_t>(((x / 3 + y / 5) + ((seed >> 16) % 7 == 0 ? (seed >> 8) : 0)) % colours));
    }
  return pixels;
}

std::vector<std::uint32_t> Colours(int n) {
  std::vector<std::uint32_t> palette;
  // The blue part 255 - i differs for every i, so no two entries are equal and a wrong index shows
  // up as a wrong colour. Entry 1 is 0x255BFE. `n` must not exceed 256.
  for (int i = 0; i < n; ++i) palette.push_back(static_cast<std::uint32_t>((i * 37 % 256) << 16 | (i * 91 % 256) << 8 | (255 - i)));
  return palette;
}

// `pixels` must hold w * h palette indices, row by row. The position and the other fields keep
// their defaults.
pictures::GifFrame FullFrame(int w, int h, std::vector<std::uint8_t> pixels) {
  pictures::GifFrame frame;
  frame.width = w;
  frame.height = h;
  frame.pixels = std::move(pixels);
  return frame;
}

TEST(GifDecoder, ComposesEveryImageAsQtsReaderDoes) {
  pictures::GifFrame interlaced = FullFrame(37, 29, Pattern(37, 29, 16, 3));
  interlaced.interlaced = true;
  pictures::GifFrame patch;
  patch.left = 5;
  patch.top = 7;
  patch.width = 11;
  patch.height = 6;
  patch.pixels = Pattern(11, 6, 4, 9);
  patch.palette = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
  // Pattern() with 4 colours also produces index 2, so the pixels that have it must let the image
  // below show through.
  patch.transparent = 2;
  patch.disposal = 1;
  pictures::GifFrame overEdge = patch;  // reaches past the screen's right and bottom
  // 30 + 11 = 41 passes the width of 37 and 25 + 6 = 31 the height of 29, so 4 columns and 2 rows
  // have to be clipped. Without a palette of its own it takes the shared one.
  overEdge.left = 30;
  overEdge.top = 25;
  overEdge.palette.clear();
  struct Case {
    const char* name;
    std::string gif;
  };
  const Case cases[] = {
      {"one image whose codes grow to 12 bits and clear", pictures::WriteGifFrames(160, 120, Colours(256), {FullFrame(160, 120, Pattern(160, 120, 256, 1))}, false)},
      {"a full table kept without a clear", pictures::WriteGifFrames(160, 120, Colours(256), {FullFrame(160, 120, Pattern(160, 120, 256, 2))}, false, false)},
      {"two colours, the smallest code size", pictures::WriteGifFrames(40, 30, Colours(2), {FullFrame(40, 30, Pattern(40, 30, 2, 5))}, false)},
      {"interlaced", pictures::WriteGifFrames(37, 29, Colours(16), {interlaced}, false)},
      {"images placed on the screen with their own colours and a transparent one",
       pictures::WriteGifFrames(37, 29, Colours(16), {FullFrame(37, 29, Pattern(37, 29, 16, 4)), patch, overEdge}, true)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<QImage> expected = QtFrames(c.gif);
    // An empty reference would make the comparison below say nothing, so a GIF that Qt cannot read
    // stops the test here.
    ASSERT_FALSE(expected.empty());
    // One byte at a time puts a chunk border at every possible place, 7 bytes cut blocks at
    // shifting places, and 2048 takes large pieces. The frames must not depend on it.
    for (const std::size_t chunk : {std::size_t{1}, std::size_t{7}, std::size_t{2048}}) {
      SCOPED_TRACE(testing::Message() << "chunks of " << chunk);
      const std::vector<QImage> frames = DecodeFrames(c.gif, chunk);
      // ASSERT, because the loop below indexes `expected` with the positions of `frames`.
      ASSERT_EQ(frames.size(), expected.size());
      for (std::size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(frames[i], expected[i]) << "image " << i;
    }
  }
}

// What an image gives back before the next is drawn: nothing (1), its area
// cleared (2), or the area as it was under it (3).
TEST(GifDecoder, ImagesGiveBackTheirAreaAsTheyAsk) {
  const std::vector<std::uint32_t> palette = {0xFF0000, 0x0000FF, 0x00FF00, 0xFFFFFF};
  pictures::GifFrame red = FullFrame(8, 8, std::vector<std::uint8_t>(64, 0));
  // Covers pixels 2 to 4 both ways. The green dot at (6, 6) lies outside it, so what (3, 3) shows
  // in the third frame comes from the disposal alone.
  pictures::GifFrame blueSquare;
  blueSquare.left = blueSquare.top = 2;
  blueSquare.width = blueSquare.height = 3;
  blueSquare.pixels.assign(9, 1);
  pictures::GifFrame greenDot;
  greenDot.left = greenDot.top = 6;
  greenDot.width = greenDot.height = 1;
  greenDot.pixels = {2};
  for (const int disposal : {1, 2, 3}) {
    SCOPED_TRACE(testing::Message() << "disposal " << disposal);
    blueSquare.disposal = disposal;
    const std::vector<QImage> frames = DecodeFrames(pictures::WriteGifFrames(8, 8, palette, {red, blueSquare, greenDot}, false), 5);
    ASSERT_EQ(frames.size(), 3u);
    // The square is still there in its own frame: disposal takes effect when the next image is
    // about to be drawn.
    EXPECT_EQ(frames[1].pixel(3, 3), kBlue);
    EXPECT_EQ(frames[2].pixel(6, 6), kGreen);
    EXPECT_EQ(frames[2].pixel(0, 0), kRed);
    const QRgb under = frames[2].pixel(3, 3);
    // Indexed by the disposal; entry 0 is a filler because the loop starts at 1. The square stays
    // blue for 1, becomes transparent for 2, and gives way to the red under it for 3.
    const QRgb expected[] = {0, kBlue, 0, kRed};
    EXPECT_EQ(under, expected[disposal]);
  }
}

// A few hundred bytes of GIF with hundreds of one-pixel images on the
// largest screen decode at once, each image once; a GIF whose images ask
// the whole screen to be given back, again and again, is cut once it has
// cost four screens.
TEST(GifDecoder, ManySmallImagesOnALargeScreenCostTheirOwnPixels) {
  std::vector<pictures::GifFrame> dots;
  for (int i = 0; i < 300; ++i) {
    pictures::GifFrame dot;
    // The dots run along a slanted line and do not overlap: the last, i = 299, is at (299, 598),
    // and its odd number makes it blue. Pixel (1, 0) is touched by none and stays transparent.
    dot.left = i;
    dot.top = 2 * i;
    dot.width = dot.height = 1;
    dot.pixels = {static_cast<std::uint8_t>(i % 2)};
    dots.push_back(dot);
  }
  const std::string many = pictures::WriteGifFrames(4000, 4000, {0xFF0000, 0x0000FF}, dots, true);
  EXPECT_LT(many.size(), 9000u);
  const std::vector<QImage> frames = DecodeFrames(many, 2048, false);
  ASSERT_EQ(frames.size(), 300u);
  EXPECT_EQ(frames.back().pixel(0, 0), kRed);
  EXPECT_EQ(frames.back().pixel(299, 598), kBlue);
  EXPECT_EQ(qAlpha(frames.back().pixel(1, 0)), 0);

  // These have no pixel data, so the file is small, yet every one asks for 16 million pixels to be
  // cleared. All 40 would cost 640 million.
  std::vector<pictures::GifFrame> wipes(40, pictures::GifFrame{});
  for (auto& wipe : wipes) {
    wipe.width = wipe.height = 4000;
    wipe.disposal = 2;
  }
  const std::vector<QImage> cut = DecodeFrames(pictures::WriteGifFrames(4000, 4000, {0xFF0000, 0x0000FF}, wipes, true), 2048, false);
  // The range leaves open at which image the decoder stops, as long as it delivers something and
  // gives up early.
  EXPECT_GE(cut.size(), 1u);
  EXPECT_LE(cut.size(), 4u);
}

class PictureControl : public ::testing::Test {
 protected:
  void SetUp() override {
    // The control reads its time from `now`, which the tests advance by hand, so delays are exact
    // and nothing waits for the real clock. It is set before the control is constructed.
    TLFimage::TickSource = [this] { return now; };
    image = std::make_unique<TLFimage>();
    image->resize(24, 16);
    image->show();
  }
  void TearDown() override {
    // The control goes first, while its tick source still works; the source captures this fixture
    // and must be taken away before the fixture ends.
    image.reset();
    TLFimage::TickSource = nullptr;
  }
  QRgb Shown(int x = 1, int y = 1) const { return image->Canvas().pixel(x, y); }
  // Runs the feed timer's ticks, 10 ms apart, for `ms` milliseconds.
  void Feed(int ms) {
    // The clock moves before the tick, so the tick already sees the new time. A value that is not
    // a multiple of 10 is rounded up: 15 ms make two ticks.
    for (int t = 0; t < ms; t += 10) {
      now += 10;
      image->Timer1Timer();
    }
  }
  void RevealAll() {
    // The bound keeps a reveal that does not finish from hanging the run; the caller's checks fail
    // instead.
    for (int i = 0; i < 10000 && image->Revealing(); ++i) image->RevealTimer();
  }

  std::uint32_t now = 1000;
  std::unique_ptr<TLFimage> image;
  TempFolder tmp;
};

TEST_F(PictureControl, AnimationPlaysItsImagesWithTheirDelaysAndLoops) {
  image->SetFlags(components::fFixedPalette | components::fMultiImage | components::fTransparent);
  ASSERT_TRUE(image->LoadFromFile(AnimationFile().string()));
  EXPECT_TRUE(image->Feeding());
  // Which colour is shown at each 10 ms tick, and when it changes.
  std::vector<std::pair<int, QRgb>> changes;
  // Transparent, so the first opaque colour counts as a change and is recorded.
  QRgb last = 0;
  const std::uint32_t start = now;
  // 140 ticks are 1400 ms. One round of the animation takes 100 + 200 + 300 = 600 ms, so the fifth
  // change, due near 710 ms, falls well inside.
  for (int tick = 0; tick < 140; ++tick) {
    now += 10;
    image->Timer1Timer();
    if (image->HasPicture() && Shown() != last) {
      last = Shown();
      changes.push_back({static_cast<int>(now - start), last});
    }
  }
  // Each image stays for its delay; an image whose bytes come with the next
  // chunk may show one tick late.
  ASSERT_GE(changes.size(), 5u);
  // The fourth and fifth colours repeat the first two, which proves the loop.
  const QRgb colours[] = {kRed, kGreen, kBlue, kRed, kGreen};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(changes[i].second, colours[i]) << i;
  EXPECT_EQ(changes[0].first, 10);
  const int shortest[] = {100, 200, 300, 100};
  for (int i = 0; i < 4; ++i) {
    EXPECT_GE(changes[i + 1].first - changes[i].first, shortest[i]) << i;
    // Up to 20 ms, two ticks, of lateness is accepted; an image that leaves early is not.
    EXPECT_LE(changes[i + 1].first - changes[i].first, shortest[i] + 20) << i;
  }
  EXPECT_EQ(image->PictureSize(), QSize(24, 16));
  EXPECT_TRUE(image->Feeding());
}

TEST_F(PictureControl, AnimationLoadedAtOnceShowsAPictureAndNoTimer) {
  // Without fMultiImage the file is decoded inside LoadFromFile(), so no timer is left running.
  // Which image remains is not checked, just that it is opaque.
  ASSERT_TRUE(image->LoadFromFile(AnimationFile().string()));
  EXPECT_FALSE(image->Feeding());
  EXPECT_TRUE(image->HasPicture());
  EXPECT_EQ(image->PictureSize(), QSize(24, 16));
  EXPECT_EQ(qAlpha(Shown()), 255);
}

// A photo of many images on a large screen, as a player may set it: the
// card loads it at once, the banner feeds it on its timer, and both come to
// its last image.
TEST_F(PictureControl, ManyImagePhotoLoadsAtOnce) {
  std::vector<pictures::GifFrame> dots;
  for (int i = 0; i < 200; ++i) {
    pictures::GifFrame dot;
    // The positions repeat every 21 images, so 200 dots share 21 pixels and a pixel shows the last
    // dot drawn there. This is how the checks can tell that the end of the file was reached.
    dot.left = 10 + i % 7;
    dot.top = 5 + i % 3;
    dot.width = dot.height = 1;
    dot.pixels = {static_cast<std::uint8_t>(i % 2)};
    dot.delay = i == 0 ? 1 : 0;
    dots.push_back(dot);
  }
  const std::string gif = pictures::WriteGifFrames(4000, 4000, {0xFF0000, 0x0000FF}, dots, true);
  ASSERT_LT(gif.size(), 5120u);
  const fs::path path = tmp.path() / "photo.gif";
  Write(path, gif);
  ASSERT_TRUE(image->LoadFromFile(path.string()));
  EXPECT_EQ(image->ImagesCompleted(), 200);
  EXPECT_EQ(image->PictureSize(), QSize(4000, 4000));
  // (10, 5) last took image 189, blue; (11, 6) image 190, red.
  EXPECT_EQ(Shown(10, 5), kBlue);
  EXPECT_EQ(Shown(11, 6), kRed);

  image->SetFlags(components::fMultiImage);
  ASSERT_TRUE(image->LoadFromFile(path.string()));
  // At most 100 ticks for 200 images: a feed that took one image per tick would stop at half and
  // fail the count below.
  for (int tick = 0; tick < 100 && image->ImagesCompleted() < 200; ++tick) Feed(10);
  EXPECT_EQ(image->ImagesCompleted(), 200);
  EXPECT_EQ(Shown(11, 6), kRed);
}

TEST_F(PictureControl, SecondLoadStopsTheRunningAnimation) {
  image->SetFlags(components::fMultiImage);
  ASSERT_TRUE(image->LoadFromFile(AnimationFile().string()));
  // Red comes at 10 ms and green about 100 ms later for 200 ms, so at 150 ms green is showing,
  // even if the change is two ticks late.
  Feed(150);
  ASSERT_EQ(Shown(), kGreen);
  const fs::path still = SavePicture(tmp.path(), "still.png", {24, 16}, 0xFF808080);
  image->SetFlags(0);
  ASSERT_TRUE(image->LoadFromFile(still.string()));
  EXPECT_FALSE(image->Feeding());
  EXPECT_EQ(Shown(), 0xFF808080);
  // Longer than a whole 600 ms round, so a feed left over from the old animation would have
  // painted over the still picture.
  Feed(1000);
  EXPECT_EQ(Shown(), 0xFF808080);
}

// Whatever ends a running animation (a file that does not load, an empty
// name, a clear) ends its feed too.
TEST_F(PictureControl, ClearingARunningAnimationStopsItsFeed) {
  const std::string notAPicture = (tmp.path() / "note.gif").string();
  Write(notAPicture, "not a picture");
  const std::vector<std::pair<const char*, std::function<void()>>> ends = {
      {"a file that does not load", [&] { EXPECT_FALSE(image->LoadFromFile(notAPicture)); }},
      {"a missing file", [&] { EXPECT_FALSE(image->LoadFromFile((tmp.path() / "missing.gif").string())); }},
      {"an empty name", [&] { image->SetPicture(""); }},
      {"a clear", [&] { image->Clear(); }},
  };
  for (const auto& [name, end] : ends) {
    SCOPED_TRACE(name);
    // Every ending starts from a freshly loaded, running animation, since the ending before it has
    // cleared the control.
    image->SetFlags(components::fMultiImage);
    ASSERT_TRUE(image->LoadFromFile(AnimationFile().string()));
    Feed(50);
    ASSERT_TRUE(image->Feeding());
    end();
    EXPECT_FALSE(image->Feeding());
    EXPECT_FALSE(image->HasPicture());
    Feed(500);
    EXPECT_FALSE(image->HasPicture());
    EXPECT_EQ(qAlpha(Shown()), 0);
  }
}

TEST_F(PictureControl, DamagedPictureLoadsAsNothing) {
  const std::string gif = ReadAll(AnimationFile());
  // The cases below cut the file at 300 and 800 bytes; a shorter fixture would turn the cuts into
  // the whole picture.
  ASSERT_GT(gif.size(), 900u);
  const fs::path png = SavePicture(tmp.path(), "whole.png", {30, 30}, kBlue);
  const std::string pngBytes = ReadAll(png);
  struct Case {
    const char* name;
    std::string bytes;
  };
  // The absurd size replaces the 13 header bytes: both sides are 0x7FFF = 32767, low byte first.
  // The length 13 is given because the literal contains NULs. The PNG cases are also written under
  // a .gif name.
  const Case cases[] = {
      {"GIF cut inside its colour table", gif.substr(0, 300)},
      {"GIF cut before its first image", gif.substr(0, 800)},
      {"GIF with a broken block", gif.substr(0, 800) + std::string(40, '\x55')},
      {"GIF of an absurd size", std::string("GIF89a\xff\x7f\xff\x7f\x00\x00\x00", 13) + gif.substr(13)},
      {"PNG cut short", pngBytes.substr(0, pngBytes.size() / 2)},
      {"PNG with its data replaced", pngBytes.substr(0, 40) + std::string(pngBytes.size(), 'x')},
      {"not a picture", "hello, this is text"},
      {"empty file", ""},
  };
  for (const components::TLIFlags flags : {0u, static_cast<unsigned>(components::fMultiImage)}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.name << " flags " << flags);
      const fs::path path = tmp.path() / "damaged.gif";
      Write(path, c.bytes);
      image->SetFlags(flags);
      // The result is not checked here, because with fMultiImage the bytes are fed later. What
      // counts is the state after 200 ms: no picture, no feed, a transparent canvas.
      image->LoadFromFile(path.string());
      Feed(200);
      EXPECT_FALSE(image->HasPicture());
      EXPECT_FALSE(image->Feeding());
      EXPECT_EQ(qAlpha(Shown()), 0);
    }
  }
  EXPECT_FALSE(image->LoadFromFile((tmp.path() / "missing.gif").string()));
}

TEST_F(PictureControl, StretchModesPlaceThePicture) {
  struct Case {
    components::TStretchType mode;
    QSize client, picture;
    bool center;
    QRect target;
  };
  // The scaled sizes follow the tighter side. 400 x 100 in 100 x 50 shrinks by 4 to 100 x 25, and
  // its top is 25 / 2 = 12, rounded down. 10 x 10 grows by 5 to 50 x 50, which leaves 25 on the
  // left.
  const Case cases[] = {
      {components::stNormal, {100, 50}, {10, 10}, true, {0, 0, 100, 50}},
      // smaller than the client: own size, centred
      {components::stImgRatio, {100, 50}, {20, 10}, true, {40, 20, 20, 10}},
      {components::stImgRatio, {100, 50}, {20, 10}, false, {0, 0, 20, 10}},
      // wider: scaled down keeping proportions
      {components::stImgRatio, {100, 50}, {400, 100}, true, {0, 12, 100, 25}},
      // always scaled: enlarged
      {components::stImgMaxRatio, {100, 50}, {20, 10}, true, {0, 0, 100, 50}},
      {components::stImgMaxRatio, {100, 50}, {10, 10}, true, {25, 0, 50, 50}},
  };
  for (const Case& c : cases) EXPECT_EQ(components::StretchTarget(c.mode, c.client, c.picture, c.center), c.target);

  const fs::path path = SavePicture(tmp.path(), "small.png", {10, 10}, kRed);
  image->resize(60, 40);
  image->SetCenter(true);
  // The 10 x 10 picture grows to 40 x 40 in the 60 x 40 control and covers columns 10 to 49, so x
  // 5 and x 55 stay transparent.
  image->SetStretched(components::stImgMaxRatio);
  ASSERT_TRUE(image->LoadFromFile(path.string()));
  EXPECT_EQ(image->Canvas().size(), QSize(60, 40));
  EXPECT_EQ(qAlpha(Shown(5, 20)), 0);     // left of the 40 x 40 square
  EXPECT_EQ(Shown(30, 20), kRed);         // inside it
  EXPECT_EQ(qAlpha(Shown(55, 20)), 0);
  // Changing the mode repaints the picture already loaded. It now covers columns 25 to 34, so x 22
  // is clear although the stretched one had covered it.
  image->SetStretched(components::stNone);
  EXPECT_EQ(Shown(30, 20), kRed);          // 10 x 10 centred at (25, 15)
  EXPECT_EQ(qAlpha(Shown(22, 20)), 0);
}

TEST_F(PictureControl, EffectRunsOnceAtTheNextPaint) {
  const fs::path red = SavePicture(tmp.path(), "red.png", {24, 16}, kRed);
  image->SetEffect(5);
  ASSERT_TRUE(image->LoadFromFile(red.string()));
  EXPECT_TRUE(image->Revealing());
  // The effect is used up as soon as the reveal starts, which is why the second load below shows
  // its picture at once.
  EXPECT_EQ(image->Effect(), 0);
  RevealAll();
  EXPECT_EQ(Shown(12, 8), kRed);
  // The next picture comes at once.
  const fs::path blue = SavePicture(tmp.path(), "blue.png", {24, 16}, kBlue);
  ASSERT_TRUE(image->LoadFromFile(blue.string()));
  EXPECT_FALSE(image->Revealing());
  EXPECT_EQ(Shown(12, 8), kBlue);
}

// Every order, box sides 1 to 5, ends with the whole picture on the control,
// also where the order itself leaves boxes out.
TEST_F(PictureControl, RevealEndsWithTheWholePicture) {
  // Neither 23 nor 17 is divisible by 2 or 5, so the boxes at the right and bottom edges are
  // incomplete and must be drawn as well.
  const std::string gif = TwoColourGif(23, 17, kRed, kBlue);
  const fs::path path = tmp.path() / "two.gif";
  Write(path, gif);
  QImage expected(23, 17, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < 17; ++y)
    for (int x = 0; x < 23; ++x) expected.setPixel(x, y, x < 11 ? kRed : kBlue);
  image->resize(23, 17);
  // Effect 0 means no reveal, so the orders start at 1.
  for (int effect = 1; effect < components::kEffectCount; ++effect)
    for (int side : {1, 2, 5}) {
      SCOPED_TRACE(testing::Message() << "effect " << effect << " side " << side);
      // Needed because the same picture is loaded again every time: on a canvas still holding it,
      // boxes the reveal left out would go unnoticed.
      image->Clear();
      image->SetEffect(effect);
      image->EffectBoxWidth = side;
      ASSERT_TRUE(image->LoadFromFile(path.string()));
      ASSERT_TRUE(image->Revealing());
      RevealAll();
      ASSERT_FALSE(image->Revealing());
      EXPECT_EQ(image->Canvas(), expected);
    }
}

TEST_F(PictureControl, ClearOrDestroyInTheMiddleOfARevealDrawsNothingMore) {
  const fs::path red = SavePicture(tmp.path(), "red.png", {24, 16}, kRed);
  image->SetEffect(35);
  ASSERT_TRUE(image->LoadFromFile(red.string()));
  // One tick puts the reveal in the middle; the ASSERT after it makes sure it has not finished
  // already.
  image->RevealTimer();
  ASSERT_TRUE(image->Revealing());
  image->Clear();
  EXPECT_FALSE(image->Revealing());
  // Stands for a tick that arrives after the clear: it must not bring back any box of the old
  // picture.
  image->RevealTimer();
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 24; ++x) ASSERT_EQ(qAlpha(Shown(x, y)), 0);
  // Destroyed while revealing and while feeding an animation.
  image->SetEffect(35);
  ASSERT_TRUE(image->LoadFromFile(red.string()));
  image->RevealTimer();
  image.reset();
  image = std::make_unique<TLFimage>();
  image->SetFlags(components::fMultiImage);
  ASSERT_TRUE(image->LoadFromFile(AnimationFile().string()));
  Feed(30);
  image.reset();
}

TEST_F(PictureControl, RandomEffectIsDrawnBeforeTheFirstImageOnly) {
  // Reading Effect() draws a new effect, and two draws in a row differ. Once a picture has been
  // loaded it gives 0, so later pictures appear without a transition.
  image->RandomEffect = true;
  const int first = image->Effect();
  const int second = image->Effect();
  EXPECT_NE(first, second);
  const fs::path red = SavePicture(tmp.path(), "red.png", {24, 16}, kRed);
  ASSERT_TRUE(image->LoadFromFile(red.string()));
  RevealAll();
  EXPECT_EQ(image->Effect(), 0);
  EXPECT_EQ(Shown(), kRed);
}

// Three moments of a left-to-right reveal of a blue-and-white picture on a
// grey panel, as the window shows them.
TEST_F(PictureControl, ThreeMomentsOfATransition) {
  constexpr QRgb kGrey = 0xFF404040;
  QWidget panel;
  panel.resize(140, 60);
  QPalette palette;
  palette.setColor(QPalette::Window, QColor(kGrey));
  panel.setPalette(palette);
  panel.setAutoFillBackground(true);
  image->setParent(&panel);
  image->setGeometry(10, 10, 120, 40);
  panel.show();
  const fs::path path = tmp.path() / "next.gif";
  Write(path, TwoColourGif(120, 40, kBlue, 0xFFFFFFFF));
  image->SetEffect(components::EffectFromName("LeftToRight"));
  image->EffectBoxWidth = 2;
  ASSERT_TRUE(image->LoadFromFile(path.string()));
  ASSERT_TRUE(image->Revealing());
  const int ticks = TLFimage::RevealTicks;
  // Ticks are counted from the start of the reveal, so `done` carries on from one moment to the
  // next.
  struct Moment {
    int tick;
    const char* file;
    int revealedUpTo;  // the columns of the picture left of it are shown
  };
  const Moment moments[] = {
      {ticks / 4, "picture-reveal-1.png", 28}, {ticks / 2, "picture-reveal-2.png", 60}, {ticks, "picture-reveal-3.png", 120}};
  int done = 0;
  for (const Moment& m : moments) {
    SCOPED_TRACE(m.file);
    for (; done < m.tick && image->Revealing(); ++done) image->RevealTimer();
    const QImage shot = panel.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(shot.save(QString::fromStdString((ScreenshotDir() / m.file).string())));
    ASSERT_EQ(shot.size(), QSize(140, 60));
    EXPECT_EQ(shot.pixel(5, 5), kGrey);
    EXPECT_EQ(shot.pixel(10, 30), kBlue);
    const int edge = 10 + m.revealedUpTo;
    // The checks leave some room around the edge. At the first moment the edge is 10 + 28 = 38: x
    // 35 must be shown and x 44 still grey. The colours change at x 70, the control's left side
    // plus half of 120.
    EXPECT_EQ(shot.pixel(edge - 3, 30), edge - 3 < 70 ? kBlue : 0xFFFFFFFF);
    if (m.revealedUpTo < 120) {
      EXPECT_EQ(shot.pixel(edge + 6, 30), kGrey);
    } else {
      EXPECT_FALSE(image->Revealing());
      // The last pixel of the control: 10 + 120 - 1 and 10 + 40 - 1.
      EXPECT_EQ(shot.pixel(129, 49), 0xFFFFFFFF);
    }
  }
  // A QWidget deletes its children when it is destroyed, but the control belongs to the fixture's
  // unique_ptr. It must leave the panel before the panel goes out of scope, or it would be deleted
  // twice.
  image->setParent(nullptr);
}

}  // namespace
