/*
 * Builds the user's card page in code, fills it from the server's card and sends the edited card
 * back. FillOwnCard is the entry at login: it passes the card to the page, the preferences, the
 * rankings' country box and the banner. Edits by the user enable Button17, whose handler checks
 * the login, has a changed password typed again, then sends the card and, if a country is chosen,
 * a second command. The login password lives in the lobby's Edit2; Edit9 is a copy that replaces
 * it once an upload has passed those checks.
 */
#include "lobby/OwnCard.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "board/Commands.h"
#include "board/MainForm.h"
#include "engine/Operations.h"
#include "lobby/Actions.h"
#include "lobby/Dlgcarte.h"
#include "lobby/Dlgpref.h"
#include "lobby/Dlgserv.h"
#include "lobby/PubDlg.h"
#include "lobby/base/Preferences.h"
#include "engine/Settings.h"
#include "lobby/Welcome.h"
#include "lobby/base/Text.h"
#include "net/Commands.h"
#include "net/Connection.h"
#include "net/Notices.h"
#include "net/Outgoing.h"
#include "platform/Text.h"
#include "ui_Dlgserv.h"
#include "ui_Dlgverif.h"

namespace lobby {

TOwnCardPage* OwnCardPage = nullptr;

// Lines carry their code after a bar in the item data: with "France|FR", the code "FR" selects
// that line. The first match wins and lines without a bar are passed over. The fallback is set
// before the search, so a miss simply leaves it in place.
void SelectCountry(QComboBox& countries, const std::string& code, bool keepWhenNone) {
  if (!keepWhenNone && countries.count() > 0) countries.setCurrentIndex(0);
  for (int i = 0; i < countries.count(); ++i) {
    const std::string line = platform::FromQString(countries.itemData(i).toString());
    const std::size_t bar = line.find('|');
    if (bar != std::string::npos && Trim(line.substr(bar + 1)) == code) {
      countries.setCurrentIndex(i);
      return;
    }
  }
}

namespace {

QString Q(std::string_view text) { return platform::ToQString(text); }
std::string B(const QString& text) { return platform::FromQString(text); }

constexpr int kMsgPasswordCaption = 277, kMsgPasswordConfirm = 285, kMsgPasswordsDiffer = 116;

QLineEdit* Edit(QWidget* parent, const char* name, int y, int max) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  edit->setGeometry(96, y, 230, 22);
  edit->setMaxLength(max);
  return edit;
}

QLabel* Label(QWidget* parent, const char* name, const char* text, int y) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  label->setObjectName(name);
  label->setGeometry(6, y + 2, 89, 18);
  return label;
}

}  // namespace

TOwnCardPage::TOwnCardPage(TServDlg* lobby) : QObject(lobby), lobby_(lobby) {
  QWidget* page = lobby->ui->TabCard;
  GroupBox = new QGroupBox("Carte de visite", page);
  GroupBox->setObjectName("GroupBox3");
  GroupBox->setGeometry(4, 4, 334, 284);
  Label(GroupBox, "Label14", "Nom :", 22);
  Edit5 = Edit(GroupBox, "Edit5", 22, 30);
  Edit5->setText("---");
  Label(GroupBox, "Label15", "Texte libre :", 48);
  Edit6 = Edit(GroupBox, "Edit6", 48, 80);
  PasswordLabel = Label(GroupBox, "Label16", "Mot de passe :", 74);
  Edit9 = Edit(GroupBox, "Edit9", 74, 20);
  // Narrower than the other fields: it ends at 246, which leaves room for Button8 at 252.
  Edit9->setGeometry(96, 74, 150, 22);
  Edit9->setEchoMode(QLineEdit::Password);
  Button8 = new QPushButton("Voir", GroupBox);
  Button8->setObjectName("Button8");
  Button8->setGeometry(252, 74, 74, 22);
  Label(GroupBox, "Label19", "Texte libre :", 100);
  Edit4 = Edit(GroupBox, "Edit4", 100, 160);
  Label(GroupBox, "Label17", "Pays :", 126);
  // The box is made by the lobby and only moved into the group here, so its lines are not filled
  // on this page.
  lobby->ComboBox3->setParent(GroupBox);
  lobby->ComboBox3->setGeometry(96, 126, 230, 22);
  Label(GroupBox, "Label18", "Email :", 152);
  Edit3 = Edit(GroupBox, "Edit3", 152, 80);
  Masculin = new QCheckBox("Masculin", GroupBox);
  Masculin->setObjectName("CheckBox1");
  Masculin->setGeometry(96, 180, 100, 20);
  Feminin = new QCheckBox(QString::fromUtf8("Féminin"), GroupBox);
  Feminin->setObjectName("CheckBox2");
  Feminin->setGeometry(200, 180, 100, 20);
  // Never shown: it carries the card's position between Fill, SetOwnCardPosition and the upload.
  Edit7 = new QLineEdit(GroupBox);
  Edit7->setObjectName("Edit7");
  Edit7->hide();
  Button17 = new QPushButton(QString::fromUtf8("Transférer au serveur"), GroupBox);
  Button17->setObjectName("Button17");
  Button17->setGeometry(8, 214, 154, 28);
  Button17->setEnabled(false);
  Button19 = new QPushButton("Localiser sur la carte", GroupBox);
  Button19->setObjectName("Button19");
  Button19->setGeometry(170, 214, 156, 28);
  photo = new QPushButton("Photo.", GroupBox);
  photo->setObjectName("photo");
  photo->setGeometry(8, 250, 154, 28);
  connect(photo, &QPushButton::clicked, this, [] { ShowPreferences(kPagePhoto); });
  // textEdited, like activated and clicked below, is raised by the user's own actions and not by
  // setText or setChecked. Fill can therefore load a card without enabling the upload.
  for (QLineEdit* edit : {Edit5, Edit6, Edit9, Edit4, Edit3})
    connect(edit, &QLineEdit::textEdited, this, &TOwnCardPage::Changed);
  connect(lobby->ComboBox3, qOverload<int>(&QComboBox::activated), this, &TOwnCardPage::Changed);
  // The two boxes exclude each other, but both may be clear. setChecked does not raise clicked, so
  // the handlers do not call each other.
  connect(Masculin, &QCheckBox::clicked, this, [this] {
    if (Masculin->isChecked()) Feminin->setChecked(false);
    Changed();
  });
  connect(Feminin, &QCheckBox::clicked, this, [this] {
    if (Feminin->isChecked()) Masculin->setChecked(false);
    Changed();
  });
  connect(Button17, &QPushButton::clicked, this, &TOwnCardPage::Button17Click);
  connect(Button8, &QPushButton::clicked, this, &TOwnCardPage::Button8Click);
  // The nickname is read at the click, not when the page is built.
  connect(Button19, &QPushButton::clicked, this, [lobby] { RequestPlayerInfo(B(lobby->ui->Edit1->text())); });

  const auto button = [page](const char* name, const char* text, int x, int y, int width) {
    auto* b = new QPushButton(QString::fromUtf8(text), page);
    b->setObjectName(name);
    b->setGeometry(x, y, width, 26);
    return b;
  };
  // Under the card.
  BitBtn3 = button("BitBtn3", "A &propos...", 4, 292, 108);
  BitBtn4 = button("BitBtn4", "&Aide", 116, 292, 108);
  BitBtn8 = button("BitBtn8", "Jeu hors ligne", 228, 292, 110);
  BitBtn7 = button("BitBtn7", "Temps de réponse du serveur", 4, 322, 334);
  BitBtn9 = button("BitBtn9", "Informations sur DiceBrook", 4, 352, 334);
  connect(BitBtn3, &QPushButton::clicked, this, [] {
    if (board::MainForm) board::MainForm->SpeedButton37Click();
  });
  connect(BitBtn4, &QPushButton::clicked, this, [] {
    if (board::MainForm) board::SpeedButton27Click(board::MainForm);
  });
  connect(BitBtn7, &QPushButton::clicked, this, [this] {
    // Must come before the button is disabled: without the board no ping is sent, and nothing
    // would enable the button again.
    if (!board::MainForm) return;
    BitBtn7->setEnabled(false);
    board::BoardCommands.ServerResponseTime(board::MainForm);
  });
  // The answer to the ping enables the board's command again, and this
  // button with it.
  if (board::MainForm)
    if (auto* ping = board::MainForm->findChild<QAction*>("TempsdaccsServeur1"))
      connect(ping, &QAction::changed, BitBtn7, [this, ping] {
        // changed is raised for other properties of the action too, and when it is disabled as the
        // ping starts; the test lets through just the enabled state.
        if (ping->isEnabled()) BitBtn7->setEnabled(true);
      });
  connect(BitBtn8, &QPushButton::clicked, this, [] {
    // Languages other than English and Spanish get the page without a suffix.
    const char* link = Prefs.Language == kLanguageEnglish ? "/link/Quillmar_us.html"
                       : Prefs.Language == kLanguageSpanish ? "/link/Quillmar_sp.html"
                                                            : "/link/Quillmar.html";
    OpenWebPage(net::WebSiteAddress + link);
  });
  connect(BitBtn9, &QPushButton::clicked, this, [lobby] { ShowWelcomeInformation(lobby); });
}

TOwnCardPage::~TOwnCardPage() {
  if (OwnCardPage == this) OwnCardPage = nullptr;
}

void TOwnCardPage::Changed() { Button17->setEnabled(true); }

// Loads a card without marking it as changed. The flags are kept for an upload made while there is
// no preferences window.
void TOwnCardPage::Fill(const PlayerCard& card) {
  flags_ = card.Flags;
  // The password is not taken from the card but from the connection page.
  Edit9->setText(lobby_->ui->Edit2->text());
  Edit5->setText(Q(card.FullName));
  Edit6->setText(Q(card.Text1));
  Edit4->setText(Q(card.Text2));
  Edit3->setText(Q(card.Email));
  Edit7->setText(Q(card.Position));
  Masculin->setChecked(card.Sex == "M");
  Feminin->setChecked(card.Sex == "F");
  Button17->setEnabled(false);
  QPalette palette = GroupBox->palette();
  palette.setColor(QPalette::WindowText, card.FullName.empty() ? QColor(255, 0, 0) : QColor(Qt::black));
  GroupBox->setPalette(palette);
  // A card without a name is brought to the user's attention: red title, and this page in front.
  if (card.FullName.empty()) lobby_->ui->TabbedNotebook1->setCurrentWidget(lobby_->ui->TabCard);
  SelectCountry(*lobby_->ComboBox3, card.Country, false);
}

// The password of the connection page, shown only when the user asks.
void TOwnCardPage::Button8Click() {
  // Shows the password in use for the login, which may differ from one just typed in Edit9.
  engine::Ops.ShowMessage(B(PasswordLabel->text()) + " " + B(lobby_->ui->Edit2->text()), 4);
}

// Nothing is sent until the login characters and a changed password have been accepted. On either
// early return the upload button stays as it was, so the user can try again.
void TOwnCardPage::Button17Click() {
  Ui::TServDlg& ui = *lobby_->ui;
  const std::string nickname = B(ui.Edit1->text());
  const std::string password = B(Edit9->text());
  const std::string current = B(ui.Edit2->text());
  if (!lobby_->CheckLoginChars(nickname, password)) return;
  // Passwords are compared exactly: a change of case is a change.
  if (password != current) {
    const std::optional<std::string> typed = AskPassword(lobby_);
    if (!typed || *typed != password) {
      // A cancelled dialog gives no message, a wrong repetition does; both put the old password
      // back in Edit9.
      if (typed) engine::Ops.ShowMessage(MessageText(kMsgPasswordsDiffer), 4);
      Edit9->setText(Q(current));
      return;
    }
  }
  ui.Edit2->setText(Q(password));
  // The next login uses the shortened password, while the card carries the one typed in full.
  net::LoginPassword = password.substr(0, net::kLoginPasswordMax);
  net::CardInfo card;
  card.Nickname = nickname;
  card.Password = password;
  card.Name = B(Edit5->text());
  card.Text1 = B(Edit6->text());
  card.Text2 = B(Edit4->text());
  card.Male = Masculin->isChecked();
  card.Female = Feminin->isChecked();
  // Each flag is a letter at a fixed place, 'T' for yes. With "TFFT" and no preferences window,
  // the first is true, the second false and the fourth true; a string too short for a place reads
  // as false.
  card.PlaysWhite = PrefDlg ? PrefDlg->PlaysWhite() : flags_.size() > 0 && flags_[0] == 'T';
  card.SeesGeneralMessages = PrefDlg ? PrefDlg->SeesGeneralMessages() : flags_.size() > 1 && flags_[1] == 'T';
  card.FourthFlag = flags_.size() > 3 && flags_[3] == 'T';
  const int next = engine::Settings::Display::NextLangage;
  // 0 stands for no language chosen for the next start, and the present one then counts.
  card.NextStartFrench = (next != 0 ? next : Prefs.Language) == kLanguageFrench;
  net::SendSetInfo(card);
  const std::string line = B(lobby_->ComboBox3->currentData().toString());
  const std::size_t bar = line.find('|');
  const std::string country = bar == std::string::npos ? std::string() : TrimCopy(line.substr(bar + 1));
  // Email and position travel with the country, as in "@Pays:FR:name@host:position". With a line
  // that has no code, the command is left out altogether.
  if (!country.empty()) net::Outgoing.Command("@Pays:" + country + ":" + B(Edit3->text()) + ":" + B(Edit7->text()));
  QPalette palette = GroupBox->palette();
  palette.setColor(QPalette::WindowText, Edit5->text().isEmpty() ? QColor(255, 0, 0) : QColor(Qt::black));
  GroupBox->setPalette(palette);
  Button17->setEnabled(false);
}

std::optional<std::string> AskPassword(QWidget* owner) {
  TVerifDlg verify(owner);
  verify.ui->Label1->setText(Q(MessageText(kMsgPasswordConfirm)));
  verify.ui->Label7->setText(Q(MessageText(kMsgPasswordCaption)));
  verify.ui->Edit6->setEchoMode(QLineEdit::Password);
  verify.ui->Edit6->setMaxLength(static_cast<int>(net::kLoginPasswordMax));
  if (board::MainForm) board::MainForm->PlaceDialog(&verify);
  // Closing the dialog in another way than OK gives nothing, which callers can tell from an empty
  // password that was confirmed.
  if (verify.exec() != platform::mrOk) return std::nullopt;
  return B(verify.ui->Edit6->text());
}

// Each window is tested on its own, since the card may arrive while some of them do not exist.
void FillOwnCard(const PlayerCard& card) {
  SyncServerClock(card.Summary);
  if (OwnCardPage) OwnCardPage->Fill(card);
  if (PrefDlg) PrefDlg->OwnCardArrived(card);
  // Keeps the rankings' present choice when the code is not in its list, unlike the card page,
  // which falls back to its first line.
  if (ServDlg) SelectCountry(*ServDlg->ComboBox5, card.Country, true);
  // The country goes into the banner's request line: a code or nothing.
  const std::string country = IsCountryCode(card.Country) ? card.Country : std::string();
  // With the code FR and language 1 this gives "DB-FR-1-40"; with an invalid code the place stays
  // empty, "DB--1-40".
  if (PubDlg) PubDlg->SetIdent("DB-" + country + "-" + std::to_string(Prefs.Language) + "-40");
}

std::string OwnCardPosition() { return OwnCardPage ? B(OwnCardPage->Edit7->text()) : std::string(); }

void SetOwnCardPosition(const std::string& position) {
  if (OwnCardPage) OwnCardPage->Edit7->setText(Q(position));
}

// Runs the same path as the button, password question included, even while the button is disabled.
void UploadOwnCard() {
  if (OwnCardPage) OwnCardPage->Button17Click();
}

}  // namespace lobby
