#include "lobby/support/LobbyFixture.h"

#include <array>
#include <string>

#include "engine/Operations.h"
#include "net/Connection.h"

namespace testing_support {

void ResetLobbyState(std::map<int, std::string>& messages) {
  // The French month names the program starts with.
  static const std::array<std::string, 12> months = lobby::ShortMonthNames;
  lobby::ClearLobbyLists();
  lobby::Prefs = lobby::Preferences{};
  lobby::Hooks = lobby::LobbyHooks{};
  lobby::Nickname.clear();
  lobby::DecimalSeparator = ',';
  lobby::ShortMonthNames = months;
  lobby::ServerClockOffset = 0;
  messages.clear();
  messages[185] = "Chargement...";
  engine::Ops = engine::EngineOps{};
  engine::Ops.MessageText = [&messages](int n) {
    const auto it = messages.find(n);
    return it != messages.end() ? it->second : "m" + std::to_string(n);
  };
  lobby::LoadPendingListText();
  engine::Game = engine::GameState{};
  // As after a login, which asks for the unfinished matches itself.
  net::FetchUnfinished = false;
}

}  // namespace testing_support
