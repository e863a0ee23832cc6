#include "app/support/ProgramRun.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/ProgramOperations.h"
#include "board/DataFolder.h"
#include "board/MainForm.h"
#include "board/StartUpParts.h"
#include "engine/GameState.h"
#include "engine/Messages.h"
#include "engine/Operations.h"
#include "platform/Text.h"

namespace fs = std::filesystem;

namespace apptest {

EnvVar::EnvVar(const char* name, const std::string& value) : name_(name) {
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

bool QuitQuestionShown() {
  QWidget* box = QApplication::activeModalWidget();
  if (!box || box->objectName() != "MessageDlg") return false;
  const auto* line = box->findChild<QLabel*>("Label1");
  return line && line->text() == platform::ToQString(engine::MsgText(57) + "Dicebrook?");
}

void AnswerQuitQuestion(bool quit) {
  QWidget* box = QApplication::activeModalWidget();
  ASSERT_TRUE(QuitQuestionShown());
  QTest::mouseClick(box->findChild<QPushButton*>(quit ? "Button1" : "Button2"), Qt::LeftButton);
}

namespace {
void WriteFile(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
}  // namespace

void ProgramRun::SetUp() {
  const fs::path built = fs::path(DICEBROOK_TEST_PROGRAM_DIR) / "DATA";
  program = tmp.path() / "program";
  data = tmp.path() / "data";
  fs::create_directories(program / "DATA");
  fs::create_directories(data / "DATA");
  for (const auto& entry : fs::directory_iterator(built)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_regular_file() && name != "SOUND.DAT") fs::copy_file(entry.path(), program / "DATA" / name);
  }
  WriteFile(tmp.path() / "win.ini", "[Lumo Sun-Deck]\r\nDicebrook=3.1," + data.string() + "/\r\n");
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
  WriteFile(data / "QUILLM.INI", "[Net]\r\nLogin=" + login + "\r\n" + net + "[Display]\r\nLangage=" +
                                     std::to_string(language) + "\r\n" + display);
}

int ProgramRun::Run(std::function<void()> atLobby, QStringList args) {
  board::InitGlobalUnit();
  app::InstallProgramOperations();
  // Only the platform's box and the lobby's modal run are replaced; the
  // lobby window itself is made as the program makes it.
  board::Parts.ShowFatal = [this](const QString& text) { fatal = text.toStdString(); };
  board::Parts.CreateDialogs = [create = board::Parts.CreateDialogs, atLobby](QWidget* board) {
    create(board);
    board::Parts.RunLobby = [atLobby](QWidget*) {
      if (atLobby) atLobby();
      return 2;
    };
  };
  try {
    board::TMainForm form(args, [](const fs::path&) -> std::optional<fs::path> { return std::nullopt; });
    QTimer::singleShot(20000, [] { QCoreApplication::exit(99); });
    return QApplication::exec();
  } catch (const board::StartupAbort& abort) {
    return abort.Code;
  }
}

}  // namespace apptest
