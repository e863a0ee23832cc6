/*
 * Ends a dialog through a stored result that a queued call acts on, so code setting it finishes
 * before the dialog closes. Rejecting or closing the window skips the queue and ends with
 * mrCancel.
 */
#include "platform/Dialog.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMetaObject>

namespace platform {

Dialog::Dialog(QWidget* owner, Qt::WindowFlags flags) : QDialog(owner, flags) {}

int Dialog::exec() {
  modalResult_ = mrNone;
  return QDialog::exec();
}

void Dialog::SetModalResult(int result) {
  modalResult_ = result;
  // One queued call is enough because it reads the result when it runs: the last value set wins,
  // and mrNone set meanwhile keeps the dialog open.
  if (result == mrNone || endQueued_) return;
  endQueued_ = true;
  QMetaObject::invokeMethod(this, &Dialog::EndIfResultSet, Qt::QueuedConnection);
}

void Dialog::EndIfResultSet() {
  endQueued_ = false;
  if (modalResult_ != mrNone && isVisible()) done(modalResult_);
}

void Dialog::SetModalToOwner() { setWindowModality(Qt::WindowModal); }

void Dialog::reject() {
  modalResult_ = mrCancel;
  done(mrCancel);
}

void Dialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    // Escape clicks the first usable button marked Cancel; without one it does nothing.
    for (QAbstractButton* button : findChildren<QAbstractButton*>()) {
      if (button->property("Cancel").toBool() && button->isEnabled() && button->isVisible()) {
        button->click();
        break;
      }
    }
    return;  // never Qt's reject()
  }
  QDialog::keyPressEvent(event);
}

void Dialog::closeEvent(QCloseEvent* event) {
  event->accept();
  reject();
}

}  // namespace platform
