// What happens between start and exit, in order, as a program on the same layer as Quorvane
// writes it down: COM comes up as a single-threaded apartment in Initialize; at exit the forms
// are freed before any unit is finalised, and COM is released.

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

TEST(ExitOrder, FormsAreFreedBeforeUnitsAreFinalisedInReverseOrder) {
  driver::ScratchFolder folder;
  const std::wstring journal = folder.path(L"journal.txt");
  auto process = driver::Process::launch(EXIT_ORDER_PROGRAM_PATH, {}, L"\"" + journal + L"\"");
  auto form = process.wait_for_window(
      [](const driver::WindowInfo& w) { return w.class_name == L"TJournalForm" && w.visible; },
      20s);
  ASSERT_TRUE(form);
  driver::request_close(form->handle);
  ASSERT_EQ(process.wait_for_exit(20s), 0u);

  const std::vector<std::string> expected = {
      "journal unit initialized",
      "form unit initialized",
      "main program started",
      "COM initialized: single-threaded apartment",  // by Application->Initialize
      "main program ended",
      "form freed",
      "form unit finalized",
      "COM released",  // by the COM unit, finalised after the form unit
      "journal unit finalized",
  };
  EXPECT_EQ(Lines(journal), expected);
}

}  // namespace
