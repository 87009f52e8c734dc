/*
 * Finds an import of the running executable by name in its loaded image and swaps the address in
 * its slot, handing back the old one so that a second call can undo the change.
 */
#include "import_patch.h"

#include <windows.h>

#include <cstring>

namespace {

template <class T>
T* At(BYTE* base, DWORD offset) {
  return reinterpret_cast<T*>(base + offset);
}

const void* Patch(ULONG_PTR& slot, const void* replacement) {
  DWORD protection = 0;
  // Import slots may lie in read-only memory, so the page is opened for the write and its former
  // protection put back.
  if (!VirtualProtect(&slot, sizeof slot, PAGE_READWRITE, &protection)) return nullptr;
  const auto* original = reinterpret_cast<const void*>(slot);
  slot = reinterpret_cast<ULONG_PTR>(replacement);
  VirtualProtect(&slot, sizeof slot, protection, &protection);
  return original;
}

}  // namespace

const void* ReplaceImport(const char* dll, const char* function, const void* replacement) {
  auto* base = reinterpret_cast<BYTE*>(GetModuleHandleW(nullptr));
  const auto* headers =
      At<IMAGE_NT_HEADERS>(base, static_cast<DWORD>(At<IMAGE_DOS_HEADER>(base, 0)->e_lfanew));
  const IMAGE_DATA_DIRECTORY& imports =
      headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  for (auto* entry = At<IMAGE_IMPORT_DESCRIPTOR>(base, imports.VirtualAddress); entry->Name;
       ++entry) {
    if (_stricmp(At<char>(base, entry->Name), dll) != 0) continue;
    // The loader overwrites FirstThunk with addresses, while OriginalFirstThunk keeps the names;
    // walking both in step leads from a name to its slot.
    auto* names = At<IMAGE_THUNK_DATA>(base, entry->OriginalFirstThunk);
    auto* slots = At<IMAGE_THUNK_DATA>(base, entry->FirstThunk);
    for (; names->u1.AddressOfData; ++names, ++slots) {
      if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
      const auto* name =
          At<IMAGE_IMPORT_BY_NAME>(base, static_cast<DWORD>(names->u1.AddressOfData));
      if (std::strcmp(name->Name, function) == 0) return Patch(slots->u1.Function, replacement);
    }
  }
  return nullptr;
}
