/*
 * Shows a text as a modal box and turns the answer into 1 or 2. Prepare measures the text, takes
 * the layout from the engine and applies it to labels, buttons and window; Run calls it and then
 * shows the box. InstallMessageBox gives the engine a function that builds a fresh box for each
 * message, so nothing is carried over from one message to the next.
 */
#include "components/MessageDlg.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>

#include "components/DialogFont.h"
#include "engine/Operations.h"
#include "engine/ShowMessage.h"
#include "platform/Form.h"
#include "platform/Text.h"
#include "ui_Dlgmes.h"

namespace components {

MessageBoxParts MessageBoxOps;

TMessageDlg::TMessageDlg(QWidget* owner)
    : platform::Dialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui(std::make_unique<Ui::TMessageDlg>()) {
  ui->setupUi(this);
  platform::PrepareForm(this);
}

TMessageDlg::~TMessageDlg() = default;

void TMessageDlg::Prepare(const std::string& text, int kind) {
  // The font has to be set before it is measured, or the layout would be computed for another one.
  SetDialogFont(this);
  const QFontMetrics metrics(font());
  const engine::MessageBoxLayout b = engine::LayOutMessageBox(
      text, kind, [&metrics](std::string_view line) { return metrics.horizontalAdvance(platform::ToQString(line)); },
      metrics.height());

  // Removes the labels already in the dialog, so that preparing it again does not leave old lines
  // among the new ones.
  for (QLabel* old : findChildren<QLabel*>()) delete old;
  for (std::size_t j = 0; j < b.lines.size(); ++j) {
    auto* label = new QLabel(platform::ToQString(b.lines[j]), this);
    label->setObjectName(QString("Label%1").arg(j + 1));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setTextFormat(Qt::PlainText);
    const auto& box = b.labels[j];
    label->setGeometry(box.left, box.top, box.width, box.height);
  }
  setFixedSize(b.clientWidth, b.clientHeight);
  ui->Button1->setGeometry(b.button1.left, b.button1.top, b.button1.width, b.button1.height);
  ui->Button2->setGeometry(b.button2.left, b.button2.top, b.button2.width, b.button2.height);
  ui->Button2->setVisible(b.showButton2);
  ui->Button1->setText(platform::ToQString(b.caption1));
  ui->Button2->setText(platform::ToQString(b.caption2));
  ui->Button1->setAutoDefault(b.button1Default);
  ui->Button2->setAutoDefault(false);
  ui->Button1->setDefault(b.button1Default);
  // Without a default button the panel takes the focus, so that neither button holds it when the
  // box opens.
  if (b.button1Default) {
    ui->Button1->setFocus();
  } else {
    ui->Panel1->setFocus();
  }

  // Placing comes last because it needs the size fixed above. A Place function replaces the
  // centring altogether.
  if (MessageBoxOps.Place) {
    MessageBoxOps.Place(this);
    return;
  }
  // Centred over the owner's window, else on the screen.
  const QRect area = parentWidget() ? parentWidget()->window()->frameGeometry()
                                    : QGuiApplication::primaryScreen()->availableGeometry();
  move(area.center() - QPoint(width() / 2, height() / 2));
}

int TMessageDlg::Run(const std::string& text, int kind) {
  Prepare(text, kind);
  // Every result other than mrOk gives 2, whichever way the box was ended.
  return exec() == platform::mrOk ? 1 : 2;
}

void TMessageDlg::keyPressEvent(QKeyEvent* event) {
  // Escape answers 2 even when the box has only its first button.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    SetModalResult(platform::mrCancel);
    return;
  }
  platform::Dialog::keyPressEvent(event);
}

void InstallMessageBox() {
  engine::Ops.RunMessageBox = [](const std::string& text, int kind) {
    // A window that deletes itself when it closes (the splash) must not own
    // the box: it would take the box with it while the box is open.
    QWidget* owner = QApplication::activeWindow();
    if (owner && owner->testAttribute(Qt::WA_DeleteOnClose)) owner = nullptr;
    TMessageDlg box(owner);
    return box.Run(text, kind);
  };
}

}  // namespace components
