// The program's start as main() runs it, reporting when each stage ends and
// when the first window paints (the board window stays hidden while the
// lobby's connection page is the first window shown), then quitting there.
// Each line is "<stage> <nanoseconds of CLOCK_REALTIME>", so that a script
// can set them against the moment it started the process.
//   bench/startup.sh (runs it in a prepared program and data folder)
#include <QApplication>

#include <cstdio>
#include <cstdlib>

#include "app/ProgramOperations.h"
#include "board/Artwork.h"
#include "board/DataFolder.h"
#include "board/MainForm.h"
#include "board/StartUpParts.h"
#include "Marks.h"

namespace {

void Mark(const char* stage) { probe::Mark(stage, probe::Now()); }

// Quits at the first paint: it may come before the event loop runs.
void QuitAtFirstPaint(QWidget* widget) {
  std::printf("window %s:%s\n", widget->window()->metaObject()->className(),
              qPrintable(widget->window()->objectName()));
  std::fflush(stdout);
  std::_Exit(0);
}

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
  probe::FirstPaint firstPaint(QuitAtFirstPaint);
  app.installEventFilter(&firstPaint);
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
