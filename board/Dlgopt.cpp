/*
 * Runs the options dialog between the engine's settings and the form's controls.
 * `OpenOptionsDialog` builds the form on a chosen tab and `RunOptionsDialog` drives it: `Fill`
 * copies the settings into the controls, the dialog runs modally, and `Store` copies them back
 * only after OK. The dialog class holds no settings itself; its handlers only switch pages and
 * enable or toggle controls that depend on others. `Store` also passes changes on at once, through
 * the `OptionsBoard` callbacks and the engine's game state, so the order of its comparisons and
 * assignments matters.
 */
#include "board/Dlgopt.h"

#include <QEvent>
#include <QToolButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QScreen>
#include <QShowEvent>

#include <algorithm>
#include <array>

#include "components/FormCatalog.h"
#include "components/Translate.h"
#include "engine/Cube.h"
#include "engine/Folders.h"
#include "engine/GameState.h"
#include "engine/Messages.h"
#include "engine/Operations.h"
#include "engine/Settings.h"
#include "engine/TurnDriver.h"
#include "platform/Form.h"
#include "platform/Text.h"
#include "ui_Dlgopt.h"

namespace Settings = engine::Settings;

namespace board {

namespace {

constexpr int kMsgLanguageNextStart = 263;
constexpr std::size_t kTextMax = 20;
// The samples beside the five sound boxes.
constexpr std::array<int, 5> kSampleSounds = {1001, 1003, 1011, 1006, 1009};

// The list follows the order in which the buttons were added to the group, and their position
// serves as the stored value's index. Reordering the cube items in the form would therefore change
// what a limit means.
QList<QRadioButton*> Items(QGroupBox* group) {
  return group->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
}

// An index outside the group is ignored and leaves the present choice standing.
void SetItemIndex(QGroupBox* group, int index) {
  const QList<QRadioButton*> items = Items(group);
  if (index >= 0 && index < items.size()) items[index]->setChecked(true);
}

// With no button checked the answer is 0, which `Store` turns into a cube limit of 1.
int ItemIndex(QGroupBox* group) {
  const QList<QRadioButton*> items = Items(group);
  for (int i = 0; i < items.size(); ++i)
    if (items[i]->isChecked()) return i;
  return 0;
}

// The limit counts bytes of the converted string, not letters; shorter and empty texts pass
// unchanged.
std::string Cut(const QString& text) { return platform::FromQString(text).substr(0, kTextMax); }

// Null when the default server's index lies outside the list, so both callers test it. The pointer
// goes into `ServerList` itself: writes through it change the list, and it must not be kept across
// a change of the list's size.
Settings::ServerEntry* CurrentServer() {
  const int i = Settings::Net::DefaultServer;
  if (i < 0 || i >= static_cast<int>(Settings::ServerList.size())) return nullptr;
  return &Settings::ServerList[static_cast<std::size_t>(i)];
}

}  // namespace

// Base-two logarithm of the limit, rounded down and held to 0..7. 64 is halved through 32, 16, 8,
// 4 and 2, six rounds, so item 6 is checked, and `Store` gets 64 back as 1 << 6. A value of 1 or
// less gives item 0, and anything above 128 counts as 128.
int CubeLimitIndex(int vidoMax) {
  if (vidoMax <= 1) return 0;
  int index = 0;
  for (int v = std::min(vidoMax, 128); v > 1; v /= 2) ++index;
  return index;
}

// The notebook keeps all its pages although tabs are removed in `FormCreate`, so the remaining
// tabs 0, 1 and 2 stand for pages 2, 3 and 5. Any other index falls back to page 2.
int PageOfTab(int tab) {
  switch (tab) {
    case 1: return 3;
    case 2: return 5;
    default: return 2;
  }
}

TOptionsDlg::TOptionsDlg(QWidget* owner, bool translate)
    : platform::Dialog(owner), ui(std::make_unique<Ui::TOptionsDlg>()) {
  ui->setupUi(this);
  platform::PrepareForm(this);
  connect(ui->TabSet1, &QTabBar::currentChanged, this, &TOptionsDlg::TabSet1Change);
  // `clicked` comes from the user's own action and not from `setChecked`, so these two handlers
  // stay silent while `Fill` sets the boxes. The dependent controls are then enabled in `Fill` and
  // `FormActivate`.
  connect(ui->CheckBox14, &QCheckBox::clicked, this, &TOptionsDlg::CheckBox14Click);
  connect(ui->CheckBox6, &QCheckBox::clicked, this, &TOptionsDlg::CheckBox6Click);
  QToolButton* samples[] = {ui->SpeedButton1, ui->SpeedButton2, ui->SpeedButton3, ui->SpeedButton4, ui->SpeedButton5};
  for (std::size_t i = 0; i < kSampleSounds.size(); ++i)
    connect(samples[i], &QToolButton::clicked, this, [i] { engine::Ops.PlayGameSound(kSampleSounds[i], 0, false); });
  // A QLabel has no click signal, so presses on these three are caught in `eventFilter`.
  for (QLabel* label : {ui->Label5, ui->Label6, ui->Label7}) label->installEventFilter(this);
  ui->Label8->setBuddy(ui->ScrollBar1);
  ui->Label10->setBuddy(ui->ScrollBar2);
  ui->Label11->setBuddy(ui->ScrollBar3);
  ui->Label9->setBuddy(ui->ComboBox2);
  // The arrow keys move the bars the way they point.
  for (QScrollBar* bar : {ui->ScrollBar1, ui->ScrollBar2, ui->ScrollBar3}) bar->setInvertedControls(false);
  FormCreate(translate);
}

TOptionsDlg::~TOptionsDlg() = default;

static const components::FormRegistration registration{
    {"options.US"}, [] { return std::make_unique<TOptionsDlg>(nullptr, false); }};

void TOptionsDlg::FormCreate(bool translate) {
  // "Distant", "Match", "Règles", then "Modes" (index 2 once the others
  // are gone): "Affichage", "Son" and "Aides" stay, and the translation
  // names these three.
  {
    // The order counts, because each removal shifts the tabs to its right. Taking 6 first leaves
    // the lower indices alone; after 1 and 0 are gone, index 2 is the tab that was 4. Tabs 2, 3
    // and 5 remain, the page numbers `PageOfTab` returns. Signals are blocked so that no page
    // change runs on a half-reduced tab bar.
    const QSignalBlocker quiet(ui->TabSet1);
    for (int index : {6, 1, 0, 2}) ui->TabSet1->removeTab(index);
  }
  Translate1 = new components::TTranslate(this);
  Translate1->FileName = (engine::ProgramFolder / "US" / "options.US").string();
  if (translate && Settings::Display::Langage >= engine::kLanguageEnglish) Translate1->setTest(1);
  ui->CheckBox17->hide();
  ui->CheckBox12->hide();
  ui->CheckBox23->show();
  const QScreen* screen = this->screen();
  ui->CheckBox17->setEnabled(screen && screen->geometry().width() > 640);
  ui->GroupBox6->hide();
  ui->Panel1->show();
}

// The tab bar signals only a real change, so the page is also set directly for the case where the
// tab was already current. Reading the index back matters because the bar ignores one that is out
// of range.
void TOptionsDlg::SetTab(int index) {
  ui->TabSet1->setCurrentIndex(index);
  TabSet1Change(ui->TabSet1->currentIndex());
}

void TOptionsDlg::FormActivate() {
  ui->ScrollBar1->setEnabled(ui->CheckBox14->isChecked());
  ui->Notebook1->setCurrentIndex(PageOfTab(ui->TabSet1->currentIndex()));
}

// Runs before the base class handles the event and after `Fill`, so the slider's enabled state
// follows the drag box as just loaded.
void TOptionsDlg::showEvent(QShowEvent* event) {
  FormActivate();
  platform::Dialog::showEvent(event);
}

void TOptionsDlg::TabSet1Change(int index) { ui->Notebook1->setCurrentIndex(PageOfTab(index)); }

void TOptionsDlg::CheckBox14Click() { ui->ScrollBar1->setEnabled(ui->CheckBox14->isChecked()); }

void TOptionsDlg::CheckBox6Click() { ui->CheckBox23->setEnabled(!ui->CheckBox6->isChecked()); }

void TOptionsDlg::Label5Click() { ui->CheckBox7->toggle(); }

void TOptionsDlg::Label6Click() { ui->CheckBox8->toggle(); }

// The press is only observed: the base class's answer is returned, so the label still gets its
// event. `Label6` and `Label7` act for the same box.
bool TOptionsDlg::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) {
    if (watched == ui->Label5) Label5Click();
    else if (watched == ui->Label6 || watched == ui->Label7) Label6Click();
  }
  return platform::Dialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------- RunOptionsDialog

namespace {

// Loads every control afresh, so a dialog can be run again without showing leftovers of a
// cancelled run.
void Fill(Ui::TOptionsDlg& f, const OptionsBoard& board) {
  namespace D = Settings::Display;
  namespace H = Settings::Help;
  namespace S = Settings::Sound;
  f.CheckBox11->setChecked(D::Coord);
  f.CheckBox11->setEnabled(board.CoordinatesPossible());
  f.RadioButton6->setChecked(Settings::Rules::Notation);
  f.RadioButton7->setChecked(!Settings::Rules::Notation);
  f.CheckBox24->setChecked(D::Inverse);
  f.CheckBox14->setChecked(D::Drag);
  // The bar has twice the resolution of the setting, and `Store` halves it again with integer
  // division: a speed of 3 shows as 6, and a bar left at 7 is stored as 3.
  f.ScrollBar1->setValue(D::DragSpeed * 2);
  f.CheckBox12->setChecked(D::ToolBar);
  f.CheckBox17->setChecked(D::StatusBar);
  // Spanish has no item of its own: the list gains one so that the
  // language in use is what the combo shows.
  if (D::Langage == 3 && f.ComboBox2->count() < 3) f.ComboBox2->addItem(QString::fromUtf8("Español"));
  f.ComboBox2->setCurrentIndex(D::Langage - 1);

  f.CheckBox6->setChecked(S::Actif);
  QCheckBox* digits[] = {f.CheckBox1, f.CheckBox2, f.CheckBox3, f.CheckBox4, f.CheckBox5};
  // One bit per box, lowest first: a `Digit` of 5 checks `CheckBox1` and `CheckBox3`.
  for (int bit = 0; bit < 5; ++bit) digits[bit]->setChecked((S::Digit >> bit) & 1);
  f.CheckBox23->setChecked(S::Beep);
  f.CheckBox23->setEnabled(!S::Actif);

  f.CheckBox13->setChecked(H::ToolHint);
  f.CheckBox15->setChecked(H::AutoPass);
  f.CheckBox18->setChecked(H::HelpPoint);
  f.CheckBox19->setChecked(H::AutoDice);
  f.CheckBox20->setChecked(H::AutoThrow);
  f.CheckBox21->setChecked(H::AutoSend);
  f.ScrollBar2->setValue(H::MesSpeed);
  f.ScrollBar3->setValue(H::Cancel);

  SetItemIndex(f.RadioGroup1, CubeLimitIndex(Settings::Rules::VidoMax));
  // This box is the reverse of its setting, while `CheckBox9` shows the match's gammon setting
  // directly. `Store` must keep the same difference.
  f.CheckBox7->setChecked(!Settings::Rules::Gammon);
  f.CheckBox8->setChecked(Settings::Rules::NoBeaver);
  SetItemIndex(f.RadioGroup2, CubeLimitIndex(Settings::Match::VidoMax));
  f.CheckBox9->setChecked(Settings::Match::Gammon);
  f.CheckBox10->setChecked(Settings::Match::NoBeaver);
  f.CheckBox16->setChecked(Settings::Match::Crawford);
  // A length the list lacks is kept as it stands, not turned into the first.
  const QString point = QString::number(Settings::Match::Point);
  if (f.ComboBox1->findText(point) < 0) f.ComboBox1->addItem(point);
  f.ComboBox1->setCurrentText(point);
  // Checked first as the default; the next line moves the choice only when `Tournement` is set.
  f.RadioButton3->setChecked(true);
  f.RadioButton4->setChecked(Settings::Mode::Tournement);

  if (const Settings::ServerEntry* server = CurrentServer()) {
    f.Edit3->setText(platform::ToQString(server->Host));
    f.Edit4->setText(QString::number(server->Port));
  }
  f.Edit1->setText(platform::ToQString(Settings::Net::Login));
  f.Edit2->setText(platform::ToQString(Settings::Net::Pass));
}

// Reached only after OK. Several steps compare a control with the old setting, so those settings
// must not be assigned any earlier than they are here.
void Store(Ui::TOptionsDlg& f, const OptionsBoard& board) {
  namespace D = Settings::Display;
  namespace H = Settings::Help;
  namespace S = Settings::Sound;
  engine::GameState& g = engine::Game;

  S::Actif = f.CheckBox6->isChecked();
  S::Beep = f.CheckBox23->isChecked();
  QCheckBox* digits[] = {f.CheckBox1, f.CheckBox2, f.CheckBox3, f.CheckBox4, f.CheckBox5};
  S::Digit = 0;
  for (int bit = 0; bit < 5; ++bit)
    if (digits[bit]->isChecked()) S::Digit |= 1 << bit;
  board.SetSoundButtons(!S::Actif);

  Settings::Rules::VidoMax = 1 << ItemIndex(f.RadioGroup1);
  Settings::Rules::Gammon = !f.CheckBox7->isChecked();
  Settings::Rules::NoBeaver = f.CheckBox8->isChecked();
  // Outside a match the new rules apply to the game at once; during one, only the stored settings
  // change.
  if (!g.MatchMode) {
    g.CubeLimit = engine::ClampCubeLimit(Settings::Rules::VidoMax);
    g.GammonOn = Settings::Rules::Gammon;
    g.NoBeaver = Settings::Rules::NoBeaver;
  }
  Settings::Match::VidoMax = 1 << ItemIndex(f.RadioGroup2);
  Settings::Match::Gammon = f.CheckBox9->isChecked();
  Settings::Match::NoBeaver = f.CheckBox10->isChecked();
  Settings::Match::Crawford = f.CheckBox16->isChecked();
  bool number = false;
  const int point = f.ComboBox1->currentText().toInt(&number);
  // A text that is not a number leaves the match length as it was.
  if (number) Settings::Match::Point = point;

  // Must come before the assignments below, after which the difference could no longer be seen.
  if (f.CheckBox11->isChecked() != D::Coord || f.RadioButton6->isChecked() != Settings::Rules::Notation)
    board.InvalidateBoard();
  D::Coord = f.CheckBox11->isChecked();
  D::Drag = f.CheckBox14->isChecked();
  Settings::Rules::Notation = f.RadioButton6->isChecked();

  if (f.CheckBox24->isChecked() != D::Inverse) {
    // Assigned before the refresh so that the board is redrawn with the new direction.
    D::Inverse = f.CheckBox24->isChecked();
    board.RefreshBoard();
  }
  engine::SetGamePhase(g.GamePhase);
  D::DragSpeed = f.ScrollBar1->value() / 2;

  const int next = f.ComboBox2->currentIndex() + 1;
  // `Langage` itself stays as it is for the running program; the message tells the user when the
  // choice differs from it.
  D::NextLangage = next;
  if (next != D::Langage) engine::Ops.ShowMessage(engine::Ops.MessageText(kMsgLanguageNextStart), 4);

  Settings::Mode::Tournement = f.RadioButton4->isChecked();

  if (f.CheckBox13->isChecked() != H::ToolHint) {
    H::ToolHint = f.CheckBox13->isChecked();
    // The phase is set to itself again because the earlier call still ran with the old `ToolHint`.
    engine::SetGamePhase(g.GamePhase);
  }
  H::AutoPass = f.CheckBox15->isChecked();
  H::MesSpeed = f.ScrollBar2->value();
  H::Cancel = f.ScrollBar3->value();
  H::HelpPoint = f.CheckBox18->isChecked();
  H::AutoDice = f.CheckBox19->isChecked();
  H::AutoThrow = f.CheckBox20->isChecked();
  H::AutoSend = f.CheckBox21->isChecked();
  // Both buttons take the negated setting, like the sound button above.
  board.SetAutoRollButton(!H::AutoThrow);
  board.SetAutoSendButton(!H::AutoSend);

  if (Settings::ServerEntry* server = CurrentServer()) {
    server->Host = Cut(f.Edit3->text());
    bool ok = false;
    const int port = f.Edit4->text().toInt(&ok);
    // Only 1 to 65535 is accepted; for "70000" or "abc" the old port stays, though the host is
    // still stored.
    if (ok && port > 0 && port < 65536) server->Port = port;
  }
  Settings::Net::Login = Cut(f.Edit1->text());
  // Kept in memory only: the settings file stores it protected.
  Settings::Net::Pass = Cut(f.Edit2->text());
}

}  // namespace

// `Fill` must precede `exec`, since showing the dialog reads the boxes it sets. Any result but OK
// returns with the settings untouched.
int RunOptionsDialog(TOptionsDlg& dialog, const OptionsBoard& board, const PlaceDialogFn& place) {
  if (place) place(&dialog);
  Fill(*dialog.Form(), board);
  const int result = dialog.exec();
  if (result != platform::mrOk) return result;
  Store(*dialog.Form(), board);
  return result;
}

// The tab is an index among the three remaining ones. The dialog lives only for this call, so its
// contents must be stored before returning, as `RunOptionsDialog` does.
int OpenOptionsDialog(QWidget* owner, int tab, const OptionsBoard& board, const PlaceDialogFn& place) {
  TOptionsDlg dialog(owner);
  dialog.SetTab(tab);
  return RunOptionsDialog(dialog, board, place);
}

}  // namespace board
