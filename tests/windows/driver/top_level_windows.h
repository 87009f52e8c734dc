#pragma once

#include <windows.h>

#include <vector>

#include "window.h"

namespace driver {

// The top-level windows of a process, visible or not, in the desktop's z-order (topmost first).
std::vector<WindowInfo> top_level_windows(DWORD process_id);

}  // namespace driver
