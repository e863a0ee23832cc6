// Folders the board tests work in: the built program folder, a scratch
// folder per test, and the screenshot folder beside the program folder.
#pragma once

#include <filesystem>
#include <string>

namespace boardtest {

std::filesystem::path ProgramDir();
std::filesystem::path ProgramDataDir();
// $DICEBROOK_PROGRAM_DIR/../screenshots, made when missing.
std::filesystem::path ScreenshotDir();

// A fresh empty folder, removed with everything in it at the end of the test.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

void WriteFile(const std::filesystem::path& path, const std::string& bytes);
std::string ReadFile(const std::filesystem::path& path);

}  // namespace boardtest
