// The program block: the application, its title and icon, the board window
// (the only window made at start; it makes every other), and the loop.
#include <QApplication>

#include <exception>

#include "app/ProgramOperations.h"
#include "board/Artwork.h"
#include "board/DataFolder.h"
#include "board/MainForm.h"
#include "board/StartUpParts.h"

namespace {

// Exceptions must not cross Qt's event loop: one that escapes a handler is
// shown, and the program goes on, as the platform's default handler did.
class Application : public QApplication {
 public:
  using QApplication::QApplication;
  bool notify(QObject* receiver, QEvent* event) override {
    try {
      return QApplication::notify(receiver, event);
    } catch (const board::StartupAbort& abort) {
      QCoreApplication::exit(abort.Code);
    } catch (const std::exception& e) {
      app::HandleException(e.what());
    } catch (...) {
      app::HandleException("unknown");
    }
    return false;
  }
};

}  // namespace

int main(int argc, char** argv) {
  Application app(argc, argv);
  board::ApplicationTitle = "DICEBROOK32";
  QApplication::setWindowIcon(board::MainIcon());
  board::InitGlobalUnit();
  app::InstallProgramOperations();
  try {
    board::TMainForm form(QApplication::arguments());
    return QApplication::exec();
  } catch (const board::StartupAbort& abort) {
    return abort.Code;
  }
}
