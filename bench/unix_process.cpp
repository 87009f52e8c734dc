#include "unix_process.h"

#include <windows.h>

#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "unique_handle.h"

namespace {

const std::filesystem::path kProcRoot = L"Z:\\proc";

// Linux reports process times in units of USER_HZ, which is 100 on every architecture it runs
// Wine on.
constexpr double kMillisecondsPerTick = 10.0;

// Files under /proc have no size until read, and a process may vanish while it is read; a file
// that cannot be read gives what was read of it, possibly nothing.
std::string ReadWhole(const std::filesystem::path& file) {
  const HANDLE opened = CreateFileW(file.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
  std::string content;
  if (opened == INVALID_HANDLE_VALUE) return content;
  const UniqueHandle handle(opened);
  char buffer[4096];
  DWORD read = 0;
  while (ReadFile(handle.get(), buffer, sizeof buffer, &read, nullptr) && read > 0) {
    content.append(buffer, read);
  }
  return content;
}

// The command line's arguments, which the kernel keeps separated by NULs.
std::vector<std::string> Arguments(const std::filesystem::path& process_directory) {
  std::vector<std::string> arguments;
  std::istringstream stream(ReadWhole(process_directory / L"cmdline"));
  for (std::string argument; std::getline(stream, argument, '\0');) arguments.push_back(argument);
  return arguments;
}

bool IsProcessDirectory(const std::filesystem::directory_entry& entry) {
  const std::wstring name = entry.path().filename().wstring();
  return !name.empty() && name.find_first_not_of(L"0123456789") == std::wstring::npos;
}

// The value after "field:" in a status file, e.g. "VmRSS:	   19568 kB" gives 19568.
double StatusValue(const std::string& status, std::string_view field) {
  const std::string key = "\n" + std::string(field) + ":";
  const std::size_t at = status.find(key);
  if (at == std::string::npos) throw std::runtime_error("no " + std::string(field) + " in status");
  return std::stod(status.substr(at + key.size()));
}

}  // namespace

UnixProcess::UnixProcess(std::filesystem::path directory) : directory_(std::move(directory)) {}

UnixProcess UnixProcess::FindByArgument(std::wstring_view argument) {
  const std::string wanted(argument.begin(), argument.end());
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::directory_iterator(kProcRoot)) {
    if (!IsProcessDirectory(entry)) continue;
    for (const std::string& candidate : Arguments(entry.path())) {
      if (candidate == wanted) found.push_back(entry.path());
    }
  }
  if (found.size() != 1)
    throw std::runtime_error("cannot tell the measured program's Unix process");
  return UnixProcess(found.front());
}

double UnixProcess::StatusKib(std::string_view field) const {
  return StatusValue("\n" + ReadWhole(directory_ / L"status"), field);
}

double UnixProcess::PeakResidentKib() const { return StatusKib("VmHWM"); }

double UnixProcess::ResidentKib() const { return StatusKib("VmRSS"); }

double UnixProcess::CpuMilliseconds() const {
  // The name in parentheses may hold spaces; the fields are counted after its closing one.
  const std::string stat = ReadWhole(directory_ / L"stat");
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::vector<std::string> values{std::istream_iterator<std::string>(fields),
                                  std::istream_iterator<std::string>()};
  // After the name: state is field 3, utime field 14, stime field 15.
  constexpr std::size_t kUserTime = 14 - 3;
  constexpr std::size_t kSystemTime = 15 - 3;
  if (values.size() <= kSystemTime) throw std::runtime_error("short stat file");
  return (std::stod(values[kUserTime]) + std::stod(values[kSystemTime])) * kMillisecondsPerTick;
}

long long UnixProcess::ContextSwitches() const {
  long long total = 0;
  for (const auto& task : std::filesystem::directory_iterator(directory_ / L"task")) {
    const std::string status = "\n" + ReadWhole(task.path() / L"status");
    total += static_cast<long long>(StatusValue(status, "voluntary_ctxt_switches") +
                                    StatusValue(status, "nonvoluntary_ctxt_switches"));
  }
  return total;
}
