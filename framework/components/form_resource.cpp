#include "components/form_resource.h"

#include <windows.h>

#include "runtime/exception.h"

std::span<const std::uint8_t> FormResource(const std::wstring& class_name) {
  std::wstring name = class_name;
  CharUpperBuffW(name.data(), static_cast<DWORD>(name.size()));
  // Resource data is part of the mapped image: nothing needs to be freed.
  HRSRC resource = FindResourceW(nullptr, name.c_str(), RT_RCDATA);
  HGLOBAL loaded = resource ? LoadResource(nullptr, resource) : nullptr;
  const void* data = loaded ? LockResource(loaded) : nullptr;
  if (!data) Raise<EResourceNotFound>(L"Resource " + class_name + L" not found");
  return {static_cast<const std::uint8_t*>(data), SizeofResource(nullptr, resource)};
}
