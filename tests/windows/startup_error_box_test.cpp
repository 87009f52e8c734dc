// The start-up error box, in-process: captioned "Application Error", with the error icon, and
// task-modal, so that the thread's other windows cannot be used while it is up.

#include <windows.h>

#include <gtest/gtest.h>

#include <exception>
#include <string>

#include "driver/message_box.h"
#include "runtime/exception.h"
#include "runtime/startup_error.h"

namespace {

// What the box looked like, seen from a timer while it is up.
struct Observation {
  HWND other_window = nullptr;
  int ticks_left = 200;  // 10 s at 50 ms
  bool seen = false;
  std::wstring caption;
  std::wstring text;
  bool other_window_enabled = true;
  bool error_icon = false;
};

Observation observation;

void CALLBACK Observe(HWND, UINT, UINT_PTR timer, DWORD) {
  const auto box = driver::ShownMessageBox::find(::GetCurrentProcessId());
  if (!box && --observation.ticks_left > 0) return;
  ::KillTimer(nullptr, timer);
  if (!box) return;
  observation.seen = true;
  observation.caption = box->caption();
  observation.text = box->text();
  observation.other_window_enabled = ::IsWindowEnabled(observation.other_window);
  const auto icon = reinterpret_cast<HICON>(::SendMessageW(box->icon(), STM_GETICON, 0, 0));
  observation.error_icon = icon && icon == ::LoadIconW(nullptr, IDI_ERROR);
  box->press(IDOK);
}

TEST(StartupErrorBox, IsTaskModalWithTheErrorIcon) {
  observation.other_window = ::CreateWindowExW(0, L"STATIC", L"another window of the thread",
                                               WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100,
                                               nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(observation.other_window);
  ASSERT_TRUE(::SetTimer(nullptr, 0, 50, &Observe));

  runtime::ReportStartupError(std::make_exception_ptr(EReadError(L"Invalid stream format")));

  ASSERT_TRUE(observation.seen) << "no box";
  EXPECT_EQ(observation.caption, L"Application Error");
  // No raise address: the executable stands in, at offset 0.
  EXPECT_EQ(observation.text,
            L"Exception EReadError in module startup_error_box_test.exe at 0000000000000000.\r\n"
            L"Invalid stream format.\r\n");
  EXPECT_TRUE(observation.error_icon);
  EXPECT_FALSE(observation.other_window_enabled) << "the box is not task-modal";
  EXPECT_TRUE(::IsWindowEnabled(observation.other_window)) << "not enabled again afterwards";
  ::DestroyWindow(observation.other_window);
}

}  // namespace
