// Runs a step from the event loop once its condition holds: for steps that
// must happen while the program sits in a wait of its own (a confirmation,
// a delay), where the test's own code does not run.
#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

namespace testsupport {

// The poll goes with `context`; `act` runs at most once.
inline void WhenReady(QObject* context, std::function<bool()> ready, std::function<void()> act) {
  auto* poll = new QTimer(context);
  poll->setInterval(15);
  QObject::connect(poll, &QTimer::timeout, poll, [poll, ready = std::move(ready), act = std::move(act)] {
    if (!ready()) return;
    poll->stop();
    poll->deleteLater();
    act();
  });
  poll->start();
}

}  // namespace testsupport
