#include "components/form.h"

#include "components/application.h"
#include "components/form_resource.h"
#include "components/screen.h"
#include "components/stored_form.h"
#include "runtime/text_encoding.h"
#include "runtime/type_name.h"

namespace {

// The one kind of form window there is: a sizeable frame with a caption, the system menu and the
// minimise and maximise buttons.
constexpr DWORD kFormStyle = WS_OVERLAPPEDWINDOW;

}  // namespace

TForm::TForm(TComponent* owner, const std::type_info& form_class)
    : TComponent(owner), class_name_(ReadableTypeName(form_class)) {
  ReadStoredDescription();
  ScaleToScreen();
}

void TForm::ReadStoredDescription() {
  stored_form::StoredObject object = stored_form::Read(FormResource(class_name_));
  ApplyStoredForm(object, NarrowAscii(class_name_), properties_);
}

void TForm::ScaleToScreen() {
  const int screen = ScreenPixelsPerInch();
  const int designed = properties_.pixels_per_inch;  // at least 1, as every stored value is
  // A screen whose density is unknown (0) keeps the designed size. The font is not scaled: no
  // font is made from it.
  if (screen <= 0 || screen == designed) return;
  properties_.client_width = MulDiv(properties_.client_width, screen, designed);
  properties_.client_height = MulDiv(properties_.client_height, screen, designed);
}

void TForm::HandleNeeded() {
  if (Handle()) return;
  WNDCLASSEXW description{};
  description.hInstance = GetModuleHandleW(nullptr);
  description.hIcon = Application->Icon();
  description.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  description.lpszClassName = class_name_.c_str();
  RegisterWindowClass(description);
  background_ = std::make_unique<SolidBrush>(properties_.color);

  RECT frame{0, 0, properties_.client_width, properties_.client_height};
  AdjustWindowRectEx(&frame, kFormStyle, FALSE, 0);
  const std::wstring caption = WidenUtf8(properties_.caption);
  WindowCreation creation;  // placed where the system places new windows
  creation.class_name = class_name_.c_str();
  creation.text = caption.c_str();
  creation.style = kFormStyle;
  creation.width = frame.right - frame.left;
  creation.height = frame.bottom - frame.top;
  Create(creation);
}

void TForm::Show() {
  HandleNeeded();
  switch (window_state_) {
    case wsNormal:
      ShowWindow(Handle(), SW_SHOWNORMAL);
      break;
    case wsMaximized:
      ShowWindow(Handle(), SW_SHOWMAXIMIZED);
      break;
    case wsMinimized:
      ShowWindow(Handle(), SW_SHOWMINNOACTIVE);
      break;
  }
}

void TForm::Hide() {
  if (Handle()) ShowWindow(Handle(), SW_HIDE);
}

void TForm::Close() {
  // Nothing objects to closing, and a form's close action is to hide; the main form's closing
  // ends the application instead.
  if (Application->MainForm() == this) {
    Application->Terminate();
  } else {
    Hide();
  }
}

LRESULT TForm::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_CLOSE:
      Close();
      return 0;
    case WM_ERASEBKGND:
      return EraseBackground(reinterpret_cast<HDC>(wparam));
    default:
      return Window::HandleMessage(message, wparam, lparam);
  }
}

LRESULT TForm::EraseBackground(HDC dc) {
  RECT client;
  GetClientRect(Handle(), &client);
  FillRect(dc, &client, background_->Handle());
  return 1;
}

void TForm::ReportException(std::exception_ptr error) noexcept {
  Application->HandleException(error);
}
