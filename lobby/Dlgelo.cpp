/*
 * Forecasts ratings on two pages, with the widgets as the only storage: each page parses its own
 * fields, calls the Elo functions and writes the results into labels. ShowEloCalculator and
 * Elo1Click fill the fields of the shared EloDlg from the lobby's records or the board's match,
 * place it and run it modally. Showing the dialog computes both pages once, and after that every
 * edit recomputes its page. Both entry functions return without effect while EloDlg is null.
 */
#include "lobby/Dlgelo.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include <cstdlib>
#include <optional>

#include "board/MainForm.h"
#include "engine/GameState.h"
#include "components/FormCatalog.h"
#include "engine/Folders.h"
#include "lobby/Dlgserv.h"
#include "lobby/WindowLanguage.h"
#include "lobby/base/Elo.h"
#include "lobby/base/Players.h"
#include "lobby/base/Preferences.h"
#include "lobby/base/Text.h"
#include "net/Commands.h"
#include "net/MatchMessages.h"
#include "platform/Form.h"
#include "platform/Text.h"
#include "ui_Dlgelo.h"
#include "ui_Dlgserv.h"

namespace lobby {

TEloDlg* EloDlg = nullptr;

namespace {

QString Q(std::string_view text) { return platform::ToQString(text); }
std::string B(const QString& text) { return platform::FromQString(text); }

// Takes a fraction, not a percentage: 0.5 gives "50.0%", and 0.056 gives " 5.6%", padded to four
// characters before the sign.
QString Percent(double chance) { return QString::asprintf("%4.1f%%", chance * 100); }

}  // namespace

// The factory only builds an instance and does not assign it to EloDlg. The key is the same name
// the constructor passes to TranslateLobbyWindow.
static const components::FormRegistration registration{{"elo.US"}, [] { return std::make_unique<TEloDlg>(); }};

TEloDlg::TEloDlg(QWidget* owner) : platform::Dialog(owner), ui(std::make_unique<Ui::TEloDlg>()) {
  ui->setupUi(this);
  platform::PrepareForm(this);
  SetModalToOwner();
  setWindowFlags(windowFlags() & ~(Qt::WindowContextHelpButtonHint | Qt::WindowMinMaxButtonsHint));
  TranslateLobbyWindow(this, "elo.US");
  connect(ui->SpinEdit7, qOverload<int>(&QSpinBox::valueChanged), this, &TEloDlg::SpinEdit7Change);
  // The first page takes its ratings and experience from labels, which emit no change signal, so a
  // mouse release on one of them recomputes the page through eventFilter.
  for (QLabel* label : {ui->Label22, ui->Label24, ui->Label35}) label->installEventFilter(this);
  // An emptied field is skipped, so the last results stay on screen while the user types a new
  // number.
  for (QLineEdit* edit : {ui->Edit1, ui->Edit2})
    connect(edit, &QLineEdit::textChanged, this, [this, edit] {
      if (!edit->text().isEmpty()) SpinEdit1Change();
    });
  for (QSpinBox* spin : {ui->SpinEdit3, ui->SpinEdit4, ui->SpinEdit5})
    connect(spin, qOverload<int>(&QSpinBox::valueChanged), this, [this, spin] {
      if (!spin->text().isEmpty()) SpinEdit1Change();
    });
}

TEloDlg::~TEloDlg() {
  // The test matters because other instances can exist: destroying one of them must not clear the
  // pointer to the shared dialog.
  if (EloDlg == this) EloDlg = nullptr;
}

void TEloDlg::showEvent(QShowEvent* event) {
  platform::Dialog::showEvent(event);
  // Needed at each showing: the entry functions set labels, which signal nothing, and a spin box
  // given the value it already had emits no change either.
  SpinEdit7Change();
  SpinEdit1Change();
}

bool TEloDlg::eventFilter(QObject* watched, QEvent* event) {
  // The event still goes on to the base class, so recomputing does not swallow the click.
  if (event->type() == QEvent::MouseButtonRelease) SpinEdit7Change();
  return platform::Dialog::eventFilter(watched, event);
}

// A text that is not a number ends the recomputation where it stands.
void TEloDlg::SpinEdit7Change() {
  const auto mine = ParseDecimal(B(ui->Label22->text()));
  const auto theirs = ParseDecimal(B(ui->Label35->text()));
  const auto experience = ParseInt(B(ui->Label24->text()));
  if (!mine || !theirs || !experience) return;
  const int length = ui->SpinEdit7->value();
  ui->Label34->setText(Percent(EloWinningChance(*mine, *theirs, length)));
  // EloAfterMatch overwrites its two ratings, so it works on copies and the parsed values stay
  // available for the differences and the second call.
  double me = *mine, opponent = *theirs;
  // The winner comes first: this call gives the user's gain, the swapped one below his loss. The
  // opponent's experience is passed as 0, and only the user's new rating is read back.
  EloAfterMatch(me, opponent, *experience, 0, length);
  ui->Label30->setText(Q(FormatRating(me) + "     (+" + FormatRating(me - *mine) + ")"));
  me = *mine;
  opponent = *theirs;
  EloAfterMatch(opponent, me, 0, *experience, length);
  ui->Label31->setText(Q(FormatRating(me) + "     (" + FormatRating(me - *mine) + ")"));
}

// Labels 7 to 10 show both players if the first wins, labels 15 to 18 if the second wins. A rating
// that does not parse returns before any label changes, so old results remain as a whole.
void TEloDlg::SpinEdit1Change() {
  const auto first = ParseDecimal(B(ui->Edit1->text()));
  const auto second = ParseDecimal(B(ui->Edit2->text()));
  if (!first || !second) return;
  const int e1 = ui->SpinEdit3->value(), e2 = ui->SpinEdit4->value(), length = ui->SpinEdit5->value();
  const double chance = EloWinningChance(*first, *second, length);
  ui->Label14->setText(Percent(chance));
  // One of the two must win, so the second chance is the complement: 0.62 shows as 62.0% and
  // 38.0%.
  ui->Label5->setText(Percent(1 - chance));
  double r1 = *first, r2 = *second;
  EloAfterMatch(r1, r2, e1, e2, length);
  ui->Label7->setText(Q(FormatRating(r1)));
  ui->Label8->setText(Q(FormatRating(r2)));
  ui->Label9->setText(Q("+" + FormatRating(r1 - *first)));
  ui->Label10->setText(Q(FormatRating(r2 - *second)));
  // The first call has changed both ratings; without this reset the second outcome would start
  // from the first one's result.
  r1 = *first;
  r2 = *second;
  EloAfterMatch(r2, r1, e2, e1, length);
  ui->Label15->setText(Q(FormatRating(r1)));
  ui->Label16->setText(Q(FormatRating(r2)));
  ui->Label17->setText(Q(FormatRating(r1 - *first)));
  ui->Label18->setText(Q("+" + FormatRating(r2 - *second)));
}

// The parameters describe the opponent. The user is looked up by the nickname in the lobby window;
// when he is not found, page one takes 1500 and 0, while Edit1 and SpinEdit3 keep what they held.
void ShowEloCalculator(int experience, int length, double rating) {
  if (!EloDlg) return;
  Ui::TEloDlg& ui = *EloDlg->ui;
  const std::string chosen = FormatRating(rating);
  ui.Label35->setText(Q(chosen));
  const std::string me = ServDlg ? B(ServDlg->ui->Edit1->text()) : std::string();
  if (const auto own = FindPlayer(me)) {
    ui.Label22->setText(Q(FormatRating(own->Elo)));
    ui.Label24->setText(QString::number(own->Experience));
    ui.Edit1->setText(Q(FormatRating(own->Elo)));
    ui.SpinEdit3->setValue(own->Experience);
  } else {
    ui.Label22->setText("1500");
    ui.Label24->setText("0");
  }
  // Reads Edit1 after it was filled above. A user at 1500 and a chosen player at 1500 with
  // experience 0 open index 1; the same player with experience 12 opens index 0.
  const bool thisPlayer = B(ui.Edit1->text()) != chosen || experience != 0;
  ui.TabbedNotebook1->setCurrentIndex(thisPlayer ? 0 : 1);
  ui.Edit2->setText(Q(chosen));
  ui.SpinEdit4->setValue(experience);
  // Values above 9998 are codes of special matches, not points: 10001 becomes 1, while 7 stays 7.
  const int shownLength = length > 9998 ? 1 : length;
  ui.SpinEdit5->setValue(shownLength);
  ui.SpinEdit7->setValue(shownLength);
  if (board::MainForm) board::MainForm->PlaceDialog(EloDlg);
  EloDlg->exec();
}

namespace {

// The rating stays text because it goes straight into edit fields, and the server's answer can be
// used without parsing it.
struct EloRecord {
  std::string Elo;
  int Experience = 0;
};

// A player of the match as the lobby knows him; a resumed match against the
// computer plays under a substitute name, so its "Quillmarble" is unknown.
std::optional<EloRecord> KnownPlayer(const std::string& name) {
  if (engine::Game.MatchLength < 0 && name == net::kComputerOpponent) return std::nullopt;
  const auto player = FindPlayer(name);
  if (!player) return std::nullopt;
  return EloRecord{FormatRating(player->Elo), player->Experience};
}

// The server's "@GetElo:" answer: rating ":" experience.
EloRecord ServerEloAnswer() {
  const std::string& answer = net::GetEloAnswer;
  // Without a colon the whole answer is the rating and the experience stays 0. "1623.40:250"
  // splits into "1623.40" and 250.
  const std::size_t colon = answer.find(':');
  EloRecord r{answer.substr(0, colon), 0};
  if (colon != std::string::npos) r.Experience = ParseInt(answer.substr(colon + 1)).value_or(0);
  return r;
}

}  // namespace

void Elo1Click() {
  if (!EloDlg) return;
  Ui::TEloDlg& ui = *EloDlg->ui;
  const engine::GameState& game = engine::Game;
  // The sign of MatchLength serves as the flag; the length itself is recovered below with
  // std::abs.
  const bool resumedAgainstComputer = game.MatchLength < 0;
  // The lobby's record comes first; failing that, the server's answer for a resumed match against
  // the computer, otherwise a beginner's 1500.00 and 0.
  const auto record = [&](const std::string& name) {
    if (const auto known = KnownPlayer(name)) return *known;
    return resumedAgainstComputer ? ServerEloAnswer() : EloRecord{"1500.00", 0};
  };
  const EloRecord first = record(game.PlayerName[0]), second = record(game.PlayerName[1]);
  // Each assignment can trigger a recomputation from half-updated fields. That does no lasting
  // harm, as showEvent computes again once all of them are set.
  ui.Edit1->setText(Q(first.Elo));
  ui.SpinEdit3->setValue(first.Experience);
  ui.Edit2->setText(Q(second.Elo));
  ui.SpinEdit4->setValue(second.Experience);
  // An unrated match's code carries its length above 20000.
  int length = std::abs(game.MatchLength);
  // A MatchLength of -20007 becomes 20007 above and 7 here; 5 stays 5.
  if (length > 20000) length -= 20000;
  ui.SpinEdit5->setValue(length);
  ui.SpinEdit7->setValue(length);
  if (board::MainForm) board::MainForm->PlaceDialog(EloDlg);
  // A spectator stays on this page and the first page's labels are left as they were; a player is
  // moved to his own page below.
  ui.TabbedNotebook1->setCurrentWidget(ui.TabOther);
  if (!game.Spectator) {
    ui.TabbedNotebook1->setCurrentWidget(ui.TabPlayer);
    const std::string me = ServDlg ? B(ServDlg->ui->Edit1->text()) : std::string();
    if (const auto own = FindPlayer(me)) {
      ui.Label22->setText(Q(FormatRating(own->Elo)));
      ui.Label24->setText(QString::number(own->Experience));
    }
    const auto opponent = KnownPlayer(game.OpponentName);
    ui.Label35->setText(Q(opponent ? opponent->Elo : ServerEloAnswer().Elo));
  }
  EloDlg->exec();
}

}  // namespace lobby
