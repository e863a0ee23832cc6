/*
 * Carries match invitations both ways through one dialog with several pages. ComposeInvitation
 * opens it to invite a player, PollInvitations to answer the first line of ReceivedInvitations;
 * each keeps the dialog on its stack, publishes it as InvDlg while exec runs and then acts on the
 * modal result. A received proposal can turn into a counter-proposal inside the same dialog.
 * Meanwhile the functions set by InstallInvitationHooks let the network and the lobby turn its
 * page, refresh its counters or close it through InvDlg, which is null when no dialog is open.
 */
#include "lobby/Dlginv.h"

#include <QStyledItemDelegate>
#include <QStylePainter>

#include "board/MainForm.h"
#include "lobby/Install.h"

#include <QLabel>
#include <QComboBox>
#include <QShowEvent>
#include <QTimer>

#include "components/FormCatalog.h"
#include "components/Translate.h"
#include "engine/Folders.h"
#include "engine/Operations.h"
#include "engine/Settings.h"
#include "lobby/Dlgchat.h"
#include "lobby/Dlgserv.h"
#include "lobby/LobbyOps.h"
#include "lobby/WindowLanguage.h"
#include "lobby/base/ActionNames.h"
#include "lobby/base/Hooks.h"
#include "lobby/base/Preferences.h"
#include "lobby/base/Sorts.h"
#include "lobby/base/Text.h"
#include "net/Commands.h"
#include "net/Notices.h"
#include "net/Outgoing.h"
#include "platform/Form.h"
#include "platform/Text.h"
#include "net/Windows.h"
#include "ui_Dlginv.h"
#include "ui_Dlgserv.h"

namespace lobby {

// Points to a local variable of ComposeInvitation or PollInvitations, so it is valid only while
// that function runs. Being non-null also keeps PollInvitations from opening a second dialog.
TInvDlg* InvDlg = nullptr;
// A non-empty line makes ComposeInvitation resume that match instead of inviting the selected
// player. It is cleared before the dialog runs, so that the next call is an ordinary invitation.
std::string ResumeLine;

namespace {

constexpr std::size_t kInvitationTextMax = 150;

QString Q(std::string_view text) { return platform::ToQString(text); }
std::string B(const QString& text) { return platform::FromQString(text); }

// Empty when the mark is missing, whereas UpTo then returns the whole text. Both use the first
// occurrence and return views into the argument, which must outlive them: for "Bob:7", After gives
// "7" and UpTo gives "Bob".
std::string_view After(std::string_view text, char mark) {
  const std::size_t at = text.find(mark);
  return at == std::string_view::npos ? std::string_view() : text.substr(at + 1);
}
std::string_view UpTo(std::string_view text, char mark) { return text.substr(0, text.find(mark)); }

// The opponent of an unfinished line as the invitation compares it: after
// the first ":" up to the first ">", without the tournament part.
std::string ResumeOpponent(std::string_view line) { return TrimCopy(UpTo(UpTo(After(line, ':'), '>'), '%')); }

// An unknown player counts as a beginner with 1500 and 0, so the callers need no separate case.
std::pair<double, double> RatingOf(const std::string& name) {
  const auto r = FindPlayer(name);
  return r ? std::pair<double, double>{r->Elo, r->Experience} : std::pair<double, double>{1500, 0};
}

// Cuts again after the conversion, since the limit while typing counts QString characters and this
// one counts chars of the std::string.
std::string MemoText(const QPlainTextEdit* memo) { return B(memo->toPlainText()).substr(0, kInvitationTextMax); }

// The text of a proposal's length on the received page; false when the
// code is not one of the known ones above 9998.
std::string ProposalText(const std::string& codeText, bool* special) {
  // Text that is not a number counts as 0 and takes the ordinary branch, where it is shown as
  // written.
  const int n = ParseInt(codeText).value_or(0);
  *special = n >= 9999;
  if (n < 9999) return TrimCopy(codeText) + " " + MessageText(83);
  if (n == 9999) return MessageText(295);
  if (n == 10000) return "HyperGammon";
  if (n == 10001) return "NackGammon";
  // Button4Click builds these codes as 20000 plus the length, so 7 points travel as 20007. An
  // unknown code gives an empty text, and PollInvitations then leaves Label10 alone.
  if (UnratedLength(n) > 0) return std::to_string(UnratedLength(n)) + " " + MessageText(83) + " " + MessageText(337);
  return {};
}

}  // namespace

namespace {

// What a resumable match's line shows: its score, as the lobby writes
// scores, not the server's line.
QString ResumeChoiceText(const QString& line) {
  // Skips past the first ":" and then past the first ">" after it; the score begins there.
  return Q(TrimCopy(FormatMatchScore(Trim(After(After(B(line), ':'), '>')), false)));
}

// Changes only what is painted. The item keeps the server's line, which Button4Click and
// ComposeInvitation still parse for the match number.
class ResumeChoiceDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    option->text = ResumeChoiceText(option->text);
  }
};

// The closed combo shows the chosen line the same way.
class ResumeChoicePaint : public QObject {
 public:
  // The box is the parent and deletes this object, so the constructor can create it without
  // keeping a pointer.
  explicit ResumeChoicePaint(QComboBox* box) : QObject(box), box_(box) { box->installEventFilter(this); }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    // Other events pass through. A paint event is drawn here and reported as handled, otherwise
    // the combo would paint the raw line over it.
    if (event->type() != QEvent::Paint) return false;
    QStylePainter painter(box_);
    QStyleOptionComboBox option;
    option.initFrom(box_);
    option.editable = false;
    option.currentText = box_->currentIndex() >= 0 ? ResumeChoiceText(box_->currentText()) : QString();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
    return true;
  }

 private:
  QComboBox* box_;
};

}  // namespace

TInvDlg::TInvDlg(QWidget* owner) : platform::Dialog(owner), ui(std::make_unique<Ui::TInvDlg>()) {
  ui->setupUi(this);
  platform::PrepareForm(this);
  SetModalToOwner();
  // Names and texts of the server and of other players are never markup.
  for (QLabel* label : findChildren<QLabel*>()) label->setTextFormat(Qt::PlainText);
  Timer1 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  // Looks once a second whether the invited player has sent an invitation of his own; see
  // Timer1Timer.
  Timer1->setInterval(1000);
  connect(Timer1, &QTimer::timeout, this, &TInvDlg::Timer1Timer);
  Timer2 = new QTimer(this);
  Timer2->setObjectName("Timer2");
  // One shot shortly after showing, so that the question about an ignored player appears over the
  // open dialog.
  Timer2->setInterval(10);
  Timer2->setSingleShot(true);
  connect(Timer2, &QTimer::timeout, this, &TInvDlg::timer);
  for (QPlainTextEdit* memo : {ui->Memo1, ui->Memo3})
    connect(memo, &QPlainTextEdit::textChanged, memo, [memo] {
      // setPlainText fires textChanged again, but the text then fits and the nested call does
      // nothing. It also resets the cursor, which is put back at the end.
      if (memo->toPlainText().size() > static_cast<int>(kInvitationTextMax)) {
        QString text = memo->toPlainText().left(static_cast<int>(kInvitationTextMax));
        memo->setPlainText(text);
        memo->moveCursor(QTextCursor::End);
      }
    });
  // The six exclude each other by hand. Reacting only to a tick keeps the unticking in
  // RadioButtonClick from calling back.
  for (QRadioButton* r : {ui->RadioButton1, ui->RadioButton2, ui->RadioButton3, ui->RadioButton4, ui->RadioButton5,
                          ui->RadioButton6})
    connect(r, &QRadioButton::toggled, this, [this, r](bool on) {
      if (on) RadioButtonClick(r);
    });
  // Uses activated, which only the user's choice emits, so filling the combo or setting its index
  // in code does not tick RadioButton1.
  connect(ui->ComboBox1, qOverload<int>(&QComboBox::activated), this, [this] { ui->RadioButton1->setChecked(true); });
  ui->ComboBox1->setItemDelegate(new ResumeChoiceDelegate(ui->ComboBox1));
  new ResumeChoicePaint(ui->ComboBox1);
  // Unlike the combo, a spin box also signals when code changes its value. Code that sets the two
  // lengths must therefore tick the wanted radio button afterwards, as ComposeInvitation does.
  connect(ui->SpinEdit1, qOverload<int>(&QSpinBox::valueChanged), this, [this] { ui->RadioButton2->setChecked(true); });
  connect(ui->SpinEdit2, qOverload<int>(&QSpinBox::valueChanged), this, [this] { ui->RadioButton6->setChecked(true); });
  connect(ui->Button4, &QPushButton::clicked, this, &TInvDlg::Button4Click);
  connect(ui->Button6, &QPushButton::clicked, this, &TInvDlg::Button6Click);
  connect(ui->Button9, &QPushButton::clicked, this, &TInvDlg::Button9Click);
  connect(ui->Button12, &QPushButton::clicked, this, &TInvDlg::Button12Click);
  connect(ui->Button10, &QPushButton::clicked, this, [this] {
    const auto [elo, experience] = RatingOf(TrimCopy(B(ui->Label15->text())));
    int length = ui->SpinEdit1->value();
    if (ui->RadioButton1->isChecked()) {
      const std::string line = B(ui->ComboBox1->currentText());
      // A resumed match keeps its own length, found in brackets: "[7]" gives 7. If that is not a
      // number, the spin box's length stands.
      length = ParseInt(UpTo(After(line, '['), ']')).value_or(length);
    }
    Others.ShowEloCalculator(static_cast<int>(experience), length, elo);
  });
  connect(ui->Button11, &QPushButton::clicked, this, [this] {
    const auto [elo, experience] = RatingOf(TrimCopy(B(ui->Label4->text())));
    const std::string first = ReceivedInvitations.Lines.empty() ? std::string() : ReceivedInvitations.Lines.front();
    // A resumed match has its code in brackets, a new one between ":" and "$": "Bob:7$hello" gives
    // 7. The views point into first, which must stay alive until the code is parsed.
    const std::string_view code = first.find('#') != std::string::npos ? UpTo(After(first, '['), ']')
                                                                         : UpTo(After(first, ':'), '$');
    Others.ShowEloCalculator(static_cast<int>(experience), ParseInt(code).value_or(1), elo);
  });
  if (TranslateLobbyWindow(this, "Inv.US")) {
    ui->R1->setText("Unrated match (too many elo point difference)");
  }
  // Copied after the translation, so both notices read the same in either language.
  ui->R2->setText(ui->R1->text());
  SetPage(kPageReceived);
  components::ExpandHintBreaks(this);
}

TInvDlg::~TInvDlg() {
  if (InvDlg == this) InvDlg = nullptr;
}

static const components::FormRegistration registration{{"Inv.US"}, [] { return std::make_unique<TInvDlg>(); }};

// The dialog takes the fixed size of the page's minimum size, so each page must define one in the
// form.
void TInvDlg::SetPage(int page) {
  ui->Notebook1->setCurrentIndex(page);
  const QSize size = ui->Notebook1->currentWidget()->minimumSize();
  ui->Notebook1->setGeometry(0, 0, size.width(), size.height());
  setFixedSize(size);
  // Each page has its own size: placed again, the dialog stays centred.
  if (board::MainForm) board::MainForm->PlaceDialog(this);
  // These are the two pages on which Timer1Timer acts; on the others its tick returns at once.
  if (page == kPageCompose || page == kPageCancelled) Timer1->start();
}

int TInvDlg::Page() const { return ui->Notebook1->currentIndex(); }

void TInvDlg::showEvent(QShowEvent* event) {
  platform::Dialog::showEvent(event);
  // Reads the names in Label15 and Label4, so whoever opens the dialog must fill them before exec.
  UpdateRatedChoice();
  Timer2->start();
  Timer1->start();
}

void TInvDlg::RadioButtonClick(QObject* ticked) {
  for (QRadioButton* r : {ui->RadioButton1, ui->RadioButton2, ui->RadioButton3, ui->RadioButton4, ui->RadioButton5,
                          ui->RadioButton6})
    if (r != ticked) r->setChecked(false);
}

// Decides whether RadioButton2, the rated match, may be offered, by comparing the user's rating
// and experience with those of the invited player. It runs at each showing and again when a
// received invitation becomes a counter-proposal.
void TInvDlg::UpdateRatedChoice() {
  const std::string invited = TrimCopy(B(ui->Label15->text()));
  const auto [myElo, myExp] = RatingOf(Nickname);
  const auto [hisElo, hisExp] = RatingOf(invited);
  const bool check = InvitationRatingCheck(myElo, hisElo, myExp, hisExp, net::RatedThresholds);
  // The computer is never offered a rated match, whatever the ratings. The notice R2 depends on
  // the rating check alone and so stays hidden in that case.
  const bool allowed = check && UpperCase(invited) != "QUILLMARBLE";
  ui->R2->setVisible(!check);
  for (QWidget* w : std::initializer_list<QWidget*>{ui->RadioButton2, ui->SpinEdit1, ui->Label1}) w->setEnabled(allowed);
  // A ticked RadioButton1, the resumed match, is left alone. Otherwise the choice moves to
  // RadioButton2 when it is allowed and to RadioButton6 when it is not.
  if (!ui->RadioButton1->isChecked() && allowed) ui->RadioButton2->setChecked(true);
  if (!allowed) {
    ui->Panel8->show();
    if (!ui->RadioButton1->isChecked()) ui->RadioButton6->setChecked(true);
  }
  const std::string inviter = TrimCopy(B(ui->Label4->text()));
  const auto [inviterElo, inviterExp] = RatingOf(inviter);
  // The same check for the received page, against the inviter. With no inviter set the notice
  // stays hidden.
  ui->R1->setVisible(!inviter.empty() && !InvitationRatingCheck(myElo, inviterElo, myExp, inviterExp, net::RatedThresholds));
}

// Names are compared without regard to case and placeholder lines are skipped. The list is rebuilt
// each time, and the returned count tells callers whether resuming can be offered.
int TInvDlg::FillResumableMatches(const std::string& name) {
  ui->ComboBox1->clear();
  const std::string upper = UpperCase(name);
  for (const std::string& line : UnfinishedMatches)
    if (!IsPlaceholderLine(line) && UpperCase(ResumeOpponent(line)) == upper) ui->ComboBox1->addItem(Q(line));
  return ui->ComboBox1->count();
}

void TInvDlg::Button4Click() {
  const std::string invited = TrimCopy(B(ui->Label15->text()));
  // A counter-proposal first drops the invitation it answers, here and on the server. That line is
  // the first of the list, since PollInvitations shows the first one and new proposals must not be
  // confused with it.
  if (CounterProposal) {
    ReceivedInvitations.Delete(0);
    net::Outgoing.Command("@CancelInv:" + invited);
  }
  // Stays -1 when none of the five kinds is ticked, which means resuming the match in the combo.
  // RadioButton2 with 7 gives 7, RadioButton6 with 7 gives 20007.
  int code = -1;
  if (ui->RadioButton6->isChecked()) code = 20000 + ui->SpinEdit2->value();
  else if (ui->RadioButton5->isChecked()) code = 10001;
  else if (ui->RadioButton4->isChecked()) code = 10000;
  else if (ui->RadioButton3->isChecked()) code = 9999;
  else if (ui->RadioButton2->isChecked()) code = ui->SpinEdit1->value();
  // The waiting page keeps its own copy of the name; the InvitationWaitingFor hook reads it from
  // there.
  ui->Label7->setText(ui->Label15->text());
  if (code < 0) {
    const std::string line = B(ui->ComboBox1->currentText());
    const std::size_t colon = line.find(':');
    const auto number = ParseInt(line.substr(0, colon));
    // A line without a colon or a leading match number stops here, before a replay is sent or the
    // page is turned.
    if (colon == std::string::npos || !number) return;
    // Skips the colon and the character after it. The size test keeps substr from starting beyond
    // the end, which would throw.
    const std::string rest = line.size() > colon + 2 ? line.substr(colon + 2) : std::string();
    net::SendReplay(*number, rest, MemoText(ui->Memo1));
    std::string sentLine = rest;
    // Gives the entry the "name:" start of an ordinary one: "Bob x" with match number 12 is
    // recorded as "Bob:x:#12".
    if (const std::size_t blank = sentLine.find(' '); blank != std::string::npos) sentLine[blank] = ':';
    SentInvitations.Lines.push_back(sentLine + ":#" + std::to_string(*number));
    ui->Label13->setText(Q(FormatMatchScore(After(line, '>'), false)));
    ui->Label12->setText(Q(MessageText(82)));
  } else {
    SentInvitations.Lines.push_back(invited + ":" + std::to_string(code));
    std::string length;
    if (code <= 21) length = std::to_string(code) + " " + MessageText(83);
    else if (code == 9999) length = MessageText(295);
    else if (code == 10000) length = "HyperGammon";
    else if (code == 10001) length = "NackGammon";
    else length = std::to_string(UnratedLength(code)) + " " + MessageText(83);
    ui->Label13->setText(Q(length));
    net::SendInvitation(invited, code, MemoText(ui->Memo1));
    ui->Label14->setText(Q(MessageText(84)));
    ui->Label14->setStyleSheet({});
    ui->Button6->setText(Q(MessageText(85)));
  }
  SetPage(kPageWaiting);
  // Comes last, so the texts it sets on Label14 and Button6 are the ones the waiting page shows.
  UpdateCounters();
}

// Withdraws the invitation on the server. Neither opener reacts to mrCancel, so nothing more is
// sent once the dialog closes.
void TInvDlg::Button6Click() {
  net::Outgoing.Command("@CancelInv:" + TrimCopy(B(ui->Label15->text())));
  SetModalResult(platform::mrCancel);
}

void TInvDlg::Button9Click() {
  const std::string inviter = TrimCopy(B(ui->Label4->text()));
  // The compose page and Button4Click take the player from Label15, so the inviter must be copied
  // there before the page turns.
  ui->Label15->setText(Q(inviter));
  ui->GroupBox4->setTitle(Q(MessageText(274) + inviter));
  ui->GroupBox5->setTitle(Q(MessageText(274) + inviter));
  ui->Label8->setText(Q(inviter + MessageText(86)));
  ui->Label9->setText(Q(inviter + MessageText(87)));
  // Unfinished matches with the inviter are offered first; without one, both resume controls are
  // disabled and a new match is ticked.
  const bool some = FillResumableMatches(inviter) > 0;
  ui->RadioButton1->setEnabled(some);
  ui->ComboBox1->setEnabled(some);
  if (some) {
    ui->RadioButton1->setChecked(true);
    ui->ComboBox1->setCurrentIndex(0);
  } else {
    ui->RadioButton2->setChecked(true);
  }
  // Set before the page turns. The inviter's line is still first in the list and matches Label15,
  // so without this flag Timer1Timer would close the dialog on its next tick.
  CounterProposal = true;
  SetPage(kPageCompose);
  // Runs after the choice above: it keeps a resumed match but may move RadioButton2 to
  // RadioButton6 when the ratings are too far apart.
  UpdateRatedChoice();
}

// Opening Panel8 moves a rated choice to RadioButton6; closing it goes back to RadioButton2 if
// that is enabled. A dialog opened to resume a match keeps its choice in both cases.
void TInvDlg::Button12Click() {
  const bool show = !ui->Panel8->isVisible();
  ui->Panel8->setVisible(show);
  if (show && ui->RadioButton2->isChecked() && !Resuming) ui->RadioButton6->setChecked(true);
  if (!show && ui->RadioButton2->isEnabled() && !Resuming) ui->RadioButton2->setChecked(true);
}

// Catches invitations that cross. If the first received one comes from the player being invited,
// the dialog closes with mrResult4, and ComposeInvitation then calls PollInvitations to show it.
void TInvDlg::Timer1Timer() {
  if (Page() != kPageCompose && Page() != kPageCancelled) return;
  if (CounterProposal || ReceivedInvitations.Lines.empty()) return;
  const std::string from = UpperCase(TrimCopy(UpTo(ReceivedInvitations.Lines.front(), ':')));
  if (from == UpperCase(TrimCopy(B(ui->Label15->text())))) SetModalResult(platform::mrResult4);
}

// Asks about a player on the ignore list; the answer 1 ends the dialog. On the received page the
// result is mrRefuse, which makes PollInvitations send a refusal; on the compose page it is
// mrCancel, as nothing has been sent yet.
void TInvDlg::timer() {
  if (Page() == kPageReceived && IsIgnoredPlayer(TrimCopy(B(ui->Label4->text())))) {
    if (engine::Ops.ShowMessage(MessageText(318), 3) == 1) SetModalResult(platform::mrRefuse);
  } else if (Page() == kPageCompose && IsIgnoredPlayer(TrimCopy(B(ui->Label15->text())))) {
    if (engine::Ops.ShowMessage(MessageText(318), 3) == 1) SetModalResult(platform::mrCancel);
  }
}

// Shows in red how many received invitations are waiting, or the normal waiting text in black when
// there are none. Button6 changes its caption to match.
void TInvDlg::UpdateCounters() {
  if (!ReceivedInvitations.Lines.empty()) {
    ui->Label14->setText(Q(FormatMessage(187, {static_cast<long long>(ReceivedInvitations.Lines.size())})));
    ui->Label14->setStyleSheet("color: red");
    ui->Button6->setText(Q(MessageText(188)));
  } else {
    ui->Label14->setText(Q(MessageText(84)));
    ui->Label14->setStyleSheet("color: black");
    ui->Button6->setText(Q(MessageText(189)));
  }
}

// ---------------------------------------------------------------- the lobby's side

void ComposeInvitation(QWidget* owner, const std::string& selected) {
  std::string invited = selected;
  const bool resuming = !ResumeLine.empty();
  // A line to resume takes precedence over the selected player, so the selection is dropped and
  // the opponent is looked up from the line.
  if (resuming) {
    invited.clear();
    const std::string opponent = UnfinishedOpponent(ResumeLine);
    if (ServDlg) {
      const int at = ServDlg->IndexInLListBox(opponent);
      if (at >= 0) {
        ServDlg->ui->LListBox1->setCurrentRow(at);
        // The row number serves both the list widget and VisiblePlayers, so the two must keep the
        // same order.
        invited = ServDlg->VisiblePlayers()[static_cast<std::size_t>(at)].Text;
      }
    }
    // With "[-" in the line, the name is taken from the line itself, so this opponent need not be
    // in the lobby's list.
    if (invited.empty() && ResumeLine.find("[-") != std::string::npos)
      invited = TrimCopy(UpTo(After(ResumeLine, ':'), '>'));
    if (invited.empty()) {
      engine::Ops.ShowMessage(MessageText(125), 4);
      // Cleared here too; otherwise the next ordinary invitation would be taken for a resumption
      // of this match.
      ResumeLine.clear();
      return;
    }
  }
  if (invited.empty()) return;
  const bool computer = UpperCase(TrimCopy(invited)) == "QUILLMARBLE";
  // The kinds of match offered against the computer depend on the unfinished ones, so nothing
  // opens while that list is still loading.
  if (computer && !UnfinishedMatches.empty() && UnfinishedMatches.front() == PendingListText) {
    engine::Ops.ShowMessage(MessageText(312), 0);
    return;
  }
  TInvDlg dialog(owner);
  InvDlg = &dialog;
  Ui::TInvDlg& ui = *dialog.ui;
  const std::string name = TrimCopy(invited);
  ui.Label15->setText(Q(name));
  ui.GroupBox4->setTitle(Q(MessageText(274) + name));
  ui.GroupBox5->setTitle(Q(MessageText(274) + name));
  ui.Label8->setText(Q(name + MessageText(126)));
  ui.Label9->setText(Q(name + MessageText(127)));
  ui.SpinEdit1->setValue(LastMatchLength);
  ui.SpinEdit2->setValue(LastMatchLength);
  ui.Memo3->setFocus();
  if (dialog.FillResumableMatches(name) > 0) {
    ui.RadioButton1->setEnabled(true);
    ui.ComboBox1->setEnabled(true);
    ui.RadioButton1->setChecked(true);
    ui.ComboBox1->setCurrentIndex(0);
    if (resuming) {
      // The head keeps its colon, so a match numbered 1 gives "1:" and does not match a line
      // starting with "12:".
      const std::string head = ResumeLine.substr(0, ResumeLine.find(':') + 1);
      for (int i = 0; i < ui.ComboBox1->count(); ++i)
        if (B(ui.ComboBox1->itemText(i)).rfind(head, 0) == 0) {
          ui.ComboBox1->setCurrentIndex(i);
          break;
        }
    } else {
      // The user asked for a new match although unfinished ones exist; the message comes before
      // the dialog, where resuming is already ticked.
      engine::Ops.ShowMessage(MessageText(128), 4);
    }
  } else {
    ui.RadioButton2->setChecked(true);
  }
  if (computer) {
    // An unfinished match against the computer blocks starting another of the same kind. The codes
    // are tested from special to general: "[20007" disables RadioButton6, and a line matching none
    // of them disables the rated choice.
    for (const std::string& line : UnfinishedMatches) {
      if (line.find("Quillmarble") == std::string::npos) continue;
      if (line.find("9999") != std::string::npos) ui.RadioButton3->setEnabled(false);
      else if (line.find("[10000") != std::string::npos) ui.RadioButton4->setEnabled(false);
      else if (line.find("[10001") != std::string::npos) ui.RadioButton5->setEnabled(false);
      else if (line.find("[200") != std::string::npos) ui.RadioButton6->setEnabled(false);
      else ui.RadioButton2->setEnabled(false);
    }
  }
  // Button12Click reads this flag to leave the resumed match ticked when Panel8 opens or closes.
  dialog.Resuming = resuming;
  ResumeLine.clear();
  dialog.SetPage(kPageCompose);
  dialog.CounterProposal = false;
  const int result = dialog.exec();
  // Kept even when the dialog was cancelled, so the next invitation starts with the length last
  // shown.
  LastMatchLength = ui.SpinEdit1->value();
  // Must come before PollInvitations, which returns at once while InvDlg is set.
  InvDlg = nullptr;
  if (result == platform::mrResult4) PollInvitations(owner);
}

void PollInvitations(QWidget* owner) {
  const bool resultOpen = net::Windows.ResultDialogOpen();
  // Opens only over a visible lobby or result dialog, and only one at a time. Otherwise the line
  // stays in the list for a later call.
  if (!((ServDlg && ServDlg->isVisible()) || resultOpen) || InvDlg || ReceivedInvitations.Lines.empty()) return;
  TInvDlg dialog(owner);
  InvDlg = &dialog;
  Ui::TInvDlg& ui = *dialog.ui;
  // A copy, because the list can change while the dialog runs; it is compared with the first line
  // again afterwards.
  const std::string line = ReceivedInvitations.Lines.front();
  const std::size_t dollar = line.find('$');
  ui.Memo2->setPlainText(Q(dollar == std::string::npos ? std::string() : line.substr(dollar + 1)));
  // "Bob:7$hello" splits into the proposal "Bob:7" and the text "hello"; without "$" the whole
  // line is the proposal.
  const std::string proposal = line.substr(0, dollar);
  const std::string inviter = TrimCopy(UpTo(proposal, ':'));
  // Tested on the proposal alone, so that a "#" in the inviter's text does not turn a new match
  // into a resumed one.
  const bool resume = proposal.find('#') != std::string::npos;
  if (resume) {
    // From "Bob:x>3-2:#12" this takes "3-2", the part between ">" and the next ":".
    const std::string_view score = UpTo(After(After(proposal, ':'), '>'), ':');
    ui.Label10->setText(Q(TrimCopy(FormatMatchScore(score, true))));
    ui.Label11->setText(Q(MessageText(130)));
  } else {
    bool special = false;
    const std::string text = ProposalText(TrimCopy(After(proposal, ':')), &special);
    if (special) ui.Label11->setText(Q(MessageText(296)));
    if (!text.empty()) ui.Label10->setText(Q(text));
  }
  ui.Label4->setText(Q(inviter));
  dialog.SetPage(kPageReceived);
  InstallInvitationCardClicks(dialog);
  ui.SpinEdit1->setValue(LastMatchLength);
  ui.SpinEdit2->setValue(LastMatchLength);
  ui.Memo3->setFocus();
  const int result = dialog.exec();
  const std::string answer = MemoText(ui.Memo3);
  InvDlg = nullptr;
  // The dialog may have been turned to a counter-proposal, or the inviter
  // may have left meanwhile (his line is gone then).
  const bool stillFirst = !ReceivedInvitations.Lines.empty() && ReceivedInvitations.Lines.front() == line;
  // An answer goes out only if the same line is still first, and the line is removed before it is
  // sent. Results other than mrOk and mrRefuse send nothing from here and leave the list as it is.
  if (result == platform::mrOk && stillFirst) {
    LastMatchLength = ui.SpinEdit1->value();
    ReceivedInvitations.Delete(0);
    if (resume) {
      net::AwaitMatchWith(inviter);
      // For a proposal ending in "#12" and the answer "ok" this sends "@Replay:12$ok".
      net::Outgoing.Command("@Replay:" + std::string(After(proposal, '#')) + "$" + answer);
    } else {
      net::SendPlay(inviter, ParseInt(TrimCopy(After(proposal, ':'))).value_or(0), answer);
    }
  } else if (result == platform::mrRefuse && stillFirst) {
    ReceivedInvitations.Delete(0);
    if (resume) {
      // A refused resumption also names the inviter: "@Refuse:Bob:#12$no".
      net::Outgoing.Command("@Refuse:" + inviter + ":#" + std::string(After(proposal, '#')) + "$" + answer);
    } else {
      net::SendRefuse(inviter, ParseInt(TrimCopy(After(proposal, ':'))).value_or(0), answer);
    }
  }
}

// The lambdas capture nothing and look at InvDlg when called, so one installation serves each
// dialog opened later.
void InstallInvitationHooks() {
  net::Windows.InvitationBeep = [] {
    if (engine::Settings::Sound::BeepI) SystemBeep();
  };
  Hooks.InvitationDialogOpen = [] { return InvDlg != nullptr; };
  // Gives 0 when no dialog is open, which is also the index of the first page;
  // InvitationDialogOpen tells the two apart.
  Hooks.InvitationDialogPage = [] { return InvDlg ? InvDlg->Page() : 0; };
  Hooks.TurnInvitationDialog = [](int page) {
    if (InvDlg) InvDlg->SetPage(page);
  };
  Others.UpdateInvitationCounters = [] {
    if (InvDlg) InvDlg->UpdateCounters();
  };
  net::Windows.InvitationDialogOpen = [] { return InvDlg != nullptr; };
  // Names the invited player only while the waiting page is showing; on other pages the answer is
  // empty, as for no dialog.
  net::Windows.InvitationWaitingFor = [] {
    return InvDlg && InvDlg->Page() == kPageWaiting ? TrimCopy(B(InvDlg->ui->Label7->text())) : std::string();
  };
  // Ends the running exec with the given result, so the function that opened the dialog continues
  // and acts on it.
  net::Windows.CloseInvitationDialog = [](int result) {
    if (InvDlg) InvDlg->SetModalResult(result);
  };
  net::Windows.AppendInviterName = [](const std::string& name) {
    if (InvDlg) InvDlg->ui->Label31->setText(InvDlg->ui->Label31->text() + Q(name));
  };
  // Texts of another player: plain text only.
  net::Windows.ShowInvitationPage = [](int page, const std::string& text) {
    if (!InvDlg) return;
    (page == kPageRefused ? InvDlg->ui->Memo4 : InvDlg->ui->Memo5)->setPlainText(Q(text));
    // Turned last, so the page appears with its text already in place.
    InvDlg->SetPage(page);
  };
  net::Windows.InvitationListsChanged = [] {
    if (InvDlg) InvDlg->UpdateCounters();
  };
}

}  // namespace lobby
