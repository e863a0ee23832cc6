// Per-user protection of the stored password: libsodium's secretbox under a
// random key kept in $XDG_CONFIG_HOME/dicebrook/key (default ~/.config),
// readable by its owner only and made on first use. A protected value is
// "P1:" + base64(nonce, sealed text).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

std::filesystem::path SecretKeyPath();

// Nothing when the key cannot be read or made.
std::optional<std::string> ProtectSecret(std::string_view clear);
// Nothing for a value that is not ours, is damaged, or was sealed with
// another key.
std::optional<std::string> UnprotectSecret(std::string_view stored);

}  // namespace platform
