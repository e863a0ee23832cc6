// Small pieces for tests that act on a dialog from inside its modal loop.
#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QTimer>

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "support/Patience.h"

namespace testsupport {

// A dialog whose steps are done but which is still open after the bound is
// cancelled and the test fails, naming it: a broken case fails instead of
// hanging. The guard ends when the dialog hides.
inline void CancelIfLeftOpen(QDialog* dialog, std::string what = "the dialog", int ms = kPatienceMs) {
  struct Guard : QObject {
    QTimer timer;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Hide) deleteLater();
      return false;
    }
  };
  auto* guard = new Guard;
  guard->setParent(dialog);
  dialog->installEventFilter(guard);
  guard->timer.setSingleShot(true);
  QObject::connect(&guard->timer, &QTimer::timeout, guard, [dialog, what, ms] {
    ADD_FAILURE() << what << " was still open " << ms / 1000 << " s after its steps";
    dialog->done(-1);
  });
  guard->timer.start(ms);
}

// Runs `step` once the events the steps before it posted (a queued close,
// a deferred repaint) have been handled.
inline void AfterPostedEvents(QObject* context, std::function<void()> step) {
  QTimer::singleShot(0, context, [step = std::move(step)] {
    QCoreApplication::sendPostedEvents();
    step();
  });
}

// Runs `step` from whatever loop runs (a modal one included) once `ready`
// holds; after the bound the test fails, naming what it waited for, and
// the step does not run.
inline void WhenTrue(QObject* context, std::function<bool()> ready, std::function<void()> step, std::string what,
                     int ms = kPatienceMs) {
  auto* poll = new QTimer(context);
  poll->setInterval(10);
  QElapsedTimer clock;
  clock.start();
  QObject::connect(poll, &QTimer::timeout, poll, [poll, clock, ms, ready = std::move(ready), step = std::move(step), what] {
    const bool now = ready();
    if (!now && clock.elapsed() < ms) return;
    poll->stop();
    poll->deleteLater();
    if (now) step();
    else ADD_FAILURE() << "waited " << ms / 1000 << " s for " << what;
  });
  poll->start();
}

// Runs `step` on the window `dialog` points to once it is the active modal
// one (the pointer is read at each look: the window may not exist yet).
template <typename D>
void WhenModal(QObject* context, D* const& dialog, std::function<void(D&)> step, std::string what) {
  WhenTrue(
      context, [&dialog] { return dialog && QApplication::activeModalWidget() == dialog; },
      [&dialog, step = std::move(step)] { step(*dialog); }, std::move(what));
}

}  // namespace testsupport
