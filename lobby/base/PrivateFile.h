// DATA/Private.dat: the favourite and excluded players, one upper-case
// name a line, the excluded first, each favourite behind a "*".
#pragma once

#include <filesystem>

namespace lobby {

// Adds the file's names to the preferences' lists (names already listed are
// skipped). A missing file reads as empty; false when it cannot be read.
bool ReadPrivateFile(const std::filesystem::path& file);
// Writes both lists whole (a new file that replaces the old one), and only
// once the file was read: a write before would lose the user's lists.
bool WritePrivateFile(const std::filesystem::path& file);
// Forgets that the file was read (tests, a new data folder).
void ResetPrivateFile();

}  // namespace lobby
