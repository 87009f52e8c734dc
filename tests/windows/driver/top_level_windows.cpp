/*
 * Collects a process's windows by having EnumWindows call back for each top-level window. The
 * search travels as the callback's parameter, so no global state is needed.
 */
#include "top_level_windows.h"

#include <utility>

namespace driver {

namespace {

struct Search {
  DWORD process_id;
  std::vector<WindowInfo> found;
};

BOOL CALLBACK collect(HWND window, LPARAM search_address) {
  auto& search = *reinterpret_cast<Search*>(search_address);
  DWORD owner_process = 0;
  ::GetWindowThreadProcessId(window, &owner_process);
  if (owner_process == search.process_id) search.found.push_back(describe(window));
  // FALSE would end the enumeration at this window.
  return TRUE;
}

}  // namespace

std::vector<WindowInfo> top_level_windows(DWORD process_id) {
  Search search{process_id, {}};
  ::EnumWindows(collect, reinterpret_cast<LPARAM>(&search));
  // A member is not moved out by a plain return, which would copy the vector.
  return std::move(search.found);
}

}  // namespace driver
