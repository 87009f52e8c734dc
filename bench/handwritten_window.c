/* The program's main window written directly against the Win32 API, the floor the benchmark
   measures the program against. Built twice. With PROGRAM_OBLIGATIONS set to 1 it also does what
   the program must do besides showing the window: it carries the same manifest and icon (linked
   in by the build), initialises COM, creates the hidden never-activating tool window that stands
   for the application, asks for the screen density and scales to it, and destroys its windows
   on close; what the program costs beyond it is the framework's own. With 0 it is the bare
   window alone, kept as a reference. */
#include <windows.h>

#if PROGRAM_OBLIGATIONS
#include <objbase.h>
#endif

static const wchar_t kClassName[] = L"TForm6";
static const wchar_t kCaption[] = L"Form6";
static const int kClientWidth = 635;
static const int kClientHeight = 299;
static const int kDesignedPixelsPerInch = 96;
static const DWORD kStyle = WS_OVERLAPPEDWINDOW;
static const DWORD kExStyle = 0;

static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
#if PROGRAM_OBLIGATIONS
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
#else
  if (message == WM_CLOSE) {
    /* Ending the loop is all a close needs: the window goes with the process. */
    PostQuitMessage(0);
    return 0;
  }
#endif
  return DefWindowProcW(window, message, wparam, lparam);
}

static BOOL RegisterWindowClass(HINSTANCE instance) {
  WNDCLASSEXW window_class = {0};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = WindowProc;
  window_class.hInstance = instance;
#if PROGRAM_OBLIGATIONS
  window_class.hIcon = LoadIconW(instance, L"MAINICON");
#endif
  window_class.hCursor = LoadCursorW(NULL, IDC_ARROW);
  window_class.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
  window_class.lpszClassName = kClassName;
  return RegisterClassExW(&window_class) != 0;
}

static int ScreenPixelsPerInch(void) {
#if PROGRAM_OBLIGATIONS
  HDC screen = GetDC(NULL);
  int pixels_per_inch = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(NULL, screen);
  return pixels_per_inch;
#else
  return kDesignedPixelsPerInch;
#endif
}

static HWND CreateMainWindow(HINSTANCE instance) {
  const int pixels_per_inch = ScreenPixelsPerInch();
  /* Set field by field: in its default mode MSVC's C warns of an initialiser list that is not
     constant. */
  RECT frame = {0};
  frame.right = MulDiv(kClientWidth, pixels_per_inch, kDesignedPixelsPerInch);
  frame.bottom = MulDiv(kClientHeight, pixels_per_inch, kDesignedPixelsPerInch);
  AdjustWindowRectEx(&frame, kStyle, FALSE, kExStyle);
  return CreateWindowExW(kExStyle, kClassName, kCaption, kStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                         frame.right - frame.left, frame.bottom - frame.top, NULL, NULL, instance,
                         NULL);
}

static int RunWindow(HINSTANCE instance, int show) {
  MSG message;
  HWND window;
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

#if PROGRAM_OBLIGATIONS
static const wchar_t kApplicationClassName[] = L"TApplication";

static HWND CreateApplicationWindow(HINSTANCE instance) {
  WNDCLASSEXW window_class = {0};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = DefWindowProcW;
  window_class.hInstance = instance;
  window_class.hCursor = LoadCursorW(NULL, IDC_ARROW);
  window_class.lpszClassName = kApplicationClassName;
  if (!RegisterClassExW(&window_class)) return NULL;
  return CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kApplicationClassName, L"",
                         WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0, 0, 0, 0, NULL,
                         NULL, instance, NULL);
}

/* Start-up and exit in the program's order: COM and the application window come before the
   main window and go after it. */
static int RunWithObligations(HINSTANCE instance, int show) {
  const BOOL com = SUCCEEDED(CoInitialize(NULL));
  const HWND application = CreateApplicationWindow(instance);
  const int exit_code = application != NULL ? RunWindow(instance, show) : 1;
  if (application != NULL) DestroyWindow(application);
  UnregisterClassW(kApplicationClassName, instance);
  if (com) CoUninitialize();
  return exit_code;
}
#endif

// The entry point's signature is the one the Windows headers declare:
// NOLINTNEXTLINE(readability-non-const-parameter)
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, PWSTR command_line, int show) {
  (void)previous;
  (void)command_line;
#if PROGRAM_OBLIGATIONS
  return RunWithObligations(instance, show);
#else
  return RunWindow(instance, show);
#endif
}
