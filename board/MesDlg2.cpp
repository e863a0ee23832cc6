/*
 * Shows a short text in a small frameless window and hides it after a while. ShowNotice sizes and
 * places the window, then shows it; the show event starts the single-shot timer, and both the
 * timeout and a mouse press end in Timer1Timer. That hides the widget without deleting it, so one
 * object can serve further notices.
 */
#include "board/MesDlg2.h"

#include <QEvent>
#include <QLabel>
#include <QTimer>

#include "platform/Form.h"
#include "ui_Dlgmes2.h"

namespace board {

TMesDLg2::TMesDLg2(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), ui(new Ui::TMesDLg2) {
  ui->setupUi(this);
  platform::PrepareForm(this);
  setFixedSize(253, 19);
  Timer1 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  Timer1->setInterval(2000);
  Timer1->setSingleShot(true);
  connect(Timer1, &QTimer::timeout, this, &TMesDLg2::Timer1Timer);
  // A press goes first to the child widget under the pointer, so the children are filtered too.
  for (QObject* o : {static_cast<QObject*>(this), static_cast<QObject*>(ui->Panel1), static_cast<QObject*>(ui->Label1)})
    o->installEventFilter(this);
}

TMesDLg2::~TMesDLg2() { delete ui; }

void TMesDLg2::ShowNotice(const QString& text, int ms) {
  ui->Label1->setText(text);
  // As wide as the text and 20 pixels.
  const int w = ui->Label1->fontMetrics().horizontalAdvance(text) + 20;
  setFixedSize(w, height());
  ui->Panel1->resize(w, ui->Panel1->height());
  ui->Label1->resize(w - 4, ui->Label1->height());
  Timer1->setInterval(ms > 0 ? ms : 2000);
  if (Place) {
    Place(this);
  } else if (QWidget* owner = parentWidget()) {
    const QPoint centre = owner->mapToGlobal(owner->rect().center());
    move(centre.x() - width() / 2, centre.y() - height() / 2);
  }
  // show() on a visible window brings no show event, so the countdown is started directly.
  if (isVisible()) FormShow();
  else show();
}

void TMesDLg2::FormShow() { Timer1->start(); }

void TMesDLg2::Timer1Timer() {
  Timer1->stop();
  hide();
}

void TMesDLg2::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  FormShow();
}

bool TMesDLg2::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) {
    Timer1Timer();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace board
