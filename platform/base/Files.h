// Whole-file reads and the one safe way of replacing a user's file: write a
// temporary file beside it, flush it to disk, rename it over the old one. A
// failed write leaves the old file as it was.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace platform {

// Nothing when the file cannot be read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);
std::error_code WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                                    unsigned mode = 0644);

// The file of that name in `folder`, ignoring case when no file has exactly
// that name; `folder / name` when none matches.
std::filesystem::path FindFileIgnoringCase(const std::filesystem::path& folder,
                                           std::string_view name);

}  // namespace platform
