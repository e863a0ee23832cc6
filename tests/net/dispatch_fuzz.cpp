// Server messages of any shape, cut at "|", through the dispatcher against
// a populated lobby and a match in progress, and through the relay's readers
// of the opponent's texts. Nothing may throw, crash, grow a list past its
// cap, or list a player twice.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "engine/GameState.h"
#include "engine/Operations.h"
#include "lobby/base/Players.h"
#include "lobby/base/Preferences.h"
#include "lobby/base/Text.h"
#include "net/Connection.h"
#include "net/Dispatcher.h"
#include "net/Notices.h"
#include "net/Outgoing.h"
#include "net/Relay.h"
#include "net/Windows.h"

namespace {

void Populate() {
  lobby::ClearLobbyLists();
  engine::Game = engine::GameState{};
  net::ResetServiceSettings();
  net::OpenServiceSettings();
  net::Connected = 1;
  lobby::Nickname = "Me";
  lobby::Prefs.AskOnPrivateMessage = true;
  lobby::Prefs.FavouritePlayers = {"ANN"};
  for (const char* m : {"Ask:Ann:0:1600/20:F TFR", "Ask:Bob:1:1500/3:M FFR", "Ask:Me:0:1500/3:M",
                        "See:1: Bob/Cy >0\xE0" "0[5]", "Match:7: Bob >1\xE0" "0[5]", "Ask:Endall"})
    net::DispatchServerMessage(m);
  lobby::ReceivedInvitations.Lines = {"Ann : 5$x", "Bob : 3$y"};
  engine::Game.OpponentName = "Bob";
  engine::Game.RemoteSide = engine::kBlack;
}

void Check() {
  std::set<std::string> keys;
  for (const lobby::PlayerLine& line : lobby::AllPlayers.Lines()) {
    if (!keys.insert(line.Text).second || !line.Record) __builtin_trap();
    if (line.Record->Info.size() > lobby::kPlayerInfoMax) __builtin_trap();
  }
  if (lobby::AllPlayers.Size() > lobby::kPlayersMax) __builtin_trap();
  for (const auto* list : {&lobby::LiveMatches, &lobby::UnfinishedMatches, &lobby::RankingLines,
                           &lobby::StoredMessageLines})
    if (list->size() > lobby::kBlockLinesMax + 1) __builtin_trap();
  if (lobby::FinishedMatches.size() > lobby::kFinishedMatchesMax) __builtin_trap();
  if (engine::Game.OpponentName.size() > engine::kOpponentNameMax) __builtin_trap();
  if (net::WebSiteAddress.size() > net::kWebSiteAddressMax + 7) __builtin_trap();
  for (const std::string& t : net::NewsTexts)
    if (t.size() > net::kNewsTextMax) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool ready = [] {
    engine::Ops.ShowMessage = [](const std::string& text, int) { return text.size() % 2 ? 1 : 2; };
    net::Outgoing.Command = [](const std::string&) {};
    net::Outgoing.Raw = [](const std::string&) {};
    // A nested message loop while a box is open or a match is purged.
    net::Windows.EndGameAndPurge = [] { net::DispatchServerMessage("Leave:Ann"); };
    // A wait of the relay (a purge, the opponent's next text) ends at once.
    net::WaitForEvents = [] {
      net::PurgeDone = true;
      net::ServerMessageFlag = true;
    };
    return true;
  }();
  (void)ready;
  Populate();
  std::string_view input(reinterpret_cast<const char*>(data), size);
  while (!input.empty()) {
    const std::size_t bar = input.find('|');
    std::string message(input.substr(0, std::min<std::size_t>(bar, 255)));
    net::DispatchServerMessage(message);
    // The same text as the opponent's game message.
    const auto moves = net::ParseMovesText(message);
    if (moves && (moves->Count < 0 || moves->Count > 4)) __builtin_trap();
    (void)net::ParseGameStart(message);
    Check();
    if (bar == std::string_view::npos) break;
    input.remove_prefix(bar + 1);
  }
  return 0;
}
