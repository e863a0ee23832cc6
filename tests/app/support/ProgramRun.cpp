/*
 * Gives each test its own program folder, data folder and win.ini, and starts the program in them
 * with a callback where the lobby would run. SetUp fills the folders and clears the engine's
 * globals, Run passes its replacements to RunTheProgram, and TearDown puts the globals back. The
 * variables that name the folders are set when the fixture is constructed, before SetUp creates
 * what they point to.
 */
#include "app/support/ProgramRun.h"

#include <QApplication>
#include <QDir>
#include <QTimer>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/support/ProgramMain.h"
#include "board/DataFolder.h"
#include "board/StartUpParts.h"
#include "engine/GameState.h"
#include "engine/Operations.h"
#include "platform/Text.h"

namespace fs = std::filesystem;

namespace apptest {

QString ScreenshotPath(const QString& name) {
  const QString folder = QString(DICEBROOK_TEST_PROGRAM_DIR) + "/../screenshots";
  QDir().mkpath(folder);
  return folder + "/" + name;
}

EnvVar::EnvVar(const char* name, const std::string& value) : name_(name) {
  // Copied before setenv, which may invalidate the pointer from getenv. A variable that was not
  // set leaves old_ without a value, so the destructor removes it instead of setting it to an
  // empty string.
  if (const char* old = std::getenv(name)) old_ = old;
  setenv(name, value.c_str(), 1);
}

EnvVar::~EnvVar() {
  if (old_) setenv(name_, old_->c_str(), 1);
  else unsetenv(name_);
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

int CountPixels(const QImage& shot, const QRect& area, QRgb colour) {
  int n = 0;
  // Clipped because pixel() is not valid outside the picture. An area wholly outside it gives a
  // null rectangle, whose bottom is -1 and top 0, so the loops do not run and the count is 0.
  const QRect inside = area & shot.rect();
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x)
      if (shot.pixel(x, y) == colour) ++n;
  return n;
}

int InkIn(const QImage& shot, const QRect& area) {
  int n = 0;
  const QRect inside = area & shot.rect();
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x)
      if (qGray(shot.pixel(x, y)) < 100) ++n;
  return n;
}

namespace {
void WriteFile(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
}  // namespace

ProgramFolders MakeProgramFolders(const fs::path& root) {
  const fs::path built = fs::path(DICEBROOK_TEST_PROGRAM_DIR) / "DATA";
  ProgramFolders f{root / "program", root / "data", root / "win.ini"};
  fs::create_directories(f.program / "DATA");
  fs::create_directories(f.data / "DATA");
  for (const auto& entry : fs::directory_iterator(built)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_regular_file() && name != "SOUND.DAT") fs::copy_file(entry.path(), f.program / "DATA" / name);
  }
  WriteFile(f.winIni, "[Lumo Sun-Deck]\r\nDicebrook=3.1," + f.data.string() + "/\r\n");
  return f;
}

void WriteSettings(const fs::path& data, const std::string& login, int language, const std::string& display,
                   const std::string& net) {
  // The extra lines of `net` stand directly before the [Display] header, so they must end with
  // their own line break, as "IdPub=X9\r\n" does.
  WriteFile(data / "QUILLM.INI", "[Net]\r\nLogin=" + login + "\r\n" + net + "[Display]\r\nLangage=" +
                                     std::to_string(language) + "\r\n" + display);
}

void ProgramRun::SetUp() {
  const ProgramFolders folders = MakeProgramFolders(tmp.path());
  program = folders.program;
  data = folders.data;
  Settings("Tester", 1);
  savedParts_ = board::Parts;
  engine::Ops = engine::EngineOps{};
  engine::Game = engine::GameState{};
}

void ProgramRun::TearDown() {
  board::Parts = savedParts_;
  engine::Ops = engine::EngineOps{};
  engine::Game = engine::GameState{};
}

void ProgramRun::Settings(const std::string& login, int language, const std::string& display,
                          const std::string& net) {
  WriteSettings(data, login, language, display, net);
}

int ProgramRun::Run(std::function<void()> atLobby, QStringList args) {
  // Only the platform's box and the lobby's modal run are replaced; the
  // lobby window itself is made as the program makes it.
  return RunTheProgram(args, [this](const QString& text) { fatal = text.toStdString(); }, [atLobby] {
    // The installed CreateDialogs is captured by value before the member is overwritten, or the
    // wrapper would call itself. RunLobby is set after it has run, so nothing done while the
    // dialogs are created can undo the replacement.
    board::Parts.CreateDialogs = [create = board::Parts.CreateDialogs, atLobby](QWidget* board) {
      create(board);
      board::Parts.RunLobby = [atLobby](QWidget*) {
        if (atLobby) atLobby();
        return 2;
      };
    };
  });
}

}  // namespace apptest
