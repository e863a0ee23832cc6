#include "board/support/TestFolders.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>

namespace fs = std::filesystem;

namespace boardtest {

fs::path ProgramDir() {
  const char* dir = std::getenv("DICEBROOK_PROGRAM_DIR");
  return dir ? fs::path(dir) : fs::current_path();
}

fs::path ProgramDataDir() { return ProgramDir() / "DATA"; }

fs::path ScreenshotDir() {
  const fs::path dir = ProgramDir() / ".." / "screenshots";
  fs::create_directories(dir);
  return fs::weakly_canonical(dir);
}

TempFolder::TempFolder() {
  std::random_device rd;
  path_ = fs::temp_directory_path() / ("dicebrook-board-" + std::to_string(rd()) + std::to_string(rd()));
  fs::create_directories(path_);
}

TempFolder::~TempFolder() {
  std::error_code ec;
  fs::remove_all(path_, ec);
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace boardtest
