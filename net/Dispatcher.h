// The dispatcher of the server's control messages: one message from the
// control queue (its "#" removed, or an opponent chat line beginning with
// ">"), recognised by its prefix and handed to its handler. Every handler
// reads and checks all its fields before it changes anything, so a bad
// message leaves the state as it was.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "lobby/base/Text.h"

namespace net {

inline constexpr std::size_t kPlayerNameMax = 40;
inline constexpr double kRatingMax = 10000;

using MessageHandler = std::function<void(const std::string& fields)>;

struct MessageKind {
  std::string_view Prefix;
  MessageHandler Handler;
};

// The message kinds in the order they are tested (case matters; the first
// prefix a message begins with wins).
const std::vector<MessageKind>& MessageKinds();
// Installs the handler of a kind that another part of the client answers
// (login answers, invitations and matches). False for an unknown prefix.
bool SetMessageHandler(std::string_view prefix, MessageHandler handler);

void DispatchServerMessage(const std::string& message);

// The second player of a watched match.
extern std::string SecondWatchedPlayer;

// Texts of the player cards, read by the card windows.
extern std::string CardSummaryText;
extern std::string CardInfoText;
extern std::string CardInfo2Text;
extern std::string InviterSummaryText;
extern std::string InviterInfoText;
extern std::string InviterInfo2Text;

// Splits at ":" into at most `parts` fields, the last taking the rest.
lobby::Fields SplitFields(std::string_view text, std::size_t parts);

}  // namespace net
