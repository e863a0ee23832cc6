/*
 * Shows the about box with a hidden credits panel that a timer scrolls upwards. The pictures
 * report clicks through eventFilter: Ctrl and a click on Image1 opens or closes the panel, and
 * Ctrl with M held and a click on a credits picture swaps the picture and the text. ResetScroller
 * puts the text back to the top before either change, and Timer1Timer moves it until it has left
 * the panel.
 */
#include "board/LumoAbout.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>

#include "board/Artwork.h"
#include "components/FormCatalog.h"
#include "components/Translate.h"
#include "engine/Folders.h"
#include "engine/Settings.h"
#include "platform/Form.h"
#include "ui_Lmabout.h"

namespace board {
namespace {

const char* const kCredits =
    "DiceBrook 3.1\n\n"
    "Programme\nL'\u00e9quipe DiceBrook\n\n"
    "Plateaux et d\u00e9s\nDessin\u00e9s par le programme\n\n"
    "Joueur artificiel\nQuillmarble\n\n"
    "Merci \u00e0 tous les joueurs\net \u00e0 leurs parties !";

// The rows are padded with spaces to equal length, so the shape holds only in a fixed-pitch font.
const char* const kHeart =
    " ***   *** \n"
    "***** *****\n"
    " ********* \n"
    "   *****   \n"
    "     *     ";

}  // namespace

TLumoAbout::TLumoAbout(QWidget* owner) : platform::Dialog(owner), ui(new Ui::TLumoAbout) {
  ui->setupUi(this);
  platform::PrepareForm(this);
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);  // no border icons
  Timer1 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  Timer1->setInterval(50);
  connect(Timer1, &QTimer::timeout, this, &TLumoAbout::Timer1Timer);
  ui->Image1->setPixmap(QPixmap::fromImage(AboutLogo()));
  ui->Image2->setPixmap(QPixmap::fromImage(AboutPicture()));
  ui->Image5->setPixmap(QPixmap::fromImage(AboutCreditsPicture(0)));
  ui->Image6->setPixmap(QPixmap::fromImage(AboutCreditsPicture(1)));
  ui->Image6->hide();
  ui->Memo3->setText(QString::fromUtf8(kCredits));
  ui->Image1->installEventFilter(this);
  ui->Image5->installEventFilter(this);
  ui->Image6->installEventFilter(this);
  FormCreate();
}

// The Ui object is a plain struct outside Qt's ownership and must be deleted here; the widgets it
// points to belong to the dialog.
TLumoAbout::~TLumoAbout() { delete ui; }

static const components::FormRegistration registration{{"About.US"}, [] { return std::make_unique<TLumoAbout>(); }};

void TLumoAbout::FormCreate() {
  const int language = engine::Settings::Display::Langage;
  // Only these two language values load the text file; with the others the form keeps its own
  // texts.
  if (language == 2 || language == 3) {
    auto* translate = new components::TTranslate(this);
    translate->FileName = (engine::ProgramFolder / "US" / "About.US").string();
    translate->setTest(1);
  }
  // The credits panel lies below the button and stays out of sight.
  ui->Panel3->hide();
  // QRect::bottom() is the last row inside the button, hence the 1; the 5 is the margin. A button
  // at y 300, 25 high, has bottom 324 and gives a window height of 330.
  setFixedSize(width(), ui->Button1->geometry().bottom() + 1 + 5);
}

// Also false while the dialog itself is hidden, because isVisible depends on the parents.
bool TLumoAbout::CreditsShown() const { return ui->Panel3->isVisible(); }
int TLumoAbout::CreditsTop() const { return ui->Memo3->y(); }

void TLumoAbout::ResetScroller() {
  Timer1->stop();
  // Marks the next tick as the one that ends the long opening pause.
  firstTick_ = true;
  ui->Memo3->move(0, 0);
}

void TLumoAbout::Image3Click(Qt::KeyboardModifiers modifiers) {
  if (!(modifiers & Qt::ControlModifier)) return;
  if (ui->Panel3->isVisible()) {
    ui->Panel3->hide();
    Timer1->stop();
    return;
  }
  // The panel takes the place and height of Image2 but keeps its own width, which brings it up
  // from below the window's edge.
  const QRect over = ui->Image2->geometry();
  ui->Panel3->setGeometry(over.left(), over.top(), ui->Panel3->width(), over.height());
  ui->Panel4->resize(ui->Panel4->width(), over.height() - 4);
  ResetScroller();
  ui->Panel3->show();
  ui->Panel3->raise();
  // Starting with 1500 replaces the 50 ms interval, so the text rests for a second and a half; the
  // first tick then sets 50 again.
  Timer1->start(1500);
}

void TLumoAbout::Timer1Timer() {
  if (firstTick_) {
    firstTick_ = false;
    Timer1->setInterval(50);
  }
  // adjustSize gives the label the height of its current text but also changes its width, so the
  // panel's width is put back.
  ui->Memo3->adjustSize();
  ui->Memo3->resize(ui->Panel4->width(), ui->Memo3->height());
  ui->Memo3->move(0, ui->Memo3->y() - 1);
  // Stops once the last row is above the panel. A text 260 pixels high stops at y = -261, after
  // 261 ticks or about 14.5 seconds.
  if (ui->Memo3->y() + ui->Memo3->height() < 0) Timer1->stop();
}

void TLumoAbout::Image5Click(Qt::KeyboardModifiers modifiers) {
  if (!(modifiers & Qt::ControlModifier) || !mHeld_) return;
  const bool fiveShown = ui->Image5->isVisible();
  ui->Image5->setVisible(!fiveShown);
  ui->Image6->setVisible(fiveShown);
  // The timer is stopped and not started again here, so the new text stands still until the panel
  // is closed and reopened. The credits text does not come back while this dialog lives.
  ResetScroller();
  QFont mono("DejaVu Sans Mono");
  mono.setPixelSize(12);
  ui->Memo3->setFont(mono);
  ui->Memo3->setText(QString::fromLatin1(kHeart));
}

bool TLumoAbout::eventFilter(QObject* watched, QEvent* event) {
  // Labels have no click signal, so the release of any mouse button counts as a click. The event
  // is still passed on to the base class.
  if (event->type() == QEvent::MouseButtonRelease) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (watched == ui->Image1) Image3Click(mouse->modifiers());
    else if (watched == ui->Image5 || watched == ui->Image6) Image5Click(mouse->modifiers());
  }
  return platform::Dialog::eventFilter(watched, event);
}

void TLumoAbout::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_M) mHeld_ = true;
  platform::Dialog::keyPressEvent(event);
}

void TLumoAbout::keyReleaseEvent(QKeyEvent* event) {
  // Auto-repeat can send releases while the key is still down; ignoring them keeps mHeld_ true
  // until M is really let go.
  if (event->key() == Qt::Key_M && !event->isAutoRepeat()) mHeld_ = false;
  platform::Dialog::keyReleaseEvent(event);
}

}  // namespace board
