/*
 * Walks a process's address space region by region and sums the committed private ones.
 */
#include "private_memory.h"

namespace driver {

std::size_t private_committed_bytes(HANDLE process) {
  std::size_t total = 0;
  MEMORY_BASIC_INFORMATION region{};
  const char* address = nullptr;
  // The query returns 0 once the address lies beyond the process's range, which ends the walk.
  while (::VirtualQueryEx(process, address, &region, sizeof region) == sizeof region) {
    if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE) total += region.RegionSize;
    // The next query starts where this region ends, so none is counted twice.
    address = static_cast<const char*>(region.BaseAddress) + region.RegionSize;
  }
  return total;
}

}  // namespace driver
