// The application's hidden window, in-process: it goes with the application, and its class stays
// registered for the next application's window.

#include <windows.h>

#include <gtest/gtest.h>

#include "components/application.h"
#include "registered_class.h"

namespace {

TEST(ApplicationWindow, GoesWithTheApplicationAndTheNextApplicationHasOneAgain) {
  for (int round = 1; round <= 2; ++round) {
    HWND window = nullptr;
    {
      TApplication application;
      window = ::FindWindowW(L"TApplication", nullptr);
      EXPECT_TRUE(window) << "application " << round;
    }
    EXPECT_FALSE(::IsWindow(window)) << "application " << round;
    EXPECT_TRUE(ClassRegistered(L"TApplication")) << "application " << round;
  }
}

}  // namespace
