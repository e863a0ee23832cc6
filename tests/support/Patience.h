// How long a test waits for a condition before it fails. Generous on
// purpose: CI runs the sanitizer build on a machine whose load we do not
// choose, and a condition that holds ends the wait at once, so the bound
// costs nothing when the test passes.
#pragma once

#include <QCoreApplication>
#include <QTimer>

#include <string>

#include <gtest/gtest.h>

namespace testsupport {

inline constexpr int kPatienceMs = 120000;
// A practice server outlives any test that uses it; the test ends it.
inline constexpr const char* kServerSeconds = "900";

// While it lives, a loop that runs far past any step's bound is ended with
// 99 and the test fails, saying what did not end (a test whose steps all
// wait on conditions never meets it).
class Backstop {
 public:
  explicit Backstop(std::string what, int ms = 5 * kPatienceMs) : what_(std::move(what)) {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, [this, ms] {
      ADD_FAILURE() << what_ << " was still running after " << ms / 1000 << " s";
      QCoreApplication::exit(99);
    });
    timer_.start(ms);
  }

 private:
  std::string what_;
  QTimer timer_;
};

}  // namespace testsupport
