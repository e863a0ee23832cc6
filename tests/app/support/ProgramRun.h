// Starts the program as main() does, with its own installation of the
// operations, in a temporary program folder holding the built data files
// and a data folder named by the WIN.INI entry.
#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "board/StartUpParts.h"
#include "support/TempFolder.h"

namespace apptest {

// Beside the other tests' pictures (the run's program folder is a copy).
QString ScreenshotPath(const QString& name);

class EnvVar {
 public:
  EnvVar(const char* name, const std::string& value);
  ~EnvVar();

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// A program folder under `root` holding the built data files, a data folder
// named by the WIN.INI entry, and their settings file with [Net] Login.
struct ProgramFolders {
  std::filesystem::path program, data, winIni;
};
ProgramFolders MakeProgramFolders(const std::filesystem::path& root);
// QUILLM.INI: [Net] Login and more lines of [Net], [Display] Langage and
// more lines of [Display] (which may open further sections).
void WriteSettings(const std::filesystem::path& data, const std::string& login, int language,
                   const std::string& display = {}, const std::string& net = {});

class ProgramRun : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  void Settings(const std::string& login, int language, const std::string& display = {},
                const std::string& net = {});
  // Installs the program's operations, then runs the board window's
  // start-up and its loop; `atLobby` runs where the lobby would be shown
  // (all stages done). The exit code.
  int Run(std::function<void()> atLobby, QStringList args = {"dicebrook"});

  TempFolder tmp;
  std::filesystem::path program, data;
  EnvVar programDir{"DICEBROOK_PROGRAM_DIR", (tmp.path() / "program").string()};
  EnvVar winIni{"DICEBROOK_WININI", (tmp.path() / "win.ini").string()};
  std::string fatal;

 private:
  board::StartUpParts savedParts_;  // as the program starts with them
};

std::string ReadFile(const std::filesystem::path& path);
// How many pixels of `area` have exactly `colour`.
int CountPixels(const QImage& shot, const QRect& area, QRgb colour);
// How many pixels of `area` are dark enough to be text.
int InkIn(const QImage& shot, const QRect& area);

}  // namespace apptest
