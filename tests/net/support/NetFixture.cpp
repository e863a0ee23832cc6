/*
 * Replaces the program's windows, message box, text lookup and outgoing transport with lambdas
 * that write into one NetRecorder, so that tests can compare what the network code did. Install
 * first clears the shared state, then sets the hooks; from there calls, commands and boxes collect
 * in their lists while queries are answered from the recorder's fields. Called and Count search
 * the call log afterwards.
 */
#include "net/support/NetFixture.h"

#include <algorithm>

#include "engine/Operations.h"
#include "lobby/base/Hooks.h"

namespace testing_support {

// The visibility flags, sort choices and tick are not reset here, so values a test sets on the
// recorder survive another Install. Hook structs are replaced whole before being filled, which
// leaves the hooks not named here in their default state.
void NetRecorder::Install() {
  calls.clear();
  sent.clear();
  boxes.clear();
  answers.clear();
  messages.clear();
  messages[185] = "Chargement...";
  lobby::ClearLobbyLists();
  lobby::Prefs = lobby::Preferences{};
  lobby::Hooks = lobby::LobbyHooks{};
  engine::Ops = engine::EngineOps{};
  engine::Ops.MessageText = [this](int n) {
    const auto it = messages.find(n);
    // Looked up at call time, so a test can add texts after Install. A number without an entry
    // gives a recognisable text, 42 becoming "m42".
    return it != messages.end() ? it->second : "m" + std::to_string(n);
  };
  // Comes after MessageText is set, so that a text looked up through it here is taken from
  // messages.
  lobby::LoadPendingListText();
  lobby::Nickname = "Me";
  engine::Game = engine::GameState{};
  net::ResetServiceSettings();
  net::Connected = 1;
  net::OperatorLevel = 0;
  net::MailPending = false;
  net::FetchUnfinished = true;
  net::ResortPlayers = false;
  net::ResortChatPlayers = false;
  net::LoginName = "Me";
  net::OpponentSessionId.clear();
  net::PurgeDone = true;
  net::SecondWatchedPlayer.clear();
  net::CardSummaryText.clear();
  net::CardInfoText.clear();
  net::CardInfo2Text.clear();
  net::InviterSummaryText.clear();
  net::InviterInfoText.clear();
  net::InviterInfo2Text.clear();
  net::SubstituteName.clear();

  net::Outgoing.Command = [this](const std::string& t) { sent.push_back(t); };
  // The prefix keeps both paths in one ordered list and still tells them apart.
  net::Outgoing.Raw = [this](const std::string& t) { sent.push_back("raw " + t); };
  engine::Ops.ShowMessage = [this](const std::string& text, int kind) {
    boxes.push_back({text, kind});
    // Kinds 0 and 4 return at once and use up no answer. With answers holding just 6, a box of
    // kind 0 returns 0, the next of kind 3 returns 6 and one more of kind 3 returns 2.
    if (kind == 0 || kind == 4) return 0;
    if (answers.empty()) return 2;
    const int a = answers.front();
    answers.pop_front();
    return a;
  };
  engine::Ops.SetBoardCursor = [this](int c) { calls.push_back("SetBoardCursor " + std::to_string(c)); };
  engine::Ops.ExitProgram = [this](int code) { calls.push_back("ExitProgram " + std::to_string(code)); };

  net::ClientWindows& w = net::Windows;
  w = net::ClientWindows{};
  auto record = [this](const char* name) { return [this, name] { calls.push_back(name); }; };
  auto recordText = [this](const char* name) {
    return [this, name](const std::string& t) { calls.push_back(std::string(name) + " " + t); };
  };
  auto recordInt = [this](const char* name) {
    return [this, name](int n) { calls.push_back(std::string(name) + " " + std::to_string(n)); };
  };
  // Queries like this one read the fields when called and leave no entry in calls, so a test can
  // change a state midway.
  w.LobbyVisible = [this] { return lobbyVisible; };
  w.LobbySortChoice = [this] { return lobbySort; };
  w.RefreshLobbyLists = record("RefreshLobbyLists");
  w.SortLobbyPlayers = record("SortLobbyPlayers");
  w.UpdateLobbyControls = record("UpdateLobbyControls");
  w.EnableWatchButton = record("EnableWatchButton");
  w.RankingChanged = record("RankingChanged");
  w.StoredMessagesEnded = record("StoredMessagesEnded");
  w.ShowMessagesPage = record("ShowMessagesPage");
  w.ResetLobbyModalResult = record("ResetLobbyModalResult");
  w.TickNoInvitations = record("TickNoInvitations");
  w.ShowOperatorMenu = record("ShowOperatorMenu");
  w.AddCountryEntry = recordText("AddCountryEntry");
  w.ShowPreviewCommand = record("ShowPreviewCommand");
  w.ShowCardAddress = record("ShowCardAddress");
  w.SetHistoryMaximum = recordInt("SetHistoryMaximum");
  w.AddChatMessage = [this](int kind, const std::string& line) {
    calls.push_back("AddChatMessage " + std::to_string(kind) + " " + line);
  };
  w.ChatPlayerListUpdated = record("ChatPlayerListUpdated");
  w.RefreshChat = record("RefreshChat");
  w.SortChatPlayers = record("SortChatPlayers");
  w.ChatSortChoice = [this] { return chatSort; };
  w.ChatVisible = [this] { return chatVisible; };
  w.ShowChat = record("ShowChat");
  w.FinishedMatchesChanged = record("FinishedMatchesChanged");
  w.UnfinishedDialogOpen = [this] { return unfinishedDialogOpen; };
  w.RedrawPlayerRows = recordText("RedrawPlayerRows");
  w.UnfinishedListChanged = record("UnfinishedListChanged");
  w.AddHistoryLine = recordText("AddHistoryLine");
  w.HistoryEnded = record("HistoryEnded");
  w.ShowPlayerInfo = record("ShowPlayerInfo");
  w.ShowInvitationPlayerInfo = record("ShowInvitationPlayerInfo");
  w.InvitationCardShown = [this] { return invitationCardShown; };
  w.ResultDialogOpen = [this] { return resultDialogOpen; };
  w.NewMatchButtonEnabled = [this] { return newMatchButton; };
  w.DisableNewMatchButton = [this] {
    // Feeds back into NewMatchButtonEnabled, so code that asks again sees the button disabled.
    newMatchButton = false;
    calls.push_back("DisableNewMatchButton");
  };
  w.AddStripLine = recordText("AddStripLine");
  w.EnablePingControls = record("EnablePingControls");
  w.SetBannerServer = recordText("SetBannerServer");
  w.SetBannerInterval = recordInt("SetBannerInterval");
  w.SetWebSite = recordText("SetWebSite");
  w.ShowPhotoSizeLimit = recordInt("ShowPhotoSizeLimit");
  w.SetPhotoHost = recordText("SetPhotoHost");
  w.EndGameAndPurge = record("EndGameAndPurge");
  w.SendMidMovePosition = record("SendMidMovePosition");
  w.SaveSettings = record("SaveSettings");
  // The clock stands still until a test changes tick, which makes time-dependent results
  // repeatable.
  w.TickCount = [this] { return tick; };
}

std::vector<std::string> Names(const lobby::PlayerList& list) {
  std::vector<std::string> out;
  for (const lobby::PlayerLine& line : list.Lines()) out.push_back(line.Text);
  return out;
}

bool NetRecorder::Called(const std::string& call) const { return Count(call) > 0; }

// Compares whole entries: "SetHistoryMaximum" does not match a logged "SetHistoryMaximum 50".
int NetRecorder::Count(const std::string& call) const {
  return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

}  // namespace testing_support
