// A long use of the main window: thousands of state changes and a flood of posted messages leave
// the program answering, its memory flat, and its exit clean.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>
#include <string>

#include "driver/handle.h"
#include "driver/process.h"
#include "private_memory.h"
#include "unix_process.h"

namespace {

using namespace std::chrono_literals;

// Minimise, restore, maximise, restore and resize: one round.
constexpr int kWarmUpRounds = 100;
constexpr int kRounds = 2000;
constexpr int kPostedMessages = 100000;
// Windows drops posted messages beyond 10,000 waiting in one queue; a batch stays below that.
constexpr int kMessagesPerBatch = 5000;

// The program's own allocations live in the memory it commits on the Windows side; after the
// warm-up each state has been through every allocation it needs, so that figure stays put. The
// allowance is one growth step of a heap: a leak of 32 bytes a round, or of one byte a message,
// exceeds it.
constexpr std::size_t kCommittedGrowthToleranceBytes = std::size_t{64} * 1024;

// The resident set also counts the Unix side of Wine, where the X11 driver keeps a pixel buffer
// for each size the window takes; a freed buffer may stay resident in the C library's heap. So
// the figure can step by up to one screen-sized 32-bit buffer without any leak, and only growth
// beyond that is one.
double ResidentGrowthToleranceKib() {
  return GetSystemMetrics(SM_CXSCREEN) * GetSystemMetrics(SM_CYSCREEN) * 4 / 1024.0;
}

// The memory figures the soak compares before and after.
struct MemoryFigures {
  double resident_kib = 0;
  std::size_t committed_bytes = 0;
};

MemoryFigures Measure(const UnixProcess& unix_process, HANDLE process) {
  return {unix_process.ResidentKib(), PrivateCommittedBytes(process)};
}

bool IsMainWindow(const driver::WindowInfo& window) {
  return window.class_name == L"TForm6" && window.visible;
}

// Answers a message sent to it within the time, as a window that is not hung does.
bool Answers(HWND window) {
  DWORD_PTR result = 0;
  return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &result) != 0;
}

// The sizes the rounds cycle through: smaller than the window's own, larger, and close to it.
const SIZE kSizes[] = {{320, 200}, {1024, 700}, {643, 326}};

void RunRound(HWND window, int round) {
  ShowWindow(window, SW_MINIMIZE);
  ShowWindow(window, SW_RESTORE);
  ShowWindow(window, SW_MAXIMIZE);
  ShowWindow(window, SW_RESTORE);
  const SIZE size = kSizes[round % std::size(kSizes)];
  SetWindowPos(window, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void RunRounds(HWND window, int count) {
  for (int round = 0; round < count; ++round) RunRound(window, round);
}

// The kinds of posted traffic a window gets: idle pokes, mouse moves and application messages.
bool PostOne(HWND window, int index) {
  switch (index % 3) {
    case 0:
      return PostMessageW(window, WM_NULL, 0, 0) != 0;
    case 1:
      return PostMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(index % 600, index % 280)) != 0;
    default:
      return PostMessageW(window, WM_APP + index % 64, index, index) != 0;
  }
}

// A posted minimise request goes to the end of the queue, so the window is minimised only once
// every message posted before it has been handled.
bool WaitUntilQueueHandled(HWND window) {
  PostMessageW(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  const bool handled = driver::wait_until([&] { return IsIconic(window) != FALSE; }, 30s);
  ShowWindow(window, SW_RESTORE);
  return handled;
}

TEST(Soak, WindowSurvivesStateChangesAndMessageFloodWithFlatMemoryAndExitsWithZero) {
  const std::wstring marker = L"soak-" + std::to_wstring(GetCurrentProcessId());
  auto program = driver::Process::launch(QUORVANE_EXE_PATH, std::nullopt, marker);
  const auto form = program.wait_for_window(IsMainWindow, 20s);
  ASSERT_TRUE(form) << "no visible TForm6 window";
  const HWND window = form->handle;
  const UnixProcess unix_process = UnixProcess::FindByArgument(marker);
  const driver::Handle process(OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, program.id()));
  ASSERT_TRUE(process);

  RunRounds(window, kWarmUpRounds);
  ASSERT_TRUE(Answers(window));
  const MemoryFigures before = Measure(unix_process, process.get());

  RunRounds(window, kRounds);
  EXPECT_TRUE(Answers(window)) << "no answer after " << kRounds << " rounds of state changes";

  for (int posted = 0; posted < kPostedMessages; posted += kMessagesPerBatch) {
    for (int index = posted; index < posted + kMessagesPerBatch; ++index) {
      ASSERT_TRUE(PostOne(window, index)) << "posting message " << index << " failed";
    }
    ASSERT_TRUE(WaitUntilQueueHandled(window)) << "posted messages were not handled in time";
  }
  EXPECT_TRUE(Answers(window)) << "no answer after " << kPostedMessages << " posted messages";

  const MemoryFigures after = Measure(unix_process, process.get());
  EXPECT_LE(after.committed_bytes, before.committed_bytes + kCommittedGrowthToleranceBytes)
      << "committed private memory grew from " << before.committed_bytes << " to "
      << after.committed_bytes << " bytes";
  EXPECT_LE(after.resident_kib, before.resident_kib + ResidentGrowthToleranceKib())
      << "resident set grew from " << before.resident_kib << " to " << after.resident_kib << " KiB";

  driver::request_close(window);
  EXPECT_EQ(program.wait_for_exit(20s), 0u);
}

}  // namespace
