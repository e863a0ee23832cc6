// GIF decoding through the image library, fed in the picture control's
// 2,048-byte chunks: pictures of 1, 10, 100 and 1,000 images. The cost of
// an image is its own pixels, so the time per image stays flat.
//   build/bench/bench_pictures
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <algorithm>
#include <string>
#include <vector>

#include "data/pictures/GifWriter.h"
#include "platform/ImageLib.h"

namespace {

// `count` images of `side` x `side` pixels in 16 colours, each in its own
// place on a `screen` x `screen` picture.
std::string Animation(int count, int side, int screen) {
  std::vector<std::uint32_t> palette;
  for (std::uint32_t i = 0; i < 16; ++i) palette.push_back(i * 0x0F0F0F);
  std::vector<pictures::GifFrame> frames;
  for (int i = 0; i < count; ++i) {
    pictures::GifFrame frame;
    frame.left = (i * 7) % std::max(1, screen - side + 1);
    frame.top = (i * 13) % std::max(1, screen - side + 1);
    frame.width = frame.height = side;
    for (int p = 0; p < side * side; ++p) frame.pixels.push_back(static_cast<std::uint8_t>((p / 3 + i + p % side / 5) % 16));
    frame.delay = 10;
    frame.disposal = 1 + i % 3;
    frames.push_back(std::move(frame));
  }
  return pictures::WriteGifFrames(screen, screen, palette, frames, true);
}

// One iteration = the whole picture decoded as the control feeds it.
void Decode(benchmark::State& state, int side, int screen) {
  const int count = static_cast<int>(state.range(0));
  const std::string gif = Animation(count, side, screen);
  int images = 0;
  for (auto _ : state) {
    platform::LIImageRecord record;
    platform::LICreate(record, platform::kFormatGif);
    record.notify = [&](platform::LIImageRecord&, int code, int) {
      images += code == platform::kNotifyImage ? 1 : 0;
      return 0;
    };
    platform::LIStartDecode(record);
    for (std::size_t at = 0; at < gif.size(); at += 2048)
      platform::LIDataDecode(record, gif.data() + at, std::min<std::size_t>(2048, gif.size() - at));
    platform::LIFinishDecode(record);
    platform::LIStopDecode(record, 0);
    benchmark::DoNotOptimize(record.picture.constBits());
    platform::LIDestroy(record);
  }
  if (images != count * static_cast<int>(state.iterations())) state.SkipWithError("images lost");
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * count);
  state.counters["bytes"] = static_cast<double>(gif.size());
}
// A banner-sized animation: images of 40 x 40 on a 200 x 200 screen.
BENCHMARK_CAPTURE(Decode, banner, 40, 200)->Arg(1)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
// One-pixel images on the largest screen: the screen is made once.
BENCHMARK_CAPTURE(Decode, dots_on_4000, 1, 4000)->Arg(1)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
