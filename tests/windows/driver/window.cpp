/*
 * Reads a window's properties into a snapshot and posts close requests. The values are fetched one
 * after another, so a window that changes meanwhile can give a mixed picture.
 */
#include "window.h"

#include <array>

namespace driver {

namespace {

std::wstring class_of(HWND window) {
  std::array<wchar_t, 256> name{};
  // Zero on failure, which gives an empty name.
  const int length = ::GetClassNameW(window, name.data(), static_cast<int>(name.size()));
  return {name.data(), static_cast<size_t>(length)};
}

RECT client_rect_on_screen(HWND window) {
  // The client rectangle starts at 0, 0; its two corners are mapped as two points to reach screen
  // coordinates.
  RECT rect{};
  ::GetClientRect(window, &rect);
  ::MapWindowPoints(window, HWND_DESKTOP, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

}  // namespace

std::wstring text_of(HWND window) {
  // Longer text is cut to 1023 characters and the terminating null.
  std::array<wchar_t, 1024> text{};
  const int length = ::InternalGetWindowText(window, text.data(), static_cast<int>(text.size()));
  return {text.data(), static_cast<size_t>(length)};
}

WindowInfo describe(HWND window) {
  WindowInfo info;
  info.handle = window;
  info.class_name = class_of(window);
  info.text = text_of(window);
  info.style = static_cast<DWORD>(::GetWindowLongPtrW(window, GWL_STYLE));
  info.ex_style = static_cast<DWORD>(::GetWindowLongPtrW(window, GWL_EXSTYLE));
  info.owner = ::GetWindow(window, GW_OWNER);
  info.visible = ::IsWindowVisible(window) != FALSE;
  ::GetWindowRect(window, &info.window_rect);
  info.client_rect = client_rect_on_screen(window);
  return info;
}

// Returns before the window has handled the message, so a caller has to wait for the effect.
void request_close(HWND window) { ::PostMessageW(window, WM_CLOSE, 0, 0); }

}  // namespace driver
