// The operator console's commands: the table of the dialog's choices, the
// result text the dialog gives and the level rule of the choices.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lobby {

enum ConsolePage { kPageMatch, kPageSanction, kPagePlayer, kPageDivers, kPageMain, kConsolePages };

struct ConsoleCommand {
  int Tag;  // |Tag| mod 100 is the command number; |Tag| >= 100 not for level 2
  const char* Caption;
  ConsolePage Page;
  std::array<const char*, 3> Labels;  // empty: that parameter is not used
};

// Every choice, page by page in the dialog's order.
std::span<const ConsoleCommand> ConsoleCommands();
extern const char* const kConsolePageNames[kConsolePages];

int CommandNumber(int tag);
// Whether an operator of that level may choose the command (level 0: none).
bool CommandOffered(int tag, int level);
// The number, ":", then the parameters given, each after the first behind
// a ":".
std::string ConsoleResult(int number, const std::vector<std::string>& parameters);

// Console command numbers the lobby acts on itself; any other goes to the
// server as "@Master:" with the whole result.
enum ConsoleCode {
  kCodeRanking = 0,
  kCodePlayerMatches = 5,
  kCodeMails = 15,
  kCodeDebug = 16,
  kCodePing = 18,
  kCodeRankingExperience = 22,
  kCodeRankingCountry = 23,
  kCodeSeePosition = 50,
};

// The level at which the server's operator commands may be sent: the lobby
// shows its console for any granted level but 10.
bool ConsoleGranted(int level);

}  // namespace lobby
