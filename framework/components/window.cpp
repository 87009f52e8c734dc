#include "components/window.h"

#include <string>
#include <utility>

#include "runtime/exception.h"
#include "runtime/system_error.h"

namespace {

// The answer to a message whose handler failed: whatever tells the system it was not done, or
// stops it asking again.
LRESULT FailureAnswer(HWND window, UINT message) {
  switch (message) {
    case WM_NCCREATE:
      return FALSE;
    case WM_CREATE:
      return -1;
    case WM_PAINT:
      ValidateRect(window, nullptr);
      return 0;
    default:
      return 0;
  }
}

// Whether the class that is in the way of a registration is one of ours, registered before.
bool RegisteredAsOurs(const WNDCLASSEXW& description) {
  WNDCLASSEXW registered{};
  registered.cbSize = sizeof registered;
  return GetClassInfoExW(description.hInstance, description.lpszClassName, &registered) &&
         registered.lpfnWndProc == &Window::Procedure;
}

}  // namespace

void RegisterWindowClass(WNDCLASSEXW description) {
  description.cbSize = sizeof description;
  description.lpfnWndProc = &Window::Procedure;
  if (RegisterClassExW(&description)) return;
  const DWORD error = GetLastError();
  if (error == ERROR_CLASS_ALREADY_EXISTS && RegisteredAsOurs(description)) return;
  SetLastError(error);  // the message names the registration's error, whatever the look-up set
  Raise<Exception>(runtime::SystemErrorText(
      (L"Cannot register the window class " + std::wstring(description.lpszClassName)).c_str()));
}

Window::~Window() {
  // The object is being taken apart: the window's last messages go to the default procedure.
  if (HWND window = std::exchange(handle_, nullptr)) {
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    DestroyWindow(window);
  }
}

void Window::Destroy() {
  // WM_NCDESTROY lets go of the handle.
  if (handle_) DestroyWindow(handle_);
}

void Window::Create(const WindowCreation& creation) {
  creating_ = true;
  HWND window = CreateWindowExW(0, creation.class_name, creation.text, creation.style, creation.x,
                                creation.y, creation.width, creation.height, nullptr, nullptr,
                                GetModuleHandleW(nullptr), this);
  creating_ = false;
  if (creation_error_) {
    if (window) DestroyWindow(window);
    std::rethrow_exception(std::exchange(creation_error_, nullptr));
  }
  if (!window) Raise<Exception>(runtime::SystemErrorText(L"Cannot create a window"));
}

LRESULT Window::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  return DefWindowProcW(handle_, message, wparam, lparam);
}

LRESULT CALLBACK Window::Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<Window*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
    self->handle_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!self) return DefWindowProcW(window, message, wparam, lparam);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    LRESULT result = self->Dispatch(message, wparam, lparam);
    self->handle_ = nullptr;
    return result;
  }
  return self->Dispatch(message, wparam, lparam);
}

LRESULT Window::Dispatch(UINT message, WPARAM wparam, LPARAM lparam) noexcept {
  try {
    return HandleMessage(message, wparam, lparam);
  } catch (...) {
    // Answered before it is reported: the report's message box runs a loop of its own, which
    // would otherwise be handed the same message again (a repaint still due) and fail again.
    const LRESULT answer = FailureAnswer(handle_, message);
    if (creating_) {
      if (!creation_error_) creation_error_ = std::current_exception();
    } else {
      ReportException(std::current_exception());
    }
    return answer;
  }
}
