// Browser launch: the desktop's web browser is found at start-up, a page is
// opened by starting it with the address as its one argument (never through
// a shell), and when it cannot be started the user is asked for its path.
// There is no DDE on this platform, so that way always fails.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

#include <string>
#include <string_view>

#include "platform/Dialog.h"

class QTimer;

namespace Ui {
class TWebDlg;
}

namespace lobby {

// The words of a desktop file's Exec line as the desktop entry format reads
// them (its escapes, quoting and field codes), the address in place of the
// file and URL codes, or last when it has none; nothing for a broken line.
std::optional<QStringList> ExecArguments(const QString& exec, const QString& address, const QString& icon = {},
                                         const QString& name = {}, const QString& desktopFile = {});

// The desktop's default browser program (from xdg-settings and its desktop
// file, whose Exec line then starts it), else the desktop's opener; empty
// when there is neither.
std::string DesktopBrowser();
// Fills the browser path from the desktop; true when it names a program.
bool FindDefaultBrowser();

// Only these addresses are handed to a browser: http or https, printable,
// no blank.
bool IsWebAddress(std::string_view address);

bool OpenUrlByDde(const std::string& address);
// Starts the browser path's program with the address; true when it started.
bool RunBrowser(const std::string& address);
// Opens the address, asking for the browser's path until a start succeeds
// or the user cancels (no failure then: the user chose); false for an
// address that is not opened.
bool OpenUrlInBrowser(const std::string& address, bool englishTexts);

// Fills the lobby's and the settings' browser operations.
void InstallBrowser();

// The path question and the launching window.
class TWebDlg : public platform::Dialog {
  Q_OBJECT
 public:
  explicit TWebDlg(QWidget* owner = nullptr, bool englishTexts = false);
  ~TWebDlg() override;

  // The borderless launching window: runs the browser at its first tick
  // and closes itself at the next one.
  void ShowAsLauncher(const std::string& address);
  bool Launched() const { return launched_; }
  QString Path() const;
  void SetPath(const QString& path);

  void SpeedButton1Click();
  void Timer1Timer();

  // How long the launching window stays after the start.
  static int LauncherMs;

 private:
  Ui::TWebDlg* ui;
  QTimer* Timer1;
  std::string address_;
  bool launched_ = false;
  bool started_ = false;
};

}  // namespace lobby
