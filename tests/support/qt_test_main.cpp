// Test main for window tests: one QApplication for the whole program, run
// headless unless the caller asked for a platform.
#include <QApplication>
#include <gtest/gtest.h>

#include "support/test_env.h"

int main(int argc, char** argv) {
  SetTestEnvironmentDefaults();
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
