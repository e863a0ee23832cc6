// mkgif <DATA folder> <fixtures folder>: writes the first banner picture
// DATA/INIT.GIF and, for the tests, ANIM.GIF: three images of 24 x 16 in
// red, green and blue, with delays of 10, 20 and 30 hundredths, looping.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <fstream>

#include "data/pictures/GifWriter.h"

namespace {

bool Save(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  // Flushing first pushes the buffered bytes out, so a full disk shows in the stream state; a
  // failed open shows there too.
  return static_cast<bool>(out.flush());
}

// 6 x 6 x 6 colour cube.
std::vector<std::uint32_t> CubePalette() {
  std::vector<std::uint32_t> palette;
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b) palette.push_back((r * 51u) << 16 | (g * 51u) << 8 | (b * 51u));
  return palette;
}

// Rounds each channel to the nearest cube step, 0 to 5, and combines them in the order CubePalette
// pushes its colours. Colour (0, 51, 102) gives 0, 1 and 2, so index 8; white gives 5, 5, 5, so
// 215.
std::uint8_t Nearest(QRgb c) {
  const auto step = [](int v) { return (v + 25) / 51; };
  return static_cast<std::uint8_t>(step(qRed(c)) * 36 + step(qGreen(c)) * 6 + step(qBlue(c)));
}

std::string Banner() {
  constexpr int w = 242, h = 42;
  QImage image(w, h, QImage::Format_RGB32);
  QPainter painter(&image);
  QLinearGradient sky(0, 0, 0, h);
  sky.setColorAt(0, QColor(0, 51, 102));
  sky.setColorAt(1, QColor(0, 102, 153));
  painter.fillRect(image.rect(), sky);
  painter.setPen(QColor(255, 204, 0));
  QFont font;
  font.setPixelSize(24);
  font.setBold(true);
  painter.setFont(font);
  painter.drawText(image.rect(), Qt::AlignCenter, "Dicebrook");
  painter.end();
  pictures::GifImage one;
  // Row by row from the top, the order in which WriteGif stores them.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) one.pixels.push_back(Nearest(image.pixel(x, y)));
  return pictures::WriteGif(w, h, CubePalette(), {one}, false);
}

std::string Animation() {
  constexpr int w = 24, h = 16;
  std::vector<pictures::GifImage> images;
  const int delays[] = {10, 20, 30};
  // Each image is one flat index, 0, 1 or 2, matching the three palette entries below; WriteGif
  // fills the other 253 with black.
  for (int i = 0; i < 3; ++i) images.push_back({std::vector<std::uint8_t>(w * h, static_cast<std::uint8_t>(i)), delays[i]});
  return pictures::WriteGif(w, h, {0xFF0000, 0x00FF00, 0x0000FF}, images, true);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: mkgif <DATA folder> <fixtures folder>\n");
    return 2;
  }
  // Banner draws text, and Qt needs the application object before fonts can be used.
  QGuiApplication app(argc, argv);
  const std::string data = argv[1], fixtures = argv[2];
  if (!Save(data + "/INIT.GIF", Banner()) || !Save(fixtures + "/ANIM.GIF", Animation())) {
    std::fprintf(stderr, "mkgif: cannot write the pictures\n");
    return 1;
  }
  return 0;
}
