#include "unix_process.h"

#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "file_contents.h"
#include "text_encoding.h"

namespace driver {

namespace {

// Linux reports process times in units of USER_HZ, which is 100 on every architecture it runs
// Wine on.
constexpr double milliseconds_per_tick = 10.0;

// The command line's arguments, which the kernel keeps separated by NULs.
std::vector<std::string> arguments_of(const std::filesystem::path& process_directory) {
  std::vector<std::string> arguments;
  std::istringstream stream(file_contents(process_directory / L"cmdline"));
  for (std::string argument; std::getline(stream, argument, '\0');) arguments.push_back(argument);
  return arguments;
}

bool is_process_directory(const std::filesystem::directory_entry& entry) {
  const std::wstring name = entry.path().filename().wstring();
  return !name.empty() && name.find_first_not_of(L"0123456789") == std::wstring::npos;
}

// The value after "field:" in a status file, e.g. "VmRSS:	   19568 kB" gives 19568.
double status_value(const std::string& status, std::string_view field) {
  const std::string key = "\n" + std::string(field) + ":";
  const std::size_t at = status.find(key);
  if (at == std::string::npos) throw std::runtime_error("no " + std::string(field) + " in status");
  return std::stod(status.substr(at + key.size()));
}

}  // namespace

UnixProcess::UnixProcess(std::filesystem::path directory) : directory_(std::move(directory)) {}

UnixProcess UnixProcess::find_by_argument(const Wine& wine, std::wstring_view argument) {
  // The kernel keeps the arguments as Wine passed them: in UTF-8.
  const std::string wanted = to_utf8(argument);
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::directory_iterator(wine.windows_path("/proc"))) {
    if (!is_process_directory(entry)) continue;
    for (const std::string& candidate : arguments_of(entry.path())) {
      if (candidate == wanted) found.push_back(entry.path());
    }
  }
  if (found.size() != 1) {
    throw std::runtime_error("cannot tell the Unix process started with " + wanted);
  }
  return UnixProcess(found.front());
}

double UnixProcess::status_kib(std::string_view field) const {
  return status_value("\n" + file_contents(directory_ / L"status"), field);
}

double UnixProcess::peak_resident_kib() const { return status_kib("VmHWM"); }

double UnixProcess::resident_kib() const { return status_kib("VmRSS"); }

double UnixProcess::cpu_milliseconds() const {
  // The name in parentheses may hold spaces; the fields are counted after its closing one.
  const std::string line = file_contents(directory_ / L"stat");
  std::istringstream fields(line.substr(line.rfind(')') + 2));
  std::vector<std::string> values{std::istream_iterator<std::string>(fields),
                                  std::istream_iterator<std::string>()};
  // After the name: state is field 3, utime field 14, stime field 15.
  constexpr std::size_t user_time = 14 - 3;
  constexpr std::size_t system_time = 15 - 3;
  if (values.size() <= system_time) throw std::runtime_error("short stat file");
  return (std::stod(values[user_time]) + std::stod(values[system_time])) * milliseconds_per_tick;
}

long long UnixProcess::context_switches() const {
  long long total = 0;
  for (const auto& task : std::filesystem::directory_iterator(directory_ / L"task")) {
    const std::string status = "\n" + file_contents(task.path() / L"status");
    total += static_cast<long long>(status_value(status, "voluntary_ctxt_switches") +
                                    status_value(status, "nonvoluntary_ctxt_switches"));
  }
  return total;
}

}  // namespace driver
