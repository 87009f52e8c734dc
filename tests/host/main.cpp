#include <gtest/gtest.h>

#include <clocale>

#include "run_tests.h"

int main(int argc, char** argv) {
  // The wide-character case mapping follows the locale; the C locale would leave every
  // non-ASCII letter alone.
  std::setlocale(LC_ALL, "C.UTF-8");
  testing::InitGoogleTest(&argc, argv);
  return RunTests();
}
