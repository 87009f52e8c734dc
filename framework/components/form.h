#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <typeinfo>

#include "components/component.h"
#include "components/form_properties.h"
#include "components/solid_brush.h"
#include "components/window.h"

enum TWindowState { wsNormal, wsMinimized, wsMaximized };

// A top-level window whose appearance comes from the stored description of its class. A form
// class derives from TForm and is created through Application->CreateForm, which passes the
// class so that the form finds its description (the resource named after the class in upper
// case) and names its window class after it. Every form's window is placed by the system, has a
// sizeable frame with a caption, the system menu and the minimise and maximise buttons, and is
// scaled to the screen's density.
class TForm : public TComponent, private Window {
 public:
  TForm(TComponent* owner, const std::type_info& form_class);

  using Window::Handle;
  // Creates the window, still hidden, unless it exists.
  void HandleNeeded();

  void Show();
  void Hide();
  // Asks the form to close: the main form's closing ends the application; another form hides.
  void Close();
  // Takes effect when the form is next shown.
  void SetWindowState(TWindowState state) { window_state_ = state; }

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
  // Destroys the window while the whole form still answers it, so that a form that cleans up on
  // WM_DESTROY gets the chance to.
  void BeforeDestruction() override { Destroy(); }

 private:
  void ReportException(std::exception_ptr error) noexcept override;
  void ReadStoredDescription();
  void ScaleToScreen();
  LRESULT EraseBackground(HDC dc);

  std::wstring class_name_;
  FormProperties properties_;
  TWindowState window_state_ = wsNormal;
  std::unique_ptr<SolidBrush> background_;
};
