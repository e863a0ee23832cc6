/*
 * Keeps the favourite and excluded players of Prefs in a text file. Reading merges the file's
 * names into the lists and sets the loaded flag, without which WritePrivateFile refuses to run.
 * Writing goes through a temporary file, so a failed write leaves the old file in place.
 */
#include "lobby/base/PrivateFile.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <system_error>

#include "lobby/base/Preferences.h"
#include "lobby/base/Text.h"

namespace lobby {

namespace {

bool loaded = false;
constexpr std::size_t kNameMax = 40;

void AddOnce(std::vector<std::string>& names, std::string name) {
  if (name.empty() || std::find(names.begin(), names.end(), name) != names.end()) return;
  names.push_back(std::move(name));
}

}  // namespace

bool ReadPrivateFile(const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::exists(file, error)) {
    // A missing file counts as read, so a first save can create it; a failed check blocks saving.
    loaded = !error;
    return loaded;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    std::string name = TrimCopy(line);
    const bool favourite = !name.empty() && name.front() == '*';
    if (favourite) name = TrimCopy(std::string_view(name).substr(1));
    // Cutting comes before AddOnce compares, so names sharing their first 40 bytes are listed
    // once.
    name = UpperCase(name.substr(0, kNameMax));
    AddOnce(favourite ? Prefs.FavouritePlayers : Prefs.ExcludedPlayers, name);
  }
  loaded = true;
  return true;
}

bool WritePrivateFile(const std::filesystem::path& file) {
  if (!loaded) return false;
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  const std::filesystem::path temporary = file.string() + ".new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    for (const std::string& name : Prefs.ExcludedPlayers) out << name << "\r\n";
    for (const std::string& name : Prefs.FavouritePlayers) out << '*' << name << "\r\n";
    // Flushing brings out errors of buffered writes before the rename can replace the old file.
    out.flush();
    if (!out) {
      out.close();
      std::filesystem::remove(temporary, error);
      return false;
    }
  }
  std::filesystem::rename(temporary, file, error);
  if (!error) return true;
  std::filesystem::remove(temporary, error);
  return false;
}

void ResetPrivateFile() { loaded = false; }

}  // namespace lobby
