#include "runtime/startup_error.h"

#include <windows.h>

#include <cstdint>
#include <utility>

#include "runtime/exception_report.h"
#include "runtime/file_name.h"
#include "runtime/module_path.h"

namespace runtime {
namespace {

struct CodeLocation {
  HMODULE module;
  std::uintptr_t offset;
};

// The module that holds a code address, and the address as an offset into it. Where the raise
// site is unknown (an exception of the C++ library), the executable stands in, at offset 0.
CodeLocation Locate(const void* address) {
  HMODULE module = nullptr;
  const DWORD flags =
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT;
  if (address && GetModuleHandleExW(flags, static_cast<LPCWSTR>(address), &module)) {
    return {module,
            reinterpret_cast<std::uintptr_t>(address) - reinterpret_cast<std::uintptr_t>(module)};
  }
  return {GetModuleHandleW(nullptr), 0};
}

}  // namespace

void ReportStartupError(std::exception_ptr error) noexcept {
  try {
    ExceptionReport report = DescribeException(std::move(error));
    CodeLocation where = Locate(report.raise_address);
    std::wstring text =
        StartupErrorText(report, FileNameOf(ModulePath(where.module)), where.offset);
    MessageBoxW(nullptr, text.c_str(), L"Application Error", MB_OK | MB_ICONERROR | MB_TASKMODAL);
  } catch (...) {
    // Out of memory while describing the failure: the exit code still tells it.
  }
}

}  // namespace runtime
