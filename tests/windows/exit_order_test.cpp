// What happens between start and exit, in order, as a program on the same layer as Quorvane
// writes it down: COM comes up as a single-threaded apartment in Initialize; a form that is not
// the main form only hides when closed; at exit each form's window is destroyed (WM_DESTROY
// reaches the form) and the form freed, the newest first, before any unit is finalised; COM is
// released as the application is freed, before its hidden window goes.

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "driver/process.h"
#include "driver/scratch_folder.h"

namespace {

using namespace std::chrono_literals;

std::vector<std::string> Lines(const std::wstring& file) {
  std::ifstream in{std::filesystem::path(file)};
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

auto ShownOfClass(const wchar_t* class_name) {
  return
      [class_name](const driver::WindowInfo& w) { return w.class_name == class_name && w.visible; };
}

TEST(ExitOrder, FormsAreFreedBeforeUnitsAreFinalisedInReverseOrder) {
  driver::ScratchFolder folder;
  const std::wstring journal = folder.path(L"journal.txt");
  auto process = driver::Process::launch(EXIT_ORDER_PROGRAM_PATH, {}, L"\"" + journal + L"\"");
  auto main_form = process.wait_for_window(ShownOfClass(L"TJournalForm"), 20s);
  auto second_form = process.wait_for_window(ShownOfClass(L"TSecondForm"), 20s);
  ASSERT_TRUE(main_form && second_form);

  // Closing a form that is not the main form hides it, and the program goes on.
  driver::request_close(second_form->handle);
  EXPECT_TRUE(driver::wait_until([&] { return !::IsWindowVisible(second_form->handle); }, 10s));
  EXPECT_TRUE(::IsWindow(second_form->handle));
  DWORD_PTR answer = 0;
  EXPECT_TRUE(
      ::SendMessageTimeoutW(main_form->handle, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer));
  EXPECT_FALSE(process.wait_for_exit(0ms));

  driver::request_close(main_form->handle);
  ASSERT_EQ(process.wait_for_exit(20s), 0u);

  const std::vector<std::string> expected = {
      "journal unit initialized",
      "form unit initialized",
      "main program started",
      "COM initialized: single-threaded apartment",  // by Application->Initialize
      "main program ended",
      "second form window destroyed",
      "second form freed",
      "main form window destroyed",
      "main form freed",
      "form unit finalized",
      "COM released",  // by the application, whose unit is finalised after the form unit
      "application window destroyed",
      "journal unit finalized",
  };
  EXPECT_EQ(Lines(journal), expected);
}

}  // namespace
