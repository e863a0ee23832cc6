// The folders a test needs, known at build time; the environment can still
// point elsewhere.
#pragma once

#include <cstdlib>

inline void SetTestEnvironmentDefaults() {
  setenv("DICEBROOK_SOURCE_DIR", DICEBROOK_TEST_SOURCE_DIR, 0);
  setenv("DICEBROOK_PROGRAM_DIR", DICEBROOK_TEST_PROGRAM_DIR, 0);
  setenv("PYTHON", DICEBROOK_TEST_PYTHON, 0);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
}
