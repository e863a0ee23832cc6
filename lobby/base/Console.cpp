/*
 * Holds the operator console's table of commands and decides which level may choose which. A
 * single tag carries both the command number and the bar for level 2. CommandOffered asks
 * ConsoleGranted first, so a level without a console is offered no command at all. ConsoleResult
 * joins a command number and its parameters into one text.
 */
#include "lobby/base/Console.h"

#include <cstdlib>

namespace lobby {

namespace {

// The level whose operators may not choose the commands marked 100 and up.
constexpr int kLimitedLevel = 2;
// A level granted for the longer history only: no console.
constexpr int kHistoryOnlyLevel = 10;

// Numbers must stay distinct after the reduction modulo 100: a new tag 101 would give the number
// 1, already taken by the disconnect command.
const ConsoleCommand kCommands[] = {
    {-103, "Delete a match", kPageMatch, {"Match N\xB0", "Joueur", ""}},
    {-111, "Change the match score", kPageMatch, {"Match N\xB0", "Score 1", "Score 2"}},
    {-119, "Efface position", kPageMatch, {"Match N\xB0", "", ""}},
    {150, "See position", kPageMatch, {"Position", "", ""}},
    {40, "Flag a match To end ", kPageMatch, {"Match N\xB0", "Joueur", ""}},
    {33, "Silence", kPageSanction, {"Joueur", "0:Free - 1:To all - 2:All messages", ""}},
    {1, "Disconnect a player", kPageSanction, {"Joueur", "", ""}},
    {17, "Set the user message ", kPageSanction, {"Joueur", "Message", ""}},
    {2, "Send a Sysop message to", kPageSanction, {"Joueur", "Message", ""}},
    {106, "Change Elo / exp", kPageSanction, {"Joueur", "Elo", "Exp"}},
    {31, "Sanction", kPageSanction, {"Joueur", "1:1400-2:1300-3:Dis.", ""}},
    {114, "Change Email Adress", kPagePlayer, {"Joueur", "Email", ""}},
    {12, "Rename player", kPagePlayer, {"Joueur", "En", ""}},
    {32, "Send a Sysop message to ALL", kPagePlayer, {"Message", "", ""}},
    {20, "See same IP", kPagePlayer, {"Joueur", "Nombre", ""}},
    {8, "See IP address and config info", kPagePlayer, {"Joueur", "", ""}},
    {35, "Old Elo", kPagePlayer, {"Joueur", "", ""}},
    {115, "Dowload mails for a account", kPageDivers, {"Joueur", "", ""}},
    {0, "Rating of the # 1st players", kPageDivers, {"Nombre", "", ""}},
    {22, "Rating of the # 1st players EXP", kPageDivers, {"Nombre", "", ""}},
    {23, "Rating of the # 1st players (country)", kPageDivers, {"Pays", "Nombre", ""}},
    {34, "Search by email", kPageDivers, {"Email", "", ""}},
    {5, "See match of a player", kPageMain, {"Joueur", "", ""}},
    {116, "Debug", kPageMain, {"", "", ""}},
    {10, "Create an user account", kPageMain, {"Joueur", "Password", "Pays"}},
    {13, "be Invisible", kPageMain, {"", "", ""}},
    {107, "See password and email address", kPageMain, {"Joueur", "", ""}},
    {18, "Ping a player", kPageMain, {"Joueur", "", ""}},
};

}  // namespace

// Indexed by ConsolePage, so the names follow the enum's order; a page added there without a name
// here leaves a null pointer.
const char* const kConsolePageNames[kConsolePages] = {"Match", "Sanction", "Player", "Divers", "Main"};

std::span<const ConsoleCommand> ConsoleCommands() { return kCommands; }

// The sign is dropped first, or the remainder would be negative: -103 gives 3, 150 gives 50.
int CommandNumber(int tag) { return std::abs(tag) % 100; }

bool CommandOffered(int tag, int level) {
  if (!ConsoleGranted(level)) return false;
  // Level 2 is offered 40 but neither 106 nor -103; other granted levels get both kinds.
  return level != kLimitedLevel || std::abs(tag) < 100;
}

std::string ConsoleResult(int number, const std::vector<std::string>& parameters) {
  std::string result = std::to_string(number) + ":";
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    // An empty parameter keeps its colon, so later ones hold their place: 10 with "a", "" and "c"
    // gives "10:a::c".
    if (i > 0) result += ':';
    result += parameters[i];
  }
  return result;
}

bool ConsoleGranted(int level) { return level > 0 && level != kHistoryOnlyLevel; }

}  // namespace lobby
