// Waits, the message pump, the purge, the file copy, list-line deletion.
#include <QCoreApplication>
#include <QListWidget>
#include <QScrollBar>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdlib>

#include "board/Services.h"
#include "board/support/TestFolders.h"
#include "engine/GameState.h"
#include "engine/Operations.h"
#include "platform/Messages.h"

namespace {

// Counts the private messages it receives.
class Receiver : public QObject {
 public:
  int received = 0;

 protected:
  // Qt sends an event here when its type lies in the user range. The type is not looked at, so the
  // count tells how many private messages came but not which ones.
  void customEvent(QEvent*) override { ++received; }
};

// A tick that moves only when told.
struct FakeTicks {
  std::uint32_t now = 0;
  std::uint32_t step = 0;
  int reads = 0;
  FakeTicks(std::uint32_t start, std::uint32_t step) : now(start), step(step) {
    // The function holds a pointer to this object, so the object must outlive its use as tick
    // source; the destructor therefore puts an empty function in its place.
    board::SetTickSource([this] {
      ++reads;
      const std::uint32_t t = now;
      // The step is added after the value is taken, so the first read gives the start itself. The
      // counter is unsigned and rolls over: from 0xFFFFFF00, 256 below the top, eleven steps of 25
      // add 275 and leave 19.
      now += this->step;
      return t;
    });
  }
  ~FakeTicks() { board::SetTickSource({}); }
};

TEST(Delay, ZeroChecksOnceAndHandlesNothing) {
  Receiver r;
  platform::PostPrivateMessage(&r, platform::WM_LOADBOARD);
  // A wait of zero must return without running the queue. The message posted above is still
  // pending afterwards, and the pump below shows that it was left there and not lost.
  board::Delay(0);
  EXPECT_EQ(r.received, 0);
  board::PumpMessages();
  EXPECT_EQ(r.received, 1);
}

TEST(Delay, HandlesEventsWhileItWaitsAndSurvivesTheCounterWrap) {
  Receiver r;
  platform::PostPrivateMessage(&r, platform::WM_LOADBOARD);
  FakeTicks ticks(0xFFFFFF00u, 25);  // wraps after about ten reads
  board::Delay(500);
  EXPECT_EQ(r.received, 1);
  // 500 ms of fake ticks: 20 steps of 25, plus the start.
  EXPECT_GE(ticks.reads, 21);
  // Twenty steps of 25 need 21 reads; the upper bound leaves room for two more.
  EXPECT_LE(ticks.reads, 23);
  // Counts above 16 bits are cut to the longest wait.
  FakeTicks more(0, 1000);
  // Cut to 65535 ms, the wait takes 66 steps of 1000 and so 67 reads; the bound of 68 leaves one
  // spare. Uncut it would need about a thousand.
  board::Delay(1000000);
  EXPECT_LE(more.reads, 68);
}

TEST(Delay, EndsWhenTheGameIsSteppedBackOrTheProgramQuits) {
  FakeTicks frozen(0, 0);  // time stands still: only the flags can end it
  engine::Game.SteppedBack = false;
  Receiver context;
  // This is a real timer of 20 ms, so it can fire only if the wait handles events while the fake
  // clock stands still. The context object ties the callback to this test.
  QTimer::singleShot(20, &context, [] { engine::Game.SteppedBack = true; });
  board::DelayUnlessStopped(1000);
  EXPECT_TRUE(engine::Game.SteppedBack);
  engine::Game.SteppedBack = false;

  bool quitting = false;
  // The callback refers to a local variable, so it must be replaced before the test returns, as
  // the last line does.
  engine::Ops.Quitting = [&] { return quitting; };
  QTimer::singleShot(20, &context, [&] { quitting = true; });
  board::Delay(1000);
  EXPECT_TRUE(quitting);
  engine::Ops.Quitting = [] { return false; };
}

TEST(PurgeMessages, DropsOnlyThatMessage) {
  Receiver r;
  platform::PostPrivateMessage(&r, platform::WM_LOADBOARD);
  platform::PostPrivateMessage(&r, platform::WM_LOADBOARD);
  platform::PostPrivateMessage(&r, platform::WM_CREATEDIALOGS);
  // Both copies of the purged message have to go, not just the first: three were posted and one
  // arrives.
  board::PurgeMessages(&r, platform::WM_LOADBOARD);
  QCoreApplication::processEvents();
  EXPECT_EQ(r.received, 1);
}

TEST(CopyFileData, CopiesWholeFilesAndReportsWhatItCannot) {
  TempFolder tmp;
  std::string bytes;
  // Since 7 is odd, the byte values run through all 256 before they repeat, so the data holds
  // zeros and line ends that a text mode copy could change.
  for (int i = 0; i < 5000; ++i) bytes += static_cast<char>(i * 7);
  boardtest::WriteFile(tmp.path() / "a", bytes);
  boardtest::WriteFile(tmp.path() / "b", "old, longer content that must go away entirely and then some");
  EXPECT_TRUE(board::CopyFileData(tmp.path() / "a", tmp.path() / "b"));
  EXPECT_EQ(boardtest::ReadFile(tmp.path() / "b"), bytes);
  EXPECT_FALSE(board::CopyFileData(tmp.path() / "missing", tmp.path() / "c"));
  // A failed open of the source must not leave an empty target behind.
  EXPECT_FALSE(std::filesystem::exists(tmp.path() / "c"));
  EXPECT_FALSE(board::CopyFileData(tmp.path() / "a", tmp.path() / "no" / "folder" / "c"));
}

TEST(ScreenColorCount, TestsMayOverrideTheDisplay) {
  setenv("DICEBROOK_SCREEN_COLORS", "16", 1);
  EXPECT_EQ(board::ScreenColorCount(), 16);
  // The environment belongs to the whole process, so the override is removed for the tests that
  // follow. The next check also shows that the variable is looked up again on each call.
  unsetenv("DICEBROOK_SCREEN_COLORS");
  EXPECT_GE(board::ScreenColorCount(), 256);
  setenv("DICEBROOK_SCREEN_SIZE", "640x480", 1);
  EXPECT_EQ(board::ScreenSize(), QSize(640, 480));
  unsetenv("DICEBROOK_SCREEN_SIZE");
}

TEST(DeleteListLine, KeepsTheFirstVisibleLine) {
  QListWidget list;
  list.resize(200, 120);
  for (int i = 0; i < 60; ++i) list.addItem(QString("line %1").arg(i));
  list.show();
  // A scroll bar cuts its value to its range, so the lines are added and the list is shown first.
  // Sixty lines do not fit in a height of 120.
  list.verticalScrollBar()->setValue(20);
  board::DeleteListLine(&list, 40);
  EXPECT_EQ(list.count(), 59);
  EXPECT_EQ(list.verticalScrollBar()->value(), 20);
  EXPECT_EQ(list.item(40)->text(), "line 41");
  // After the first deletion 59 lines are left, so 58 is the last valid index.
  board::DeleteListLine(&list, 59);  // out of range: nothing
  board::DeleteListLine(&list, -1);
  EXPECT_EQ(list.count(), 59);
  // Scrolled to the end, the first line stays as long as the list can show it.
  list.scrollToBottom();
  const int top = list.verticalScrollBar()->value();
  board::DeleteListLine(&list, 0);
  // At the end of the list one line fewer also lowers the maximum of the bar, so the old value may
  // no longer exist; the smaller of the two is the best that can be kept.
  EXPECT_EQ(list.verticalScrollBar()->value(), std::min(top, list.verticalScrollBar()->maximum()));
  // Painting must be switched on again on return, whichever way the calls above went.
  EXPECT_TRUE(list.updatesEnabled());
}

}  // namespace
