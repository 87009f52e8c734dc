/* The floor the benchmark measures the program against: the same empty main window written
   directly against the Win32 API, with nothing else in the process. */
#include <windows.h>

static const wchar_t kClassName[] = L"TForm6";
static const wchar_t kCaption[] = L"Form6";
static const int kClientWidth = 635;
static const int kClientHeight = 299;
static const DWORD kStyle = WS_OVERLAPPEDWINDOW;
static const DWORD kExStyle = 0;

static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_CLOSE) {
    /* Ending the loop is all a close needs: the window goes with the process. */
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

static BOOL RegisterWindowClass(HINSTANCE instance) {
  WNDCLASSEXW window_class = {0};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = WindowProc;
  window_class.hInstance = instance;
  window_class.hCursor = LoadCursorW(NULL, IDC_ARROW);
  window_class.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
  window_class.lpszClassName = kClassName;
  return RegisterClassExW(&window_class) != 0;
}

static HWND CreateMainWindow(HINSTANCE instance) {
  RECT frame = {0, 0, kClientWidth, kClientHeight};
  AdjustWindowRectEx(&frame, kStyle, FALSE, kExStyle);
  return CreateWindowExW(kExStyle, kClassName, kCaption, kStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                         frame.right - frame.left, frame.bottom - frame.top, NULL, NULL, instance,
                         NULL);
}

// The entry point's signature is the one the Windows headers declare:
// NOLINTNEXTLINE(readability-non-const-parameter)
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, PWSTR command_line, int show) {
  MSG message;
  HWND window;
  (void)previous;
  (void)command_line;
  if (!RegisterWindowClass(instance)) return 1;
  window = CreateMainWindow(instance);
  if (window == NULL) return 1;
  ShowWindow(window, show);
  while (GetMessageW(&message, NULL, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return (int)message.wParam;
}
