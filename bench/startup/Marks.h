// What the start-up probes share: marks printed as "<what> <value>" lines,
// times in nanoseconds of CLOCK_REALTIME (so that a script can set them
// against the moment it started the process), and the first paint.
#pragma once

#include <QEvent>
#include <QObject>
#include <QWidget>

#include <cstdio>
#include <ctime>
#include <functional>
#include <utility>

namespace probe {

inline long long Now() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

inline void Mark(const char* what, long long value) {
  std::printf("%s %lld\n", what, value);
  std::fflush(stdout);
}

// Marks "first-paint" at the first paint event of a shown window or one of
// its children, then tells `then` which widget it was.
class FirstPaint : public QObject {
 public:
  explicit FirstPaint(std::function<void(QWidget*)> then = [](QWidget*) {}) : then_(std::move(then)) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !seen_) {
      auto* widget = qobject_cast<QWidget*>(watched);
      if (widget && widget->window()->isVisible()) {
        seen_ = true;
        Mark("first-paint", Now());
        then_(widget);
      }
    }
    return false;
  }

 private:
  std::function<void(QWidget*)> then_;
  bool seen_ = false;
};

}  // namespace probe
