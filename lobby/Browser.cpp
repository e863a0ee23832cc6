/*
 * Turns a web address into a running browser process. The desktop's default browser is looked up
 * through xdg-settings and its desktop file, and the parsed command is kept in Desktop while its
 * program path goes to the settings. Opening a page checks the address, then runs a small modal
 * window whose timer starts the program. If the start fails, the same dialog class asks for a path
 * and the attempt repeats until it succeeds or the user cancels. InstallBrowser connects this to
 * the engine's and the lobby's operation tables.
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
#include <cstring>

#include "engine/Messages.h"
#include "engine/Operations.h"
#include "engine/Settings.h"
#include "lobby/Actions.h"
#include "platform/Form.h"
#include "ui_Browser.h"

namespace lobby {

int TWebDlg::LauncherMs = 2000;

namespace {

constexpr std::size_t kAddressMax = 2048;

// The desktop's browser as its desktop file starts it.
struct DesktopCommand {
  std::string program;  // the Exec line's program, found
  QString exec, icon, name, file;
};
// Filled by DesktopBrowser and read by RunBrowser, which uses the Exec line only while the
// configured path still equals this program. It is empty when no usable desktop file was found.
DesktopCommand Desktop;

// The desktop's browser: the program of its desktop file's Exec line, with
// the line kept to start it.
DesktopCommand CommandOfDesktopFile(const QString& name) {
  // The first folder whose file names a program that can be found wins; an unreadable file, a
  // broken Exec line or a missing program moves the search to the next folder.
  for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)) {
    QFile file(QDir(folder).filePath(name));
    if (!file.open(QIODevice::ReadOnly) || file.size() > 256 * 1024) continue;
    DesktopCommand command;
    command.file = file.fileName();
    bool entry = false;
    for (const QByteArray& raw : file.readAll().split('\n')) {
      const QString line = QString::fromUtf8(raw).trimmed();
      const auto value = [&line](const char* key) { return line.mid(static_cast<int>(std::strlen(key))).trimmed(); };
      // Keys count only inside the main group, so the Exec line of an extra action group further
      // down can't replace the browser's own.
      if (line.startsWith('[')) entry = line == "[Desktop Entry]";
      else if (!entry) continue;
      else if (line.startsWith("Exec=")) command.exec = value("Exec=");
      else if (line.startsWith("Icon=")) command.icon = value("Icon=");
      else if (line.startsWith("Name=")) command.name = value("Name=");
    }
    // The address here is a dummy: only the first word, the program, is used. The real arguments
    // are built again at each launch.
    const auto words = ExecArguments(command.exec, QStringLiteral("http://x"), command.icon, command.name, command.file);
    if (!words || words->isEmpty()) continue;
    const QString found = QStandardPaths::findExecutable(words->front());
    if (found.isEmpty()) continue;
    command.program = found.toStdString();
    return command;
  }
  return {};
}

QString DefaultBrowserDesktopFile() {
  const QString tool = QStandardPaths::findExecutable("xdg-settings");
  if (tool.isEmpty()) return {};
  QProcess process;
  process.start(tool, {"get", "default-web-browser"});
  // Blocks for at most 3 seconds, and a tool that fails to start also ends here. The kill and
  // short wait let the process finish before its object is destroyed.
  if (!process.waitForFinished(3000)) {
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
  return info.isFile() && info.isExecutable();
}

}  // namespace

std::optional<QStringList> ExecArguments(const QString& exec, const QString& address, const QString& icon,
                                         const QString& name, const QString& desktopFile) {
  // The string escapes of the desktop file come first.
  QString line;
  // Runs before the quoting pass, which has its own backslash rules. For example, "\\$x" in quotes
  // becomes "\$x" here and then $x below. An unknown escape keeps its backslash for that second
  // pass.
  for (qsizetype i = 0; i < exec.size(); ++i) {
    if (exec[i] != '\\' || i + 1 == exec.size()) {
      line += exec[i];
      continue;
    }
    const QChar c = exec[++i];
    if (c == 's') line += ' ';
    else if (c == 'n') line += '\n';
    else if (c == 't') line += '\t';
    else if (c == 'r') line += '\r';
    else if (c == '\\') line += "\\";
    else line += QString("\\") + c;
  }
  // Then the words, quoted or not, and the field codes outside quotes.
  QStringList words;
  QString word;
  bool inWord = false, onlyCodes = true, addressPlaced = false;
  const auto endWord = [&] {
    // A word made only of codes that expanded to nothing is dropped, while an explicit "" stays as
    // an empty argument.
    if (inWord && !(onlyCodes && word.isEmpty())) words << word;
    word.clear();
    inWord = false;
    onlyCodes = true;
  };
  for (qsizetype i = 0; i < line.size(); ++i) {
    const QChar c = line[i];
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      endWord();
      continue;
    }
    inWord = true;
    if (c == '"') {
      onlyCodes = false;
      // The loop stops on the closing quote without ending the word, so a"b c"d gives the single
      // word ab cd. Percent codes in quotes stay literal.
      for (++i;; ++i) {
        if (i >= line.size()) return std::nullopt;  // an open quote
        if (line[i] == '"') break;
        if (line[i] == '\\' && i + 1 < line.size() && QStringLiteral("\"`$\\").contains(line[i + 1])) ++i;
        word += line[i];
      }
      continue;
    }
    if (c != '%' || i + 1 == line.size()) {
      onlyCodes = false;
      word += c;
      continue;
    }
    switch (line[++i].unicode()) {
      case 'u': case 'U': case 'f': case 'F':
        // The inserted address isn't scanned again, so its own percent signs or quotes have no
        // effect, and --url=%u stays one argument.
        word += address;
        addressPlaced = true;
        break;
      case '%': word += '%'; onlyCodes = false; break;
      case 'c': word += name; break;
      case 'k': word += desktopFile; break;
      case 'i':
        // This code yields two arguments, --icon and the icon's name, and only at the start of a
        // word.
        if (!icon.isEmpty() && word.isEmpty()) {
          words << "--icon";
          word = icon;
        }
        break;
      default: break;  // the deprecated codes stand for nothing
    }
  }
  endWord();
  if (words.isEmpty()) return std::nullopt;
  if (!addressPlaced) words << address;
  return words;
}

std::string DesktopBrowser() {
  const QString desktop = DefaultBrowserDesktopFile();
  Desktop = desktop.isEmpty() ? DesktopCommand{} : CommandOfDesktopFile(desktop);
  if (!Desktop.program.empty()) return Desktop.program;
  return QStandardPaths::findExecutable("xdg-open").toStdString();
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
  // Non-ASCII characters are refused as well, so such an address must arrive percent-encoded.
  return web && std::all_of(address.begin(), address.end(), [](unsigned char c) { return c > ' ' && c < 0x7F; });
}

bool OpenUrlByDde(const std::string&) { return false; }

bool RunBrowser(const std::string& address) {
  const std::string& path = engine::Settings::Browser::Path;
  if (!IsWebAddress(address) || !IsProgram(path)) return false;
  const QString url = QString::fromStdString(address);
  QStringList arguments{url};
  // The desktop's browser starts as its Exec line says (a wrapper such as
  // flatpak or env, its options); the address stays one argument.
  if (path == Desktop.program) {
    // The first word is dropped because the program is passed separately: "env A=1 foo %u" runs
    // env with A=1, foo and the address. A path typed by the user gets the address alone.
    if (const auto words = ExecArguments(Desktop.exec, url, Desktop.icon, Desktop.name, Desktop.file); words && words->size() > 1)
      arguments = words->mid(1);
  }
  return QProcess::startDetached(QString::fromStdString(path), arguments);
}

bool OpenUrlInBrowser(const std::string& address, bool englishTexts) {
  if (!IsWebAddress(address)) return false;
  for (;;) {
    if (OpenUrlByDde(address)) return true;
    {
      // The inner block destroys the launching window before the question appears.
      TWebDlg launcher(nullptr, englishTexts);
      launcher.ShowAsLauncher(address);
      if (launcher.Launched()) return true;
    }
    TWebDlg question(nullptr, englishTexts);
    question.SetPath(QString::fromStdString(engine::Settings::Browser::Path));
    // The user gave up: nothing happens and nothing is reported.
    if (question.exec() != platform::mrOk) return true;
    // The path is taken as it stands: one program, never split at blanks.
    engine::Settings::Browser::Path = question.Path().toStdString();
  }
}

void InstallBrowser() {
  engine::Ops.LookUpBrowser = [] { return DesktopBrowser(); };
  // The language is read at each call, so a later change takes effect; any language but French
  // gets the English texts.
  Actions.OpenUrlInBrowser = [](const std::string& address) {
    return OpenUrlInBrowser(address, engine::Settings::Display::Langage != engine::kLanguageFrench);
  };
}

TWebDlg::TWebDlg(QWidget* owner, bool englishTexts) : platform::Dialog(owner), ui(new Ui::TWebDlg) {
  ui->setupUi(this);
  platform::PrepareForm(this);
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
  // Blocks until the timer closes the window, so Launched() holds the result once this returns.
  exec();
}

void TWebDlg::Timer1Timer() {
  // The first tick comes about 50 ms after the timer starts, letting the window appear before the
  // launch. The second, LauncherMs later, closes it with the stored result.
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
  // A cancelled file dialog returns an empty name and leaves the typed path unchanged.
  if (!file.isEmpty() && QFileInfo(file).isFile()) ui->Edit1->setText(file);
}

}  // namespace lobby
