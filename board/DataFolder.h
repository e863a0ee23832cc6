// The program folder, the data folder and the choice of a writable data
// folder on first use: the WIN.INI entry that remembers it and the dialog
// TInstDlg that asks for it.
#pragma once

#include <QRgb>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Dialog.h"

namespace Ui {
class TInstDlg;
}
class QFileSystemModel;

namespace board {

inline constexpr std::string_view kVersionText = "3.1";

// Set by the unit initialisation (InitGlobalUnit).
extern bool SettingsMissing;              // no QUILLM.INI in the program folder at start
extern QRgb TransparentColor;

// The folder of the program's read-only data: $DICEBROOK_PROGRAM_DIR when
// set, else the executable's folder.
std::filesystem::path FindProgramFolder();
// The unit initialisation: folders, settings-missing flag, archive path,
// transparent colour, photo host and the start values of the game.
void InitGlobalUnit();

// The WIN.INI entry: section "Lumo Sun-Deck", key "Dicebrook", value
// "<version>,<data folder>". The file is $DICEBROOK_WININI, else
// $XDG_CONFIG_HOME/dicebrook/win.ini (~/.config when unset).
inline constexpr std::string_view kWinIniSection = "Lumo Sun-Deck";
inline constexpr std::string_view kWinIniKey = "Dicebrook";
inline constexpr std::string_view kNoEntry = "Y en pas";
std::filesystem::path WinIniPath();
// The folder part of an entry: after the first comma when there is one, else all.
std::string FolderOfEntry(std::string_view value);
std::string ReadDataFolderEntry();  // kNoEntry when absent
bool WriteDataFolderEntry(std::string_view value);

// What the data-folder dialog proposes: $XDG_DATA_HOME/dicebrook
// (~/.local/share/dicebrook when unset).
std::filesystem::path DefaultDataFolder();

// Asks for the data folder; nullopt when the user cancels. Tests replace it.
using DataFolderQuestion = std::function<std::optional<std::filesystem::path>(const std::filesystem::path& proposal)>;
std::optional<std::filesystem::path> AskDataFolder(const std::filesystem::path& proposal);

// Chooses the data folder from the WIN.INI entry, asking when there is none
// usable, and copies the initial files into it. False when the user
// cancelled (the program then ends with exit code 1).
bool SetUpDataFolder(const DataFolderQuestion& ask = AskDataFolder);

// The folder exists (a directory).
bool FolderExists(const std::filesystem::path& folder);
// The folder exists or has been made with its missing parents.
bool EnsureFolder(const std::filesystem::path& folder);

class TInstDlg : public platform::Dialog {
  Q_OBJECT
 public:
  explicit TInstDlg(QWidget* owner = nullptr);
  ~TInstDlg() override;

  // The deepest existing folder of `path` (walked from its root one part at
  // a time); the folder list shows it.
  std::filesystem::path FindExistingFolder(const std::filesystem::path& path);
  void SetFolderText(const std::filesystem::path& folder);
  // The data folder chosen with O&k.
  const std::filesystem::path& ChosenFolder() const { return chosen_; }

  void Button1Click();
  void DirectoryListBox1Change();

  Ui::TInstDlg* ui;

 private:
  QFileSystemModel* folders_;
  std::filesystem::path chosen_;
};

}  // namespace board
