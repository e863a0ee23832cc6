// The application's idle handler: runs a routine once each time the event
// queue becomes empty after some work, also inside modal dialogs' loops, and
// not at all while nothing happens. It does not run inside processEvents()
// loops (waits, pumps), which never block, as the old idle handler did not.
#pragma once

#include <QObject>

#include <functional>

namespace platform {

class IdleDriver : public QObject {
 public:
  explicit IdleDriver(std::function<void()> onIdle, QObject* parent = nullptr);
  ~IdleDriver() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void customEvent(QEvent* event) override;

 private:
  void AboutToBlock();

  std::function<void()> onIdle_;
  bool activity_ = true;  // the first empty queue runs the routine once
  bool posted_ = false;
  bool running_ = false;
};

}  // namespace platform
