// What the dispatcher and the command builders ask of the windows (lobby,
// chat, card, history, unfinished matches, preview, banner, board) and of the
// game relay, as one table of operations. The logic holds the data (the
// lobby's lists live in lobby/base); a window is only told to refresh or to
// show something. The windows fill the table at start-up, tests fill it with
// recording fakes; every member has a harmless default.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/base/Members.h"

namespace net {

struct ClientWindows {
  // Lobby window (TServDlg).
  std::function<bool()> LobbyVisible = [] { return false; };
  std::function<int()> LobbySortChoice = [] { return 0; };  // lobby::PlayerSort
  std::function<void()> RefreshLobbyLists = [] {};           // Timer2Timer
  std::function<void()> SortLobbyPlayers = [] {};            // Button4Click
  std::function<void()> UpdateLobbyControls = [] {};         // UpdateControls
  std::function<void()> EnableWatchButton = [] {};           // Button7
  std::function<void()> RankingChanged = [] {};              // ListBox5 and its buttons enabled
  std::function<void()> StoredMessagesEnded = [] {};  // Button14, RebuildMessageList, SaveMessages
  std::function<void()> ShowMessagesPage = [] {};     // TabbedNotebook1 page 2
  std::function<void()> ResetLobbyModalResult = [] {};
  std::function<void()> TickNoInvitations = [] {};    // CheckBox5
  std::function<void()> ShowOperatorMenu = [] {};     // Master1 of the lobby and the board
  std::function<void(const std::string& entry)> AddCountryEntry = [](const std::string&) {};
  std::function<void()> ShowPreviewCommand = [] {};   // TViewDlg.Edit1, Button3
  std::function<void()> ShowCardAddress = [] {};      // TCarteDlg.LabeliP
  std::function<void(int max)> SetHistoryMaximum = [](int) {};

  // Chat window (TChatDlg).
  std::function<void(int kind, const std::string& line)> AddChatMessage = [](int, const std::string&) {};
  std::function<void()> ChatPlayerListUpdated = [] {};
  std::function<void()> RefreshChat = [] {};         // Timer1Timer
  std::function<void()> SortChatPlayers = [] {};     // ComboBox2Click
  std::function<int()> ChatSortChoice = [] { return 0; };
  std::function<bool()> ChatVisible = [] { return false; };
  std::function<void()> ShowChat = [] {};
  std::function<void()> FinishedMatchesChanged = [] {};  // ListBox5

  // Unfinished matches (TRMatchDlg) and history (THistDlg).
  std::function<bool()> UnfinishedDialogOpen = [] { return false; };
  std::function<void(const std::string& name)> RedrawPlayerRows = [](const std::string&) {};
  std::function<void()> UnfinishedListChanged = [] {};
  std::function<void(const std::string& line)> AddHistoryLine = [](const std::string&) {};
  std::function<void()> HistoryEnded = [] {};  // pending line out, Button1 on

  // Player cards.
  std::function<void()> ShowPlayerInfo = [] {};
  std::function<void()> ShowInvitationPlayerInfo = [] {};
  // The invitation dialog shows a card already (open, TInvDlg.Label17 set).
  std::function<bool()> InvitationCardShown = [] { return false; };

  // Game result dialog (TDlgVainqeur).
  std::function<bool()> ResultDialogOpen = [] { return false; };
  std::function<bool()> NewMatchButtonEnabled = [] { return false; };  // Button5
  std::function<void()> DisableNewMatchButton = [] {};

  // Board window.
  std::function<void(const std::string& line)> AddStripLine = [](const std::string&) {};  // ListBox1
  std::function<void()> EnablePingControls = [] {};  // TempsdaccsServeur1, TServDlg.BitBtn7

  // Banner (TPubDlg), preferences, photo socket.
  std::function<void(const std::string& host)> SetBannerServer = [](const std::string&) {};
  std::function<void(int minutes)> SetBannerInterval = [](int) {};
  std::function<void(const std::string& address)> SetWebSite = [](const std::string&) {};
  std::function<void(int bytes)> ShowPhotoSizeLimit = [](int) {};
  std::function<void(const std::string& host)> SetPhotoHost = [](const std::string&) {};

  // Invitation dialog (TInvDlg) and the lobby's invitation lists.
  std::function<bool()> InvitationDialogOpen = [] { return false; };
  // The player the user's own invitation waits for (page 2, the trimmed
  // caption of Label7); empty when the dialog is not on that page.
  std::function<std::string()> InvitationWaitingFor = [] { return std::string(); };
  std::function<void(int result)> CloseInvitationDialog = [](int) {};
  std::function<void(const std::string& name)> AppendInviterName = [](const std::string&) {};  // Label31
  // Page 4 (refused, text in Memo4) or 5 (accepted, text in Memo5).
  std::function<void(int page, const std::string& text)> ShowInvitationPage = [](int, const std::string&) {};
  // The received list (ListBox2) and the sent list (ListBox6) changed.
  std::function<void()> InvitationListsChanged = [] {};
  // The system beep, when the preference "Invitation" is ticked.
  std::function<void()> InvitationBeep = [] {};

  // Match preview (TViewDlg): the position text shown (ShowPosition,
  // Button2 on, repainted, or placed and shown modally); the request
  // answered (PreviewPending cleared).
  std::function<void(const std::string& position)> ShowPreviewPosition = [](const std::string&) {};
  std::function<void()> PreviewAnswered = [] {};

  // Game result dialog: closed with a result.
  std::function<void(int result)> CloseResultDialog = [](int) {};

  // Game relay and program.
  std::function<void()> EndGameAndPurge = [] {};
  std::function<void()> SendMidMovePosition = [] {};
  std::function<void()> SaveSettings = [] {};
  // Milliseconds of a steady clock; the system's when empty.
  std::function<std::int64_t()> TickCount;
};
// Every member by name (see platform/base/Members.h).
#define DICEBROOK_CLIENTWINDOWS_MEMBERS(X) \
  X(LobbyVisible) X(LobbySortChoice) X(RefreshLobbyLists) X(SortLobbyPlayers) X(UpdateLobbyControls) \
  X(EnableWatchButton) X(RankingChanged) X(StoredMessagesEnded) X(ShowMessagesPage) \
  X(ResetLobbyModalResult) X(TickNoInvitations) X(ShowOperatorMenu) X(AddCountryEntry) \
  X(ShowPreviewCommand) X(ShowCardAddress) X(SetHistoryMaximum) X(AddChatMessage) X(ChatPlayerListUpdated) \
  X(RefreshChat) X(SortChatPlayers) X(ChatSortChoice) X(ChatVisible) X(ShowChat) X(FinishedMatchesChanged) \
  X(UnfinishedDialogOpen) X(RedrawPlayerRows) X(UnfinishedListChanged) X(AddHistoryLine) X(HistoryEnded) \
  X(ShowPlayerInfo) X(ShowInvitationPlayerInfo) X(InvitationCardShown) X(ResultDialogOpen) \
  X(NewMatchButtonEnabled) X(DisableNewMatchButton) X(AddStripLine) X(EnablePingControls) \
  X(SetBannerServer) X(SetBannerInterval) X(SetWebSite) X(ShowPhotoSizeLimit) X(SetPhotoHost) \
  X(InvitationDialogOpen) X(InvitationWaitingFor) X(CloseInvitationDialog) X(AppendInviterName) \
  X(ShowInvitationPage) X(InvitationListsChanged) X(InvitationBeep) X(ShowPreviewPosition) \
  X(PreviewAnswered) X(CloseResultDialog) X(EndGameAndPurge) X(SendMidMovePosition) X(SaveSettings) \
  X(TickCount)
DICEBROOK_MEMBER_LIST(ClientWindows, DICEBROOK_CLIENTWINDOWS_MEMBERS);

extern ClientWindows Windows;

std::int64_t TickCountNow();

}  // namespace net
