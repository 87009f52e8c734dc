#pragma once

#include <exception>
#include <functional>
#include <string>

#include "components/window.h"

// The application's hidden window. It is never shown; it stands for the application where the
// system needs a window, such as the taskbar button when no main form carries it.
class ApplicationWindow : public Window {
 public:
  // Exceptions raised while the window handles a message go to report.
  ApplicationWindow(const std::wstring& title, std::function<void(std::exception_ptr)> report);

  // The window gives up its caption and becomes a tool window, so that it can never have a
  // taskbar button or an Alt+Tab entry of its own.
  void BecomeToolWindow();
  // The window can no longer be activated, nor appear on the taskbar.
  void BecomeNeverActivating();

 private:
  void ReportException(std::exception_ptr error) noexcept override;
  void AddExStyle(DWORD add, DWORD remove = 0);

  std::function<void(std::exception_ptr)> report_;
};
