// Drives a row of modal windows as a user would: each step runs once the
// modal window it waits for is the active one.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>

namespace testsupport {

// Steps run one after the other, each once the modal window it waits for is
// the active one; whatever is still open when the time is up is cancelled,
// so a broken case fails instead of hanging.
class ModalScript {
 public:
  using Match = std::function<bool(QWidget*)>;
  using Act = std::function<void(QWidget*)>;

  ModalScript& When(const char* name, Act act) {
    return When([name](QWidget* w) { return w->objectName() == QLatin1String(name); }, std::move(act));
  }
  ModalScript& When(Match match, Act act) {
    steps_.push_back({std::move(match), std::move(act)});
    return *this;
  }

  void Start(int timeoutMs = 20000) {
    timer_.setInterval(15);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start();
    QTimer::singleShot(timeoutMs, &timer_, [this] {
      timedOut_ = true;
      steps_.clear();
    });
  }
  bool Done() const { return steps_.empty() && !timedOut_; }

 private:
  void Poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (timedOut_) {
      if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->done(-1);
      return;
    }
    if (steps_.empty() || !modal || !modal->isVisible()) return;
    if (!steps_.front().match(modal)) return;
    // The step may open a modal window of its own: it runs from a timer of
    // its own, so this one goes on polling inside that window's loop.
    QTimer::singleShot(0, modal, [act = std::move(steps_.front().act), modal] { act(modal); });
    steps_.pop_front();
  }

  struct Step {
    Match match;
    Act act;
  };
  std::deque<Step> steps_;
  QTimer timer_;
  bool timedOut_ = false;
};

}  // namespace testsupport
