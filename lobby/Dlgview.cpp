/*
 * Shows a position of a watched match in one long-lived dialog, driven by the hooks that
 * InstallPreview sets. A request goes through SetHeader, which turns the refresh button off. The
 * answer passes first through PreviewAnswered, which turns the button on again and notes whether
 * the user had asked, then through ShowPreviewPosition, which calls Present only in that case.
 * Present leads to ShowPosition, which reads the text and sets state_, and painting follows that
 * state. The position itself lies in the shared Preview, so DrawPreviewDiagram can draw it without
 * the dialog.
 */
#include "lobby/Dlgview.h"

#include <utility>

#include <QEvent>
#include <QPainter>

#include "board/BoardDiagram.h"
#include "board/MainForm.h"
#include "components/FormCatalog.h"
#include "engine/Folders.h"
#include "engine/Messages.h"
#include "engine/Settings.h"
#include "lobby/WindowLanguage.h"
#include "lobby/base/Preferences.h"
#include "lobby/base/Text.h"
#include "net/Windows.h"
#include "platform/Form.h"
#include "platform/Text.h"
#include "ui_Dlgview.h"

namespace lobby {

TViewDlg* ViewDlg = nullptr;

namespace {

QString Q(std::string_view text) { return platform::ToQString(text); }

// Shown in the diagram's place when the server's position cannot be read.
constexpr int kMsgPreviewUnreadable = 385;

}  // namespace

// The catalogue's factory makes a separate dialog without an owner and leaves ViewDlg alone; that
// pointer is set in InstallPreview.
static const components::FormRegistration registration{{"View.US"}, [] { return std::make_unique<TViewDlg>(); }};

TViewDlg::TViewDlg(QWidget* owner) : platform::Dialog(owner), ui(std::make_unique<Ui::TViewDlg>()) {
  ui->setupUi(this);
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(size());
  platform::PrepareForm(this);
  SetModalToOwner();
  TranslateLobbyWindow(this, "View.US");
  // Taken after the translation, so that it holds the translated caption, and before ShowPosition,
  // which may put the refusal message in the panel.
  notStarted_ = ui->Panel1->text();
  // Names, dates and scores come from other players and the server.
  for (QLabel* label : findChildren<QLabel*>()) label->setTextFormat(Qt::PlainText);
  ui->PaintBox1->OnPaint = [this](QPainter& canvas) { PaintBox1Paint(canvas); };
  ui->PaintBox1->installEventFilter(this);
  connect(ui->Button2, &QPushButton::clicked, this, &TViewDlg::Button2Click);
  connect(ui->Button3, &QPushButton::clicked, this, &TViewDlg::Button3Click);
  ShowPosition();
}

TViewDlg::~TViewDlg() {
  // The test keeps a dialog made by the catalogue from clearing the pointer to the lobby's own
  // one. Once that one goes, the hooks find null and do nothing.
  if (ViewDlg == this) ViewDlg = nullptr;
}

void TViewDlg::ShowPosition() {
  const PreviewReading reading = ReadPreviewText(PreviewText, Preview);
  PreviewText = reading.Text;
  state_ = reading.State;
  ui->Label16->setText(Q(reading.Date));
  ui->Label12->setText(Q(reading.SideToMove));
  ui->Label11->setText(Q(reading.Cube));
  // The caption is set in both cases: after a refusal the panel would otherwise keep the error
  // text under the next position.
  if (state_ == PreviewState::Refused) ui->Panel1->setText(Q(MessageText(kMsgPreviewUnreadable)));
  else ui->Panel1->setText(notStarted_);
  ui->PaintBox1->update();
}

void TViewDlg::SetHeader(const std::string& line, const PreviewHeader& header) {
  WatchedLine = line;
  // Stays off until PreviewAnswered runs, so this button cannot send a second request while the
  // first is open.
  ui->Button2->setEnabled(false);
  ui->Label3->setText(Q(header.Player1));
  ui->Label4->setText(Q(header.Player2));
  ui->Label5->setText(Q(header.Score1));
  ui->Label6->setText(Q(header.Score2));
  ui->Label8->setText(Q(header.Length));
}

void TViewDlg::Present(const std::string& text) {
  PreviewText = text;
  ShowPosition();
  // An answer that comes while the dialog is open only refreshes it; going on to exec() would
  // start a second modal run inside the first.
  if (isVisible()) {
    ui->PaintBox1->update();
    return;
  }
  if (board::MainForm) board::MainForm->PlaceDialog(this);
  exec();
}

void TViewDlg::Button2Click() {
  if (!WatchedLine.empty()) WatchMatch(WatchedLine);
}

void TViewDlg::Button3Click() {
  // The typed text gets the flag and colon of a stored text, so ShowPosition reads both alike: ABC
  // becomes "1:ABC".
  PreviewText = "1:" + platform::FromQString(ui->Edit1->text());
  ShowPosition();
}

bool TViewDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ui->PaintBox1 && event->type() == QEvent::MouseButtonDblClick) {
    SetModalResult(platform::mrOk);
    return true;
  }
  return platform::Dialog::eventFilter(watched, event);
}

void TViewDlg::PaintBox1Paint(QPainter& canvas) {
  // Nothing drawn leaves the panel's caption in sight.
  if (state_ != PreviewState::Shown) return;
  const QRect area = ui->PaintBox1->rect();
  canvas.setFont(ui->PaintBox1->font());
  canvas.fillRect(area, Qt::white);
  DrawPreviewDiagram(canvas, 0, 0, area.width(), area.height());
}

void DrawPreviewDiagram(QPainter& canvas, int left, int top, int width, int height) {
  board::DiagramPosition position;
  position.Board = Preview.Checkers;
  // The side follows from an entry's place in the array: those before kFirstEntry2 are white, the
  // kCheckersPerSide entries from there on are black.
  for (int e = engine::kFirstEntry1; e < engine::kFirstEntry2 + engine::kCheckersPerSide; ++e)
    position.Board[static_cast<std::size_t>(e)].Side = e < engine::kFirstEntry2 ? engine::kWhite : engine::kBlack;
  position.CubeValue = Preview.CubeValue;
  position.CubeOwner = static_cast<engine::Side>(Preview.CubeOwner);
  position.SideToMove = static_cast<engine::Side>(Preview.SideToMove);
  board::DiagramStyle style;
  style.Mirrored = engine::Settings::Display::Inverse;
  style.HalfWhite = engine::MsgText(2);
  style.HalfBlack = engine::MsgText(3);
  style.Preview = true;
  board::DrawDiagram(canvas, QRect(left, top, width, height), position, style);
}

namespace {
// The answer just taken was asked for.
bool previewAnswerAwaited = false;
}  // namespace

void InstallPreview(QWidget* lobby) {
  if (!ViewDlg) ViewDlg = new TViewDlg(lobby);
  Actions.ShowPreview = [](const std::string& line, const PreviewHeader& header) {
    if (ViewDlg) ViewDlg->SetHeader(line, header);
  };
  // Every answer, "no position" included, lets the user ask again.
  net::Windows.PreviewAnswered = [] {
    // The pending mark is copied before it is cleared, because ShowPreviewPosition runs later and
    // decides by the copy.
    previewAnswerAwaited = PreviewPending;
    PreviewPending = false;
    if (ViewDlg) ViewDlg->ui->Button2->setEnabled(true);
  };
  // Only the answer to the user's own request: any other position would pop
  // a box up over whatever the user does, a game included.
  net::Windows.ShowPreviewPosition = [](const std::string& text) {
    // The exchange uses the mark up: one request opens the box at most once, and a further
    // position without a new request is dropped.
    if (ViewDlg && std::exchange(previewAnswerAwaited, false)) ViewDlg->Present(text);
  };
  net::Windows.ShowPreviewCommand = [] {
    if (!ViewDlg) return;
    ViewDlg->ui->Edit1->show();
    ViewDlg->ui->Button3->show();
  };
}

}  // namespace lobby
