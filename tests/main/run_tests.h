#pragma once

// Runs every test that InitGoogleTest selected and returns the program's exit code: that of
// GoogleTest, except that a run in which nothing failed but something was skipped returns
// kSkippedExitCode. Where ctest runs a whole program as one test (under Wine), the test then
// reads as skipped, never as passed; natively each case is a test of its own and reads the same.
int RunTests();

// ctest's SKIP_RETURN_CODE for every test program.
inline constexpr int kSkippedExitCode = 77;
