#pragma once

#include <string>
#include <vector>

#include "wine.h"

namespace driver {

// A window the window manager lists in its taskbar, as the X server describes it.
struct TaskbarEntry {
  std::wstring name;        // _NET_WM_NAME, or WM_NAME if the window has none
  std::wstring instance;    // WM_CLASS, first part
  std::wstring class_name;  // WM_CLASS, second part
};

// The taskbar entries of the display the test runs on: the window manager's _NET_CLIENT_LIST
// without the windows marked _NET_WM_STATE_SKIP_TASKBAR, in the order it lists them, as xprop
// reads them from the X server. Throws std::runtime_error if xprop fails.
std::vector<TaskbarEntry> taskbar_entries(const Wine& wine);

// Parses the report of the xprop script that taskbar_entries runs; exposed for its tests.
std::vector<TaskbarEntry> parse_taskbar_report(const std::string& report);

}  // namespace driver
