#include "runtime/type_name.h"

#include <cstdlib>
#include <memory>
#include <string_view>

#include "runtime/text_encoding.h"

#if defined(__GNUC__)
#include <cxxabi.h>
#endif

std::wstring ReadableTypeName(const std::type_info& type) {
#if defined(__GNUC__)
  // The Itanium ABI stores mangled names; the demangler is part of the C++ runtime anyway.
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> name(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
  if (status == 0 && name) return WidenAscii(name.get());
  return WidenAscii(type.name());
#else
  // MSVC names read "class X" or "struct X".
  std::string_view name = type.name();
  for (std::string_view prefix : {"class ", "struct "}) {
    if (name.starts_with(prefix)) name.remove_prefix(prefix.size());
  }
  return WidenAscii(name);
#endif
}
