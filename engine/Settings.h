// The user's settings, kept in QUILLM.INI of the data folder. LoadSettings
// reads them into the variables below once at start-up; SaveSettings writes
// them back. The variables carry the file's section and key names.
#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/base/IniFile.h"

namespace engine {

namespace Settings {

inline constexpr std::string_view kFileName = "QUILLM.INI";
// Prefix of a password stored protected; a value without it is an older
// clear value.
inline constexpr std::string_view kProtectedPrefix = "P1:";

namespace Rules {
extern int VidoMax;
extern bool NoBeaver;
extern bool Gammon;
extern bool Notation;
}  // namespace Rules

// The match rules offered by the options dialog.
namespace Match {
extern int VidoMax;
extern bool Gammon;
extern bool NoBeaver;
extern bool Crawford;
extern int Point;
}  // namespace Match

namespace Display {
extern int ResolutionN;  // 0 automatic, 1-5 a board skin
extern int Langage;      // 0 not chosen, 1 French, 2 English, 3 Spanish
extern int NextLangage;  // the language chosen for the next start, 0 none
extern bool Coord;
extern bool Drag;
extern bool ToolBar;
extern bool StatusBar;
extern bool Inverse;
extern int DragSpeed;
extern bool EloDec;
extern int Xprinc, Yprinc;
extern int Xserv, Yserv;
extern int XDial, Ydial, WDial, Hdial, HdialI;
extern int Sortserv;
extern int Sortchat;
extern bool SortMember;
}  // namespace Display

namespace Help {
extern bool ToolHint;
extern int MesSpeed;  // half seconds; 0 = no timed notices
extern int Cancel;    // half seconds
// The most half seconds either may hold (the options offer far less).
inline constexpr int kHalfSecondsMax = 255;
extern bool HelpPoint;
extern bool AutoDice;
extern bool AutoThrow;
extern bool AutoMove;
extern bool AutoPass;
extern bool AutoSend;
}  // namespace Help

namespace Sound {
extern bool Actif;
extern int Digit;
extern bool Beep;
extern bool BeepI;
extern bool BeepM;
}  // namespace Sound

namespace Players {
extern std::string White;
extern std::string Black;
extern bool ComputerW;
extern bool ComputerB;
extern bool OneWhite;
extern std::string OneHuman, OneComputer, TwoWhite, TwoBlack, Distant;
extern int Mode;
}  // namespace Players

// [Color] "1" to "10" as 0x00BBGGRR.
extern std::array<int, 10> Colors;

namespace Mode {
extern bool Tournement;
extern bool ShowStart;
}  // namespace Mode

namespace Print {
extern int Size;
extern int Col;
extern bool Player;
extern bool Baord;
extern bool Moves;
extern int Orient;
extern std::string Font;  // at most 60 characters
extern bool Gray;
extern bool ExpCadre;
extern int ExpL;
extern int ExpH;
extern std::string PionB;
extern std::string PionN;
}  // namespace Print

namespace Directories {
extern std::string Save;
extern std::string Position;
}  // namespace Directories

namespace Demo {
extern std::string White;
extern std::string Black;
}  // namespace Demo

namespace Browser {
extern std::string Path;
}  // namespace Browser

namespace Net {
extern std::string Login;  // at most 20 characters
extern std::string Pass;   // at most 20; stored protected, never traced
extern bool AskPass;       // 1 = the password is remembered
extern int DefaultServer;
extern bool GetMess;
extern std::string IdPub;  // at most 50 characters
extern int DefaultMatch;
extern std::string Ordi;
// Typed in the sign-up wizard ([Net] Logintemp and Passtemp).
extern std::string Logintemp;
extern std::string Passtemp;
}  // namespace Net

namespace Pref {
extern bool Attente;
extern bool Dial;
extern bool Class;
extern bool Localisation;
extern bool Unfinished;
}  // namespace Pref

struct ServerEntry {
  std::string Name;  // at most 50 characters
  std::string Host;  // at most 20 characters
  int Port = 5000;
  bool operator==(const ServerEntry&) const = default;
};
inline constexpr std::size_t kServerListMax = 6;
inline constexpr std::string_view kDefaultServerName = "Dicebrook Server";
inline constexpr std::string_view kDefaultServerHost = "127.0.0.1";
inline constexpr int kDefaultServerPort = 5000;
// [Serveur], at most 6 entries.
extern std::vector<ServerEntry> ServerList;

// The list-column sections: key "i" = width of column i, 0 = keep the
// layout's width.
inline constexpr std::array<std::string_view, 10> kColumnSections = {
    "ServPlayerS2", "ChatPlayerS2", "ServMatch2", "ServClass", "ServMail",
    "ChatTous",     "ChatMatch2",   "ChatFini",   "ChatMess",  "RMatch"};
extern std::map<std::string, std::vector<int>, std::less<>> ColumnWidths;

// Set by the windows whose settings are saved only while they exist.
extern bool ChatWindowExists;
extern bool BannerWindowExists;

}  // namespace Settings

std::filesystem::path SettingsPath();

// Every variable above from QUILLM.INI; a missing file or key, or a value
// that cannot be read, gives the default.
void LoadSettings();
// Writes the settings back in place of the file. On failure the old file is
// kept, the user is told, and the error is returned.
std::error_code SaveSettings();

// The same two on a file already in memory (the savers of other windows use
// them too).
void LoadSettings(const platform::IniFile& ini);
void SaveSettings(platform::IniFile& ini);

// One server entry from a [Serveur] value "name,host,port".
Settings::ServerEntry ParseServerEntry(std::string_view value);

// A password value of the file: protected values are opened, older clear
// values are taken as they are; what cannot be opened is empty.
std::string ReadPassword(const platform::IniFile& ini, std::string_view section, std::string_view key);
// Stores a password protected; when it cannot be protected nothing is
// stored (never the clear text).
void WritePassword(platform::IniFile& ini, std::string_view section, std::string_view key,
                   std::string_view password);

// Column widths of a header section; 0 where nothing usable is stored.
std::vector<int> ReadColumnWidths(const platform::IniFile& ini, std::string_view section, int count);
void WriteColumnWidths(platform::IniFile& ini, std::string_view section, const std::vector<int>& widths);

}  // namespace engine
