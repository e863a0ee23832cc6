/*
 * Opens web addresses in a browser run as a separate process. OpenUrlInBrowser shows a small
 * launcher dialog whose timer starts the program stored in the settings; if that fails, the same
 * dialog class asks for another path and the attempt is repeated. DesktopBrowser finds a candidate
 * through the desktop's own settings, with xdg-open as the fallback. InstallBrowser connects both
 * to the rest of the program and has to run before they are used through the operation tables.
 */
#include "lobby/Browser.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QProcess>
#include <QFile>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>

#include "engine/Messages.h"
#include "engine/Operations.h"
#include "engine/Settings.h"
#include "lobby/Actions.h"
#include "platform/Form.h"
#include "ui_Browser.h"

namespace lobby {

// Milliseconds the launcher panel stays up after the start was attempted, whether it succeeded or
// not.
int TWebDlg::LauncherMs = 2000;

namespace {

constexpr std::size_t kAddressMax = 2048;

// The program of a desktop file's Exec line: its first word, unquoted.
QString ProgramOfDesktopFile(const QString& name) {
  for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)) {
    QFile file(QDir(folder).filePath(name));
    // An unreadable or oversized file is skipped, and the search goes on in the next folder.
    if (!file.open(QIODevice::ReadOnly) || file.size() > 256 * 1024) continue;
    QString exec;
    bool entry = false;
    for (const QByteArray& raw : file.readAll().split('\n')) {
      const QString line = QString::fromUtf8(raw).trimmed();
      // A desktop file may hold further groups with their own Exec lines, for extra actions; only
      // the main group counts.
      if (line.startsWith('[')) entry = line == "[Desktop Entry]";
      else if (entry && line.startsWith("Exec=")) exec = line.mid(5).trimmed();
    }
    QString program = exec.section(' ', 0, 0);
    // A quoted program may contain blanks: "/opt/my browser/run" %u gives /opt/my browser/run,
    // where cutting at the first blank would give a broken path.
    if (exec.startsWith('"')) program = exec.mid(1).section('"', 0, 0);
    if (program.isEmpty()) continue;
    const QString found = QStandardPaths::findExecutable(program);
    if (!found.isEmpty()) return found;
  }
  return {};
}

QString DefaultBrowserDesktopFile() {
  const QString tool = QStandardPaths::findExecutable("xdg-settings");
  if (tool.isEmpty()) return {};
  QProcess process;
  process.start(tool, {"get", "default-web-browser"});
  if (!process.waitForFinished(3000)) {
    // The tool did not start or took over three seconds. It is killed and briefly waited for, so
    // that the QProcess is not destroyed while it still runs.
    process.kill();
    process.waitForFinished(500);
    return {};
  }
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) return {};
  const QString name = QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
  // A bare file name only.
  if (!name.endsWith(".desktop") || name.contains('/')) return {};
  return name;
}

bool IsProgram(const std::string& path) {
  if (path.empty()) return false;
  const QFileInfo info(QString::fromStdString(path));
  // Directories usually carry the execute permission too, hence the additional test for a file.
  return info.isFile() && info.isExecutable();
}

}  // namespace

std::string DesktopBrowser() {
  const QString desktop = DefaultBrowserDesktopFile();
  QString program = desktop.isEmpty() ? QString() : ProgramOfDesktopFile(desktop);
  if (program.isEmpty()) program = QStandardPaths::findExecutable("xdg-open");
  return program.toStdString();
}

bool FindDefaultBrowser() {
  engine::Settings::Browser::Path = DesktopBrowser();
  return IsProgram(engine::Settings::Browser::Path);
}

bool IsWebAddress(std::string_view address) {
  if (address.size() > kAddressMax) return false;
  std::string lower(address.substr(0, 8));
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  const bool web = lower.starts_with("http://") || lower.starts_with("https://");
  return web && std::all_of(address.begin(), address.end(), [](unsigned char c) { return c > ' ' && c < 0x7F; });
}

// The constant false sends OpenUrlInBrowser on to the launcher.
bool OpenUrlByDde(const std::string&) { return false; }

bool RunBrowser(const std::string& address) {
  const std::string& path = engine::Settings::Browser::Path;
  if (!IsWebAddress(address) || !IsProgram(path)) return false;
  // The address is passed as one argument without a shell, and the browser outlives this program.
  // True means that the process started, not that the page was loaded.
  return QProcess::startDetached(QString::fromStdString(path), {QString::fromStdString(address)});
}

bool OpenUrlInBrowser(const std::string& address, bool englishTexts) {
  if (!IsWebAddress(address)) return false;
  // Repeats until a browser starts or the user cancels; a path entered below is tried in the next
  // round.
  for (;;) {
    if (OpenUrlByDde(address)) return true;
    {
      // The inner block destroys the launcher before the question dialog is created.
      TWebDlg launcher(nullptr, englishTexts);
      launcher.ShowAsLauncher(address);
      if (launcher.Launched()) return true;
    }
    TWebDlg question(nullptr, englishTexts);
    question.SetPath(QString::fromStdString(engine::Settings::Browser::Path));
    if (question.exec() != platform::mrOk) return false;
    // The path is taken as it stands: one program, never split at blanks.
    engine::Settings::Browser::Path = question.Path().toStdString();
  }
}

void InstallBrowser() {
  engine::Ops.LookUpBrowser = [] { return DesktopBrowser(); };
  Actions.OpenUrlInBrowser = [](const std::string& address) {
    // The language is read at each call, so a later change of the setting takes effect.
    return OpenUrlInBrowser(address, engine::Settings::Display::Langage != engine::kLanguageFrench);
  };
}

TWebDlg::TWebDlg(QWidget* owner, bool englishTexts) : platform::Dialog(owner), ui(new Ui::TWebDlg) {
  ui->setupUi(this);
  platform::PrepareForm(this);
  // The form's own texts remain for French; the other languages get English.
  if (englishTexts) {
    setWindowTitle("Browser");
    ui->Label1->setText("The browser can not be found, please enter the acces path below :");
    ui->Panel1Caption->setText("Running browser");
  }
  Timer1 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  Timer1->setInterval(50);
  connect(Timer1, &QTimer::timeout, this, &TWebDlg::Timer1Timer);
  connect(ui->SpeedButton1, &QPushButton::clicked, this, &TWebDlg::SpeedButton1Click);
}

TWebDlg::~TWebDlg() { delete ui; }

QString TWebDlg::Path() const { return ui->Edit1->text(); }
void TWebDlg::SetPath(const QString& path) { ui->Edit1->setText(path); }

void TWebDlg::ShowAsLauncher(const std::string& address) {
  address_ = address;
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  for (QWidget* child : {static_cast<QWidget*>(ui->Label1), static_cast<QWidget*>(ui->Edit1),
                         static_cast<QWidget*>(ui->SpeedButton1), static_cast<QWidget*>(ui->Button1),
                         static_cast<QWidget*>(ui->Button2)})
    child->hide();
  ui->Panel1->move(0, 0);
  ui->Panel1->show();
  setFixedSize(ui->Panel1->size());
  Timer1->setInterval(50);
  Timer1->start();
  // Blocks until Timer1Timer closes the dialog, so Launched is meaningful once this returns.
  exec();
}

void TWebDlg::Timer1Timer() {
  // The first tick comes 50 ms after the start, which gives the panel time to appear before
  // RunBrowser is called. The second, LauncherMs later, closes the dialog with the result.
  if (!started_) {
    started_ = true;
    launched_ = RunBrowser(address_);
    Timer1->setInterval(LauncherMs);
    return;
  }
  Timer1->stop();
  SetModalResult(launched_ ? platform::mrOk : platform::mrCancel);
}

void TWebDlg::SpeedButton1Click() {
  const QString file = QFileDialog::getOpenFileName(this, windowTitle(), ui->Edit1->text());
  // A cancelled file dialog returns an empty name and leaves the entered path alone.
  if (!file.isEmpty() && QFileInfo(file).isFile()) ui->Edit1->setText(file);
}

}  // namespace lobby
