/*
 * Holds the two folder paths, both the working directory until they are set, and finds files in a
 * DATA subfolder.
 */
#include "engine/Folders.h"

#include "platform/base/Files.h"

namespace engine {

std::filesystem::path ProgramFolder = ".";
std::filesystem::path DataFolder = ".";

std::filesystem::path DataFile(const std::filesystem::path& folder, std::string_view name) {
  return platform::FindFileIgnoringCase(folder / "DATA", name);
}

}  // namespace engine
