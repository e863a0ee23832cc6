/*
 * Gives the translation tests their window, plus helpers for the paths and files of a run. A
 * static registration gives the form catalogue a way to make the window under its section name.
 * The path helpers take their roots from the environment, and the scratch, screenshot and
 * generator helpers build on the program folder.
 */
#include "FixtureDlg.h"

#include <cstdlib>
#include <filesystem>

#include "components/FormCatalog.h"
#include "platform/Form.h"

namespace fs = std::filesystem;

TFixtureDlg::TFixtureDlg() {
  ui.setupUi(this);
  platform::PrepareForm(this);
  translate = new components::TTranslate(this);
  translate->FileName = "US\\Fixture.US";
}

static const components::FormRegistration registration{{"Fixture.US"},
                                                       [] { return std::make_unique<TFixtureDlg>(); }};

namespace {
std::string Env(const char* name) {
  const char* value = std::getenv(name);
  // An unset variable gives the current folder.
  return value ? value : ".";
}
}  // namespace

std::string SourcePath(const std::string& relative) { return Env("DICEBROOK_SOURCE_DIR") + "/" + relative; }
std::string ProgramPath(const std::string& relative) { return Env("DICEBROOK_PROGRAM_DIR") + "/" + relative; }

std::string ScratchFolder(const std::string& name) {
  const fs::path folder = fs::path(ProgramPath("..")) / "scratch" / name;
  // Emptied first, so that files left by an earlier run cannot satisfy a test.
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder.string();
}

void SaveScreenshot(const QImage& image, const std::string& name) {
  const fs::path folder = fs::path(ProgramPath("..")) / "screenshots";
  fs::create_directories(folder);
  image.save(QString::fromStdString((folder / (name + ".png")).string()));
}

bool RunGenerator(const std::string& archive, const std::string& folders) {
  // The folders go in as given, so callers quote them.
  const std::string command = "'" + ProgramPath("mkarchive") + "' '" + archive + "' " + folders;
  return std::system(command.c_str()) == 0;
}
