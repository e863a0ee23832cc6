// Folders the board tests work in: the built program folder and the
// screenshot folder beside it.
#pragma once

#include <filesystem>
#include <string>

#include "support/TempFolder.h"

namespace boardtest {

std::filesystem::path ProgramDir();
std::filesystem::path ProgramDataDir();
// The build's screenshots folder beside its program folder, made when missing.
std::filesystem::path ScreenshotDir();

void WriteFile(const std::filesystem::path& path, const std::string& bytes);
std::string ReadFile(const std::filesystem::path& path);

}  // namespace boardtest
