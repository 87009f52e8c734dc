#pragma once

#include <exception>
#include <functional>
#include <string>

#include "components/window.h"

// The application's hidden window: made before any form, it is the application's own window among
// the program's windows, and is never shown. It owns no form, so it never carries the taskbar
// button; it can be made unable ever to get one (see TApplication::SetMainFormOnTaskBar).
class ApplicationWindow : public Window {
 public:
  // Exceptions raised while the window handles a message go to report.
  ApplicationWindow(const std::wstring& title, std::function<void(std::exception_ptr)> report);

  // The window gives up its text and becomes a tool window, so that it can never have a
  // taskbar button or an Alt+Tab entry of its own.
  void BecomeToolWindow();
  // The window can no longer be activated.
  void BecomeNeverActivating();

 private:
  void ReportException(std::exception_ptr error) noexcept override;
  void AddExStyle(DWORD add);

  std::function<void(std::exception_ptr)> report_;
};
