#include "components/application_window.h"

#include <utility>

namespace {

constexpr wchar_t kClassName[] = L"TApplication";

// No icon: the window is never shown, so nobody would see one, and under X every window's icon
// is converted and handed to the window manager when the window is created.
WNDCLASSEXW ApplicationClass() {
  WNDCLASSEXW description{};
  description.hInstance = GetModuleHandleW(nullptr);
  description.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  description.lpszClassName = kClassName;
  return description;
}

}  // namespace

ApplicationWindow::ApplicationWindow(const std::wstring& title,
                                     std::function<void(std::exception_ptr)> report)
    : report_(std::move(report)) {
  RegisterWindowClass(ApplicationClass());
  WindowCreation creation;
  creation.class_name = kClassName;
  creation.text = title.c_str();
  creation.style = WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX;
  creation.x = GetSystemMetrics(SM_CXSCREEN) / 2;
  creation.y = GetSystemMetrics(SM_CYSCREEN) / 2;
  Create(creation);
}

void ApplicationWindow::BecomeToolWindow() {
  AddExStyle(WS_EX_TOOLWINDOW);
  SetWindowTextW(Handle(), L"");
}

void ApplicationWindow::BecomeNeverActivating() { AddExStyle(WS_EX_NOACTIVATE); }

void ApplicationWindow::AddExStyle(DWORD add) {
  SetWindowLongPtrW(Handle(), GWL_EXSTYLE, GetWindowLongPtrW(Handle(), GWL_EXSTYLE) | add);
}

void ApplicationWindow::ReportException(std::exception_ptr error) noexcept { report_(error); }
