/*
 * Runs the linked tests without a QApplication, after filling in unset environment variables.
 */
#include <gtest/gtest.h>

#include "support/test_env.h"

int main(int argc, char** argv) {
  SetTestEnvironmentDefaults();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
