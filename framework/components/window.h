#pragma once

#include <windows.h>

#include <exception>

// Registers a class for windows of ours (their procedure is Window::Procedure) unless this
// executable registered it before. Classes are never unregistered: an executable's classes go with
// its process, and one registration serves every later window of the class. Raises, naming the
// class, when it cannot be registered, as when a class of that name with another procedure is.
void RegisterWindowClass(WNDCLASSEXW description);

struct WindowCreation {
  const wchar_t* class_name = nullptr;  // registered with RegisterWindowClass
  const wchar_t* text = L"";
  DWORD style = 0;
  int x = CW_USEDEFAULT;
  int y = CW_USEDEFAULT;
  int width = 0;
  int height = 0;
};

// A window owned by a C++ object: its messages go to HandleMessage, and the window is destroyed
// with the object. No C++ exception leaves the window procedure: one raised while a message is
// handled gets the message the answer that means "not done" (a repaint is taken as done), and
// then goes to ReportException; one raised while the window is being created makes Create fail
// with that exception.
class Window {
 public:
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  HWND Handle() const { return handle_; }

  // The procedure every window class of ours names.
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

 protected:
  Window() = default;
  virtual ~Window();

  void Create(const WindowCreation& creation);
  // Destroys the window while the object is still whole, so that its own handlers see
  // WM_DESTROY and the window's last messages. A window still there when the object goes is
  // destroyed with it, its last messages going to the default procedure.
  void Destroy();
  virtual LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam);
  virtual void ReportException(std::exception_ptr error) noexcept = 0;

 private:
  LRESULT Dispatch(UINT message, WPARAM wparam, LPARAM lparam) noexcept;

  HWND handle_ = nullptr;
  std::exception_ptr creation_error_;
  bool creating_ = false;
};
