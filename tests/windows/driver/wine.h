#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace driver {

// The Unix side of the machine, which exists only when the tests run under Wine: its file
// system, its programs and the X display Wine draws on. Everything in the driver that needs it
// takes a Wine, so a test must find one first and can skip with its reason where there is none.
class Wine {
 public:
  // Wine, if this process runs under it (ntdll exports wine_get_version); nothing on Windows.
  static std::optional<Wine> find();

  // The Windows path of a Unix path; empty if Wine cannot map it.
  std::wstring windows_path(const std::string& path) const;
  // The Unix path of a Windows path; empty if Wine cannot map it.
  std::string unix_path(const std::wstring& path) const;

 private:
  // Wine's own exports of kernel32; both return memory from the process heap.
  using ToWindows = WCHAR*(CDECL*)(const char*);
  using ToUnix = char*(CDECL*)(const WCHAR*);

  Wine(ToWindows to_windows, ToUnix to_unix) : to_windows_(to_windows), to_unix_(to_unix) {}

  ToWindows to_windows_;
  ToUnix to_unix_;
};

}  // namespace driver
