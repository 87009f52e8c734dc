// The application's hidden window, in-process: its class is registered while the application
// lives and unregistered when it goes, which only happens if the window goes first.

#include <windows.h>

#include <gtest/gtest.h>

#include "components/application.h"
#include "registered_class.h"

namespace {

TEST(ApplicationWindow, ItsClassIsUnregisteredWhenTheApplicationGoes) {
  ASSERT_FALSE(ClassRegistered(L"TApplication"));
  HWND window = nullptr;
  {
    TApplication application;
    window = ::FindWindowW(L"TApplication", nullptr);
    EXPECT_TRUE(window);
    EXPECT_TRUE(ClassRegistered(L"TApplication"));
  }
  EXPECT_FALSE(::IsWindow(window));
  EXPECT_FALSE(ClassRegistered(L"TApplication"));
}

}  // namespace
