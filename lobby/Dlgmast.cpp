#include "lobby/Dlgmast.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>

#include "board/Commands.h"
#include "board/MainForm.h"
#include "lobby/Dlgserv.h"
#include "lobby/Dlgview.h"
#include "lobby/PubDlg.h"
#include "lobby/Rankings.h"
#include "lobby/base/Console.h"
#include "lobby/base/Players.h"
#include "lobby/base/Preferences.h"
#include "lobby/base/Text.h"
#include "net/ConnectDlg.h"
#include "net/Connection.h"
#include "net/Outgoing.h"
#include "net/Windows.h"
#include "platform/Form.h"
#include "platform/Text.h"
#include "ui_Dlgmast.h"
#include "ui_Dlgserv.h"

namespace lobby {

namespace {

QString Q(std::string_view text) { return platform::ToQString(text); }
std::string B(const QString& text) { return platform::FromQString(text); }

constexpr int kRowTop = 6, kRowHeight = 22, kRowWidth = 390;
// The operator's watched player is kept to a nickname's length.
constexpr std::size_t kWatchedPlayerMax = 20;
// The lobby's notebook page the debug command turns to.
constexpr int kDebugPage = 2;

// The pointer leads into the table itself, so ConsoleCommands() must return one that stays alive;
// an unknown tag gives null.
const ConsoleCommand* CommandOfTag(int tag) {
  for (const ConsoleCommand& c : ConsoleCommands())
    if (c.Tag == tag) return &c;
  return nullptr;
}

}  // namespace

TMasterDlg::TMasterDlg(int level, QWidget* owner)
    : platform::Dialog(owner), ui(std::make_unique<Ui::TMasterDlg>()) {
  ui->setupUi(this);
  setFixedSize(size());
  labels_ = {ui->Label1, ui->Label2, ui->Label3};
  edits_ = {ui->Edit1, ui->Edit2, ui->Edit3};
  std::array<QWidget*, kConsolePages> pages{};
  std::array<int, kConsolePages> rows{};
  for (int p = 0; p < kConsolePages; ++p) {
    pages[static_cast<std::size_t>(p)] = new QWidget(ui->Notebook1);
    pages[static_cast<std::size_t>(p)]->setObjectName(kConsolePageNames[p]);
    ui->Notebook1->addTab(pages[static_cast<std::size_t>(p)], kConsolePageNames[p]);
  }
  int n = 0;
  // Each page counts its own rows, so buttons stack in table order: the third on a page sits at 6
  // + 2 * 22 = 50. c.Page indexes the arrays unchecked and must be below kConsolePages. A command
  // the level does not offer stays visible but disabled.
  for (const ConsoleCommand& c : ConsoleCommands()) {
    const auto page = static_cast<std::size_t>(c.Page);
    auto* button = new QRadioButton(Q(c.Caption), pages[page]);
    button->setObjectName("RadioButton" + QString::number(++n));
    button->setGeometry(8, kRowTop + rows[page]++ * kRowHeight, kRowWidth, kRowHeight - 2);
    platform::SetTag(button, c.Tag);
    button->setEnabled(CommandOffered(c.Tag, level));
    connect(button, &QRadioButton::clicked, this, [this, button] { ChooseCommand(button); });
    RadioButtons.push_back(button);
  }
  platform::PrepareForm(this);
  SetModalToOwner();
  for (QLineEdit* edit : edits_) connect(edit, &QLineEdit::textChanged, this, &TMasterDlg::CheckOk);
  connect(ui->Notebook1, &QTabWidget::currentChanged, this, &TMasterDlg::PageChanged);
  connect(ui->Button1, &QPushButton::clicked, this, &TMasterDlg::Button1Click);
  ui->Notebook1->setCurrentIndex(kPageMain);
  // Selecting the page that is already current sends no signal, hence the direct call.
  PageChanged();
  CheckOk();
}

TMasterDlg::~TMasterDlg() = default;

void TMasterDlg::PageChanged() {
  for (QRadioButton* button : RadioButtons) {
    // An exclusive radio button refuses to be unticked, so exclusivity is lifted for the moment.
    // setChecked sends no clicked signal, so ChooseCommand does not run.
    button->setAutoExclusive(false);
    button->setChecked(false);
    button->setAutoExclusive(true);
  }
}

void TMasterDlg::ChooseCommand(QRadioButton* button) {
  const ConsoleCommand* command = CommandOfTag(platform::Tag(button));
  if (!command || !button->isEnabled()) return;
  number_ = lobby::CommandNumber(command->Tag);
  for (std::size_t i = 0; i < labels_.size(); ++i) {
    const std::string label = command->Labels[i];
    labels_[i]->setText(Q(label));
    edits_[i]->setEnabled(!label.empty());
    // A password typed for a new account is never shown.
    edits_[i]->setEchoMode(label == "Password" ? QLineEdit::Password : QLineEdit::Normal);
  }
  if (edits_[0]->isEnabled()) edits_[0]->setFocus();
  CheckOk();
}

void TMasterDlg::CheckOk() {
  bool ok = number_ >= 0;
  for (QLineEdit* edit : edits_)
    if (edit->isEnabled() && edit->text().isEmpty()) ok = false;
  ui->Button1->setEnabled(ok);
}

void TMasterDlg::Button1Click() {
  if (!ui->Button1->isEnabled()) return;
  std::vector<std::string> parameters;
  for (QLineEdit* edit : edits_)
    if (edit->isEnabled()) parameters.push_back(B(edit->text()));
  result_ = ConsoleResult(number_, parameters);
  SetModalResult(platform::mrOk);
}

void ActOnConsoleResult(const std::string& result) {
  const std::size_t colon = result.find(':');
  const auto code = ParseInt(result.substr(0, colon));
  // The first colon alone splits, so "5:A:B" gives code 5 and argument "A:B". Text without a colon
  // or without a number is dropped.
  if (!code || colon == std::string::npos) return;
  const std::string argument = result.substr(colon + 1);
  const auto ranking = [](const std::string& command) {
    if (RankingPage) RankingPage->Request(command, false);
    else net::Outgoing.Command(command);
  };
  switch (*code) {
    case kCodeRanking: ranking("@Class:" + argument); break;
    case kCodeRankingExperience: ranking("@ClassE:" + argument); break;
    case kCodeRankingCountry: ranking("@ClassP:" + argument); break;
    case kCodePlayerMatches:
      UnfinishedOpponents.clear();
      net::Outgoing.Command("@Match:" + argument);
      // The server gets the whole argument; just the remembered name is cut. UnfinishedMatches
      // then holds PendingListText as its single line.
      OperatorWatchedPlayer = argument.substr(0, kWatchedPlayerMax);
      UnfinishedMatches = {PendingListText};
      net::FetchUnfinished = false;
      break;
    case kCodeMails: net::Outgoing.Command("@GetMess:" + argument); break;
    case kCodeDebug:
      if (net::ConnectDlg) net::ConnectDlg->show();
      if (PubDlg) PubDlg->show();
      if (ServDlg && ServDlg->ui->Notebook1->count() > kDebugPage) ServDlg->ui->Notebook1->setCurrentIndex(kDebugPage);
      break;
    case kCodePing: {
      const std::string me = ServDlg ? B(ServDlg->ui->Edit1->text()) : Nickname;
      net::Outgoing.Command("@STo:" + argument + ":#Ping:" + me + ":" + std::to_string(net::TickCountNow()));
      break;
    }
    case kCodeSeePosition:
      if (ViewDlg) ViewDlg->Present("1:" + argument);
      break;
    // The whole result goes on, number included: "n:X" is sent as "@Master:n:X".
    default: net::Outgoing.Command("@Master:" + result);
  }
}

void Master1Click(QWidget* owner) {
  const int level = net::OperatorLevel;
  if (!ConsoleGranted(level) || !net::Connected) return;
  std::string result;
  {
    TMasterDlg dialog(level, owner);
    if (board::MainForm) board::MainForm->PlaceDialog(&dialog);
    if (dialog.exec() != platform::mrOk) return;
    // Copied out because the dialog ends with this block, before the result is acted on.
    result = dialog.Result();
  }
  // The grant may have changed while the console was open.
  if (net::OperatorLevel != level || !net::Connected) return;
  ActOnConsoleResult(result);
}

void InstallOperatorConsole(TServDlg* lobby) {
  QAction* master = lobby->PopupMenu1->addAction("Master");
  master->setObjectName("Master1");
  master->setVisible(false);
  QObject::connect(master, &QAction::triggered, lobby, [lobby] { Master1Click(lobby); });
  // The item stays hidden until this hook runs. The board's item is looked up by name at each
  // call, so a board made later is still found.
  net::Windows.ShowOperatorMenu = [master] {
    master->setVisible(true);
    if (board::MainForm)
      if (auto* item = board::MainForm->findChild<QAction*>("Master1")) item->setVisible(master->isVisible());
  };
  board::BoardCommands.OperatorConsole = [](QWidget* board) { Master1Click(board); };
}

}  // namespace lobby
