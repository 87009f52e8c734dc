#pragma once

#include <string>

namespace runtime {

// What failed, followed by the calling thread's last system error code.
std::wstring SystemErrorText(const wchar_t* what);

}  // namespace runtime
