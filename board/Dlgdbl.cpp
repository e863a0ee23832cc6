/*
 * Puts a double to the local player as a modal question whose hints end in the points each answer
 * is worth. Prepare must run before the dialog is shown: it stores the answering side and lays out
 * the buttons, and showEvent then derives the window height from Button2's enabled state. The
 * evaluation button borrows the engine's shared side to move and puts it back afterwards.
 */
#include "board/Dlgdbl.h"

#include <QCloseEvent>
#include <QShowEvent>

#include "components/FormCatalog.h"
#include "components/Translate.h"
#include "engine/Folders.h"
#include "engine/GameState.h"
#include "engine/Messages.h"
#include "engine/Operations.h"
#include "platform/Form.h"
#include "engine/Settings.h"
#include "platform/Text.h"
#include "ui_Dlgdbl.h"

namespace board {

TDoubleDlg::TDoubleDlg(QWidget* owner, bool translate)
    : platform::Dialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui(std::make_unique<Ui::TDoubleDlg>()) {
  ui->setupUi(this);
  platform::PrepareForm(this);
  connect(ui->Button4, &QPushButton::clicked, this, &TDoubleDlg::Button4Click);
  FormCreate(translate);
}

TDoubleDlg::~TDoubleDlg() = default;

// Runs during static initialisation and registers a factory under "Dbl.US"; the form it makes has
// no owner and skips setTest.
static const components::FormRegistration registration{
    {"Dbl.US"}, [] { return std::make_unique<TDoubleDlg>(nullptr, false); }};

void TDoubleDlg::FormCreate(bool translate) {
  Translate1 = new components::TTranslate(this);
  Translate1->FileName = (engine::ProgramFolder / "US" / "Dbl.US").string();
  if (translate && engine::Settings::Display::Langage >= engine::kLanguageEnglish) Translate1->setTest(1);
}

// The last blank stays, so a hint can be rewritten for each double: "pour 12." with 8 becomes
// "pour 8.". A hint without a blank gives index -1, and the result is just "8.".
QString HintWithPoints(const QString& hint, int points) {
  const qsizetype blank = hint.lastIndexOf(QLatin1Char(' '));
  return hint.left(blank + 1) + QString::number(points) + QLatin1Char('.');
}

void TDoubleDlg::Prepare(const engine::DoubleQuestion& question) {
  answering_ = question.Answering;
  setWindowTitle(platform::ToQString(question.Caption));
  ui->Label1->setText(platform::ToQString(question.DoublerLine));
  platform::SetHint(ui->Button1, HintWithPoints(platform::Hint(ui->Button1), question.AcceptPoints));
  platform::SetHint(ui->Button2, HintWithPoints(platform::Hint(ui->Button2), question.BeaverPoints));
  platform::SetHint(ui->Button3, HintWithPoints(platform::Hint(ui->Button3), question.DropPoints));
  // Without the beaver, the evaluation button takes its row.
  ui->Button2->setEnabled(question.BeaverEnabled);
  ui->Button2->setVisible(question.BeaverEnabled);
  const int below = question.BeaverEnabled ? ui->Button2->height() + 5 : 0;
  ui->Button4->move(ui->Button4->x(), ui->Button2->y() + below);
  ui->Button4->setEnabled(true);
}

void TDoubleDlg::FormActivate() {
  const QWidget* b2 = ui->Button2;
  // Leaves 5 pixels below the lowest button, taking Button4 to be as tall as Button2. With y 100
  // and height 25 this gives 160 with the beaver and 130 without.
  const int height = b2->isEnabled() ? b2->y() + 2 * b2->height() + 10 : b2->y() + b2->height() + 5;
  setFixedSize(width(), height);
}

void TDoubleDlg::showEvent(QShowEvent* event) {
  FormActivate();
  platform::Dialog::showEvent(event);
}

// The question is answered through its buttons only: closing the window
// would give up the game without the user choosing it.
void TDoubleDlg::closeEvent(QCloseEvent* event) { event->ignore(); }

void TDoubleDlg::Button4Click() {
  // The evaluation is of the answering side's position.
  const engine::Side saved = engine::Game.SideToMove;
  engine::Game.SideToMove = answering_;
  engine::Ops.ShowEvaluation();
  engine::Game.SideToMove = saved;
}

}  // namespace board
