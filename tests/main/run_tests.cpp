/*
 * Runs the tests first, then picks the exit code; failure outranks skipping.
 */
#include "run_tests.h"

#include <gtest/gtest.h>

int RunTests() {
  const int status = RUN_ALL_TESTS();
  const testing::UnitTest& run = *testing::UnitTest::GetInstance();
  if (status == 0 && run.skipped_test_count() > 0) return kSkippedExitCode;
  return status;
}
