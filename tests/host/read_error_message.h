#pragma once

#include <gtest/gtest.h>

#include <string>

#include "runtime/exception.h"

// The message of the EReadError that action throws; a test failure when it throws none.
template <class Action>
std::wstring ReadErrorMessage(Action&& action) {
  try {
    action();
  } catch (const EReadError& error) {
    EXPECT_NE(error.RaiseAddress(), nullptr);
    return error.Message();
  }
  ADD_FAILURE() << "no EReadError was thrown";
  return {};
}
