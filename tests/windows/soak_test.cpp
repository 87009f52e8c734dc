// A long use of the main window: thousands of state changes and a flood of posted messages leave
// the program answering, its memory flat, and its exit clean.

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <iterator>
#include <optional>
#include <random>
#include <string>

#include "driver/main_window.h"
#include "driver/private_memory.h"
#include "driver/process.h"
#include "driver/unix_process.h"
#include "driver/wine.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Minimise, restore, maximise, restore and resize: one round.
constexpr std::size_t kWarmUpRounds = 100;
constexpr std::size_t kRounds = 2000;
constexpr int kPostedMessages = 100000;
// Windows drops posted messages beyond 10,000 waiting in one queue; a batch stays below that.
constexpr int kMessagesPerBatch = 5000;
// The time the rounds and the flood may take together. With the waits outside it (20 s for the
// window, 5 s for the last answer, 20 s for the exit) it stays below the test's TIMEOUT of 900 s,
// so a soak too slow to finish fails here and says how far it got.
constexpr auto kBudget = 780s;

// The program's own allocations live in the memory it commits on the Windows side; after the
// warm-up each state has been through every allocation it needs, so that figure stays put.
// A heap commits memory in steps of 64 KiB, and a block costs its size plus 16 bytes rounded up
// to 16, at least 48 (measured under Wine 8). Before the soak up to one step may stand committed
// but unused, and a leak fills that first; so with an allowance of one step a leak is reported
// for certain once it passes two steps, 128 KiB: 66 bytes of heap a round over 2000 rounds (two
// leaked blocks a round, or one of 49 bytes or more), or 2 bytes a message over 100,000 messages
// (a leaked block for every 36 messages). A leak of less than one step is never reported.
constexpr std::size_t kCommittedGrowthToleranceBytes = std::size_t{64} * 1024;

// Under Wine the resident set also counts the Unix side, where the X11 driver keeps a pixel buffer
// for each size the window takes; a freed buffer may stay resident in the C library's heap. While
// the window changes size the driver makes the new buffer before it frees the old one, so two of
// them, at most screen-sized and 32-bit, can stand at once: on a loaded machine the figure was
// seen to step by more than one (32.6 to 42.2 MiB on a 1600 x 1200 screen) with the program's
// committed memory flat. Growth beyond two is a leak; a smaller one the committed figure catches.
double ResidentGrowthToleranceKib() {
  return 2 * GetSystemMetrics(SM_CXSCREEN) * GetSystemMetrics(SM_CYSCREEN) * 4 / 1024.0;
}

// The memory figures the soak compares before and after.
struct MemoryFigures {
  std::size_t committed_bytes = 0;
  std::optional<double> resident_kib;  // under Wine only
};

MemoryFigures Measure(const driver::Process& program,
                      const std::optional<driver::UnixProcess>& unix_process) {
  MemoryFigures figures{driver::private_committed_bytes(program.handle()), {}};
  if (unix_process) figures.resident_kib = unix_process->resident_kib();
  return figures;
}

// Answers a message sent to it within the time, as a window that is not hung does.
bool Answers(HWND window) {
  DWORD_PTR result = 0;
  return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &result) != 0;
}

// The sizes the rounds cycle through: smaller than the window's own, larger, and close to it.
const SIZE kSizes[] = {{320, 200}, {1024, 700}, {643, 326}};

void RunRound(HWND window, std::size_t number) {
  ShowWindow(window, SW_MINIMIZE);
  ShowWindow(window, SW_RESTORE);
  ShowWindow(window, SW_MAXIMIZE);
  ShowWindow(window, SW_RESTORE);
  const SIZE size = kSizes[number % std::size(kSizes)];
  SetWindowPos(window, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Runs rounds until `count` have run or the deadline has passed; returns how many ran.
std::size_t RunRounds(HWND window, std::size_t count, Clock::time_point deadline) {
  std::size_t number = 0;
  for (; number < count && Clock::now() < deadline; ++number) RunRound(window, number);
  return number;
}

// The kinds of posted traffic a window gets: idle pokes, mouse moves and application messages.
bool PostOne(HWND window, int number) {
  switch (number % 3) {
    case 0:
      return PostMessageW(window, WM_NULL, 0, 0) != 0;
    case 1:
      return PostMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(number % 600, number % 280)) != 0;
    default:
      return PostMessageW(window, WM_APP + static_cast<UINT>(number % 64),
                          static_cast<WPARAM>(number), number) != 0;
  }
}

// A posted minimise request goes to the end of the queue, so the window is minimised only once
// every message posted before it has been handled.
bool WaitUntilQueueHandled(HWND window, Clock::time_point deadline) {
  PostMessageW(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  const bool handled = driver::wait_until([&] { return IsIconic(window) != FALSE; }, left);
  ShowWindow(window, SW_RESTORE);
  return handled;
}

TEST(Soak, WindowSurvivesStateChangesAndMessageFloodWithFlatMemoryAndExitsWithZero) {
  // Other Wine sessions on this machine (this build's unit, install and prefix tests, which may run
  // beside this one; another clone's tests; make bench) may give out the same process ids; the
  // marker must name one Unix process on the whole machine.
  const std::wstring marker = L"soak-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                              std::to_wstring(std::random_device{}());
  auto program = driver::Process::launch(QUORVANE_EXE_PATH, std::nullopt, marker);
  const HWND window = driver::wait_for_main_window(program, 20s);
  ASSERT_TRUE(window) << "no visible TForm6 window";
  std::optional<driver::UnixProcess> unix_process;
  if (const auto wine = driver::Wine::find()) {
    unix_process = driver::UnixProcess::find_by_argument(*wine, marker);
  }

  const auto deadline = Clock::now() + kBudget;
  const auto budget_text = std::to_string(kBudget.count()) + " s";
  ASSERT_EQ(RunRounds(window, kWarmUpRounds, deadline), kWarmUpRounds)
      << "the warm-up rounds outlasted the soak's " << budget_text;
  ASSERT_TRUE(Answers(window));
  const MemoryFigures before = Measure(program, unix_process);

  ASSERT_EQ(RunRounds(window, kRounds, deadline), kRounds)
      << "the rounds outlasted the soak's " << budget_text;
  EXPECT_TRUE(Answers(window)) << "no answer after " << kRounds << " rounds of state changes";

  for (int posted = 0; posted < kPostedMessages; posted += kMessagesPerBatch) {
    for (int number = posted; number < posted + kMessagesPerBatch; ++number) {
      ASSERT_TRUE(PostOne(window, number)) << "posting message " << number << " failed";
    }
    ASSERT_TRUE(WaitUntilQueueHandled(window, deadline))
        << "posted messages up to " << posted + kMessagesPerBatch
        << " were not handled within the soak's " << budget_text;
  }
  EXPECT_TRUE(Answers(window)) << "no answer after " << kPostedMessages << " posted messages";

  const MemoryFigures after = Measure(program, unix_process);
  EXPECT_LE(after.committed_bytes, before.committed_bytes + kCommittedGrowthToleranceBytes)
      << "committed private memory grew from " << before.committed_bytes << " to "
      << after.committed_bytes << " bytes";
  if (unix_process) {
    EXPECT_LE(*after.resident_kib, *before.resident_kib + ResidentGrowthToleranceKib())
        << "resident set grew from " << *before.resident_kib << " to " << *after.resident_kib
        << " KiB";
  }

  driver::request_close(window);
  EXPECT_EQ(program.wait_for_exit(20s), 0u);
  if (!unix_process) {
    GTEST_SKIP() << "the soak ran and made its other checks, but not the resident set's: that "
                    "measures Wine's Unix side, which a native run does not have";
  }
}

}  // namespace
