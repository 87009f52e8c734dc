#include "components/application.h"

#include <utility>

#include "components/application_title.h"
#include "runtime/exception.h"
#include "runtime/exception_report.h"
#include "runtime/module_path.h"
#include "runtime/program.h"
#include "runtime/system_error.h"

TApplication* Application = nullptr;

namespace {

// What the launcher asked for in the process's start-up information.
WORD LauncherShowCommand() {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  GetStartupInfoW(&startup);
  return (startup.dwFlags & STARTF_USESHOWWINDOW) ? startup.wShowWindow
                                                  : static_cast<WORD>(SW_SHOWDEFAULT);
}

void InitializeApplicationUnit() { Application = new TApplication(); }

// Application stays set while it is freed: the forms it frees then may still report through it.
void FinalizeApplicationUnit() {
  delete Application;
  Application = nullptr;
}

}  // namespace

constinit const runtime::Unit kApplicationUnit{
    {}, &InitializeApplicationUnit, &FinalizeApplicationUnit};

TApplication::TApplication()
    : TComponent(nullptr),
      title_(TitleFromExecutablePath(runtime::ModulePath(nullptr))),
      icon_(LoadIconW(GetModuleHandleW(nullptr), L"MAINICON")),
      window_(title_, [this](std::exception_ptr error) { HandleException(std::move(error)); }) {}

// Run has the forms freed as exit work; those are left only when the main program ended before Run.
TApplication::~TApplication() { FreeForms(); }

void TApplication::Initialize() { com_.emplace(); }

void TApplication::SetMainFormOnTaskBar(bool on_taskbar) {
  main_form_on_taskbar_ = on_taskbar;
  if (on_taskbar) window_.BecomeToolWindow();
}

void TApplication::AdoptForm(TForm& form) {
  if (main_form_) return;
  form.HandleNeeded();
  main_form_ = &form;
  if (main_form_on_taskbar_) window_.BecomeNeverActivating();
}

void TApplication::Run() {
  runtime::AddExitWork([this] { FreeForms(); });
  if (!main_form_) return;  // nothing could ever end the loop
  ShowMainForm();
  // Handlers never let an exception out (the window procedure reports it), so the loop only
  // ends with the quit message that Terminate posts, or when the queue itself fails.
  MSG message;
  while (TakeMessage(message)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

bool TApplication::TakeMessage(MSG& message) {
  const BOOL taken = GetMessageW(&message, nullptr, 0, 0);
  if (taken == -1) {
    Raise<Exception>(runtime::SystemErrorText(L"The message loop cannot take the next message"));
  }
  return taken != 0;
}

void TApplication::FreeForms() {
  // No form is the main form any more: nothing a freed form does may reach it.
  main_form_ = nullptr;
  DestroyComponents();
}

void TApplication::ShowMainForm() {
  switch (LauncherShowCommand()) {
    case SW_SHOWMAXIMIZED:
      main_form_->SetWindowState(wsMaximized);
      break;
    case SW_SHOWMINNOACTIVE:
      // The main form carries the application's taskbar button, so minimising the application
      // is minimising the form, without taking the focus from the launcher.
      main_form_->SetWindowState(wsMinimized);
      break;
  }
  main_form_->Show();
}

void TApplication::Terminate() { PostQuitMessage(0); }

void TApplication::HandleException(std::exception_ptr error) noexcept {
  // The box's own loop dispatches this thread's messages while it is open, and a handler that
  // fails there (a timer's next tick) would open box after box on top of it.
  if (showing_error_) return;
  try {
    ExceptionReport report = DescribeException(std::move(error));
    if (report.is_abort) return;
    HWND owner = main_form_ ? main_form_->Handle() : nullptr;
    const std::wstring text = LoopErrorText(report);
    showing_error_ = true;
    MessageBoxW(owner, text.c_str(), title_.c_str(), MB_OK | MB_ICONERROR);
    showing_error_ = false;
  } catch (...) {
    // Out of memory while describing the error: the loop goes on regardless.
  }
}
