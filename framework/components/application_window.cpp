#include "components/application_window.h"

#include <utility>

namespace {

// No icon: the window is never shown, so nobody would see one, and under X every window's icon
// is converted and handed to the window manager when the window is created.
WNDCLASSEXW ApplicationClass() {
  WNDCLASSEXW description{};
  description.hInstance = GetModuleHandleW(nullptr);
  description.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  description.lpszClassName = L"TApplication";
  return description;
}

}  // namespace

ApplicationWindow::ApplicationWindow(const std::wstring& title,
                                     std::function<void(std::exception_ptr)> report)
    : class_(ApplicationClass()), report_(std::move(report)) {
  WindowCreation creation;
  creation.window_class = &class_;
  creation.text = title.c_str();
  creation.style = WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX;
  creation.x = GetSystemMetrics(SM_CXSCREEN) / 2;
  creation.y = GetSystemMetrics(SM_CYSCREEN) / 2;
  Create(creation);
}

ApplicationWindow::~ApplicationWindow() {
  // The window goes before the class it was created from; left to the base class, it would be
  // destroyed after this class's members, the class among them.
  DestroyHandle();
}

void ApplicationWindow::BecomeToolWindow() {
  AddExStyle(WS_EX_TOOLWINDOW, WS_EX_APPWINDOW);
  SetWindowTextW(Handle(), L"");
}

void ApplicationWindow::BecomeNeverActivating() {
  AddExStyle(WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW, WS_EX_APPWINDOW);
}

void ApplicationWindow::AddExStyle(DWORD add, DWORD remove) {
  LONG_PTR ex_style = GetWindowLongPtrW(Handle(), GWL_EXSTYLE);
  SetWindowLongPtrW(Handle(), GWL_EXSTYLE, (ex_style | add) & ~static_cast<LONG_PTR>(remove));
}

void ApplicationWindow::ReportException(std::exception_ptr error) noexcept { report_(error); }
