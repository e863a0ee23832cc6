// Replacing a user's file safely: the bytes are written to a temporary file
// beside it, flushed, and renamed over it. On any failure the temporary file
// is removed and the old file is left as it was.
#pragma once

#include <string>
#include <string_view>
#include <system_error>

namespace engine {

std::error_code WriteFileReplacing(const std::string& path, std::string_view bytes);

}  // namespace engine
