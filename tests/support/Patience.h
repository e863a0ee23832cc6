// How long a test waits for a condition before it fails. Generous on
// purpose: CI runs the sanitizer build on a machine whose load we do not
// choose, and a condition that holds ends the wait at once, so the bound
// costs nothing when the test passes.
#pragma once

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

namespace testsupport {

inline constexpr int kPatienceMs = 120000;
// A practice server outlives any test that uses it; the test ends it.
inline constexpr const char* kServerSeconds = "900";

// While it lives, a loop that runs far past any step's bound is ended with
// 99 and the test fails, saying what did not end (a test whose steps all
// wait on conditions never meets it). A program that opens a new loop once
// told to leave its own is aborted a little later, so that the test still
// ends with its message instead of at the test runner's limit.
class Backstop {
 public:
  explicit Backstop(std::string what, int ms = 5 * kPatienceMs) : what_(std::move(what)) {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, [this, ms] {
      if (told_) {
        std::fprintf(stderr, "%s did not end when told to; aborting\n", what_.c_str());
        std::abort();
      }
      told_ = true;
      ADD_FAILURE() << what_ << " was still running after " << ms / 1000 << " s";
      std::fflush(stdout);
      QCoreApplication::exit(99);
      timer_.start(30000);
    });
    timer_.start(ms);
  }

 private:
  std::string what_;
  QTimer timer_;
  bool told_ = false;
};

}  // namespace testsupport
