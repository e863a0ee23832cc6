// What the lobby reaches in windows that other parts of the program build
// (message dialog, card, history, chat, Elo calculator, preferences). Each
// member has a harmless default; those windows fill it when they come.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/base/Members.h"

namespace lobby {

struct LobbyWindowOps {
  // Player actions of the Tag dispatcher.
  std::function<void(const std::string& name)> WriteMessageTo = [](const std::string&) {};
  std::function<void(const std::string& name)> RequestPlayerInfo;  // default: "@GetInfo:" + name
  std::function<void(const std::string& name)> ShowHistory = [](const std::string&) {};
  std::function<void()> SavePreferences = [] {};
  std::function<void()> RepaintChatPlayers = [] {};
  // The chat window's live-match list selects that line, on its third tab.
  std::function<void(const std::string& line)> SelectChatMatch = [](const std::string&) {};
  // The selected line of a list outside the lobby, by Tag source (4 rankings,
  // 5 messages, 6 to 12 chat lists, 13 the chat name field, 20/21 the
  // preferences' lists); empty when none.
  std::function<std::string(int source)> SelectedLineOf = [](int) { return std::string(); };
  // The Elo calculator filled as ShowEloCalculator does, shown modally.
  std::function<void(int experience, int length, double rating)> ShowEloCalculator = [](int, int, double) {};
  std::function<void()> ShowChat = [] {};
  // The message dialog for a player, its name field fixed: the text, or
  // nothing when it was not sent.
  std::function<std::optional<std::string>(const std::string& name)> AskMessageText = [](const std::string&) {
    return std::optional<std::string>();
  };
  // The chat window's private messages.
  std::function<void(const std::string& line)> AddPrivateChatLine = [](const std::string&) {};
  std::function<void()> ShowPreferences = [] {};
  // LoadMessages, once the login has been sent.
  std::function<void()> LoadMessages = [] {};
  std::function<void(const std::string& caption)> SetChatCaption = [](const std::string&) {};
  // The invitation dialog's waiting texts (Label14, Button6).
  std::function<void()> UpdateInvitationCounters = [] {};
};
// Every member by name (see platform/base/Members.h).
#define DICEBROOK_LOBBYWINDOWOPS_MEMBERS(X) \
  X(WriteMessageTo) X(RequestPlayerInfo) X(ShowHistory) X(SavePreferences) X(RepaintChatPlayers) \
  X(SelectChatMatch) X(SelectedLineOf) X(ShowEloCalculator) X(ShowChat) X(AskMessageText) \
  X(AddPrivateChatLine) X(ShowPreferences) X(LoadMessages) X(SetChatCaption) X(UpdateInvitationCounters)
DICEBROOK_MEMBER_LIST(LobbyWindowOps, DICEBROOK_LOBBYWINDOWOPS_MEMBERS);

extern LobbyWindowOps Others;

}  // namespace lobby
