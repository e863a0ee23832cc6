/*
 * Runs the screens of a first connection: a welcome window that leads to a wizard, which either
 * registers a new account or identifies one with the number typed in Edit5. The welcome window
 * switches the wizard's mode by showing and hiding its fields, runs it modally and reads its
 * result: mrResult5 ends the welcome window too, mrResult4 leads on to identification. The wizard
 * sends its commands over one socket and acts on the first complete answer, guarded by a timer.
 * WizardLanguage is shared by both windows. InstallFirstConnectionScreens hands all this to the
 * network code as callbacks, of which Create must run first.
 */
#include "lobby/Welcome.h"

#include <QDesktopServices>
#include <QScreen>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>

#include "board/MainForm.h"
#include "components/DialogFont.h"
#include "components/FormCatalog.h"
#include "components/Translate.h"
#include "engine/Folders.h"
#include "engine/Operations.h"
#include "engine/Settings.h"
#include "engine/TextRoutines.h"
#include "lobby/base/Registration.h"
#include "lobby/Actions.h"
#include "lobby/base/Text.h"
#include "platform/base/Cp1252.h"
#include "net/FirstConnection.h"
#include "net/Login.h"
#include "net/LoginSettings.h"
#include "net/Sockets.h"
#include "platform/Form.h"
#include "platform/Text.h"
#include "platform/base/IniFile.h"
#include "ui_DlgPres.h"
#include "ui_Dlgverif.h"
#include "ui_Setup2.h"
#include "ui_Setup3.h"
#include "ui_setup1.h"

namespace lobby {

std::string ProductWebSite = "https://dicebrook.example/";

namespace {

QString Q(const std::string& cp1252) { return platform::ToQString(cp1252); }
std::string S(const QString& text) { return platform::FromQString(text); }

// The files of all three languages lie in the "US" folder, the French ones included.
std::string TranslationFile(const char* name) { return (engine::ProgramFolder / "US" / name).string(); }

// Without a board window the dialog is left where it is.
void Place(QWidget* dialog) {
  if (board::MainForm) board::MainForm->PlaceDialog(dialog);
}

// The three small flags beside the language buttons: French, English,
// Spanish.
QPixmap Flag(int language) {
  // A new pixmap has undefined contents, so each branch must cover all 16 by 11 pixels; the French
  // stripes do so with 6 + 5 + 5. Any language but 1 and 2 gets the Spanish flag.
  QPixmap flag(16, 11);
  QPainter p(&flag);
  if (language == 1) {
    p.fillRect(0, 0, 6, 11, QColor(0, 35, 149));
    p.fillRect(6, 0, 5, 11, Qt::white);
    p.fillRect(11, 0, 5, 11, QColor(237, 41, 57));
  } else if (language == 2) {
    // Even rows are red and odd ones white; the blue corner is painted last, over the stripes.
    for (int y = 0; y < 11; ++y) p.fillRect(0, y, 16, 1, y % 2 ? Qt::white : QColor(178, 34, 52));
    p.fillRect(0, 0, 7, 6, QColor(60, 59, 110));
  } else {
    p.fillRect(0, 0, 16, 11, QColor(170, 21, 27));
    p.fillRect(0, 3, 16, 5, QColor(241, 191, 0));
  }
  return flag;
}

// A title picture: the product's name on a board-green ground.
QPixmap TitlePicture(QSize size, int pointSize) {
  QPixmap picture(size);
  picture.fill(QColor(0, 96, 48));
  QPainter p(&picture);
  p.setPen(QColor(240, 220, 160));
  for (int i = 0; i < 6; ++i) {
    // Integer division: a width of 100 gives spikes of 16, which end at 96 and leave the last 4
    // pixels green.
    const int w = size.width() / 6;
    const QPolygon spike({QPoint(i * w, 0), QPoint(i * w + w, 0), QPoint(i * w + w / 2, size.height() / 3)});
    p.setBrush(i % 2 ? QColor(160, 40, 30) : QColor(240, 220, 160));
    p.drawPolygon(spike);
  }
  QFont font = p.font();
  font.setPointSize(pointSize);
  font.setBold(true);
  p.setFont(font);
  p.setPen(Qt::white);
  // The text is centred in the lower two thirds, clear of the spikes, whose points reach a third
  // of the way down.
  p.drawText(picture.rect().adjusted(0, size.height() / 3, 0, 0), Qt::AlignCenter, QStringLiteral("DiceBrook"));
  return picture;
}

// What the wizard says when the exchange itself goes wrong: no answer in
// time, the connection cut before the answer, an answer it cannot read.
enum class ExchangeFault { NoAnswer, Cut, Unreadable };

std::string ExchangeFaultText(ExchangeFault fault, int language) {
  // The rows follow the order of ExchangeFault and the columns that of the languages, French,
  // English, Spanish. A new fault needs its row at the same place.
  static const char* const kTexts[3][3] = {
      {"Le serveur ne répond pas. Réessayez plus tard.", "The server does not answer. Try again later.",
       "El servidor no responde. Inténtelo más tarde."},
      {"La connexion avec le serveur a été interrompue.", "The connection to the server was cut.",
       "Se cortó la conexión con el servidor."},
      {"La réponse du serveur est illisible.", "The server's answer could not be read.",
       "No se pudo leer la respuesta del servidor."}};
  // Languages 1 to 3 become columns 0 to 2, and any other number takes column 1, English.
  const int l = language >= 1 && language <= 3 ? language - 1 : 1;
  // The table is UTF-8, while ShowBox expects Windows-1252 like the other setup texts, hence the
  // conversion.
  return platform::Utf8ToCp1252(kTexts[static_cast<int>(fault)][l]);
}

}  // namespace

// ---------------------------------------------------------------- TForm2, TForm3

TForm2::TForm2(QWidget* owner) : platform::Dialog(owner), ui(std::make_unique<Ui::TForm2>()) {
  ui->setupUi(this);
  platform::PrepareForm(this);
  setFixedSize(size());
}
// Defaulted here, where the ui_ headers make the Ui types complete: unique_ptr needs the complete
// type to delete it. The same goes for the other dialogs' destructors.
TForm2::~TForm2() = default;

TForm3::TForm3(QWidget* owner) : platform::Dialog(owner), ui(std::make_unique<Ui::TForm3>()) {
  ui->setupUi(this);
  platform::PrepareForm(this);
  ui->Label11->hide();
  setFixedSize(size());
}
TForm3::~TForm3() = default;

// ---------------------------------------------------------------- TVerifDlg

TVerifDlg::TVerifDlg(QWidget* owner)
    : platform::Dialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui(std::make_unique<Ui::TVerifDlg>()) {
  ui->setupUi(this);
  platform::PrepareForm(this);
  setFixedSize(size());
  Translate1 = new components::TTranslate(this);
  connect(ui->OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  // English and Spanish both load verif.US; French keeps the texts of the form itself.
  if (engine::Settings::Display::Langage >= 2) {
    Translate1->FileName = TranslationFile("verif.US");
    Translate1->setTest(1);
  }
  ui->Edit6->setFocus();
}
TVerifDlg::~TVerifDlg() = default;

void TVerifDlg::OKBtnClick() { SetModalResult(platform::mrOk); }

// ---------------------------------------------------------------- TForm1

TForm1::TForm1(QWidget* owner) : platform::Dialog(owner), ui(std::make_unique<Ui::TForm1>()) {
  ui->setupUi(this);
  platform::PrepareForm(this);
  Translate1 = new components::TTranslate(this);
  // Hidden, but still in use: its current index is the server that Button1Click connects to, and
  // SetWizardServer changes it.
  ui->ComboBox1->hide();
  ui->GroupBox1->hide();
  ui->Edit3->setMaxLength(180);
  ui->Image1->setPixmap(Flag(1));
  ui->Image2->setPixmap(Flag(2));
  ui->Image3->setPixmap(Flag(3));
  ui->Image4->setPixmap(TitlePicture(ui->Image4->size(), 16));
  for (QLabel* image : {ui->Image1, ui->Image2, ui->Image3}) image->installEventFilter(this);
  setWindowState(Qt::WindowMaximized);

  Form2 = std::make_unique<TForm2>();
  Form3 = std::make_unique<TForm3>();
  Sockets1 = new net::TSockets(this);
  Sockets1->Buffered = true;
  Sockets1->OnSessionConnected = [this](net::TSockets&, int socket) { Sockets1SessionConnected(socket); };
  Sockets1->OnDataAvailable = [this](net::TSockets&, int socket) { Sockets1DataAvailable(socket); };
  Sockets1->OnSessionClosed = [this](net::TSockets&, int socket) { Sockets1SessionClosed(socket); };
  // Without a handler a refused or failed connection would leave the main
  // button disabled for good.
  Sockets1->OnErrorOccurred = [this](net::TSockets&, int error, const std::string& text) {
    Sockets1ErrorOccurred(error, text);
  };
  // One timer covers connecting and waiting for the answer. Button1Click starts it, and whatever
  // ends the exchange must stop it.
  AnswerTimer = new QTimer(this);
  AnswerTimer->setSingleShot(true);
  connect(AnswerTimer, &QTimer::timeout, this, [this] { AnswerTimedOut(); });

  for (QRadioButton* button : {ui->RadioButton1, ui->RadioButton2, ui->RadioButton3})
    connect(button, &QRadioButton::clicked, this, [this] { RadioButton1Click(); });
  connect(ui->Edit5, &QLineEdit::textChanged, this, [this] { Edit5Change(); });
  connect(ui->Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(ui->Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
}

TForm1::~TForm1() = default;

void TForm1::resizeEvent(QResizeEvent* event) {
  // The white panel fills the window, maximised or not.
  ui->Panel1->resize(size());
  platform::Dialog::resizeEvent(event);
}

// The mode is not stored: it is whether Edit3, the e-mail field, has been hidden by TPresDlg.
// isHidden is used because it is already right before the wizard's window shows, when isVisible
// would still be false.
bool TForm1::RegistrationMode() const { return !ui->Edit3->isHidden(); }
std::string TForm1::Pseudonym() const { return S(ui->Edit1->text()); }
std::string TForm1::Password() const { return S(ui->Edit2->text()); }

// Must follow the constructor before the wizard is used: it fills the server list and
// WizardLanguage from the settings file.
void TForm1::FormCreate() {
  const platform::IniFile ini(engine::SettingsPath());
  SetupServerList = LoadSetupServerList(ini, &WizardLanguage);
  ui->ComboBox1->clear();
  // Items go in the order of SetupServerList, so a combo box index is also an index into that
  // list.
  for (const auto& server : SetupServerList) ui->ComboBox1->addItem(Q(server.Name));
  ui->ComboBox1->setCurrentIndex(0);
  SelectLanguageButton(WizardLanguage);
}

void TForm1::SelectLanguageButton(int language) {
  QRadioButton* buttons[] = {ui->RadioButton1, ui->RadioButton2, ui->RadioButton3};
  if (language < 1 || language > 3) return;
  // setChecked does not emit clicked, so RadioButton1Click does not run and the language has to be
  // applied explicitly.
  buttons[language - 1]->setChecked(true);
  ApplyLanguage(language);
}

// The language must be 1 to 3, as it indexes kFiles unchecked; SelectLanguageButton tests it
// first.
void TForm1::ApplyLanguage(int language) {
  static const char* const kFiles[] = {"SETUP1.DAT", "SETUP2.DAT", "SETUP3.DAT"};
  WizardLanguage = language;
  Translate1->FileName = TranslationFile(kFiles[language - 1]);
  Translate1->setTest(1);
  // The main button's caption comes from the setup texts, not from a fixed label, so it is set
  // again after a change of language.
  Edit5Change();
}

void TForm1::RadioButton1Click() {
  if (ui->RadioButton1->isChecked()) ApplyLanguage(1);
  else if (ui->RadioButton2->isChecked()) ApplyLanguage(2);
  else if (ui->RadioButton3->isChecked()) ApplyLanguage(3);
}

void TForm1::Edit5Change() {
  // The caption depends on the text in Edit5 and on the mode, read here from Label4, which
  // TPresDlg shows for registration and hides for identification. Whoever changes the mode must
  // therefore get this run again.
  const int number = MainButtonMessage(S(ui->Edit5->text()), ui->Label4->isHidden());
  ui->Button1->setText(Q(GetSetupText(number)));
}

// EntryFault returns 0 for good entries, else the number of the message to show. The message is
// modal, so the user has closed it when false comes back.
bool TForm1::CheckEntries(const std::string& pseudonym, const std::string& password, const std::string& email) {
  const int fault = EntryFault(pseudonym, password, email);
  if (fault) ShowSetupMessage(fault);
  return fault == 0;
}

void TForm1::ShowSetupMessage(int number) {
  Form2->ui->Label1->setText(Q(GetSetupText(number)));
  // Messages 1 to 8 share title 10 and message 9 is titled with the pseudonym. Other numbers keep
  // the title Form2 had before, as ShowBox does.
  if (number >= 1 && number <= 8) Form2->setWindowTitle(Q(GetSetupText(10)));
  else if (number == 9) Form2->setWindowTitle(ui->Edit1->text());
  Place(Form2.get());
  Form2->exec();
}

void TForm1::ShowBox(const std::string& text) {
  Form2->ui->Label1->setText(Q(text));
  Place(Form2.get());
  Form2->exec();
}

void TForm1::SaveLogin() {
  platform::IniFile ini(engine::SettingsPath());
  net::WriteLogin(ini, Pseudonym(), Password());
  ini.WriteInteger("Display", "Langage", WizardLanguage);
  // The account is done: what the wizard kept while it was not goes.
  ini.DeleteKey("Net", "Logintemp");
  ini.DeleteKey("Net", "Passtemp");
  engine::Settings::Display::Langage = WizardLanguage;
  // A true result from UpdateFile means the file was not written. The language in memory has
  // changed by then and stays in force for this run.
  if (ini.UpdateFile()) engine::Ops.ShowMessage(engine::MsgText(engine::kMsgSettingsNotSaved), 4);
}

// For an account that was created but not yet logged in to: the language is stored and no login is
// written.
void TForm1::SaveLanguage() {
  platform::IniFile ini(engine::SettingsPath());
  ini.WriteInteger("Display", "Langage", WizardLanguage);
  engine::Settings::Display::Langage = WizardLanguage;
  if (ini.UpdateFile()) engine::Ops.ShowMessage(engine::MsgText(engine::kMsgSettingsNotSaved), 4);
}

// Checks the entries, then starts one exchange with the chosen server and returns; the socket's
// handlers and AnswerTimer finish it. Registration first has the e-mail address typed a second
// time, compared without regard to case.
void TForm1::Button1Click() {
  if (RegistrationMode()) {
    TVerifDlg verify(this);
    verify.ui->Label1->setText(Q(GetSetupText(18)));
    verify.ui->Label7->setText(QStringLiteral("Email"));
    Place(&verify);
    if (verify.exec() == platform::mrCancel) return;
    if (UpperCase(S(verify.ui->Edit6->text())) != UpperCase(S(ui->Edit3->text()))) {
      engine::Ops.ShowMessage(GetSetupText(19), 4);
      return;
    }
  }
  // Identification asks for neither password nor address, so constants that fill those two
  // arguments are passed and the pseudonym is the entry being judged.
  const bool entriesGood = RegistrationMode()
                               ? CheckEntries(Pseudonym(), Password(), S(ui->Edit3->text()))
                               : CheckEntries(Pseudonym(), "1", "@.");
  if (!entriesGood) return;
  // An empty combo box has index -1, which becomes 0; with an empty server list the next test then
  // stops the click.
  const int index = std::max(0, ui->ComboBox1->currentIndex());
  if (static_cast<std::size_t>(index) >= SetupServerList.size()) return;
  Sockets1->IPAddr = SetupServerList[index].Host;
  Sockets1->Port = std::to_string(SetupServerList[index].Port);
  // The handlers act on data and errors only while exchanging_ is true, so it is set before the
  // connection starts. answered_ is reset so that an earlier success does not hide a close in this
  // exchange.
  exchanging_ = true;
  answered_ = false;
  AnswerTimer->start(AnswerTimeoutMs);
  Sockets1->SConnect();
  ui->Button1->setEnabled(false);
  ui->Label7->setText(Q(GetSetupText(3)));
  ui->Label7->show();
}

void TForm1::Button2Click() {
  ui->Button1->setEnabled(true);
  // Cleared before SDisconnect, so that a close event coming from it is not reported as a cut
  // connection.
  exchanging_ = false;
  AnswerTimer->stop();
  Sockets1->SDisconnect();
}

void TForm1::Sockets1SessionConnected(int socket) {
  // Drops what an earlier exchange left unread, which would otherwise be taken for the start of
  // this answer.
  WizardCarryText.clear();
  Sockets1->SocketHandle = socket;
  if (RegistrationMode()) {
    // The language goes by button number: 1 French, 2 English, 3 Spanish, 0 when none is checked.
    const int button = ui->RadioButton1->isChecked() ? 1 : ui->RadioButton2->isChecked() ? 2
                       : ui->RadioButton3->isChecked() ? 3 : 0;
    Sockets1->SetText(RegistrationCommands(button, Pseudonym(), Password(), S(ui->Edit3->text())));
  } else {
    Sockets1->SetText(IdentificationCommand(Pseudonym(), S(ui->Edit5->text())));
  }
  ui->Label7->setText(Q(GetSetupText(4)));
}

// Ends an exchange that leaves the wizard open for another try: the button works again and no
// modal result is set here. exchanging_ is cleared before the socket is closed, for the same
// reason as in Button2Click.
void TForm1::EndExchange() {
  exchanging_ = false;
  AnswerTimer->stop();
  ui->Button1->setEnabled(true);
  ui->Label7->hide();
  Sockets1->SDisconnect();
}

void TForm1::Sockets1DataAvailable(int socket) {
  Sockets1->SocketHandle = socket;
  // An answer may arrive in several pieces, so the text is gathered until TakeRegistrationAnswer
  // finds a whole one; until then it returns nothing and the timer keeps running.
  WizardCarryText += Sockets1->GetText();
  if (!exchanging_) return;  // only the first answer counts
  const std::optional<RegistrationAnswer> answer = TakeRegistrationAnswer(WizardCarryText);
  if (!answer) return;
  // The boxes below are modal and run their own event loop, in which more data, a close or a
  // timeout can arrive. With the flag cleared and the timer stopped first, none of these opens a
  // second box.
  exchanging_ = false;
  AnswerTimer->stop();
  // Accepted, Created and Mailed close the wizard with a result that TPresDlg reads. The other
  // kinds show a text and go through EndExchange, so the user can correct the entries and try
  // again.
  switch (answer->kind) {
    case RegistrationAnswer::Display:
      ShowBox(answer->text);
      EndExchange();
      return;
    case RegistrationAnswer::Accepted:
      // Set before the message box opens: if the server closes while it is up,
      // Sockets1SessionClosed would otherwise cancel the wizard.
      answered_ = true;
      SaveLogin();
      ShowSetupMessage(answer->message);
      Sockets1->SDisconnect();
      Form3->done(platform::mrOk);
      // mrResult5 tells TPresDlg that the account is done, and it closes with the same result.
      SetModalResult(platform::mrResult5);
      return;
    case RegistrationAnswer::Created:
      answered_ = true;
      SaveLanguage();
      ShowBox(WithLineBreaks(GetSetupText(answer->message)));
      Sockets1->SDisconnect();
      Form3->done(platform::mrOk);
      SetModalResult(platform::mrResult5);
      return;
    case RegistrationAnswer::Denied:
      ShowBox(WithLineBreaks(GetSetupText(answer->message)));
      break;
    case RegistrationAnswer::Mailed:
      answered_ = true;
      // Form3 has no translator of its own, so it borrows the texts already translated on the
      // wizard.
      Form3->ui->Label9->setText(ui->Label9->text());
      Form3->ui->Label11->setText(ui->Label11->text());
      Form3->ui->Button3->setText(ui->Button3->text());
      ui->Label7->hide();
      // The wizard comes back at once for the number: its button must work.
      ui->Button1->setEnabled(true);
      Place(Form3.get());
      Form3->exec();
      Sockets1->SDisconnect();
      // mrResult4 makes TPresDlg::Button2Click keep the login as temporary and reopen the wizard
      // for identification.
      SetModalResult(platform::mrResult4);
      return;
    case RegistrationAnswer::Refused:
      ShowSetupMessage(answer->message);
      break;
    case RegistrationAnswer::Unknown:
      ShowBox(ExchangeFaultText(ExchangeFault::Unreadable, WizardLanguage));
      break;
  }
  EndExchange();
}

void TForm1::Sockets1SessionClosed(int) {
  // Remembered before the flag is cleared, since the box shown further down is modal and the other
  // handlers must already find the exchange over.
  const bool waited = exchanging_;
  exchanging_ = false;
  AnswerTimer->stop();
  ui->Button1->setEnabled(true);
  ui->Label7->hide();
  if (waited) ShowBox(ExchangeFaultText(ExchangeFault::Cut, WizardLanguage));
  // A server that closes right after its answer does not undo it: the
  // answer's own result stands.
  if (!answered_) SetModalResult(platform::mrCancel);
}

void TForm1::Sockets1ErrorOccurred(int, const std::string& text) {
  // Errors outside an exchange, such as one after the answer was taken, are ignored.
  if (!exchanging_) return;
  ShowBox(text);
  EndExchange();
}

void TForm1::AnswerTimedOut() {
  // Reached only when no complete answer came within AnswerTimeoutMs of the click, connecting
  // included. The wizard stays open for another try.
  if (!exchanging_) return;
  ShowBox(ExchangeFaultText(ExchangeFault::NoAnswer, WizardLanguage));
  EndExchange();
}

// ---------------------------------------------------------------- TPresDlg

TPresDlg::TPresDlg(TForm1* wizard, QWidget* owner)
    : platform::Dialog(owner, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                  Qt::WindowCloseButtonHint),
      ui(std::make_unique<Ui::TPresDlg>()),
      Wizard(wizard) {
  ui->setupUi(this);
  platform::PrepareForm(this);
  setFixedSize(size());
  Translate1 = new components::TTranslate(this);
  ui->Image5->setPixmap(Flag(1));
  ui->Image4->setPixmap(Flag(2));
  ui->Image6->setPixmap(Flag(3));
  ui->Image3->setPixmap(TitlePicture(ui->Image3->size(), 26));
  ui->Image3->setCursor(Qt::PointingHandCursor);
  for (QLabel* label : {ui->Image3, ui->Image4, ui->Image5, ui->Image6, ui->Label5}) label->installEventFilter(this);
  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(5000);
  connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
  Timer1->start();
  for (QRadioButton* button : {ui->US, ui->fr, ui->sp})
    connect(button, &QRadioButton::clicked, this, [this] { spClick(); });
  connect(ui->BitBtn1, &QPushButton::clicked, this, [this] { Button2Click(); });
  connect(ui->BitBtn2, &QPushButton::clicked, this, [this] { Button3Click(); });
  connect(ui->BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
}

TPresDlg::~TPresDlg() = default;

bool TPresDlg::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    if (watched == ui->Image3 || watched == ui->Label5) {
      Button1Click();
    } else {
      // A click on a flag is passed on as a click on its radio button, so spClick runs just as if
      // the button itself had been used.
      QRadioButton* button = watched == ui->Image4 ? ui->US : watched == ui->Image5 ? ui->fr
                             : watched == ui->Image6 ? ui->sp : nullptr;
      if (button) button->click();
    }
  }
  return platform::Dialog::eventFilter(watched, event);
}

void TPresDlg::SelectTranslation() {
  const char* file = ui->US->isChecked() ? "PRES.US" : ui->fr->isChecked() ? "PRES.FR"
                     : ui->sp->isChecked() ? "PRES.SP" : nullptr;
  // With no button checked the former file name is kept and merely applied again.
  if (file) Translate1->FileName = TranslationFile(file);
  Translate1->setTest(1);
}

void TPresDlg::spClick() {
  SelectTranslation();
  if (!Wizard) return;
  QRadioButton* button = ui->US->isChecked() ? Wizard->ui->RadioButton2 : ui->fr->isChecked() ? Wizard->ui->RadioButton1
                         : ui->sp->isChecked() ? Wizard->ui->RadioButton3 : nullptr;
  // click() emits clicked, so the wizard runs RadioButton1Click and thereby sets WizardLanguage
  // and its own texts. The button numbers differ in order: the wizard's first is French and its
  // second English.
  if (button) button->click();
}

// Keeps the entries under temporary keys while the account still waits for its number.
// TForm1::SaveLogin deletes them once the server accepts the login.
void TPresDlg::SaveWizardLogin() {
  if (!Wizard) return;
  platform::IniFile ini(engine::SettingsPath());
  ini.WriteString("Net", "Logintemp", Wizard->Pseudonym());
  engine::WritePassword(ini, "Net", "Passtemp", Wizard->Password());
  ini.WriteInteger("Display", "Langage", WizardLanguage);
  if (ini.UpdateFile()) engine::Ops.ShowMessage(engine::MsgText(engine::kMsgSettingsNotSaved), 4);
}

// Puts the wizard in registration mode by showing Edit2 and Edit3 with their labels and hiding
// Edit5, then runs it. Any result but mrResult4 and mrResult5 returns to the welcome window.
void TPresDlg::Button2Click() {
  if (!Wizard) return;
  Ui::TForm1& w = *Wizard->ui;
  w.Label13->hide();
  w.Edit5->hide();
  w.Label3->show();
  w.Edit2->show();
  w.Label4->show();
  w.Edit3->show();
  // QLineEdit emits textChanged only on a real change. Setting a blank and then nothing makes sure
  // Edit5Change runs, even if the field was empty, and gives the main button the caption for the
  // new mode. It must come after Label4 is shown.
  w.Edit5->setText(QStringLiteral(" "));
  w.Edit5->setText(QString());
  w.Edit3->setFocus();
  const int result = Wizard->exec();
  if (result == platform::mrResult5) {
    // The account is stored as the login; nothing temporary is kept.
    SetModalResult(platform::mrResult5);
  } else if (result == platform::mrResult4) {
    SaveWizardLogin();
    // The same wizard is run again, so the pseudonym just registered is still in Edit1.
    Button3Click();
  }
}

// The identification counterpart of Button2Click: the pseudonym and Edit5 remain, and the password
// and e-mail fields are hidden, which is what RegistrationMode tests.
void TPresDlg::Button3Click() {
  if (!Wizard) return;
  Ui::TForm1& w = *Wizard->ui;
  w.Label4->hide();
  w.Edit3->hide();
  w.Label3->hide();
  w.Edit2->hide();
  w.Label13->show();
  w.Edit5->show();
  // The same forced change as in Button2Click, after Label4 is hidden.
  w.Edit5->setText(QStringLiteral(" "));
  w.Edit5->setText(QString());
  w.Label7->setText(QString());
  w.Edit5->setFocus();
  if (Wizard->exec() == platform::mrResult5) SetModalResult(platform::mrResult5);
}

void TPresDlg::Button1Click() { OpenWebPage(ProductWebSite); }

void TPresDlg::BitBtn3Click() {
  // The release notes, opened by the desktop's own viewer.
  QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString((engine::ProgramFolder / "README.WRI").string())));
}

void TPresDlg::Timer1Timer() {
  // Sets how long the coming state lasts, before the label is switched: a visible label is about
  // to hide, for 500 ms, and a hidden one is about to show, for 5000 ms.
  Timer1->setInterval(ui->Label5->isHidden() ? 5000 : 500);
  ui->Label5->setVisible(ui->Label5->isHidden());
}

// ---------------------------------------------------------------- the flow's windows

namespace {

// Ties each dialog's translation files to a function that makes the dialog. This TPresDlg is given
// no wizard, which is why its methods test Wizard before using it.
const components::FormRegistration kPres{{"PRES.FR", "PRES.US", "PRES.SP"},
                                         [] { return std::make_unique<TPresDlg>(); }};
const components::FormRegistration kSetup{{"SETUP1.DAT", "SETUP2.DAT", "SETUP3.DAT"},
                                          [] { return std::make_unique<TForm1>(); }};
const components::FormRegistration kVerif{{"verif.US"}, [] { return std::make_unique<TVerifDlg>(); }};

// Members are destroyed in reverse order, so the welcome window goes before the wizard it points
// to. Keep wizard declared first.
struct Screens {
  std::unique_ptr<TForm1> wizard;
  std::unique_ptr<TPresDlg> welcome;
};
Screens screens;

}  // namespace

// Shows the welcome window outside a first connection, with registration and identification
// disabled. The local wizard is declared first so that it outlives the window that points to it.
void ShowWelcomeInformation(QWidget* owner) {
  TForm1 wizard;
  wizard.FormCreate();
  TPresDlg welcome(&wizard, owner);
  welcome.ui->BitBtn1->setEnabled(false);
  welcome.ui->BitBtn2->setEnabled(false);
  const int language = engine::Settings::Display::Langage;
  (language == engine::kLanguageEnglish ? welcome.ui->US : language == engine::kLanguageSpanish ? welcome.ui->sp
                                                                                             : welcome.ui->fr)
      ->click();
  Place(&welcome);
  welcome.exec();
}

void InstallFirstConnectionScreens() {
  net::FirstConnectionScreens& ui = net::FirstConnectionUi;
  ui.Create = [] {
    screens.wizard = std::make_unique<TForm1>();
    screens.wizard->FormCreate();
    // The wizard must exist by now, as the welcome window keeps a plain pointer to it.
    screens.welcome = std::make_unique<TPresDlg>(screens.wizard.get());
    components::SetDialogFont(screens.wizard.get());
    components::SetDialogFont(screens.welcome.get());
  };
  ui.Free = [] {
    // The welcome window goes first, since it holds a pointer to the wizard.
    screens.welcome.reset();
    screens.wizard.reset();
  };
  ui.SelectLanguage = [](int language) {
    if (!screens.welcome) return;
    // Any number but 1 and 3 selects English.
    QRadioButton* button = language == 1 ? screens.welcome->ui->fr : language == 3 ? screens.welcome->ui->sp
                                                                                   : screens.welcome->ui->US;
    button->click();
  };
  ui.SetWizardServer = [](int index) {
    // An index outside the list is ignored and the server chosen before stays.
    if (screens.wizard && index >= 0 && index < screens.wizard->ui->ComboBox1->count())
      screens.wizard->ui->ComboBox1->setCurrentIndex(index);
  };
  ui.SetWizardLogin = [](const std::string& nickname, const std::string& password) {
    if (!screens.wizard) return;
    screens.wizard->ui->Edit1->setText(Q(nickname));
    screens.wizard->ui->Edit2->setText(Q(password));
  };
  ui.WizardNickname = [] { return screens.wizard ? screens.wizard->Pseudonym() : std::string(); };
  ui.WizardPassword = [] { return screens.wizard ? screens.wizard->Password() : std::string(); };
  ui.ShowWelcome = [] {
    // Called before Create or after Free, this reports a cancel.
    if (!screens.welcome) return static_cast<int>(platform::mrCancel);
    const QRect screen = screens.welcome->screen()->availableGeometry();
    // Centres the window on the free area of its screen; it is made without an owner to be placed
    // against.
    screens.welcome->move(screen.center() - screens.welcome->rect().center());
    return screens.welcome->exec();
  };
  net::LoginUi.RunVerification = [] {
    TVerifDlg dialog;
    Place(&dialog);
    // No value means the dialog was not confirmed, which the caller can tell from an empty text
    // confirmed with OK.
    if (dialog.exec() != platform::mrOk) return std::optional<std::string>();
    return std::optional<std::string>(S(dialog.ui->Edit6->text()));
  };
}

}  // namespace lobby
