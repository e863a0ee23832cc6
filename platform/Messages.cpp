/*
 * Hands private messages to Qt's event system, queued or at once, and offers a bounded wait for
 * events.
 */
#include "platform/Messages.h"

#include <QCoreApplication>
#include <QTimer>

namespace platform {

void PostPrivateMessage(QObject* receiver, QEvent::Type type, long long wParam, long long lParam) {
  // Allocated on the heap because Qt's queue takes ownership and deletes the event after delivery.
  QCoreApplication::postEvent(receiver, new PrivateMessage(type, wParam, lParam));
}

bool SendPrivateMessage(QObject* receiver, QEvent::Type type, long long wParam, long long lParam) {
  PrivateMessage message(type, wParam, lParam);
  return QCoreApplication::sendEvent(receiver, &message);
}

void RemovePostedMessages(QObject* receiver, QEvent::Type type) { QCoreApplication::removePostedEvents(receiver, type); }

void WaitForEvents() {
  QTimer wake;
  wake.setSingleShot(true);
  // The timeout is itself an event, so it ends an otherwise idle wait.
  wake.start(50);
  QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

}  // namespace platform
