/*
 * Keeps the program responsive while a caller waits, and handles small file, screen and list
 * chores. The two delays share one loop that reads the tick, tests a stop condition and then
 * dispatches events, so other handlers can run, and even start a wait of their own, before the
 * caller resumes. The replaceable tick source and the click-purge counter are the only state kept
 * between calls.
 */
#include "board/Services.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "engine/GameState.h"
#include "engine/Operations.h"
#include "platform/Messages.h"

namespace board {
namespace {

std::function<std::uint32_t()>& TickSource() {
  static std::function<std::uint32_t()> source;
  return source;
}

std::uint64_t clickPurgeSerial = 0;

// The stop condition and the quitting flag are tested before each round of events, so a handler
// that sets either one ends the wait on the next pass. With a start tick of 4294967290 and a
// current tick of 10, the unsigned difference is 16.
template <typename Stop>
void Wait(unsigned ms, Stop stop) {
  ms = std::min(ms, 65535u);
  const std::uint32_t start = TickCount();
  if (ms == 0) return;
  // A wake-up every 10 ms ends the blocking wait for events, so that the
  // elapsed time is checked even when nothing happens.
  QTimer wake;
  wake.setInterval(10);
  wake.start();
  while (static_cast<std::uint32_t>(TickCount() - start) < ms) {
    if (stop() || engine::Ops.Quitting()) return;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
}

}  // namespace

void PumpMessages() { QCoreApplication::processEvents(); }

void WaitForEvents() {
  QTimer wake;
  wake.setSingleShot(true);
  wake.start(50);
  QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

std::uint32_t TickCount() {
  if (TickSource()) return TickSource()();
  using namespace std::chrono;
  return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void SetTickSource(std::function<std::uint32_t()> source) { TickSource() = std::move(source); }

void Delay(unsigned ms) {
  Wait(ms, [] { return false; });
}

void DelayUnlessStopped(unsigned ms) {
  Wait(ms, [] { return engine::Game.SteppedBack; });
}

void PurgeMessages(QObject* receiver, QEvent::Type type) { platform::RemovePostedMessages(receiver, type); }

void PurgeMouseClicks() { ++clickPurgeSerial; }
std::uint64_t ClickPurgeSerial() { return clickPurgeSerial; }

bool CopyFileData(const std::filesystem::path& source, const std::filesystem::path& destination) {
  std::ifstream in(source, std::ios::binary);
  if (!in) return false;
  std::ofstream out(destination, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  char block[2048];
  // The last read normally comes up short and fails the stream, yet its bytes must still be
  // written, hence the use of gcount. A file of 5000 bytes goes out as 2048, 2048 and 904.
  while (in) {
    in.read(block, sizeof block);
    const std::streamsize got = in.gcount();
    if (got > 0 && !out.write(block, got)) return false;
  }
  // Buffered bytes may reach the disk only here, so a late write error shows up in this result.
  return static_cast<bool>(out.flush());
}

long long ScreenColorCount() {
  if (const char* env = std::getenv("DICEBROOK_SCREEN_COLORS")) {
    const long long v = std::atoll(env);
    if (v > 0) return v;
  }
  int bits = 24;
  if (const QScreen* screen = QGuiApplication::primaryScreen()) bits = screen->depth();
  if (bits >= 32) bits = 24;
  if (bits < 1) bits = 1;
  return 1LL << bits;
}

QSize ScreenSize() {
  if (const char* env = std::getenv("DICEBROOK_SCREEN_SIZE")) {
    int w = 0, h = 0;
    if (std::sscanf(env, "%dx%d", &w, &h) == 2 && w > 0 && h > 0) return QSize(w, h);
  }
  if (const QScreen* screen = QGuiApplication::primaryScreen()) return screen->geometry().size();
  return QSize(800, 600);
}

void DeleteListLine(QListWidget* list, int index) {
  if (!list || index < 0 || index >= list->count()) return;
  const bool bracketed = list->inherits("components::TLListBox_");
  if (bracketed) platform::SendPrivateMessage(list, platform::WM_LISTUPDATE, 0);
  else list->setUpdatesEnabled(false);
  QScrollBar* bar = list->verticalScrollBar();
  const int top = bar->value();
  // takeItem hands the item over to the caller, so it has to be deleted here.
  delete list->takeItem(index);
  bar->setValue(std::min(top, bar->maximum()));
  if (bracketed) platform::PostPrivateMessage(list, platform::WM_LISTUPDATE, 1);
  else list->setUpdatesEnabled(true);
}

bool FormIsOnScreen(const QWidget* form) {
  const QSize screen = ScreenSize();
  const QRect frame = form->frameGeometry();
  // The frame's extra height stands for the caption. With 30 pixels of it, a top of -30 still
  // passes and -31 does not.
  const int caption = frame.height() - form->height();
  return frame.left() < screen.width() && frame.right() >= 0 && frame.top() < screen.height() &&
         frame.top() + caption >= 0;
}

}  // namespace board
