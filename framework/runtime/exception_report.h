#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

// What the two places that report exceptions need to know of one, whatever its type: the system's
// own exceptions and those of the C++ library alike.
struct ExceptionReport {
  std::wstring class_name;
  std::wstring message;            // the exception's own message
  std::wstring innermost_message;  // the last non-empty message down the chain of inner exceptions
  const void* raise_address = nullptr;  // null where the raise site is unknown
  bool is_abort = false;
};

ExceptionReport DescribeException(std::exception_ptr error);

// "Exception <class> in module <module> at <offset>.\r\n<message>[.]\r\n"
std::wstring StartupErrorText(const ExceptionReport& report, std::wstring_view module_name,
                              std::uintptr_t offset);

// The innermost message, with a "." appended when its last character sorts after ".".
std::wstring LoopErrorText(const ExceptionReport& report);
