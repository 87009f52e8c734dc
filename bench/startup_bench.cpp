// Measures the program against the baseline window under Wine: start-up, memory, idle CPU, close
// and size, and prints the figures beside their targets.
//
//   startup_bench BASELINE.exe PROGRAM.exe PROGRAM_WITHOUT_ICON.exe
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "measured_process.h"
#include "report_table.h"
#include "statistics.h"
#include "unix_process.h"

namespace {

// Start-up times under Wine are noisy and bimodal: many pairs, the first ones discarded while
// the file cache and the wineserver settle.
constexpr int kWarmUpPairs = 5;
constexpr int kMeasuredPairs = 60;
// Each idle run takes the whole idle period; a few show whether anything wakes the program.
constexpr int kIdleRuns = 3;
constexpr DWORD kIdlePeriodMs = 10000;

constexpr wchar_t kWindowClass[] = L"TForm6";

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
  explicit MeasuredProgram(std::wstring executable) : path(std::move(executable)) {}

  std::wstring path;
  RunSamples runs;
  IdleSamples idle;
};

// An argument no other process has, by which the run's Unix process is found.
std::wstring UniqueArgument() {
  static int run = 0;
  return L"startup-bench-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++run);
}

void CloseExpectingSuccess(const MeasuredProcess& process, HWND window) {
  if (process.CloseAndWait(window) != 0) {
    throw std::runtime_error("a measured program ended with a non-zero exit code");
  }
}

void MeasureRun(const std::wstring& path, RunSamples& samples) {
  const std::wstring argument = UniqueArgument();
  const Clock::time_point start = Clock::now();
  MeasuredProcess process(path, argument);
  const HWND window = process.WaitUntilShown(kWindowClass);
  samples.startup_ms.push_back(MillisecondsBetween(start, Clock::now()));

  // Memory is read once the program has shown, painted and gone idle: the state it lives in.
  process.WaitUntilIdle();
  const UnixProcess unix_process = UnixProcess::FindByArgument(argument);
  samples.peak_resident_kib.push_back(unix_process.PeakResidentKib());
  samples.resident_kib.push_back(unix_process.ResidentKib());
  samples.private_kib.push_back(static_cast<double>(process.PrivateCommittedBytes()) / 1024.0);

  const Clock::time_point close_requested = Clock::now();
  CloseExpectingSuccess(process, window);
  samples.close_ms.push_back(MillisecondsBetween(close_requested, Clock::now()));
}

void MeasureIdle(const std::wstring& path, IdleSamples& samples) {
  const std::wstring argument = UniqueArgument();
  MeasuredProcess process(path, argument);
  const HWND window = process.WaitUntilShown(kWindowClass);
  process.WaitUntilIdle();
  const UnixProcess unix_process = UnixProcess::FindByArgument(argument);
  const double cpu_before = unix_process.CpuMilliseconds();
  const long long switches_before = unix_process.ContextSwitches();
  // A measurement period, not a wait for a condition: nothing should happen in it.
  Sleep(kIdlePeriodMs);
  samples.cpu_ms.push_back(unix_process.CpuMilliseconds() - cpu_before);
  samples.context_switches.push_back(
      static_cast<double>(unix_process.ContextSwitches() - switches_before));
  CloseExpectingSuccess(process, window);
}

// Alternates which program goes first, so that neither always inherits the other's after-effects.
template <class Measure>
void Interleave(int pairs, MeasuredProgram& baseline, MeasuredProgram& program, Measure measure) {
  for (int pair = 0; pair < pairs; ++pair) {
    MeasuredProgram& first = pair % 2 == 0 ? baseline : program;
    MeasuredProgram& second = pair % 2 == 0 ? program : baseline;
    measure(first);
    measure(second);
  }
}

double FileKib(const std::wstring& path) {
  return static_cast<double>(std::filesystem::file_size(path)) / 1024.0;
}

void AddRatioRow(ReportTable& table, const char* measure, const std::vector<double>& baseline,
                 const std::vector<double>& program, int decimals, double target) {
  const double ratio = MedianRatio(program, baseline);
  table.Add({measure, Figure(Median(baseline), decimals), Figure(Median(program), decimals),
             Figure(ratio, 3), "<= " + Figure(target, 2), Verdict(ratio <= target)});
}

void AddIdleRows(ReportTable& table, const IdleSamples& baseline, const IdleSamples& program) {
  const double worst_cpu = *std::max_element(program.cpu_ms.begin(), program.cpu_ms.end());
  table.Add({"idle CPU in 10 s, ms (worst of " + std::to_string(kIdleRuns) + ")",
             Figure(*std::max_element(baseline.cpu_ms.begin(), baseline.cpu_ms.end()), 0),
             Figure(worst_cpu, 0), "", "0 (10 ms ticks)", Verdict(worst_cpu == 0)});
  table.Add({"idle wake-ups in 10 s (median)", Figure(Median(baseline.context_switches), 0),
             Figure(Median(program.context_switches), 0), "", "", ""});
}

void AddCloseRow(ReportTable& table, const RunSamples& baseline, const RunSamples& program) {
  const double difference = MedianDifference(program.close_ms, baseline.close_ms);
  table.Add({"close request to exit, ms", Figure(Median(baseline.close_ms), 1),
             Figure(Median(program.close_ms), 1),
             (difference >= 0 ? "+" : "") + Figure(difference, 1) + " ms",
             "<= baseline + " + Figure(kCloseMarginTargetMs, 0) + " ms",
             Verdict(difference <= kCloseMarginTargetMs)});
}

void AddSizeRows(ReportTable& table, const MeasuredProgram& baseline,
                 const MeasuredProgram& program, const std::wstring& program_without_icon) {
  const double baseline_kib = FileKib(baseline.path);
  const double program_kib = FileKib(program.path);
  const double without_icon_kib = FileKib(program_without_icon);
  table.Add({"executable size, KiB", Figure(baseline_kib, 1), Figure(program_kib, 1),
             Figure(program_kib / baseline_kib, 1), "<= " + Figure(kSizeTargetKib, 0) + " KiB",
             Verdict(program_kib <= kSizeTargetKib)});
  table.Add({"executable size without the icon, KiB", Figure(baseline_kib, 1),
             Figure(without_icon_kib, 1), Figure(without_icon_kib / baseline_kib, 1), "", ""});
}

void PrintReport(const MeasuredProgram& baseline, const MeasuredProgram& program,
                 const std::wstring& program_without_icon) {
  ReportTable table;
  const RunSamples& b = baseline.runs;
  const RunSamples& p = program.runs;
  AddRatioRow(table, "start-up to visible window, ms", b.startup_ms, p.startup_ms, 1,
              kStartupRatioTarget);
  AddRatioRow(table, "peak resident set (VmHWM), KiB", b.peak_resident_kib, p.peak_resident_kib, 0,
              kMemoryRatioTarget);
  AddRatioRow(table, "resident set once shown (VmRSS), KiB", b.resident_kib, p.resident_kib, 0,
              kMemoryRatioTarget);
  AddRatioRow(table, "private committed memory, KiB", b.private_kib, p.private_kib, 0,
              kMemoryRatioTarget);
  AddIdleRows(table, baseline.idle, program.idle);
  AddCloseRow(table, b, p);
  AddSizeRows(table, baseline, program, program_without_icon);
  std::printf("%d pairs after %d warm-up pairs; medians, and the median of the paired ratios\n\n",
              kMeasuredPairs, kWarmUpPairs);
  table.Print(stdout);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 4) {
    std::fprintf(stderr,
                 "usage: startup_bench BASELINE.exe PROGRAM.exe PROGRAM_WITHOUT_ICON.exe\n");
    return 2;
  }
  try {
    MeasuredProgram baseline{argv[1]};
    MeasuredProgram program{argv[2]};
    RunSamples discarded;
    Interleave(kWarmUpPairs, baseline, program,
               [&](MeasuredProgram& measured) { MeasureRun(measured.path, discarded); });
    Interleave(kMeasuredPairs, baseline, program,
               [](MeasuredProgram& measured) { MeasureRun(measured.path, measured.runs); });
    Interleave(kIdleRuns, baseline, program,
               [](MeasuredProgram& measured) { MeasureIdle(measured.path, measured.idle); });
    PrintReport(baseline, program, argv[3]);
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "startup_bench: %s\n", error.what());
    return 1;
  }
}
