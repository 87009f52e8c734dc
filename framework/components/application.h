#pragma once

#include <windows.h>

#include <exception>
#include <new>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "components/application_window.h"
#include "components/com_apartment.h"
#include "components/component.h"
#include "components/form.h"
#include "runtime/units.h"

// The application: owner of the forms, keeper of the main form, and the message loop.
class TApplication : public TComponent {
 public:
  TApplication();
  // Frees the forms still left while the application is whole: their handlers report through it.
  ~TApplication() override;

  // Joins the main thread to a COM single-threaded apartment, which it leaves when the
  // application is freed.
  void Initialize();

  // Set before any form exists. True makes the hidden application window a tool window without
  // text, and never activating once the main form exists, so that it can never have a taskbar
  // button or an Alt+Tab entry of its own; false leaves it as it is. No form is ever owned by
  // that window, so the main form carries the program's taskbar button either way.
  void SetMainFormOnTaskBar(bool on_taskbar);

  // Creates a form owned by the application. The variable refers to the instance before its
  // constructor runs, and is null again when the construction fails. The first form becomes the
  // main form, with its window created at once.
  template <class T>
  void CreateForm(T*& reference);

  // Shows the main form as the launcher asked and runs the message loop until told to terminate.
  void Run();
  void Terminate();

  TForm* MainForm() const { return main_form_; }
  HICON Icon() const { return icon_; }

  // Reports an exception raised while a message was handled; EAbort is silent. One box at a
  // time: an exception raised while the box is open is not shown (it is most often the same
  // failure again, as the box's loop hands the failing handler its next message).
  void HandleException(std::exception_ptr error) noexcept;

 private:
  void AdoptForm(TForm& form);
  // Takes the next message off the queue; false for the quit message. Raises when the queue
  // fails, which ends the program like any start-up failure.
  bool TakeMessage(MSG& message);
  void FreeForms();
  void ShowMainForm();

  std::wstring title_;
  HICON icon_ = nullptr;
  ApplicationWindow window_;
  bool main_form_on_taskbar_ = false;
  TForm* main_form_ = nullptr;
  bool showing_error_ = false;
  // Joined after the hidden window was made and before any form: declared last, it is left after
  // the destructor has freed the forms and before the window goes.
  std::optional<ComApartment> com_;
};

// The one application object; it exists while the units are initialised.
extern TApplication* Application;

// The unit that creates Application and frees it at exit.
extern const runtime::Unit kApplicationUnit;

template <class T>
void TApplication::CreateForm(T*& reference) {
  static_assert(std::is_base_of_v<TForm, T>, "CreateForm creates forms");
  T* form = static_cast<T*>(::operator new(sizeof(T)));
  reference = form;
  bool constructed = false;
  try {
    ::new (form) T(this, typeid(T));
    constructed = true;
    AdoptForm(*form);
  } catch (...) {
    reference = nullptr;
    if (constructed) {
      delete form;
    } else {
      ::operator delete(form);
    }
    throw;
  }
}
