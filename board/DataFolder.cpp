/*
 * Finds the program folder and settles on a writable data folder, keeping both in
 * engine::ProgramFolder and engine::DataFolder. InitGlobalUnit has to run first, because
 * SetUpDataFolder looks for the CD marker and the initial files in the program folder.
 * SetUpDataFolder takes the folder of the stored entry if it still exists; otherwise it asks, by
 * default with TInstDlg, and stores the answer. Either way the DATA subfolder is made before the
 * initial files are copied into it.
 */
#include "board/DataFolder.h"

#include "components/Translate.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>

#include <cstdlib>

#include "board/Services.h"
#include "engine/Folders.h"
#include "engine/GameState.h"
#include "platform/Form.h"
#include "platform/Text.h"
#include "platform/base/Files.h"
#include "platform/base/IniFile.h"
#include "ui_Dlginst2.h"

namespace fs = std::filesystem;

namespace board {

bool SettingsMissing = false;
QRgb TransparentColor = qRgb(255, 0, 255);

namespace {

fs::path EnvFolder(const char* name, const fs::path& fallbackUnderHome) {
  // A variable that is set but empty counts as unset.
  if (const char* v = std::getenv(name); v && *v) return v;
  const char* home = std::getenv("HOME");
  return fs::path(home && *home ? home : ".") / fallbackUnderHome;
}

// A folder written the way the entry stores it: absolute, ending in "/".
std::string FolderText(const fs::path& folder) {
  std::string s = fs::absolute(folder).lexically_normal().string();
  if (s.empty() || s.back() != '/') s += '/';
  return s;
}

bool SameFolder(const fs::path& a, const fs::path& b) {
  return platform::EqualNoCase(FolderText(a), FolderText(b));
}

// A folder without a trailing "/", so that paths compare equal.
fs::path NormalFolder(const fs::path& folder) {
  fs::path p = folder.lexically_normal();
  // "/a/b/" has an empty last part, so its parent "/a/b" is taken; the root "/" has no relative
  // part and stays as it is.
  if (p.has_relative_path() && p.filename().empty()) p = p.parent_path();
  return p;
}

fs::path FileIn(const fs::path& folder, std::string_view name) {
  return platform::FindFileIgnoringCase(folder, name);
}

// The initial files a data folder gets from the program folder.
void CopyInitialFiles(const fs::path& programFolder, const fs::path& dataFolder, bool alwaysPicture) {
  const fs::path from = FileIn(programFolder, "DATA");
  const fs::path to = dataFolder / "DATA";
  CopyFileData(FileIn(from, "Players.dat"), FileIn(to, "Players.dat"));
  // The banner's first picture is copied once; a later start keeps the one
  // the data folder has.
  const bool hasPicture = fs::exists(FileIn(to, "DICEBR.GIF")) || fs::exists(FileIn(to, "INIT.GIF"));
  // DICEBR.GIF alone also counts as a picture, so INIT.GIF is then not put beside it. The dialog's
  // button passes alwaysPicture and copies regardless.
  if (alwaysPicture || !hasPicture) CopyFileData(FileIn(from, "INIT.GIF"), FileIn(to, "INIT.GIF"));
}

}  // namespace

fs::path FindProgramFolder() {
  if (const char* v = std::getenv("DICEBROOK_PROGRAM_DIR"); v && *v) return fs::absolute(v).lexically_normal();
  // applicationDirPath needs an existing QCoreApplication, so without the variable this must not
  // run before the application object is made.
  return fs::path(QCoreApplication::applicationDirPath().toStdString());
}

void InitGlobalUnit() {
  engine::ProgramFolder = FindProgramFolder();
  // Holds only until SetUpDataFolder or the dialog's button sets the real folder.
  engine::DataFolder = engine::ProgramFolder;
  // Windows made before the language is known (the welcome screen) read it too.
  components::ArchivePath = engine::DataFile(engine::ProgramFolder, "US.DAT").string();
  SettingsMissing = !fs::exists(FileIn(engine::ProgramFolder, "QUILLM.INI"));
  TransparentColor = qRgb(255, 0, 255);
  engine::ResetGameStateAtStart();
}

fs::path WinIniPath() {
  if (const char* v = std::getenv("DICEBROOK_WININI"); v && *v) return v;
  return EnvFolder("XDG_CONFIG_HOME", ".config") / "dicebrook" / "win.ini";
}

std::string FolderOfEntry(std::string_view value) {
  const auto comma = value.find(',');
  // Only the first comma splits, so "3.1,/srv/a,b" gives "/srv/a,b". kNoEntry has no comma and
  // comes back whole, to be tested as a folder name like any other.
  return std::string(comma == std::string_view::npos ? value : value.substr(comma + 1));
}

std::string ReadDataFolderEntry() {
  return platform::IniFile(WinIniPath()).ReadString(kWinIniSection, kWinIniKey, kNoEntry);
}

bool WriteDataFolderEntry(std::string_view value) {
  std::error_code ec;
  // Passing ec keeps a folder that cannot be made from throwing; the result rests on UpdateFile
  // alone.
  fs::create_directories(WinIniPath().parent_path(), ec);
  platform::IniFile ini(WinIniPath());
  ini.WriteString(kWinIniSection, kWinIniKey, value);
  return !ini.UpdateFile();
}

fs::path DefaultDataFolder() { return EnvFolder("XDG_DATA_HOME", ".local/share") / "dicebrook"; }

bool FolderExists(const fs::path& folder) {
  std::error_code ec;
  return !folder.empty() && fs::is_directory(folder, ec);
}

bool EnsureFolder(const fs::path& folder) {
  if (FolderExists(folder)) return true;
  if (folder.empty()) return false;
  std::error_code ec;
  fs::create_directories(folder, ec);
  // create_directories returns false for a folder that was already there, so its return value
  // proves nothing; the error code and a second look decide.
  return !ec && FolderExists(folder);
}

std::optional<fs::path> AskDataFolder(const fs::path& proposal) {
  TInstDlg dlg;
  // The order matters: moving the list's current row fires DirectoryListBox1Change, which
  // overwrites the edit field with the deepest existing folder. SetFolderText then puts the full
  // proposal back, including the parts still to be made.
  dlg.FindExistingFolder(proposal);
  dlg.SetFolderText(proposal);
  if (dlg.exec() == platform::mrCancel) return std::nullopt;
  return dlg.ChosenFolder();
}

bool SetUpDataFolder(const DataFolderQuestion& ask) {
  const std::string entry = ReadDataFolderEntry();
  std::string folder = FolderOfEntry(entry);
  const bool hadEntry = entry != kNoEntry;
  // A program started from a CD must not keep its data on the CD.
  const bool onCd = fs::exists(FileIn(engine::ProgramFolder, "CDROM.CD")) && SameFolder(folder, engine::ProgramFolder);
  if (onCd || folder.empty() || !FolderExists(folder)) {
    // Blanked before asking, so that cancelling does not leave an entry naming the unusable
    // folder. An absent entry is not created here.
    if (hadEntry) WriteDataFolderEntry("");
    folder.clear();
  }
  if (!folder.empty()) {
    engine::DataFolder = NormalFolder(folder);
    EnsureFolder(engine::DataFolder / "DATA");
    CopyInitialFiles(engine::ProgramFolder, engine::DataFolder, false);
    return true;
  }
  const auto chosen = ask(DefaultDataFolder());
  if (!chosen) return false;
  // Button1Click has already set the folder, made DATA and copied the files, but another `ask` may
  // do no more than return a path, so the steps are carried out here for either.
  engine::DataFolder = NormalFolder(*chosen);
  EnsureFolder(engine::DataFolder / "DATA");
  // Written with the closing "/", for example "3.1,/srv/dice/"; NormalFolder strips it again at
  // the next start.
  WriteDataFolderEntry(std::string(kVersionText) + "," + FolderText(engine::DataFolder));
  CopyInitialFiles(engine::ProgramFolder, engine::DataFolder, false);
  return true;
}

TInstDlg::TInstDlg(QWidget* owner) : platform::Dialog(owner), ui(new Ui::TInstDlg) {
  ui->setupUi(this);
  platform::PrepareForm(this);
  platform::FitButtonCaptions(this);
  ui->DriveComboBox1->hide();  // folders have no drives here
  folders_ = new QFileSystemModel(this);
  folders_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
  folders_->setRootPath("/");
  ui->DirectoryListBox1->setModel(folders_);
  for (int c = 1; c < folders_->columnCount(); ++c) ui->DirectoryListBox1->hideColumn(c);
  connect(ui->Button1, &QPushButton::clicked, this, &TInstDlg::Button1Click);
  // setModel gives the view a new selection model, so this connection has to come after it.
  connect(ui->DirectoryListBox1->selectionModel(), &QItemSelectionModel::currentChanged, this,
          &TInstDlg::DirectoryListBox1Change);
}

TInstDlg::~TInstDlg() { delete ui; }

// For "/srv/games/dice" with only "/srv" present, the walk stops at "games" and "/srv" is shown
// and returned. A relative path is walked from "/".
fs::path TInstDlg::FindExistingFolder(const fs::path& path) {
  fs::path deepest = path.root_path().empty() ? fs::path("/") : path.root_path();
  fs::path walk = deepest;
  for (const fs::path& part : path.relative_path()) {
    walk /= part;
    if (!FolderExists(walk)) break;
    deepest = walk;
  }
  const QModelIndex index = folders_->index(QString::fromStdString(deepest.string()));
  ui->DirectoryListBox1->setCurrentIndex(index);
  ui->DirectoryListBox1->scrollTo(index);
  return deepest;
}

void TInstDlg::SetFolderText(const fs::path& folder) { ui->Edit1->setText(QString::fromStdString(folder.string())); }

void TInstDlg::DirectoryListBox1Change() {
  const QModelIndex index = ui->DirectoryListBox1->currentIndex();
  if (index.isValid()) ui->Edit1->setText(folders_->filePath(index));
}

void TInstDlg::Button1Click() {
  std::string text = ui->Edit1->text().trimmed().toStdString();
  // Only "~/" is expanded: with HOME at /home/u, "~/dice" becomes "/home/u" plus "/dice". Without
  // HOME the result is relative and is refused below.
  if (text.rfind("~/", 0) == 0) text = EnvFolder("HOME", "").string() + text.substr(1);
  const fs::path folder = NormalFolder(text);
  // EnsureFolder creates what is missing, so the tests for empty and relative text stand before it
  // and such input leaves nothing on disk.
  if (text.empty() || !folder.is_absolute() || !EnsureFolder(folder) || !EnsureFolder(folder / "DATA")) {
    ui->Edit1->setFocus();
    return;  // stays open
  }
  chosen_ = folder;
  engine::DataFolder = chosen_;
  CopyInitialFiles(engine::ProgramFolder, chosen_, true);
  SetModalResult(platform::mrOk);
}

}  // namespace board
