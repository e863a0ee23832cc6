// Painting of the program's own controls: a lobby-sized skinned frame in
// each centre mode, a transparent frame over it, and one LED strip step.
//   QT_QPA_PLATFORM=offscreen build/bench/bench_controls
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

#include "components/Frame.h"
#include "components/Pub.h"

namespace {

QImage Skin() {
  QImage image(39, 39, QImage::Format_RGB32);
  for (int y = 0; y < 39; ++y)
    for (int x = 0; x < 39; ++x) image.setPixel(x, y, qRgb(6 * x, 6 * y, x == y ? 0 : 120));
  return image;
}

// One iteration = the whole face of an 800 x 600 frame.
void PaintFrame(benchmark::State& state, bool stretched, bool transparent) {
  components::TFrame parent;
  parent.setBitmap(Skin());
  parent.resize(800, 600);
  auto* frame = new components::TFrame(&parent);
  frame->setBitmap(Skin());
  frame->setStretched(stretched);
  frame->setTransparent(transparent);
  frame->setGeometry(0, 0, 800, 600);
  QImage target(800, 600, QImage::Format_RGB32);
  const QRegion all(0, 0, 800, 600);
  for (auto _ : state) {
    frame->PaintSkin(target, {0, 0}, all, false);
    benchmark::DoNotOptimize(target.constBits());
  }
  state.counters["faces/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK_CAPTURE(PaintFrame, tiled, false, false);
BENCHMARK_CAPTURE(PaintFrame, stretched, true, false);
BENCHMARK_CAPTURE(PaintFrame, transparent, false, true);

// One iteration = one scroll step of a strip as wide as the lobby.
void StripStep(benchmark::State& state) {
  components::TPub pub;
  pub.resize(788, 16);
  pub.show();
  for (auto _ : state) {
    pub.ShowText(QStringLiteral("154 joueurs connectés, 37 matchs en cours"));
    pub.Tick();
    benchmark::DoNotOptimize(pub.grab());
  }
}
BENCHMARK(StripStep);

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
