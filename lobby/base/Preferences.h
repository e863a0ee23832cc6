// The settings and preferences that the lobby's logic reads. The settings
// file and the preferences dialog fill them; tests set them directly.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace lobby {

inline constexpr int kLanguageFrench = 1;
inline constexpr int kLanguageEnglish = 2;
inline constexpr int kLanguageSpanish = 3;

// Sort choices of the player lists ("Nom", "Elo", "Expérience", "Etat",
// "Pays", "Sexe", "Pas de tri").
enum PlayerSort : int {
  kSortName = 0,
  kSortElo = 1,
  kSortExperience = 2,
  kSortState = 3,
  kSortCountry = 4,
  kSortSex = 5,
  kSortNone = 6,
};

struct Preferences {
  int Language = kLanguageFrench;
  bool EloDecimals = true;  // [Display] EloDec
  // Upper-case names.
  std::vector<std::string> FavouritePlayers;
  std::vector<std::string> ExcludedPlayers;
  // "Information à la réception d'un  message"
  bool AskOnPrivateMessage = false;
  // "Match à finir :  prevenir des connexions"
  bool NoticeUnfinishedOpponents = false;
  // "Mise en attente"
  bool HoldInvitations = false;
  // "Ouvrir la boite de dialogue" and "Demander le classement": the chat
  // window and the rating list at the start of a session.
  bool OpenChatAtLogin = false;
  bool RankingAtLogin = false;
  // "Localisation Visible": the player card opens with its map.
  bool ShowCardMap = true;
  // Language chosen for the next start (the card's fifth flag).
  int NextLanguage = kLanguageFrench;
  // Folder holding DATA/ for the user's files, ending with "/".
  std::string DataFolder;
  // The first command-line parameter was "PUB".
  bool PubSwitch = false;
};

extern Preferences Prefs;

// The nickname typed in the lobby's nickname field.
extern std::string Nickname;

// The locale's decimal separator and abbreviated month names (Windows-1252),
// set from the system at start-up.
extern char DecimalSeparator;
extern std::array<std::string, 12> ShortMonthNames;

}  // namespace lobby
