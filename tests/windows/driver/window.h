#pragma once

#include <windows.h>

#include <string>

namespace driver {

// What a test can see of a window of another process.
struct WindowInfo {
  HWND handle = nullptr;
  std::wstring class_name;
  std::wstring text;
  DWORD style = 0;
  DWORD ex_style = 0;
  HWND owner = nullptr;
  bool visible = false;
  RECT window_rect{};  // screen coordinates, frame included
  RECT client_rect{};  // screen coordinates
};

WindowInfo describe(HWND window);

// The text a window holds, read without sending it a message, so that a hung window can't
// block the test.
std::wstring text_of(HWND window);

// Asks a window to close, as its close button would (WM_CLOSE, posted).
void request_close(HWND window);

inline LONG width(const RECT& rect) { return rect.right - rect.left; }
inline LONG height(const RECT& rect) { return rect.bottom - rect.top; }

}  // namespace driver
