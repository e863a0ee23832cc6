// Drives a row of modal windows as a user would: each step runs once the
// modal window it waits for is the active one.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "support/Patience.h"

namespace testsupport {

// Steps run one after the other, each once the modal window it waits for is
// the active one. A step named by its window never runs on the window the
// step before acted on until that one has closed: a click that closes a
// dialog may take effect later, and the next step would otherwise run on
// the dialog still open; a step with a test of its own tells the states of
// one window apart itself. A step
// that waits longer than its bound fails the test, naming what it waited
// for, and whatever is still open is cancelled, so a broken case fails
// instead of hanging.
class ModalScript {
 public:
  using Match = std::function<bool(QWidget*)>;
  using Act = std::function<void(QWidget*)>;

  ModalScript& When(const char* name, Act act) {
    steps_.push_back({[name](QWidget* w) { return w->objectName() == QLatin1String(name); }, std::move(act),
                      std::string("the modal window ") + name, true});
    return *this;
  }
  ModalScript& When(Match match, Act act, std::string what = "a matching modal window") {
    steps_.push_back({std::move(match), std::move(act), std::move(what), false});
    return *this;
  }

  void Start(int boundMs = kPatienceMs) {
    boundMs_ = boundMs;
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start(15);
    watch_.setSingleShot(true);
    QObject::connect(&watch_, &QTimer::timeout, [this] { TimeOut(); });
    watch_.start(boundMs_);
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
    if (steps_.front().newWindow && modal == actedOn_ && !actedOnClosed_) return;
    if (!steps_.front().match(modal)) return;
    Watch(modal);
    // The step may open a modal window of its own: it runs from a timer of
    // its own, so this one goes on polling inside that window's loop.
    QTimer::singleShot(0, modal, [act = std::move(steps_.front().act), modal] { act(modal); });
    steps_.pop_front();
    ++done_;
    watch_.start(boundMs_);
  }
  // Notes when the window a step acted on closes (a dialog may be shown
  // again: the same window is a new step's once it was hidden).
  void Watch(QWidget* modal) {
    if (actedOn_) actedOn_->removeEventFilter(&closes_);
    actedOn_ = modal;
    actedOnClosed_ = false;
    closes_.onHide = [this] { actedOnClosed_ = true; };
    modal->installEventFilter(&closes_);
  }
  void TimeOut() {
    if (steps_.empty()) return;
    timedOut_ = true;
    QWidget* modal = QApplication::activeModalWidget();
    ADD_FAILURE() << "modal script: step " << done_ + 1 << " waited " << boundMs_ / 1000 << " s for "
                  << steps_.front().what << "; the active modal window was "
                  << (modal ? modal->objectName().toStdString() : std::string("none"))
                  << (modal && modal == actedOn_ && !actedOnClosed_ ? " (still open after the step before)" : "");
    // Whatever is still open is cancelled from the next poll on.
    steps_.clear();
  }

  struct Step {
    Match match;
    Act act;
    std::string what;
    bool newWindow;
  };
  struct HideFilter : QObject {
    std::function<void()> onHide;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Hide && onHide) onHide();
      return false;
    }
  };
  std::deque<Step> steps_;
  HideFilter closes_;
  QPointer<QWidget> actedOn_;
  bool actedOnClosed_ = true;
  std::size_t done_ = 0;
  int boundMs_ = kPatienceMs;
  QTimer timer_, watch_;
  bool timedOut_ = false;
};

}  // namespace testsupport
