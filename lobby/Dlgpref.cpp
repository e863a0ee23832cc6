#include "lobby/Dlgpref.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "board/MainForm.h"
#include "components/FormCatalog.h"
#include "components/LFImage.h"
#include "engine/Folders.h"
#include "engine/Operations.h"
#include "engine/Settings.h"
#include "lobby/ColorGrid.h"
#include "lobby/Countries.h"
#include "lobby/Dlgchat.h"
#include "lobby/Dlgserv.h"
#include "lobby/LobbyOps.h"
#include "lobby/OwnCard.h"
#include "lobby/Welcome.h"
#include "lobby/WindowLanguage.h"
#include "lobby/base/ActionNames.h"
#include "lobby/base/Cards.h"
#include "lobby/base/PhotoUpload.h"
#include "lobby/base/Preferences.h"
#include "lobby/base/Text.h"
#include "net/Connection.h"
#include "net/FirstConnection.h"
#include "net/Login.h"
#include "net/Notices.h"
#include "net/Outgoing.h"
#include "net/PhotoDownload.h"
#include "net/Windows.h"
#include "platform/Form.h"
#include "platform/Text.h"
#include "ui_Dlgchat.h"
#include "ui_Dlgpref.h"
#include "ui_Dlgserv.h"
#include "ui_Dlgverif.h"

namespace lobby {

// Set by InstallPreferences and cleared by the dialog's destructor, so the hooks test it before
// each use.
TPrefDlg* PrefDlg = nullptr;

namespace {

namespace S = engine::Settings;
namespace fs = std::filesystem;

QString Q(std::string_view text) { return platform::ToQString(text); }
std::string B(const QString& text) { return platform::FromQString(text); }

constexpr int kMsgDeletePhoto = 81, kMsgWrongPassword = 184, kMsgLanguageNextStart = 263, kMsgResetRating = 307,
              kMsgChangeNickname = 326, kMsgSameNickname = 327, kMsgTakeNickname = 328;
// Kinds of question for ShowMessage; with both, the callers go ahead on the answer 1 and on no
// other.
constexpr int kKindYesNo = 67, kKindOkCancel = 12;

fs::path PhotoFolder() { return engine::DataFolder / "IMAGES"; }

// Just the searched name is put in capitals, so the list must already hold capitals: "Bob" finds
// "BOB" but would miss a stored "Bob". AddName keeps to this. Gives -1 when the name is absent.
int IndexIn(const std::vector<std::string>& names, const std::string& name) {
  const auto found = std::find(names.begin(), names.end(), UpperCase(name));
  return found == names.end() ? -1 : static_cast<int>(found - names.begin());
}

void RepaintPlayerLists() {
  if (ServDlg) ServDlg->ui->LListBox1->viewport()->update();
  Others.RepaintChatPlayers();
}

// With its one-pixel pen, drawRect covers one pixel more than the size given, so 13 by 9 frames
// the outer edge of the 14 by 10 picture. The temporary painter is gone before the pixmap is
// returned, as Qt requires.
QPixmap Swatch(int color) {
  QPixmap swatch(14, 10);
  swatch.fill(ColorOfSetting(color));
  QPainter(&swatch).drawRect(0, 0, 13, 9);
  return swatch;
}

// Photo names of the folder with that extension (case ignored), sorted;
// only names that cannot leave the folder.
std::vector<std::string> PhotosWithExtension(const fs::path& folder, std::string_view extension) {
  // `extension` must come in capitals with its dot, since just the file's side is converted. The
  // error_code forms keep a missing or unreadable folder from throwing; the list is then empty or
  // ends early.
  std::vector<std::string> names;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (!it->is_regular_file(error) || !net::IsSafePhotoName(name)) continue;
    if (UpperCase(it->path().extension().string()) == extension) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

int IndexOfFavourite(const std::string& name) { return IndexIn(Prefs.FavouritePlayers, name); }
int IndexOfExcluded(const std::string& name) { return IndexIn(Prefs.ExcludedPlayers, name); }

// The catalogue's instance has no owner and is not PrefDlg, which is why the destructor compares
// before clearing the global.
static const components::FormRegistration registration{{"PREF.US"}, [] { return std::make_unique<TPrefDlg>(); }};

TPrefDlg::TPrefDlg(QWidget* owner) : platform::Dialog(owner), ui(std::make_unique<Ui::TPrefDlg>()) {
  ui->setupUi(this);
  platform::PrepareForm(this);
  SetModalToOwner();
  setWindowFlags(windowFlags() & ~(Qt::WindowContextHelpButtonHint | Qt::WindowMinMaxButtonsHint));
  TranslateLobbyWindow(this, "PREF.US");
  QRadioButton* languages[] = {ui->RadioButton1, ui->RadioButton2, ui->RadioButton3};
  QLabel* flags[] = {ui->Image1, ui->Image2, ui->Image3};
  const char* codes[] = {"FR", "GB", "ES"};
  for (int i = 0; i < 3; ++i) {
    const QPixmap flag = FlagPicture(codes[i]);
    if (!flag.isNull()) flags[i]->setPixmap(flag.scaled(flags[i]->size(), Qt::KeepAspectRatio));
    // A label has no click signal; eventFilter turns a mouse release on a flag into the same
    // LanguageClick as its radio button.
    flags[i]->installEventFilter(this);
    connect(languages[i], &QRadioButton::clicked, this, [this, i] { LanguageClick(i + 1); });
  }
  // A stored language out of range is pulled to the nearer end before it serves as an index.
  // setChecked sends no clicked signal, so LanguageClick and its message stay out of this.
  const int language = std::clamp(Prefs.Language, kLanguageFrench, kLanguageSpanish);
  languages[language - 1]->setChecked(true);

  connect(ui->Button1, &QPushButton::clicked, this, [this] { AddName(true); });
  connect(ui->Button2, &QPushButton::clicked, this, [this] { RemoveName(true); });
  connect(ui->Button5, &QPushButton::clicked, this, [this] { AddName(false); });
  connect(ui->Button6, &QPushButton::clicked, this, [this] { RemoveName(false); });
  for (QPushButton* button : {ui->Button3, ui->Button4})
    connect(button, &QPushButton::clicked, this, [button] {
      if (ServDlg) ServDlg->Cartedevisite(platform::Tag(button));
    });

  // Row i of the list stands for S::Colors[i]. The index is not checked here, so the form must not
  // list more rows than there are colours.
  for (int i = 0; i < ui->ListBox3->count(); ++i)
    ui->ListBox3->item(i)->setIcon(Swatch(S::Colors[static_cast<std::size_t>(i)]));
  // Selected before the signal is connected, so ColourEntryClick does not run yet; showEvent calls
  // it when the dialog appears.
  ui->ListBox3->setCurrentRow(0);
  connect(ui->ListBox3, &QListWidget::currentRowChanged, this, &TPrefDlg::ColourEntryClick);
  ui->ColorGrid1->OnChange = [this] { ColourChosen(); };

  // Ties a box to the engine setting it writes and to the lobby's copy of that setting. `mirror`
  // is null for the three sound options, which have no copy in Prefs.
  struct Option {
    QCheckBox* box;
    bool* setting;
    bool* mirror;
  };
  const Option options[] = {
      {ui->CheckBox1, &S::Pref::Attente, &Prefs.HoldInvitations},
      {ui->CheckBox2, &S::Pref::Dial, &Prefs.OpenChatAtLogin},
      {ui->CheckBox4, &S::Pref::Class, &Prefs.RankingAtLogin},
      {ui->CheckBox6, &S::Pref::Localisation, &Prefs.ShowCardMap},
      {ui->CheckBox5, &S::Pref::Unfinished, &Prefs.NoticeUnfinishedOpponents},
      {ui->CheckBox9, &S::Sound::BeepM, nullptr},
      {ui->CheckBox10, &S::Sound::Beep, nullptr},
      {ui->CheckBox8, &S::Sound::BeepI, nullptr},
      {ui->CheckBox7, &S::Net::GetMess, &Prefs.AskOnPrivateMessage},
      {ui->CheckBox11, &S::Display::EloDec, &Prefs.EloDecimals},
  };
  // Each handler captures its option by value because the table is local and ends with the
  // constructor; the settings it points to live on.
  for (const Option& option : options)
    connect(option.box, &QCheckBox::toggled, this, [option](bool on) {
      *option.setting = on;
      if (option.mirror) *option.mirror = on;
    });
  // A click sends toggled before clicked, so the new value is already stored when UpdateControls
  // reads the lobby's state. Ticks set by LoadSettings send no clicked and do not come here.
  // CheckBox11's repaint relies on the same order.
  connect(ui->CheckBox7, &QCheckBox::clicked, this, [] {
    if (ServDlg) ServDlg->UpdateControls();
  });
  connect(ui->CheckBox11, &QCheckBox::clicked, this, [] { RepaintPlayerLists(); });
  // One handler serves the pair: choosing RadioButton5 unticks RadioButton4, which reports `on` as
  // false.
  connect(ui->RadioButton4, &QRadioButton::toggled, this, [](bool on) { S::Players::OneWhite = on; });
  // One change leads to one command from here at most: either the chat box is switched, or, with
  // no chat window or one already in that state, the command is sent directly if connected.
  connect(ui->CheckBox3, &QCheckBox::toggled, this, [](bool on) {
    // The chat window's copy sends the command itself when it changes.
    if (ChatDlg && ChatDlg->ui->CheckBox1->isChecked() != on) ChatDlg->ui->CheckBox1->setChecked(on);
    else if (net::Connected) net::Outgoing.Command(on ? "@Silent:T" : "@Silent:F");
  });
  connect(ui->Button7, &QPushButton::clicked, this, &TPrefDlg::Button7Click);
  connect(ui->Button8, &QPushButton::clicked, this, &TPrefDlg::Button8Click);

  ui->LFimage1->SetStretched(components::stImgRatio);
  ui->LFimage2->SetStretched(components::stImgRatio);
  // Stepping past either end needs no test here, as ShowBrowsedPhoto clamps the index.
  connect(ui->Button9, &QPushButton::clicked, this, [this] { ShowBrowsedPhoto(browsed_ - 1); });
  connect(ui->Button10, &QPushButton::clicked, this, [this] { ShowBrowsedPhoto(browsed_ + 1); });
  connect(ui->Button11, &QPushButton::clicked, this, &TPrefDlg::Button11Click);
  connect(ui->Button12, &QPushButton::clicked, this, &TPrefDlg::Button12Click);
  connect(ui->Button13, &QPushButton::clicked, this, &TPrefDlg::Button13Click);
  ui->Button13->setEnabled(false);
  lastFolder_ = QString::fromStdString(engine::DataFolder.string());
  // No photo is shown yet, so the size label stays empty and Button13 stays disabled whatever the
  // limit.
  ShowPhotoSizeLimit(net::PhotoSizeLimit);
  connect(ui->OKBtn, &QPushButton::clicked, this, &TPrefDlg::OKBtnClick);
  LoadSettings();
}

void TPrefDlg::SyncColourButtons() { (S::Players::OneWhite ? ui->RadioButton4 : ui->RadioButton5)->setChecked(true); }

TPrefDlg::~TPrefDlg() {
  if (PrefDlg == this) PrefDlg = nullptr;
}

void TPrefDlg::LoadSettings() {
  ui->CheckBox8->setChecked(S::Sound::BeepI);
  ui->CheckBox9->setChecked(S::Sound::BeepM);
  ui->CheckBox10->setChecked(S::Sound::Beep);
  ui->CheckBox7->setChecked(S::Net::GetMess);
  ui->CheckBox11->setChecked(S::Display::EloDec);
  ui->CheckBox1->setChecked(S::Pref::Attente);
  ui->CheckBox2->setChecked(S::Pref::Dial);
  ui->CheckBox4->setChecked(S::Pref::Class);
  ui->CheckBox6->setChecked(S::Pref::Localisation);
  ui->CheckBox5->setChecked(S::Pref::Unfinished);
  SyncColourButtons();
  // A box already in its state sends no signal: the lobby's copies follow
  // the settings all the same.
  Prefs.HoldInvitations = S::Pref::Attente;
  Prefs.OpenChatAtLogin = S::Pref::Dial;
  Prefs.RankingAtLogin = S::Pref::Class;
  Prefs.ShowCardMap = S::Pref::Localisation;
  Prefs.NoticeUnfinishedOpponents = S::Pref::Unfinished;
  Prefs.AskOnPrivateMessage = S::Net::GetMess;
  Prefs.EloDecimals = S::Display::EloDec;
}

// Reached through the OwnCardRequested hook. Brings the dialog back to its starting view: names as
// Prefs now holds them, the language page, the first local photo and the data folder for choosing
// files.
void TPrefDlg::ListsRead() {
  RefreshLists();
  ui->PageControl1->setCurrentIndex(kPageLanguage);
  RescanPhotos();
  lastFolder_ = QString::fromStdString(engine::DataFolder.string());
  ui->Button13->setEnabled(false);
}

void TPrefDlg::RefreshLists() {
  const auto fill = [](QListWidget* list, const std::vector<std::string>& names) {
    // Clearing destroys the items, so the selection is remembered by its text and looked up again.
    // A name that has been removed is not found and nothing is reselected.
    const QString selected = list->currentItem() ? list->currentItem()->text() : QString();
    list->clear();
    for (const std::string& name : names) list->addItem(Q(name));
    const auto found = list->findItems(selected, Qt::MatchExactly);
    if (!found.isEmpty()) list->setCurrentItem(found.front());
  };
  fill(ui->ListBox1, Prefs.FavouritePlayers);
  fill(ui->ListBox2, Prefs.ExcludedPlayers);
}

// Setting the controls runs their toggled handlers, so S::Players::OneWhite follows the card. The
// photo is looked for in the local folder and only under an accepted name; shown without `chosen`,
// it cannot be uploaded from here.
void TPrefDlg::OwnCardArrived(const PlayerCard& card) {
  (card.PlaysWhite() ? ui->RadioButton4 : ui->RadioButton5)->setChecked(true);
  ui->CheckBox3->setChecked(card.ReadsGeneralChat());
  if (net::IsSafePhotoName(card.Photo)) ShowPhotoFile((PhotoFolder() / card.Photo).string());
}

bool TPrefDlg::PlaysWhite() const { return ui->RadioButton4->isChecked(); }
bool TPrefDlg::SeesGeneralMessages() const { return ui->CheckBox3->isChecked(); }

// Stores names trimmed and in capitals, the form IndexIn relies on: " Bob " becomes "BOB". An
// empty or already listed name is not added, yet the field is cleared all the same. The list
// counts at once, while saving waits for OKBtnClick.
void TPrefDlg::AddName(bool favourite) {
  QLineEdit* edit = favourite ? ui->Edit1 : ui->Edit2;
  const std::string name = UpperCase(TrimCopy(B(edit->text())));
  auto& names = favourite ? Prefs.FavouritePlayers : Prefs.ExcludedPlayers;
  if (!name.empty() && IndexIn(names, name) < 0) names.push_back(name);
  edit->clear();
  RefreshLists();
  RepaintPlayerLists();
}

void TPrefDlg::RemoveName(bool favourite) {
  auto& names = favourite ? Prefs.FavouritePlayers : Prefs.ExcludedPlayers;
  // With nothing selected the name is empty. AddName stores no empty name, so the search gives -1
  // and the list is left alone.
  const int at = IndexIn(names, SelectedName(favourite));
  if (at < 0) return;
  names.erase(names.begin() + at);
  RefreshLists();
  RepaintPlayerLists();
}

std::string TPrefDlg::SelectedName(bool favourite) const {
  const QListWidgetItem* item = (favourite ? ui->ListBox1 : ui->ListBox2)->currentItem();
  return item ? B(item->text()) : std::string();
}

// `language` runs from 1 to 3. The button is ticked here because a click on a flag does not do it.
// The running language is untouched: with 1 running, choosing 2 stores 2 and shows the notice, and
// going back to 1 stores 1 silently.
void TPrefDlg::LanguageClick(int language) {
  QRadioButton* languages[] = {ui->RadioButton1, ui->RadioButton2, ui->RadioButton3};
  languages[language - 1]->setChecked(true);
  S::Display::NextLangage = language;
  Prefs.NextLanguage = language;
  if (language != Prefs.Language) engine::Ops.ShowMessage(MessageText(kMsgLanguageNextStart), 4);
}

// The stored colour need not be one of the grid's, so the nearest cell is marked. Without a
// current row the index is -1 and nothing happens.
void TPrefDlg::ColourEntryClick() {
  const int entry = ui->ListBox3->currentRow();
  if (entry < 0 || entry >= static_cast<int>(S::Colors.size())) return;
  ui->ColorGrid1->SetForegroundIndex(TColorGrid::NearestIndex(S::Colors[static_cast<std::size_t>(entry)]));
}

// Called by the grid's OnChange. The colour goes straight into the settings, then the row's swatch
// and the player lists are redrawn to match.
void TPrefDlg::ColourChosen() {
  const int entry = ui->ListBox3->currentRow();
  if (entry < 0 || entry >= static_cast<int>(S::Colors.size())) return;
  S::Colors[static_cast<std::size_t>(entry)] = ui->ColorGrid1->ForegroundColor();
  ui->ListBox3->item(entry)->setIcon(Swatch(ui->ColorGrid1->ForegroundColor()));
  RepaintPlayerLists();
}

void TPrefDlg::Button7Click() {
  const std::optional<std::string> typed = AskPassword(this);
  if (!typed || !ServDlg) return;
  if (*typed != B(ServDlg->ui->Edit2->text())) {  // exactly, case and all
    engine::Ops.ShowMessage(MessageText(kMsgWrongPassword), 4);
    return;
  }
  if (engine::Ops.ShowMessage(MessageText(kMsgResetRating), kKindYesNo) == 1)
    net::Outgoing.Command("@ResetElo:" + B(ServDlg->ui->Edit1->text()));
}

void TPrefDlg::Button8Click() {
  if (!ServDlg) return;
  TVerifDlg verify(this);
  verify.setWindowTitle(Q(MessageText(kMsgChangeNickname)));
  verify.ui->Label1->setText(Q(MessageText(kMsgChangeNickname)));
  verify.ui->Label7->setText(ServDlg->ui->Label1->text());
  verify.ui->Edit6->setMaxLength(static_cast<int>(net::kLoginPasswordMax));
  if (board::MainForm) board::MainForm->PlaceDialog(&verify);
  if (verify.exec() != platform::mrOk) return;
  const std::string name = TrimCopy(B(verify.ui->Edit6->text()));
  const std::string current = B(ServDlg->ui->Edit1->text());
  if (name.empty()) return;
  // The new name becomes the login and part of file names: the login's
  // character check first (it says what is wrong).
  if (!ServDlg->CheckLoginChars(name, B(ServDlg->ui->Edit2->text()))) return;
  if (UpperCase(name) == UpperCase(current)) {
    engine::Ops.ShowMessage(MessageText(kMsgSameNickname), 4);
    return;
  }
  if (engine::Ops.ShowMessage(MessageText(kMsgTakeNickname) + " " + name + "?", kKindYesNo) != 1) return;
  net::RequestedNickname = name;
  net::Outgoing.Command("@RenameP:" + name);
}

// JPG files come first, then GIF, each group sorted by itself: b.jpg, a.gif and A.JPG are browsed
// as A.JPG, b.jpg, a.gif. Browsing restarts at the first.
void TPrefDlg::RescanPhotos() {
  photos_ = PhotosWithExtension(PhotoFolder(), ".JPG");
  const auto gifs = PhotosWithExtension(PhotoFolder(), ".GIF");
  photos_.insert(photos_.end(), gifs.begin(), gifs.end());
  ShowBrowsedPhoto(0);
}

// Keeps browsed_ a valid index into photos_, or -1 when there are none. With three photos, index 5
// becomes 2: Button9 is enabled and Button10 is not. A file that cannot be loaded leaves the
// picture blank but keeps its name, so it can still be deleted.
void TPrefDlg::ShowBrowsedPhoto(int index) {
  const int count = static_cast<int>(photos_.size());
  browsed_ = count == 0 ? -1 : std::clamp(index, 0, count - 1);
  if (browsed_ < 0) {
    ui->LFimage1->Clear();
    ui->Label17->clear();
  } else {
    const std::string& name = photos_[static_cast<std::size_t>(browsed_)];
    ui->Label17->setText(Q(name));
    if (!ui->LFimage1->LoadFromFile((PhotoFolder() / name).string())) ui->LFimage1->Clear();
  }
  ui->Button9->setEnabled(browsed_ > 0);
  ui->Button10->setEnabled(browsed_ >= 0 && browsed_ < count - 1);
  ui->Button11->setEnabled(count > 0);
}

void TPrefDlg::Button11Click() {
  if (browsed_ < 0) return;
  const std::string name = photos_[static_cast<std::size_t>(browsed_)];
  if (engine::Ops.ShowMessage(MessageText(kMsgDeletePhoto) + name, kKindOkCancel) != 1) return;
  std::error_code error;
  // remove gives false when the file was not there and sets `error` when it failed; in both cases
  // the entry stays listed.
  if (!fs::remove(PhotoFolder() / name, error) || error) return;
  photos_.erase(photos_.begin() + browsed_);
  // Shows the photo before the deleted one: after deleting index 2, index 1. After index 0 the
  // call gets -1, which becomes 0, or no photo if the list is now empty.
  ShowBrowsedPhoto(browsed_ - 1);
}

void TPrefDlg::Button12Click() {
  QFileDialog dialog(this, QString::fromUtf8("Choix de la Photographie"), lastFolder_);
  dialog.setObjectName("OpenDialog1");
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters({"Toutes les images (*.JPG *.GIF *.jpg *.gif)", "GIF (*.GIF *.gif)", "JPG (*.JPG *.jpg)",
                         "tous (*)"});
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const QString file = dialog.selectedFiles().front();
  lastFolder_ = QFileInfo(file).absolutePath();
  ShowPhotoFile(QFileInfo(file).absoluteFilePath().toStdString(), true);
}

// Shows a file as the player's photo. `chosen` marks one picked in Button12Click; otherwise
// chosen_ is emptied, which keeps Button13 disabled. A path that is no regular file changes
// nothing.
void TPrefDlg::ShowPhotoFile(const std::string& path, bool chosen) {
  std::error_code error;
  const fs::path file(path);
  if (!fs::is_regular_file(file, error)) return;
  const std::uintmax_t size = fs::file_size(file, error);
  if (error) return;
  // A picture that does not load leaves the one before.
  ui->LFimage2->LoadFromFile(file.string());
  shown_ = path;
  chosen_ = chosen ? path : std::string();
  // The size is kept with the label so that UpdateSizeLabel can judge it again when the limit
  // changes, without going back to the file.
  ui->Label18->setProperty("Bytes", QVariant::fromValue<qulonglong>(size));
  UpdateSizeLabel();
}

void TPrefDlg::UpdateSizeLabel() {
  const qulonglong size = ui->Label18->property("Bytes").toULongLong();
  ui->Label18->setText(size == 0 || shown_.empty() ? QString() : QString::number(size) + " octets");
  const bool accepted = !shown_.empty() && PhotoSizeAccepted(size, net::PhotoSizeLimit);
  QPalette palette = ui->Label18->palette();
  palette.setColor(QPalette::WindowText, accepted ? QColor(Qt::black) : QColor(255, 0, 0));
  ui->Label18->setPalette(palette);
  // Uploading needs all three: an accepted size, the permission, and a file the player picked.
  ui->Button13->setEnabled(accepted && net::PhotoUploadAllowed && !chosen_.empty());
}

// `bytes` is just displayed; UpdateSizeLabel judges by net::PhotoSizeLimit, so that must already
// hold the new value.
void TPrefDlg::ShowPhotoSizeLimit(int bytes) {
  ui->Label19->setText(QString::number(bytes) + " octets");
  UpdateSizeLabel();
}

void TPrefDlg::Button13Click() {
  if (!net::PhotoUploadAllowed || chosen_.empty() || !ServDlg) return;
  // Disabled for the time of the upload and after it; the next UpdateSizeLabel decides whether it
  // opens again.
  ui->Button13->setEnabled(false);
  RescanPhotos();
  const fs::path file(chosen_);
  std::ifstream in(file, std::ios::binary);
  const int limit = EffectivePhotoLimit(net::PhotoSizeLimit);
  // Room for one byte more than the limit, so that a longer file shows itself. With an effective
  // limit of 1000, a file of 5000 bytes reads as 1001, while one of 400 reads as 400 and is
  // complete.
  std::string bytes(static_cast<std::size_t>(std::max(limit, 0)) + 1, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  // Whole or not at all: a file that grew past the limit is not sent.
  if (!PhotoSizeAccepted(bytes.size(), net::PhotoSizeLimit)) return;
  net::Outgoing.Raw(PhotoUploadText(file.filename().string(), B(ServDlg->ui->Edit1->text()), bytes));
}

void TPrefDlg::OKBtnClick() {
  Others.SavePreferences();
  // The settings file keeps the new options even when the program ends
  // without its own save.
  engine::Ops.SaveSettings();
}

void TPrefDlg::showEvent(QShowEvent* event) {
  platform::Dialog::showEvent(event);
  // Lists and photos may have changed since the last showing, and the constructor left the colour
  // grid unset.
  RefreshLists();
  ColourEntryClick();
  RescanPhotos();
}

bool TPrefDlg::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    QLabel* flags[] = {ui->Image1, ui->Image2, ui->Image3};
    for (int i = 0; i < 3; ++i)
      if (watched == flags[i]) LanguageClick(i + 1);
  }
  return platform::Dialog::eventFilter(watched, event);
}

// A negative page leaves the dialog on the page it last showed.
void ShowPreferences(int page) {
  if (!PrefDlg) return;
  if (page >= 0) PrefDlg->ui->PageControl1->setCurrentIndex(page);
  if (board::MainForm) board::MainForm->PlaceDialog(PrefDlg);
  PrefDlg->exec();
}

void InstallPreferences(TServDlg* lobby) {
  if (!PrefDlg) PrefDlg = new TPrefDlg(lobby);
  Others.ShowPreferences = [] { ShowPreferences(); };
  Others.SelectedLineOf = [others = Others.SelectedLineOf](int source) {
    if (source == kFromFavourites || source == kFromExcluded)
      return PrefDlg ? PrefDlg->SelectedName(source == kFromFavourites) : std::string();
    return others(source);
  };
  net::Windows.ShowPhotoSizeLimit = [](int bytes) {
    if (PrefDlg) PrefDlg->ShowPhotoSizeLimit(bytes);
  };
  net::FirstConnectionUi.SyncColourButtons = [] {
    if (PrefDlg) PrefDlg->SyncColourButtons();
  };
  net::LoginUi.OwnCardRequested = [before = net::LoginUi.OwnCardRequested](std::int64_t tick) {
    before(tick);
    if (PrefDlg) PrefDlg->ListsRead();
  };
}

}  // namespace lobby
