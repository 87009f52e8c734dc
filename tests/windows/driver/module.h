#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>

namespace driver {

struct ModuleFree {
  void operator()(HMODULE module) const { ::FreeLibrary(module); }
};

// A loaded module (LoadLibrary, LoadLibraryEx), freed once.
using Module = std::unique_ptr<std::remove_pointer_t<HMODULE>, ModuleFree>;

}  // namespace driver
