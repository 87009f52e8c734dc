// The program starts with its main window and ends cleanly when the window is closed.

#include <gtest/gtest.h>

#include "driver/process.h"

namespace {

using namespace std::chrono_literals;

bool is_main_window(const driver::WindowInfo& window) {
  return window.class_name == L"TForm6" && window.visible;
}

TEST(Startup, ShowsMainWindowAndExitsWithZeroWhenItIsClosed) {
  auto program = driver::Process::launch(QUORVANE_EXE_PATH);

  const auto form = program.wait_for_window(is_main_window, 20s);
  ASSERT_TRUE(form) << "no visible TForm6 window";
  EXPECT_EQ(form->text, L"Form6");

  driver::request_close(form->handle);
  EXPECT_EQ(program.wait_for_exit(20s), 0u);
}

}  // namespace
