#pragma once

#include <filesystem>
#include <string_view>

// The Linux process that carries a Wine process, read through the drive that maps the Unix root.
// Wine's own figures for another process are stubs or start-up snapshots; the kernel's are not.
class UnixProcess {
 public:
  // The one process that has the given argument on its command line.
  static UnixProcess FindByArgument(std::wstring_view argument);

  // VmHWM: the peak resident set.
  double PeakResidentKib() const;
  // VmRSS: the resident set now.
  double ResidentKib() const;
  // User and system time of all its threads.
  double CpuMilliseconds() const;
  // Context switches of all its threads: each is a wake-up, which tells idleness more finely than
  // CPU time counted in ticks.
  long long ContextSwitches() const;

 private:
  explicit UnixProcess(std::filesystem::path directory);
  double StatusKib(std::string_view field) const;

  std::filesystem::path directory_;
};
