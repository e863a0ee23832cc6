/*
 * Runs a routine when the event loop is about to wait after some activity. The application-wide
 * filter records activity, AboutToBlock then posts one event to the driver, and customEvent clears
 * both flags before calling the routine.
 */
#include "platform/IdleDriver.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>

namespace platform {
namespace {

const QEvent::Type kIdleEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

}  // namespace

IdleDriver::IdleDriver(std::function<void()> onIdle, QObject* parent) : QObject(parent), onIdle_(std::move(onIdle)) {
  QCoreApplication::instance()->installEventFilter(this);
  connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
          &IdleDriver::AboutToBlock);
}

IdleDriver::~IdleDriver() {
  if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
}

// The driver's own event is not counted; otherwise each idle run would cause the next one.
bool IdleDriver::eventFilter(QObject* watched, QEvent* event) {
  // Qt's own bookkeeping events between two waits are no work of the program.
  if (watched != this && event->type() != QEvent::DeferredDelete) activity_ = true;
  return false;
}

void IdleDriver::AboutToBlock() {
  if (!activity_ || posted_) return;
  posted_ = true;
  QCoreApplication::postEvent(this, new QEvent(kIdleEvent));
}

void IdleDriver::customEvent(QEvent* event) {
  if (event->type() != kIdleEvent) return;
  posted_ = false;
  activity_ = false;
  // An event loop opened inside the routine can arrive here again, and the routine must not be
  // entered twice.
  if (running_) return;
  running_ = true;
  onIdle_();
  running_ = false;
}

}  // namespace platform
