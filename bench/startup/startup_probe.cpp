// The program's start as main() runs it, reporting when each stage ends and
// when the first window paints (the board window stays hidden while the
// lobby's connection page is the first window shown), then quitting there.
// Each line is "<stage> <nanoseconds of CLOCK_REALTIME>", so that a script
// can set them against the moment it started the process.
//   bench/startup.sh (runs it in a prepared program and data folder)
#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "app/ProgramOperations.h"
#include "board/Artwork.h"
#include "board/DataFolder.h"
#include "board/MainForm.h"
#include "board/StartUpParts.h"

namespace {

long long Now() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

void Mark(const char* stage) {
  std::printf("%s %lld\n", stage, Now());
  std::fflush(stdout);
}

// Quits at the first paint event of a shown window or one of its children.
class FirstPaint : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !seen_) {
      auto* widget = qobject_cast<QWidget*>(watched);
      if (widget && widget->window()->isVisible()) {
        seen_ = true;
        Mark("first-paint");
        std::printf("window %s:%s\n", widget->window()->metaObject()->className(),
                    qPrintable(widget->window()->objectName()));
        std::fflush(stdout);
        std::_Exit(0);  // it may come before the event loop runs
      }
    }
    return false;
  }

 private:
  bool seen_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  Mark("main");
  QApplication app(argc, argv);
  Mark("application");
  board::ApplicationTitle = "DICEBROOK32";
  QApplication::setWindowIcon(board::MainIcon());
  Mark("icon");
  board::InitGlobalUnit();
  Mark("unit");
  app::InstallProgramOperations();
  Mark("operations");
  FirstPaint probe;
  app.installEventFilter(&probe);
  try {
    board::TMainForm form(QApplication::arguments());
    Mark("board-window");
    const int code = QApplication::exec();
    std::fflush(stdout);
    return code;
  } catch (const board::StartupAbort& abort) {
    Mark("aborted");
    return abort.Code;
  }
}
