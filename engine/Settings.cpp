/*
 * Keeps the user's settings as global variables and carries them between memory and the INI file.
 * LoadSettings reads a value per key, falls back to a default, corrects some ranges and passes the
 * player names, computer sides and tournament flag on to the game state, so it overwrites those as
 * well. SaveSettings first gathers what the windows hold, then puts the values into an IniFile in
 * memory; the variant without arguments also writes that to disk. Server entries, passwords and
 * column widths have their own readers and writers because their stored form differs from the form
 * in memory.
 */
#include "engine/Settings.h"

#include <algorithm>

#include "engine/Folders.h"
#include "engine/GameState.h"
#include "engine/Messages.h"
#include "engine/Operations.h"
#include "platform/base/Cp1252.h"

namespace engine {

namespace Settings {
namespace Rules {
// The initial values in these namespaces mostly repeat the fallbacks in LoadSettings, which
// overwrite them. A changed default has to be changed in both places, or the program behaves
// differently before and after the load.
int VidoMax = 8;
bool NoBeaver = true;
bool Gammon = true;
bool Notation = true;
}  // namespace Rules
namespace Match {
int VidoMax = 128;
bool Gammon = false;
bool NoBeaver = true;
bool Crawford = true;
int Point = 11;
}  // namespace Match
namespace Display {
int ResolutionN = 0;
int Langage = 2;
// Has no key of its own. SaveSettings stores it under Langage, so the choice comes into force with
// the next load.
int NextLangage = 0;
bool Coord = true;
bool Drag = true;
bool ToolBar = false;
bool StatusBar = false;
bool Inverse = false;
int DragSpeed = 15;
bool EloDec = true;
int Xprinc = -1, Yprinc = -1;
int Xserv = -1, Yserv = -1;
int XDial = -1, Ydial = -1, WDial = 350, Hdial = 480, HdialI = 240;
int Sortserv = 1;
int Sortchat = 1;
bool SortMember = true;
}  // namespace Display
namespace Help {
bool ToolHint = true;
int MesSpeed = 4;
int Cancel = 2;
bool HelpPoint = true;
bool AutoDice = true;
bool AutoThrow = false;
bool AutoMove = false;
bool AutoPass = true;
bool AutoSend = false;
}  // namespace Help
namespace Sound {
bool Actif = true;
int Digit = 255;
bool Beep = false;
bool BeepI = false;
bool BeepM = false;
}  // namespace Sound
namespace Players {
std::string White = "Blanc";
std::string Black = "Noir";
bool ComputerW = false;
bool ComputerB = false;
bool OneWhite = true;
std::string OneHuman, OneComputer, TwoWhite, TwoBlack, Distant;
int Mode = 0;
}  // namespace Players
// All zero until LoadSettings fills it from the file or from kDefaultColors.
std::array<int, 10> Colors{};
namespace Mode {
bool Tournement = false;
bool ShowStart = true;
}  // namespace Mode
namespace Print {
int Size = 100;
int Col = 3;
bool Player = true;
bool Baord = true;
bool Moves = false;
int Orient = 1;
std::string Font = "Arial";
bool Gray = false;
bool ExpCadre = false;
int ExpL = 640;
int ExpH = 480;
std::string PionB = "X";
std::string PionN = "O";
}  // namespace Print
namespace Directories {
std::string Save;
std::string Position;
}  // namespace Directories
namespace Demo {
std::string White = "Expert";
std::string Black = "Expert";
}  // namespace Demo
namespace Browser {
std::string Path;
}  // namespace Browser
namespace Net {
std::string Login;
std::string Pass;
bool AskPass = true;
int DefaultServer = 0;
bool GetMess = true;
std::string IdPub;
int DefaultMatch = 1;
std::string Ordi = "Expert";
// LoadSettings and SaveSettings leave these two alone, so they last only as long as the program
// runs.
std::string Logintemp;
std::string Passtemp;
}  // namespace Net
namespace Pref {
bool Attente = false;
bool Dial = false;
bool Class = false;
bool Localisation = true;
bool Unfinished = true;
}  // namespace Pref
std::vector<ServerEntry> ServerList;
std::map<std::string, std::vector<int>, std::less<>> ColumnWidths;
// While one of these flags is false, SaveSettings skips the keys that belong to that window, and
// the values already in the file stay.
bool ChatWindowExists = false;
bool BannerWindowExists = false;
}  // namespace Settings

namespace {

namespace S = Settings;
using platform::IniFile;

// Index i is the default for key i + 1 of [Color]: the 255 at index 3 belongs to key "4" and is
// pure red in the 0x00BBGGRR form.
constexpr std::array<int, 10> kDefaultColors = {0,       8421504, 8421504, 255, 0,
                                                8421504, 12632256, 8421504, 0, 16711935};
// Enough for any list header of the program.
constexpr int kMaxColumns = 16;

// Counts bytes, which equal characters in a single-byte text such as Windows-1252. A shorter text
// comes back unchanged.
std::string Cut(std::string text, std::size_t max) {
  if (text.size() > max) text.resize(max);
  return text;
}

// The result ends in a slash, and the folder gets one only where it lacks it: "/data" and "SAVE"
// give "/data/SAVE/". An empty folder gives the relative "SAVE/".
std::string FolderText(const std::filesystem::path& folder, std::string_view sub) {
  std::string text = folder.string();
  if (!text.empty() && text.back() != '/') text += '/';
  return text + std::string(sub) + "/";
}

// Parses into a long long so that the range test comes before the narrowing to int. "6000" gives
// 6000, while 0, 70000 or a text that is no number gives the default port.
int PortOf(std::string_view text) {
  long long port = 0;
  if (!IniFile::ParseInteger(text, port) || port < 1 || port > 65535) return S::kDefaultServerPort;
  return static_cast<int>(port);
}

}  // namespace

// Built anew from DataFolder at each call, so DataFolder must be set before the first load or
// save.
std::filesystem::path SettingsPath() { return DataFolder / std::string(S::kFileName); }

Settings::ServerEntry ParseServerEntry(std::string_view value) {
  S::ServerEntry e;
  const auto first = value.find(',');
  if (first == std::string_view::npos) {
    e.Port = PortOf(value);
    return e;
  }
  e.Name = Cut(std::string(value.substr(0, first)), 50);
  const std::string_view rest = value.substr(first + 1);
  const auto second = rest.find(',');
  // With a single comma the second part is taken as the port, not as the host.
  if (second == std::string_view::npos) {
    e.Port = PortOf(rest);
  } else {
    e.Host = Cut(std::string(rest.substr(0, second)), 20);
    e.Port = PortOf(rest.substr(second + 1));
  }
  return e;
}

// The prefix decides how the value is read, and either way the result is cut to 20 characters.
std::string ReadPassword(const IniFile& ini, std::string_view section, std::string_view key) {
  const std::string stored = ini.ReadString(section, key, "");
  if (stored.empty()) return {};
  if (!stored.starts_with(S::kProtectedPrefix)) return Cut(stored, 20);  // an older clear value
  // A damaged or foreign value is never taken as the password itself.
  return Cut(Ops.UnprotectSecret(stored).value_or(std::string()), 20);
}

// An empty password and a failed protection both write an empty value, which replaces whatever the
// key held before. ReadPassword then returns an empty text.
void WritePassword(IniFile& ini, std::string_view section, std::string_view key,
                   std::string_view password) {
  std::string stored;
  if (!password.empty()) stored = Ops.ProtectSecret(password).value_or(std::string());
  ini.WriteString(section, key, stored);
}

// Returns exactly count widths, or none for a negative count. The max matters because a negative
// int cast to size_t would ask for a huge vector.
std::vector<int> ReadColumnWidths(const IniFile& ini, std::string_view section, int count) {
  std::vector<int> widths(static_cast<std::size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i) {
    const int w = ini.ReadInteger(section, std::to_string(i), 0);
    widths[static_cast<std::size_t>(i)] = w > 0 ? w : 0;
  }
  return widths;
}

// Writes keys "0" to size - 1 only. Higher keys already in the section are not touched when the
// vector has become shorter.
void WriteColumnWidths(IniFile& ini, std::string_view section, const std::vector<int>& widths) {
  for (std::size_t i = 0; i < widths.size(); ++i) ini.WriteInteger(section, std::to_string(i), widths[i]);
}

// May be called again at any time: each variable is assigned afresh and the two containers are
// cleared first. Order matters in places, for the server list must be complete before
// DefaultServer is tested against it.
void LoadSettings(const IniFile& ini) {
  auto B = [&ini](std::string_view s, std::string_view k, bool d) { return ini.ReadBool(s, k, d); };
  auto I = [&ini](std::string_view s, std::string_view k, int d) { return ini.ReadInteger(s, k, d); };
  auto T = [&ini](std::string_view s, std::string_view k, std::string_view d) { return ini.ReadString(s, k, d); };

  S::Rules::VidoMax = I("Rules", "VidoMax", 8);
  S::Rules::NoBeaver = B("Rules", "NoBeaver", true);
  S::Rules::Gammon = B("Rules", "Gammon", true);
  S::Rules::Notation = B("Rules", "Notation", true);

  S::Match::VidoMax = I("Match", "VidoMax", 128);
  S::Match::Gammon = B("Match", "Gammon", false);
  S::Match::NoBeaver = B("Match", "NoBeaver", true);
  S::Match::Crawford = B("Match", "Crawford", true);
  S::Match::Point = I("Match", "Point", 11);

  namespace D = S::Display;
  D::ResolutionN = I("Display", "ResolutionN", 0);
  // An impossible skin falls back to automatic and is not clamped: 9 becomes 0, not 5.
  if (D::ResolutionN < 0 || D::ResolutionN > 5) D::ResolutionN = 0;
  D::Langage = I("Display", "Langage", kLanguageEnglish);
  // kLanguageNone lies inside the accepted range, so a stored "not chosen" survives the load; only
  // values outside the known languages become English.
  if (D::Langage < kLanguageNone || D::Langage > kLanguageSpanish) D::Langage = kLanguageEnglish;
  D::NextLangage = 0;
  D::Coord = B("Display", "Coord", true);
  D::Drag = B("Display", "Drag", true);
  // Both bars start off whatever is stored; the options dialog may turn them on.
  D::ToolBar = B("Display", "ToolBar", Ops.ScreenHeight() > 480);
  D::StatusBar = B("Display", "StatusBar", true);
  D::ToolBar = false;
  D::StatusBar = false;
  D::Inverse = B("Display", "Inverse", false);
  D::DragSpeed = I("Display", "DragSpeed", 15);
  D::EloDec = B("Display", "EloDec", true);
  D::Xprinc = I("Display", "Xprinc", -1);
  D::Yprinc = I("Display", "Yprinc", -1);
  D::Xserv = I("Display", "Xserv", -1);
  D::Yserv = I("Display", "Yserv", -1);
  D::XDial = I("Display", "XDial", -1);
  D::Ydial = I("Display", "Ydial", -1);
  D::WDial = I("Display", "WDial", 350);
  D::Hdial = I("Display", "Hdial", 480);
  D::HdialI = I("Display", "HdialI", 240);
  D::Sortserv = I("Display", "Sortserv", 1);
  D::Sortchat = I("Display", "Sortchat", 1);
  D::SortMember = B("Display", "SortMember", true);

  namespace H = S::Help;
  H::ToolHint = B("Help", "ToolHint", true);
  // Half seconds, multiplied into milliseconds: a hand-edited value is held
  // where that product stays in range.
  H::MesSpeed = std::clamp(I("Help", "MesSpeed", 4), 0, H::kHalfSecondsMax);
  H::Cancel = std::clamp(I("Help", "Cancel", 2), 0, H::kHalfSecondsMax);
  H::HelpPoint = B("Help", "HelpPoint", true);
  H::AutoDice = B("Help", "AutoDice", true);
  H::AutoThrow = B("Help", "AutoThrow", false);
  H::AutoMove = B("Help", "AutoMove", false);
  H::AutoMove = false;  // read and never used
  H::AutoPass = B("Help", "AutoPass", true);
  H::AutoSend = B("Help", "AutoSend", false);

  S::Sound::Actif = B("Sound", "Actif", true);
  S::Sound::Digit = I("Sound", "Digit", 255);
  S::Sound::Beep = B("Sound", "Beep", false);
  S::Sound::BeepI = B("Sound", "BeepI", false);
  S::Sound::BeepM = B("Sound", "BeepM", false);

  namespace P = S::Players;
  P::White = T("Players", "White", "Blanc");
  P::Black = T("Players", "Black", "Noir");
  P::ComputerW = B("Players", "ComputerW", false);
  P::ComputerB = B("Players", "ComputerB", false);
  P::OneWhite = B("Players", "OneWhite", true);
  P::OneHuman = T("Players", "OneHuman", "Moi-m\xEAme");
  // The literal is split after \xE9 because a hex escape takes every hex digit that follows, and
  // the "b" of "butant" would be read as part of it.
  P::OneComputer = T("Players", "OneComputer", "D\xE9" "butant");
  P::TwoWhite = T("Players", "TwoWhite", "Moi-m\xEAme");
  P::TwoBlack = T("Players", "TwoBlack", "Moi-m\xEAme");
  P::Distant = T("Players", "Distant", S::kDefaultServerHost);
  P::Mode = I("Players", "Mode", 0);
  // Only the copies given to the game are cut to 20 characters; the settings keep the full names.
  Game.PlayerName = {Cut(P::White, 20), Cut(P::Black, 20)};
  Game.ComputerSide = {P::ComputerW, P::ComputerB};

  for (std::size_t i = 0; i < S::Colors.size(); ++i)
    S::Colors[i] = I("Color", std::to_string(i + 1), kDefaultColors[i]);

  S::Mode::Tournement = B("Mode", "Tournement", false);
  S::Mode::ShowStart = B("Mode", "ShowStart", true);
  // StartTurn looks at this copy, not at the setting, when it chooses how the dice are produced.
  TournamentMode = S::Mode::Tournement;

  namespace Pr = S::Print;
  Pr::Size = I("Print", "Size", 100);
  Pr::Col = I("Print", "Col", 3);
  Pr::Player = B("Print", "Player", true);
  Pr::Baord = B("Print", "Baord", true);
  Pr::Moves = B("Print", "Moves", false);
  Pr::Orient = I("Print", "Orient", 1);
  Pr::Font = Cut(T("Print", "Font", "Arial"), 60);
  Pr::Gray = B("Print", "Gray", false);
  Pr::ExpCadre = B("Print", "ExpCadre", false);
  Pr::ExpL = I("Print", "ExpL", 640);
  Pr::ExpH = I("Print", "ExpH", 480);
  Pr::PionB = T("Print", "PionB", "X");
  Pr::PionN = T("Print", "PionN", "O");
  // The default in T does not help when the key is there with an empty value, so both marks are
  // tested again and are never empty after a load.
  if (Pr::PionB.empty()) Pr::PionB = "X";
  if (Pr::PionN.empty()) Pr::PionN = "O";

  S::Directories::Save = T("Directories", "Save", "");
  S::Directories::Position = T("Directories", "Position", "");
  // An empty folder setting is replaced here too, which makes the default folders follow
  // DataFolder.
  if (S::Directories::Save.empty()) S::Directories::Save = FolderText(DataFolder, "SAVE");
  if (S::Directories::Position.empty()) S::Directories::Position = FolderText(DataFolder, "POS");

  S::Demo::White = T("Demo", "White", "Expert");
  S::Demo::Black = T("Demo", "Black", "Expert");

  // A browser found by the lookup wins over the stored path, which is read only when the lookup
  // finds none.
  S::Browser::Path = Ops.LookUpBrowser();
  if (S::Browser::Path.empty()) S::Browser::Path = T("Browser", "Path", "");

  namespace N = S::Net;
  N::Login = Cut(T("Net", "Login", ""), 20);
  N::Pass = ReadPassword(ini, "Net", "Pass");
  N::AskPass = B("Net", "AskPass", true);
  N::DefaultServer = I("Net", "DefaultServer", 0);
  N::GetMess = B("Net", "GetMess", true);
  N::IdPub = Cut(T("Net", "IdPub", ""), 50);
  N::DefaultMatch = I("Net", "DefaultMatch", 1);
  N::Ordi = T("Net", "Ordi", "Expert");

  // Without this a second load would append to the entries of the first.
  S::ServerList.clear();
  for (const std::string& key : ini.ReadSection("Serveur")) {
    // Tested before an entry is added, so the list stops at six and further keys are ignored.
    if (S::ServerList.size() == S::kServerListMax) break;  // no room for more
    std::string value = T("Serveur", key, "");
    // A key without a value still takes a place in the list. The text built here goes through
    // ParseServerEntry like a stored one.
    if (value.empty()) value = "No server," + std::string(S::kDefaultServerHost) + ",5000";
    S::ServerList.push_back(ParseServerEntry(value));
  }
  // After this the list has at least one entry, which is what makes index 0 a valid fallback
  // below.
  if (S::ServerList.empty()) {
    S::ServerList.push_back({std::string(S::kDefaultServerName), std::string(S::kDefaultServerHost),
                             S::kDefaultServerPort});
  }
  // With three entries the indexes 0 to 2 are kept, and -1 or 3 becomes 0.
  if (N::DefaultServer < 0 || N::DefaultServer >= static_cast<int>(S::ServerList.size()))
    N::DefaultServer = 0;

  S::Pref::Attente = B("Pref", "Attente", false);
  S::Pref::Dial = B("Pref", "Dial", false);
  S::Pref::Class = B("Pref", "Class", false);
  S::Pref::Localisation = B("Pref", "Localisation", true);
  S::Pref::Unfinished = B("Pref", "Unfinished", true);

  S::ColumnWidths.clear();
  // Each section gets an entry, even an empty one. Trailing zeros are dropped, but zeros between
  // widths stay because the index is the column: 120, 0, 80, 0, 0 becomes 120, 0, 80.
  for (const std::string_view section : S::kColumnSections) {
    std::vector<int> widths = ReadColumnWidths(ini, section, kMaxColumns);
    while (!widths.empty() && widths.back() == 0) widths.pop_back();
    S::ColumnWidths[std::string(section)] = std::move(widths);
  }
}

// Changes only the IniFile given. Keys not written here, such as those of [Match] and [Players],
// keep what that IniFile already holds.
void SaveSettings(IniFile& ini) {
  // Must come first, since the writes below take the variables as they stand.
  Ops.GatherWindowSettings();
  auto B = [&ini](std::string_view s, std::string_view k, bool v) { ini.WriteBool(s, k, v); };
  auto I = [&ini](std::string_view s, std::string_view k, long long v) { ini.WriteInteger(s, k, v); };
  auto T = [&ini](std::string_view s, std::string_view k, std::string_view v) { ini.WriteString(s, k, v); };

  B("Rules", "Notation", S::Rules::Notation);
  T("Browser", "Path", S::Browser::Path);

  namespace D = S::Display;
  I("Display", "ResolutionN", D::ResolutionN);
  // With Langage 2 and NextLangage 3 the file gets 3, while the running program stays with 2.
  I("Display", "Langage", D::NextLangage != 0 ? D::NextLangage : D::Langage);
  B("Display", "Coord", D::Coord);
  B("Display", "Drag", D::Drag);
  B("Display", "ToolBar", D::ToolBar);
  B("Display", "StatusBar", D::StatusBar);
  I("Display", "DragSpeed", D::DragSpeed);
  I("Display", "Xprinc", D::Xprinc);
  I("Display", "Yprinc", D::Yprinc);
  B("Display", "Inverse", D::Inverse);
  B("Display", "EloDec", D::EloDec);
  I("Display", "Xserv", D::Xserv);
  I("Display", "YServ", D::Yserv);
  if (S::ChatWindowExists) {
    I("Display", "XDial", D::XDial);
    I("Display", "Ydial", D::Ydial);
    I("Display", "WDial", D::WDial);
    I("Display", "Hdial", D::Hdial);
    I("Display", "HdialI", D::HdialI);
  }
  for (std::size_t i = 0; i < S::Colors.size(); ++i) I("Color", std::to_string(i + 1), S::Colors[i]);

  namespace H = S::Help;
  B("Help", "ToolHint", H::ToolHint);
  I("Help", "MesSpeed", H::MesSpeed);
  I("Help", "Cancel", H::Cancel);
  B("Help", "HelpPoint", H::HelpPoint);
  B("Help", "AutoDice", H::AutoDice);
  B("Help", "AutoThrow", H::AutoThrow);
  B("Help", "AutoPass", H::AutoPass);
  B("Help", "AutoSend", H::AutoSend);

  B("Sound", "Actif", S::Sound::Actif);
  I("Sound", "Digit", S::Sound::Digit);
  B("Sound", "Beep", S::Sound::Beep);
  B("Sound", "BeepI", S::Sound::BeepI);
  B("Sound", "BeepM", S::Sound::BeepM);

  I("Display", "Sortserv", D::Sortserv);
  I("Display", "Sortchat", D::Sortchat);
  B("Display", "SortMember", D::SortMember);

  for (const auto& [section, widths] : S::ColumnWidths) WriteColumnWidths(ini, section, widths);

  B("Pref", "Attente", S::Pref::Attente);
  B("Pref", "Dial", S::Pref::Dial);
  B("Pref", "Class", S::Pref::Class);
  B("Pref", "Localisation", S::Pref::Localisation);
  B("Pref", "Unfinished", S::Pref::Unfinished);

  namespace Pr = S::Print;
  I("Print", "Size", Pr::Size);
  I("Print", "Col", Pr::Col);
  B("Print", "Player", Pr::Player);
  B("Print", "Baord", Pr::Baord);
  B("Print", "Moves", Pr::Moves);
  I("Print", "Orient", Pr::Orient);
  T("Print", "Font", Pr::Font);
  B("Print", "Gray", Pr::Gray);
  B("Print", "ExpCadre", Pr::ExpCadre);
  I("Print", "ExpL", Pr::ExpL);
  I("Print", "ExpH", Pr::ExpH);
  T("Print", "PionB", Pr::PionB);
  T("Print", "PionN", Pr::PionN);

  T("Directories", "Save", S::Directories::Save);
  T("Directories", "Position", S::Directories::Position);

  namespace N = S::Net;
  T("Net", "Login", N::Login);
  // When the password is not to be remembered an empty one is passed, which also wipes a password
  // stored earlier.
  WritePassword(ini, "Net", "Pass", N::AskPass ? std::string_view(N::Pass) : std::string_view());
  B("Net", "AskPass", N::AskPass);
  I("Net", "DefaultServer", N::DefaultServer);
  B("Net", "GetMess", N::GetMess);
  I("Net", "DefaultMatch", N::DefaultMatch);
  B("Net", "SortList", true);
  if (S::BannerWindowExists) T("Net", "IdPub", N::IdPub);

  // The section is emptied first, or entries removed from the list would remain in the file under
  // their old keys.
  ini.EraseSection("Serveur");
  for (std::size_t i = 0; i < S::ServerList.size(); ++i) {
    const S::ServerEntry& e = S::ServerList[i];
    // The same "name,host,port" form that ParseServerEntry takes apart.
    T("Serveur", std::to_string(i), e.Name + "," + e.Host + "," + std::to_string(e.Port));
  }
}

void LoadSettings() { LoadSettings(IniFile(SettingsPath())); }

// The IniFile is opened on the existing file before the settings go in, so keys that SaveSettings
// does not write are carried over.
std::error_code SaveSettings() {
  IniFile ini(SettingsPath());
  SaveSettings(ini);
  const std::error_code ec = ini.UpdateFile();
  // The NUL splits the message into two lines of the box, the text and the path. It is built with
  // std::string(1, '\0') because a literal "\0" would count as an empty C string and add nothing.
  if (ec) Ops.ShowMessage(MsgText(kMsgSettingsNotSaved) + std::string(1, '\0') + platform::Utf8ToCp1252(SettingsPath().string()), 4);
  return ec;
}

}  // namespace engine
