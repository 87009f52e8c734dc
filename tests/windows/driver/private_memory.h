#pragma once

#include <windows.h>

#include <cstddef>

namespace driver {

// The private memory a process has committed, summed over its address space: its heaps and
// stacks, without the mapped images. Under Wine this is the Windows side of the process only;
// what the Unix side allocates (the X11 driver's pixel buffers) shows in its resident set alone
// (see UnixProcess). The handle needs PROCESS_QUERY_INFORMATION.
std::size_t private_committed_bytes(HANDLE process);

}  // namespace driver
