// The program starts with its main window and ends cleanly when the window is closed.

#include <gtest/gtest.h>

#include "driver/main_window.h"
#include "driver/process.h"

namespace {

using namespace std::chrono_literals;

TEST(Startup, ShowsMainWindowAndExitsWithZeroWhenItIsClosed) {
  auto program = driver::Process::launch(QUORVANE_EXE_PATH);

  const HWND form = driver::wait_for_main_window(program, 20s);
  ASSERT_TRUE(form) << "no visible TForm6 window";
  EXPECT_EQ(driver::text_of(form), L"Form6");

  driver::request_close(form);
  EXPECT_EQ(program.wait_for_exit(20s), 0u);
}

}  // namespace
