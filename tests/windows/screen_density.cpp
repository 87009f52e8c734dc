/*
 * The constructor saves the current registry value before overwriting it, and the destructor
 * writes it back or deletes it through the same open key.
 */
#include "screen_density.h"

namespace {

constexpr wchar_t kDesktop[] = L"Control Panel\\Desktop";
constexpr wchar_t kLogPixels[] = L"LogPixels";

}  // namespace

ScreenDensity::ScreenDensity(DWORD pixels_per_inch) {
  if (::RegCreateKeyExW(HKEY_CURRENT_USER, kDesktop, 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE,
                        nullptr, &key_, nullptr) != ERROR_SUCCESS) {
    // Null tells the destructor that there is nothing to restore or close.
    key_ = nullptr;
    return;
  }
  DWORD value = 0;
  DWORD size = sizeof value;
  DWORD type = 0;
  if (::RegQueryValueExW(key_, kLogPixels, nullptr, &type, reinterpret_cast<BYTE*>(&value),
                         &size) == ERROR_SUCCESS &&
      type == REG_DWORD) {
    previous_ = value;
  }
  ::RegSetValueExW(key_, kLogPixels, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&pixels_per_inch),
                   sizeof pixels_per_inch);
}

ScreenDensity::~ScreenDensity() {
  if (!key_) return;
  // Tests whether a value was read, not the number: a saved 0 is written back too.
  if (previous_) {
    ::RegSetValueExW(key_, kLogPixels, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&*previous_),
                     sizeof *previous_);
  } else {
    ::RegDeleteValueW(key_, kLogPixels);
  }
  ::RegCloseKey(key_);
}
