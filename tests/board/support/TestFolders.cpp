/*
 * Locates the test folders and wraps whole-file reading and writing. DICEBROOK_PROGRAM_DIR
 * overrides the built program folder, but not the screenshot folder, so pictures land beside the
 * build even while a fixture redirects the program.
 */
#include "board/support/TestFolders.h"

#include <cstdlib>

#include "platform/base/Files.h"

namespace fs = std::filesystem;

namespace boardtest {

fs::path ProgramDir() {
  const char* dir = std::getenv("DICEBROOK_PROGRAM_DIR");
  return dir ? fs::path(dir) : fs::path(DICEBROOK_TEST_PROGRAM_DIR);
}

fs::path ProgramDataDir() { return ProgramDir() / "DATA"; }

fs::path ScreenshotDir() {
  const fs::path dir = fs::path(DICEBROOK_TEST_PROGRAM_DIR) / ".." / "screenshots";
  fs::create_directories(dir);
  return fs::weakly_canonical(dir);
}

void WriteFile(const fs::path& path, const std::string& bytes) { platform::WriteFileAtomically(path, bytes); }

// A file that cannot be read gives an empty string.
std::string ReadFile(const fs::path& path) { return platform::ReadWholeFile(path).value_or(std::string()); }

}  // namespace boardtest
