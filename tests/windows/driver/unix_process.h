#pragma once

#include <filesystem>
#include <string_view>

#include "wine.h"

namespace driver {

// The Linux process that carries a Wine process, read from the kernel's /proc. Wine's own figures
// for another process are stubs or start-up snapshots; the kernel's are not.
class UnixProcess {
 public:
  // The one process that has the given argument on its command line. Throws std::runtime_error
  // if there is none or more than one.
  static UnixProcess find_by_argument(const Wine& wine, std::wstring_view argument);

  // VmHWM: the peak resident set.
  double peak_resident_kib() const;
  // VmRSS: the resident set now.
  double resident_kib() const;
  // User and system time of all its threads.
  double cpu_milliseconds() const;
  // Context switches of all its threads: each is a wake-up, which tells idleness more finely than
  // CPU time counted in ticks.
  long long context_switches() const;

 private:
  explicit UnixProcess(std::filesystem::path directory);
  double status_kib(std::string_view field) const;

  std::filesystem::path directory_;
};

}  // namespace driver
