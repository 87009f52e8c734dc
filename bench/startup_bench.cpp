// Measures the program against two hand-written windows under Wine: one that does everything the
// program must do besides its window, so that the difference is the framework's own cost, and a
// bare one for reference. It measures start-up, memory, idle CPU, close and size, and prints the
// figures beside their targets.
//
//   startup_bench HANDWRITTEN.exe BARE.exe PROGRAM.exe PROGRAM_WITHOUT_ICON.exe
#include <windows.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "driver/main_window.h"
#include "driver/private_memory.h"
#include "driver/process.h"
#include "driver/unix_process.h"
#include "driver/wine.h"
#include "report_table.h"
#include "statistics.h"

namespace {

using namespace std::chrono_literals;

// Start-up times under Wine are noisy and bimodal: many rounds, the first ones discarded while
// the file cache and the wineserver settle.
constexpr int kWarmUpRounds = 5;
constexpr int kMeasuredRounds = 60;
// Each idle run takes the whole idle period; a few show whether anything wakes the program.
constexpr int kIdleRuns = 3;
constexpr DWORD kIdlePeriodMs = 10000;

// Generous bounds: a program that is not shown, idle or gone by then is broken, not slow.
constexpr auto kShowTimeout = 20s;
constexpr auto kIdleTimeout = 10s;
constexpr auto kExitTimeout = 10s;

constexpr double kStartupRatioTarget = 1.05;
constexpr double kMemoryRatioTarget = 1.15;
constexpr double kCloseMarginTargetMs = 5.0;
constexpr double kSizeTargetKib = 400.0;

using Clock = std::chrono::steady_clock;

double MillisecondsBetween(Clock::time_point start, Clock::time_point end) {
  return std::chrono::duration<double, std::milli>(end - start).count();
}

// What every run of one program yields.
struct RunSamples {
  std::vector<double> startup_ms;
  std::vector<double> peak_resident_kib;
  std::vector<double> resident_kib;
  std::vector<double> private_kib;
  std::vector<double> close_ms;
};

// What the idle runs of one program yield.
struct IdleSamples {
  std::vector<double> cpu_ms;
  std::vector<double> context_switches;
};

struct MeasuredProgram {
  MeasuredProgram(std::string program_name, std::wstring executable)
      : name(std::move(program_name)), path(std::move(executable)) {}

  std::string name;
  std::wstring path;
  RunSamples runs;
  IdleSamples idle;
};

// The program and the two it is measured against.
struct Contestants {
  MeasuredProgram handwritten;
  MeasuredProgram bare;
  MeasuredProgram program;
};

// An argument no other process has, by which the run's Unix process is found.
std::wstring UniqueArgument() {
  static int run = 0;
  return L"startup-bench-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++run);
}

// A started program, its Unix process and its main window, once shown. The caller's clock
// brackets the start.
struct ShownProgram {
  driver::Process process;
  HWND window;
  driver::UnixProcess unix_process;
};

ShownProgram StartAndWaitUntilShown(const driver::Wine& wine, const std::wstring& path) {
  const std::wstring argument = UniqueArgument();
  driver::Process process = driver::Process::launch(path, {}, argument);
  const HWND window = driver::wait_for_main_window(process, kShowTimeout);
  if (!window) {
    throw std::runtime_error(process.wait_for_exit(0ms) ? "a program ended before showing"
                                                        : "a program did not show its window");
  }
  return {std::move(process), window, driver::UnixProcess::find_by_argument(wine, argument)};
}

void WaitUntilIdle(const driver::Process& process) {
  if (!process.wait_until_idle(kIdleTimeout)) throw std::runtime_error("a program stayed busy");
}

void CloseExpectingSuccess(const ShownProgram& shown) {
  driver::request_close(shown.window);
  const std::optional<DWORD> exit_code = shown.process.wait_for_exit(kExitTimeout);
  if (!exit_code) throw std::runtime_error("a program did not end after a close request");
  if (*exit_code != 0) throw std::runtime_error("a program ended with a non-zero exit code");
}

void MeasureRun(const driver::Wine& wine, const std::wstring& path, RunSamples& samples) {
  const Clock::time_point start = Clock::now();
  const ShownProgram shown = StartAndWaitUntilShown(wine, path);
  samples.startup_ms.push_back(MillisecondsBetween(start, Clock::now()));

  // Memory is read once the program has shown, painted and gone idle: the state it lives in.
  WaitUntilIdle(shown.process);
  samples.peak_resident_kib.push_back(shown.unix_process.peak_resident_kib());
  samples.resident_kib.push_back(shown.unix_process.resident_kib());
  samples.private_kib.push_back(
      static_cast<double>(driver::private_committed_bytes(shown.process.handle())) / 1024.0);

  const Clock::time_point close_requested = Clock::now();
  CloseExpectingSuccess(shown);
  samples.close_ms.push_back(MillisecondsBetween(close_requested, Clock::now()));
}

void MeasureIdle(const driver::Wine& wine, const std::wstring& path, IdleSamples& samples) {
  const ShownProgram shown = StartAndWaitUntilShown(wine, path);
  WaitUntilIdle(shown.process);
  const double cpu_before = shown.unix_process.cpu_milliseconds();
  const long long switches_before = shown.unix_process.context_switches();
  // A measurement period, not a wait for a condition: nothing should happen in it.
  Sleep(kIdlePeriodMs);
  samples.cpu_ms.push_back(shown.unix_process.cpu_milliseconds() - cpu_before);
  samples.context_switches.push_back(
      static_cast<double>(shown.unix_process.context_switches() - switches_before));
  CloseExpectingSuccess(shown);
}

// Runs the three back to back in each round, rotating which goes first, so that none always
// inherits another's after-effects and each round's figures share the machine's state.
template <class Measure>
void Rotate(int rounds, Contestants& contestants, Measure measure) {
  std::array<MeasuredProgram*, 3> order{&contestants.handwritten, &contestants.bare,
                                        &contestants.program};
  for (int done = 0; done < rounds; ++done) {
    for (MeasuredProgram* measured : order) measure(*measured);
    std::rotate(order.begin(), order.begin() + 1, order.end());
  }
}

double FileKib(const std::wstring& path) {
  return static_cast<double>(std::filesystem::file_size(path)) / 1024.0;
}

using RunMeasure = std::vector<double> RunSamples::*;

// A ratio row against each reference; the target holds against the hand-written program only.
void AddRatioRows(ReportTable& table, const char* measure, const Contestants& c, RunMeasure samples,
                  int decimals, double target) {
  const std::vector<double>& program = c.program.runs.*samples;
  for (const MeasuredProgram* reference : {&c.handwritten, &c.bare}) {
    const std::vector<double>& baseline = reference->runs.*samples;
    const double ratio = MedianRatio(program, baseline);
    const bool main_line = reference == &c.handwritten;
    table.Add({measure, reference->name, Figure(Median(baseline), decimals),
               Figure(Median(program), decimals), Figure(ratio, 3),
               main_line ? "<= " + Figure(target, 2) : "",
               main_line ? Verdict(ratio <= target) : ""});
  }
}

double Worst(const std::vector<double>& values) {
  return *std::max_element(values.begin(), values.end());
}

void AddIdleRows(ReportTable& table, const Contestants& c) {
  const double worst_cpu = Worst(c.program.idle.cpu_ms);
  for (const MeasuredProgram* reference : {&c.handwritten, &c.bare}) {
    const bool main_line = reference == &c.handwritten;
    table.Add({"idle CPU in 10 s, ms (worst of " + std::to_string(kIdleRuns) + ")", reference->name,
               Figure(Worst(reference->idle.cpu_ms), 0), Figure(worst_cpu, 0), "",
               main_line ? "0 (10 ms ticks)" : "", main_line ? Verdict(worst_cpu == 0) : ""});
  }
  for (const MeasuredProgram* reference : {&c.handwritten, &c.bare}) {
    table.Add({"idle wake-ups in 10 s (median)", reference->name,
               Figure(Median(reference->idle.context_switches), 0),
               Figure(Median(c.program.idle.context_switches), 0), "", "", ""});
  }
}

void AddCloseRows(ReportTable& table, const Contestants& c) {
  for (const MeasuredProgram* reference : {&c.handwritten, &c.bare}) {
    const double difference = MedianDifference(c.program.runs.close_ms, reference->runs.close_ms);
    const bool main_line = reference == &c.handwritten;
    table.Add({"close request to exit, ms", reference->name,
               Figure(Median(reference->runs.close_ms), 1),
               Figure(Median(c.program.runs.close_ms), 1),
               (difference >= 0 ? "+" : "") + Figure(difference, 1) + " ms",
               main_line ? "<= reference + " + Figure(kCloseMarginTargetMs, 0) + " ms" : "",
               main_line ? Verdict(difference <= kCloseMarginTargetMs) : ""});
  }
}

void AddSizeRows(ReportTable& table, const Contestants& c,
                 const std::wstring& program_without_icon) {
  const double program_kib = FileKib(c.program.path);
  for (const MeasuredProgram* reference : {&c.handwritten, &c.bare}) {
    const double reference_kib = FileKib(reference->path);
    const bool main_line = reference == &c.handwritten;
    table.Add({"executable size, KiB", reference->name, Figure(reference_kib, 1),
               Figure(program_kib, 1), Figure(program_kib / reference_kib, 1),
               main_line ? "<= " + Figure(kSizeTargetKib, 0) + " KiB" : "",
               main_line ? Verdict(program_kib <= kSizeTargetKib) : ""});
  }
  // The bare window carries no icon either.
  const double bare_kib = FileKib(c.bare.path);
  const double without_icon_kib = FileKib(program_without_icon);
  table.Add({"executable size without the icon, KiB", c.bare.name, Figure(bare_kib, 1),
             Figure(without_icon_kib, 1), Figure(without_icon_kib / bare_kib, 1), "", ""});
}

void PrintReport(const Contestants& c, const std::wstring& program_without_icon) {
  ReportTable table;
  AddRatioRows(table, "start-up to visible window, ms", c, &RunSamples::startup_ms, 1,
               kStartupRatioTarget);
  AddRatioRows(table, "peak resident set (VmHWM), KiB", c, &RunSamples::peak_resident_kib, 0,
               kMemoryRatioTarget);
  AddRatioRows(table, "resident set once shown (VmRSS), KiB", c, &RunSamples::resident_kib, 0,
               kMemoryRatioTarget);
  AddRatioRows(table, "private committed memory, KiB", c, &RunSamples::private_kib, 0,
               kMemoryRatioTarget);
  AddIdleRows(table, c);
  AddCloseRows(table, c);
  AddSizeRows(table, c, program_without_icon);
  std::printf(
      "%d rounds after %d warm-up rounds; medians, and the median of the ratios within a round\n"
      "hand-written: the same window with the program's obligations; bare: the window alone\n\n",
      kMeasuredRounds, kWarmUpRounds);
  table.Print(stdout);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 5) {
    std::fprintf(stderr,
                 "usage: startup_bench HANDWRITTEN.exe BARE.exe PROGRAM.exe "
                 "PROGRAM_WITHOUT_ICON.exe\n");
    return 2;
  }
  // The memory and CPU figures come from the Linux kernel.
  const std::optional<driver::Wine> wine = driver::Wine::find();
  if (!wine) {
    std::fprintf(stderr, "startup_bench: runs under Wine only\n");
    return 2;
  }
  try {
    Contestants contestants{
        {"hand-written", argv[1]}, {"bare window", argv[2]}, {"Quorvane", argv[3]}};
    RunSamples discarded;
    Rotate(kWarmUpRounds, contestants,
           [&](MeasuredProgram& measured) { MeasureRun(*wine, measured.path, discarded); });
    Rotate(kMeasuredRounds, contestants,
           [&](MeasuredProgram& measured) { MeasureRun(*wine, measured.path, measured.runs); });
    Rotate(kIdleRuns, contestants,
           [&](MeasuredProgram& measured) { MeasureIdle(*wine, measured.path, measured.idle); });
    PrintReport(contestants, argv[4]);
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "startup_bench: %s\n", error.what());
    return 1;
  }
}
