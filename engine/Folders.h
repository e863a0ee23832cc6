// The program folder (read-only data: message files, the initial player
// file...) and the data folder (the user's files: settings, statistics,
// match log). Set by the board window's start-up; tests point them at
// folders of their own.
#pragma once

#include <filesystem>
#include <string_view>

namespace engine {

extern std::filesystem::path ProgramFolder;
extern std::filesystem::path DataFolder;

// folder/DATA/name, found without regard to case when no file has exactly
// that name.
std::filesystem::path DataFile(const std::filesystem::path& folder, std::string_view name);

}  // namespace engine
