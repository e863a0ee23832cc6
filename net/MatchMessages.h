// The dispatcher's handlers of the server messages that open, carry and
// close a match: invitations and their answers, the match starts (new,
// resumed, watched), the opponent's session, position previews,
// resignation, automatic finish, rematch, the purge answer and the
// acknowledgement of a saved position.
//
// Several of these reach us from the opponent's program through the server
// ("#Resign:", "#ResignOk:", "#AutoOk:", "#Revanche:"...): their values are
// checked, and a message that does not fit the match's state is dropped.
#pragma once

#include <string>

namespace net {

inline constexpr std::size_t kGetEloAnswerMax = 20;
// The invitations received that the lobby keeps at most.
inline constexpr std::size_t kReceivedInvitationsMax = 100;

// The server's answer to "@GetElo:".
extern std::string GetEloAnswer;

void HandleInv(const std::string& fields);
void HandleCancelInv(const std::string& fields);
void HandleRefuse(const std::string& fields);
void HandlePlay(const std::string& fields);
void HandleReplay(const std::string& fields);
void HandleWatch(const std::string& fields);
void HandleWatchS(const std::string& fields);
void HandleGetS(const std::string& fields);
void HandleGetElo(const std::string& fields);
void HandleSetPos(const std::string& fields);
void HandleSeePos(const std::string& fields);
void HandleResign(const std::string& fields);
void HandleResignOk(const std::string& fields);
void HandleAuto(const std::string& fields);
void HandleAutoOk(const std::string& fields);
void HandleRevanche(const std::string& fields);
void HandleRevancheOk(const std::string& fields);
void HandleRevancheF(const std::string& fields);
void HandlePurge(const std::string& fields);
void HandleX(const std::string& fields);

}  // namespace net
