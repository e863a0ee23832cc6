// A server match: its set-up from what the dispatcher stored, the match
// header of the window title and score labels, and its end.
#pragma once

#include <string>

#include "engine/Records.h"

namespace engine {

// The program's version as the title shows it.
inline constexpr const char* kVersionText = "3.1";
inline constexpr const char* kComputerOpponentName = "Quillmarble";
// The name a match resumed against the computer opponent carries (a negative
// length code), shown in place of "Quillmarble"; set by the dispatcher.
extern std::string SubstituteName;

// A length code the program can play: 1-9999, HyperGammon, NackGammon,
// 20001-30000, or the negative of one of them.
bool IsPlayableMatchLength(int code);

// Sets up the match from Game's server fields. False (message 286, the match
// broken off) when the server's length code or saved position is unusable.
bool StartServerMatch();

// The header text of a match record ("n1:s1 / n2:s2 [7]").
std::string MatchHeaderText(const MatchRecord& r);
std::string PlainTitle();
void ShowMatchHeader(const MatchRecord& r);
void ShowPlainTitle();
void ShowPlayerNames();
void LeaveMatch();

}  // namespace engine
