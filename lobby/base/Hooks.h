// What the lobby's data code needs of the windows and of the message table,
// as one table of operations. The windows fill it at start-up, tests fill it
// with fakes; every member has a harmless default.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/base/Members.h"

namespace lobby {

// Pages of the invitation dialog that the list operations turn to.
inline constexpr int kInvitationPageWaiting = 2;
inline constexpr int kInvitationPageCancelled = 3;
inline constexpr int kInvitationPageAccepted = 5;

struct LobbyHooks {
  // The invitation dialog.
  std::function<bool()> InvitationDialogOpen = [] { return false; };
  std::function<int()> InvitationDialogPage = [] { return 0; };
  std::function<void(int page)> TurnInvitationDialog = [](int) {};

  // Local wall-clock time as seconds since 1970-01-01 00:00 (no time zone:
  // the clock as the user reads it).
  std::function<std::int64_t()> LocalNow;
};
// Every member by name (see platform/base/Members.h).
#define DICEBROOK_LOBBYHOOKS_MEMBERS(X) \
  X(InvitationDialogOpen) X(InvitationDialogPage) X(TurnInvitationDialog) X(LocalNow)
DICEBROOK_MEMBER_LIST(LobbyHooks, DICEBROOK_LOBBYHOOKS_MEMBERS);

extern LobbyHooks Hooks;

// Local time from the system clock.
std::int64_t SystemLocalNow();

}  // namespace lobby
