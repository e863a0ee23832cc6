// The board's drawing: one full repaint of the board paint box (board
// picture, checkers, cube, dice, numbers, trays) and the frames of one
// checker's slide across the board, each frame repainting the union of its
// old and new place as the board window does.
//   QT_QPA_PLATFORM=offscreen build/bench/bench_board --benchmark_repetitions=9
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "board/BoardDrawing.h"
#include "board/BoardInput.h"
#include "board/BoardSkin.h"
#include "engine/GameState.h"

namespace {

const board::BoardSkin& Skin() {
  static const board::BoardSkin skin = [] {
    board::SpriteStream stream;
    const std::string dir = DICEBROOK_BENCH_DATA_DIR;
    stream.Open(dir + "/" + board::SpriteFileName(1));
    stream.ReadRecord();
    std::string why;
    return *board::LoadBoardSkin(dir + "/" + board::LayoutFileName(1), stream, &why);
  }();
  return skin;
}

engine::GameState Position() {
  engine::GameState g;
  engine::Game.ServerMatchLength = 0;
  engine::SetInitialPosition();
  g.Board = engine::Game.Board;
  g.GamePhase = engine::kPhaseMoving;
  g.SideToMove = engine::kWhite;
  g.Dice = {6, 5};
  g.SelectedDie = 1;
  g.CubeValue = 2;
  g.CubeOwner = engine::kBlack;
  return g;
}

void Repaint(QImage& target, const board::BoardSkin& skin, const engine::GameState& g, const QRect& clip) {
  QPainter p(&target);
  p.setClipRect(clip);
  p.drawImage(1, 0, skin.Board);
  board::PaintOptions o;
  o.Coord = true;
  o.FixedNumbering = true;
  o.LowerMark = "B";
  o.UpperMark = "N";
  board::PaintBoard(p, skin, g, o);
}

void BM_FullBoardRepaint(benchmark::State& state) {
  const board::BoardSkin& skin = Skin();
  const engine::GameState g = Position();
  QImage target(skin.Board.size() + QSize(1, 0), QImage::Format_RGB32);
  for (auto _ : state) {
    Repaint(target, skin, g, target.rect());
    benchmark::DoNotOptimize(target.constBits());
  }
}
BENCHMARK(BM_FullBoardRepaint)->Unit(benchmark::kMicrosecond);

void BM_CheckerAnimationFrames(benchmark::State& state) {
  const board::BoardSkin& skin = Skin();
  engine::GameState g = Position();
  const int entry = 1;  // from point 24 to point 13, the longest common move
  const QPoint from = board::CheckerRect(skin, g.Board[entry], false).topLeft();
  const QPoint to = board::CheckerRect(skin, engine::CheckerEntry{1, 3, 5, 1}, false).topLeft();
  g.Board[entry].Zone = engine::kZoneInFlight;
  const int steps = board::AnimationSteps(from, to, 15);
  const int P = skin.Layout.P();
  QImage target(skin.Board.size() + QSize(1, 0), QImage::Format_RGB32);
  std::int64_t frames = 0;
  for (auto _ : state) {
    frames += steps + 2;
    QRect previous;
    for (int j = 0; j <= steps + 1; ++j) {
      const QPoint pos = board::AnimationFrame(from, to, steps, j);
      const QRect current(pos, QSize(P, P));
      const QRect dirty = previous.isNull() ? current : previous.united(current);
      Repaint(target, skin, g, dirty);
      QPainter p(&target);
      p.drawImage(pos, skin[board::kChecker1 + entry - 1]);
      previous = current;
    }
    benchmark::DoNotOptimize(target.constBits());
  }
  state.counters["frames"] = steps + 2;
  // The time of one frame, the figure the budget is given for.
  state.counters["s/frame"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CheckerAnimationFrames)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
