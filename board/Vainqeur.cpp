/*
 * Books a finished game, shows its result and turns the way the dialog closes into the decision to
 * play on. ShowGameResult scores the game into the records held by the dialog itself, so
 * PaintBox1Paint draws the new totals before anything is saved. The match log and the score for
 * the server go out first, then the records are stored if CheckBox1 is ticked, and only then does
 * the dialog run modally. Its modal result, set by a button, by the timer or by an early close
 * request, decides g.NextGame and whether the match is left. DlgVainqeur points at the open dialog
 * for the duration of the call.
 */
#include "board/Vainqeur.h"

#include <QApplication>
#include <QPainter>
#include <QShowEvent>
#include <QTimer>

#include <algorithm>
#include <cstdlib>

#include "components/FormCatalog.h"
#include "components/Translate.h"
#include "engine/Cube.h"
#include "engine/Folders.h"
#include "engine/GameState.h"
#include "engine/MatchSetup.h"
#include "engine/Messages.h"
#include "engine/Operations.h"
#include "engine/Settings.h"
#include "engine/TextRoutines.h"
#include "engine/TurnDriver.h"
#include "platform/Form.h"
#include "platform/Text.h"
#include "ui_Vainqeur.h"

namespace board {

ResultLinks Results;
TDlgVainqeur* DlgVainqeur = nullptr;

namespace {

constexpr int kMsgWinsGame = 20;
constexpr int kMsgResigned = 27;
constexpr int kMsgMatchIn = 223;
constexpr int kMsgPointsUnit = 224;
constexpr int kMsgCrawfordGame = 225;
constexpr int kMsgWinsMatch = 227;
constexpr int kMsgStatistics = 251;
constexpr int kMsgMatchBox = 252;
constexpr int kMsgNextGame = 253;
constexpr int kMsgUnlimited = 295;
constexpr int kMsgUnrated = 337;
constexpr int kMsgOfferRematch = 349;
constexpr int kMsgPoints = 83;
constexpr int kMsgGamesWon = 380;
constexpr int kHistogramMax = 12;
// The statistics file may be held by another program for a moment.
constexpr int kWriteAttempts = 20;
// With 20 attempts the pauses add up to one second before the record is given up.
constexpr int kWriteRetryMs = 50;

std::string Msg(int n) { return engine::Ops.MessageText(n); }
QString QMsg(int n) { return platform::ToQString(Msg(n)); }

std::string Upper(std::string s) {
  // toupper is undefined for negative values, which a plain char above 127 can be, hence the cast
  // to unsigned char.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

engine::MatchLogContext DefaultLogContext() {
  engine::MatchLogContext context;
  context.LoginName = engine::Settings::Net::Login;
  context.SubstituteName = engine::SubstituteName;
  return context;
}

// The local side is played by the computer, or the online game is not a
// person's against the server's computer opponent, or the user watches:
// nobody needs to read the result.
bool ClosesByItself() {
  const engine::GameState& g = engine::Game;
  if (g.Spectator) return true;
  // Without a remote side the game is local and somebody sits at the board, so the dialog waits.
  // This must come before OtherSide, which needs a real side.
  if (g.RemoteSide == engine::kNoSide) return false;
  if (engine::IsComputerSide(engine::OtherSide(g.RemoteSide))) return true;
  const bool anyComputer = engine::IsComputerSide(engine::kWhite) || engine::IsComputerSide(engine::kBlack);
  return anyComputer && g.OpponentName != engine::kServerComputerName;
}

}  // namespace

// The slot is 1 or 2 and is not checked: any other value would index outside the arrays.
void BookScoresGame(engine::ScoresRecord& r, int slot, int cube, int gameValue) {
  const auto i = static_cast<std::size_t>(slot - 1);
  const int points = cube * gameValue;
  ++r.GamesWon[i];
  r.Points[i] = static_cast<std::int16_t>(r.Points[i] + points);
  if (gameValue == 2) ++r.Gammons[i];
  if (gameValue == 3) ++r.Backgammons[i];
  const int h = std::min(points, kHistogramMax);
  // The middle entry is 12; slot 1 counts upwards from it and slot 2 downwards. A gammon on a 4
  // cube is 8 points: entry 20 for slot 1, entry 4 for slot 2. A backgammon on an 8 cube, 24
  // points, is held at 12 and lands in entry 24 or 0.
  ++r.Histogram[static_cast<std::size_t>((slot == 1 ? h : -h) + kHistogramMax)];
}

// ---------------------------------------------------------------- the dialog

TDlgVainqeur::TDlgVainqeur(QWidget* owner, bool translate)
    : platform::Dialog(owner), ui(std::make_unique<Ui::TDlgVainqeur>()) {
  ui->setupUi(this);
  platform::PrepareForm(this);
  Timer1 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  Timer1->setInterval(1000);
  connect(Timer1, &QTimer::timeout, this, &TDlgVainqeur::Timer1Timer);
  connect(ui->Button7, &QPushButton::clicked, this, &TDlgVainqeur::Button7Click);
  ui->PaintBox1->OnPaint = [this](QPainter& p) { PaintBox1Paint(p); };
  FormCreate(translate);
}

TDlgVainqeur::~TDlgVainqeur() {
  // Another instance, such as one built for the form catalogue, must not clear the pointer to the
  // dialog that is open.
  if (DlgVainqeur == this) DlgVainqeur = nullptr;
  // A rematch asked from this dialog starts only while it is open.
  engine::RematchAsked = false;
}

// The catalogue gets an ownerless form that skips translation, whatever language the settings
// hold.
static const components::FormRegistration registration{
    {"gagne.US"}, [] { return std::make_unique<TDlgVainqeur>(nullptr, false); }};

void TDlgVainqeur::FormCreate(bool translate) {
  Translate1 = new components::TTranslate(this);
  Translate1->FileName = (engine::ProgramFolder / "US" / "gagne.US").string();
  // FileName is already in place when setTest runs. Languages below kLanguageEnglish keep the
  // form's built-in texts.
  if (translate && engine::Settings::Display::Langage >= engine::kLanguageEnglish) Translate1->setTest(1);
}

void TDlgVainqeur::showEvent(QShowEvent* event) {
  platform::Dialog::showEvent(event);
  // Starting here rather than in the constructor gives the viewer the full second, however long
  // the booking before it took.
  if (AutoClose) Timer1->start();
}

void TDlgVainqeur::Timer1Timer() {
  // QTimer repeats by default, so it is stopped before the result is set.
  Timer1->stop();
  // In match play ShowGameResult disables Button1 once the match is won, so an unattended dialog
  // answers mrOk between games and mrRefuse, which leaves the match, at its end.
  SetModalResult(ui->Button1->isEnabled() ? platform::mrOk : platform::mrRefuse);
}

void TDlgVainqeur::Button7Click() {
  // Answer 2 drops the request and leaves the button usable for another try.
  if (engine::Ops.ShowMessage(Msg(kMsgOfferRematch), 12) == 2) return;
  // Disabled before sending, so one dialog sends at most one request.
  ui->Button7->setEnabled(false);
  engine::RematchAsked = true;
  const engine::GameState& g = engine::Game;
  // The server's computer opponent is addressed by name and needs the match length; a person is
  // reached through the session id.
  if (g.OpponentName == engine::kServerComputerName)
    Results.SendRaw("@RevancheF:" + g.OpponentName + ":" + std::to_string(g.MatchLength) + "|");
  else
    Results.SendRaw("@SToSP:" + Results.OpponentSessionId() + ":#Revanche:|");
}

void TDlgVainqeur::PaintBox1Paint(QPainter& p) {
  const QFont font = parentWidget() ? parentWidget()->font() : QApplication::font();
  // ShowGameResult may call LeaveMatch before the dialog is painted, so the test does not rest on
  // MatchMode alone.
  if (engine::Game.MatchMode || Match.InUse)
    DrawMatchRecord(p, ui->PaintBox1->width(), engine::Game.RemoteSide != engine::kBlack, Match, font);
  else
    DrawScoresRecord(p, ui->PaintBox1->width(), ui->GroupBox2->height() - ui->PaintBox1->y(), Scores, font);
}

void TDlgVainqeur::OpponentLeft() { ui->Button5->setEnabled(false); }

bool TDlgVainqeur::NewMatchEnabled() const { return ui->Button5->isEnabled(); }

// ---------------------------------------------------------------- drawing

namespace {

void DrawRecordText(QPainter& p, const QString& text, const QRect& rect, const QColor& colour, int align) {
  p.setPen(colour);
  // TextDontClip lets a text wider than its rectangle run on instead of being cut.
  p.drawText(rect, align | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip, text);
}

// The two outer columns keep 10 pixels between them: at width 200 they cover 0 to 94 and 105 to
// 199. The red centre text spans the whole row and is drawn last, so it lies on top where they
// meet.
void DrawRecordRow(QPainter& p, int width, const QString& left, const QString& centre, const QString& right, int y) {
  DrawRecordText(p, left, QRect(QPoint(0, y), QPoint(width / 2 - 5 - 1, y + 15 - 1)), Qt::black, Qt::AlignLeft);
  DrawRecordText(p, right, QRect(QPoint(width / 2 + 5, y), QPoint(width - 1, y + 15 - 1)), Qt::black, Qt::AlignRight);
  DrawRecordText(p, centre, QRect(0, y, width, 15), Qt::red, Qt::AlignHCenter);
}

QFont Sized(QFont font, int points) {
  font.setPointSize(points);
  return font;
}

}  // namespace

void DrawMatchRecord(QPainter& p, int width, bool leftIsSide2, const engine::MatchRecord& record, const QFont& font) {
  p.setFont(font);
  p.setBrush(Qt::NoBrush);
  // Names are replaced in a copy only; the caller's record keeps the real ones for logging and
  // reporting.
  engine::MatchRecord r = record;
  for (std::string& name : r.Name)
    if (name == engine::kServerComputerName && r.MatchLength < 0) name = engine::SubstituteName.substr(0, 20);
  const std::size_t ls = leftIsSide2 ? 1 : 0, rs = 1 - ls;
  auto name = [&](std::size_t s) { return platform::ToQString(r.Name[s]); };
  DrawRecordRow(p, width, name(ls), QString(), name(rs), 0);

  p.setFont(Sized(font, 12));
  const int code = r.MatchLength;
  std::string centre;
  // Negative codes also pass this test and show their absolute value, so -7 and 7 both read as 7
  // points. Codes from kUnratedBase to 30000 carry the length as an offset from that base, and
  // whatever matches no branch is shown as unlimited.
  if (code < 9999) centre = Msg(kMsgMatchIn) + std::to_string(std::abs(code)) + Msg(kMsgPointsUnit);
  else if (code >= engine::kUnratedBase && code <= 30000)
    centre = Msg(kMsgMatchIn) + std::to_string(code - engine::kUnratedBase) + Msg(kMsgPointsUnit) + " " + Msg(kMsgUnrated);
  else if (code == engine::kHyperGammon) centre = "HyperGammon";
  else if (code == engine::kNackGammon) centre = "NackGammon";
  else centre = Msg(kMsgUnlimited);
  DrawRecordRow(p, width, platform::ToQString(engine::MatchLengthText(r.Score[ls])), platform::ToQString(centre),
                platform::ToQString(engine::MatchLengthText(r.Score[rs])), 20);

  const int winner = engine::MatchWinner(r);
  // The Crawford line at 45 and the winner line at 40 would overlap; requiring no winner here
  // keeps them from appearing together.
  if (r.CrawfordState == 1 && winner == 0) {
    p.setFont(Sized(font, 8));
    DrawRecordRow(p, width, QMsg(kMsgCrawfordGame) + ".", QString(), QString(), 45);
  }
  p.setFont(Sized(font, 12));
  if (winner != 0)
    DrawRecordRow(p, width, name(static_cast<std::size_t>(winner - 1)) + QMsg(kMsgWinsMatch), QString(), QString(), 40);
}

void DrawScoresRecord(QPainter& p, int width, int height, const engine::ScoresRecord& r, const QFont& font) {
  p.setFont(font);
  p.setBrush(Qt::NoBrush);
  auto num = [](int v) { return QString::number(v); };
  DrawRecordRow(p, width, platform::ToQString(r.Name[0]), QString(), platform::ToQString(r.Name[1]), 0);
  DrawRecordRow(p, width, num(r.GamesWon[0]), QMsg(kMsgGamesWon), num(r.GamesWon[1]), 17);
  DrawRecordRow(p, width, num(r.Points[0]), QMsg(kMsgPoints).trimmed(), num(r.Points[1]), 33);

  // The histogram: slot 1's wins grow to the left of the centre line, slot
  // 2's to the right, one bar per game value from 1 to 12 or more.
  const int top = 52, bottom = std::max(top + 10, height - 4);
  const int centreX = width / 2;
  // Each side needs room for 12 bars: a width of 250 gives (250 - 10) / 24 = 10 pixels per bar,
  // and a narrow box still gets 2.
  const int bar = std::max(2, (width - 10) / (2 * kHistogramMax));
  // Starting at 1 keeps the division below valid for an empty histogram.
  int most = 1;
  for (std::int16_t n : r.Histogram) most = std::max<int>(most, n);
  p.setPen(Qt::black);
  p.drawLine(QPoint(centreX, top), QPoint(centreX, bottom));
  p.drawLine(QPoint(centreX - kHistogramMax * bar, bottom), QPoint(centreX + kHistogramMax * bar, bottom));
  for (int h = 1; h <= kHistogramMax; ++h) {
    for (int slot = 1; slot <= 2; ++slot) {
      const int n = std::max<int>(0, r.Histogram[static_cast<std::size_t>((slot == 1 ? h : -h) + kHistogramMax)]);
      if (n == 0) continue;
      // Lengths are relative to the fullest entry: with 48 pixels and a maximum of 6, a count of 3
      // draws 24. A small count that rounds to 0 still shows as one pixel.
      const int length = std::max(1, (bottom - top) * n / most);
      // With centreX 125 and 10-pixel bars, value 1 starts at 115 for slot 1 and at 126 for slot
      // 2. Bars are drawn one pixel narrower than their step, which leaves a gap between
      // neighbours.
      const int x = slot == 1 ? centreX - h * bar : centreX + (h - 1) * bar + 1;
      p.fillRect(QRect(x, bottom - length, bar - 1, length), slot == 1 ? QColor(0, 0, 128) : QColor(128, 0, 0));
    }
  }
}

// ---------------------------------------------------------------- ShowGameResult

namespace {

void SaveScoresRecord(const engine::ScoresRecord& record) {
  for (int attempt = 0; attempt < kWriteAttempts; ++attempt) {
    if (engine::WriteScoresRecordAt(engine::ScoresIndex, record)) return;
    // A negative ScoresIndex will not change by waiting, so the first failure ends the loop.
    if (engine::ScoresIndex < 0) return;
    engine::Ops.Delay(kWriteRetryMs);
  }
}

}  // namespace

int ShowGameResult(QWidget* owner, const PlaceDialogFn& place) {
  engine::GameState& g = engine::Game;
  g.AutoFinish = false;
  TDlgVainqeur dialog(owner);
  DlgVainqeur = &dialog;
  Ui::TDlgVainqeur& f = *dialog.Form();

  const engine::Side winner = g.SideToMove;
  // Arrays in the game state are indexed from 0, with white first; the side to move when the game
  // ended is taken as the winner.
  const std::size_t w = winner == engine::kBlack ? 1 : 0;
  f.Label7->setText(platform::ToQString(g.PlayerName[w] + " " + Msg(kMsgWinsGame)));

  if (g.GameValue < engine::kResignMatch) {
    // The clamp keeps the index within texts 0 to 3. A gammon on a 2 cube then shows 2, x2 and 4.
    const int value = std::clamp<int>(g.GameValue, 0, 3);
    f.Label2->setText(platform::ToQString(engine::GameValueTexts[static_cast<std::size_t>(value)]));
    f.Label3->setText(QString::number(g.CubeValue));
    f.Label5->setText("x" + QString::number(g.GameValue));
    f.Label6->setText(QString::number(g.CubeValue * g.GameValue));
  } else {
    f.Label2->setText(QMsg(kMsgResigned));
    f.Label3->setText(QString::number(g.CubeValue));
    f.Label5->clear();
    f.Label6->clear();
  }
  dialog.AutoClose = ClosesByItself();

  // A reference into the dialog, so scoring m below also changes what the paint box shows.
  engine::MatchRecord& m = dialog.Match;
  const bool online = !g.OpponentName.empty();
  if (g.MatchMode) {
    engine::FillMatchRecord(m);
    // The winner is matched to a record side by name, ignoring case; a name that differs from side
    // 1 counts as side 2.
    const int k = Upper(g.PlayerName[w]) == Upper(m.Name[0]) ? 1 : 2;
    engine::ScoreMatchGame(m, k, g.GameValue, g.CubeValue);
    const bool won = engine::MatchWinner(m) != 0;
    f.Button4->setVisible(true);
    f.Button5->setVisible(true);
    f.Button1->setEnabled(!won);
    if (online) {
      f.Button4->setEnabled(true);
      f.Button5->setEnabled(false);
      f.Button6->setEnabled(false);
    } else {
      f.Button4->setEnabled(!won);
      f.Button5->setEnabled(won);
      f.Button6->setEnabled(true);
    }
    f.Button6->setVisible(true);
    f.Button2->setEnabled(!online);
    f.Button3->setEnabled(!online);
    f.Image1->hide();
    f.GroupBox2->setTitle(QMsg(kMsgMatchBox));
  } else {
    // When no record can be read, the game is booked into the dialog's fresh one.
    if (auto read = engine::ReadScoresRecordAt(engine::ScoresIndex)) dialog.Scores = *read;
    // Any slot value other than 2 counts as 1, which keeps BookScoresGame within its arrays.
    const int slot = g.RecordSlot[w] == 2 ? 2 : 1;
    BookScoresGame(dialog.Scores, slot, g.CubeValue, g.GameValue);
    f.GroupBox2->setTitle(QMsg(kMsgStatistics));
    f.Button4->hide();
    f.Button5->hide();
    f.Button6->hide();
    f.Image1->show();
  }

  const bool remote = g.RemoteSide != engine::kNoSide;
  // A game with a remote side is always recorded: the box is ticked and then locked.
  if (remote) f.CheckBox1->setChecked(true);
  f.CheckBox1->setEnabled(!remote);
  f.Button2->setEnabled(!remote);

  // Only the two group boxes stay in view; the buttons below them still
  // answer Enter and Escape.
  dialog.setFixedSize(dialog.width(), 117);
  f.GroupBox1->resize(f.GroupBox1->width(), 113);
  f.GroupBox2->resize(f.GroupBox2->width(), 113);
  f.Button4->move(f.Button4->x(), 80);
  f.Button5->move(f.Button5->x(), 80);
  f.Button7->move(f.Button7->x(), 80);
  const int matchWinner = g.MatchMode ? engine::MatchWinner(m) : 0;
  f.Button7->setEnabled(true);
  f.Button7->setVisible(matchWinner != 0 && m.MatchLength > 0);
  // This replaces the states given to Button4 and Button5 above. Button1 keeps its own, which
  // Timer1Timer reads.
  f.Button5->setEnabled(matchWinner == 0 && m.MatchLength > 0);
  f.Button5->setText(QMsg(kMsgNextGame));
  // Button5 now closes with mrOk, the one result that leads to another game online.
  f.Button5->setProperty("ModalResult", platform::mrOk);
  f.Button4->setEnabled(true);

  // Logged whether or not CheckBox1 is ticked, and before LeaveMatch below.
  if (matchWinner != 0)
    engine::AppendMatchLog(m, Results.MatchLogContext ? Results.MatchLogContext() : DefaultLogContext());

  if (online && !g.Spectator) {
    // The opponent's score goes first, or second when OpponentStarts is set. With the opponent as
    // side 2, j is 2 and Score[1], Score[0] are sent; the swap makes j 1 and sends Score[0],
    // Score[1].
    int j = Upper(m.Name[1]) == Upper(g.OpponentName) ? 2 : 1;
    if (g.OpponentStarts) j = 3 - j;
    Results.SendEndGame(m.Score[static_cast<std::size_t>(j - 1)], m.Score[static_cast<std::size_t>(2 - j)],
                        m.CrawfordState == 1, m.MatchLength);
  }

  // CheckBox1 is read only after this call, so a change made to it here still counts.
  if (place) place(&dialog);

  // Unticked, the game is shown but neither the match header nor the statistics file is updated.
  if (f.CheckBox1->isChecked()) {
    if (g.MatchMode) {
      engine::ShowMatchHeader(m);
      g.CrawfordGame = m.CrawfordState == 1;
    } else {
      SaveScoresRecord(dialog.Scores);
    }
  }
  if (g.MatchMode && matchWinner != 0) engine::LeaveMatch();

  // A close request may have come already, while the statistics were being
  // written: the dialog is not shown to wait for the user then.
  const int early = dialog.ModalResult();
  const int result = early != platform::mrNone ? early : dialog.exec();
  // Refusing ends the match and clears the Crawford flag, so it cannot carry over into the next
  // game.
  if (result == platform::mrRefuse) {
    engine::LeaveMatch();
    g.CrawfordGame = false;
  }
  // Online only mrOk continues. Locally everything but mrCancel does, so refusing the match still
  // leads to another game.
  g.NextGame = online ? result == platform::mrOk : result != platform::mrCancel;
  // Cleared while the dialog still exists, as it lives on this function's stack.
  DlgVainqeur = nullptr;
  return result;
}

}  // namespace board
