/*
 * Hands the command line to GoogleTest before RunTests uses it.
 */
#include <gtest/gtest.h>

#include "run_tests.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  return RunTests();
}
