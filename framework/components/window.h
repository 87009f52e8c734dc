#pragma once

#include <windows.h>

#include <exception>
#include <string>

// A registered window class, unregistered again when this object goes. A class that is already
// registered (by another instance of the same component class) is shared, not owned: it goes
// when the object that registered it goes, so each window is created from a WindowClass made
// for it, which registers the class again if need be.
class WindowClass {
 public:
  explicit WindowClass(WNDCLASSEXW description);
  ~WindowClass();
  WindowClass(const WindowClass&) = delete;
  WindowClass& operator=(const WindowClass&) = delete;

  const wchar_t* Name() const { return name_.c_str(); }

 private:
  std::wstring name_;
  HINSTANCE instance_ = nullptr;
  bool owned_ = false;
};

struct WindowCreation {
  const WindowClass* window_class = nullptr;
  const wchar_t* text = L"";
  DWORD style = 0;
  DWORD ex_style = 0;
  int x = CW_USEDEFAULT;
  int y = CW_USEDEFAULT;
  int width = 0;
  int height = 0;
};

// A window owned by a C++ object: its messages go to HandleMessage, and the window is destroyed
// with the object. No C++ exception leaves the window procedure: one raised while a message is
// handled goes to ReportException, and the message gets the answer that means "not done"; one
// raised while the window is being created makes Create fail with that exception.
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
  // Destroys the window now rather than with this object, for a derived class whose members the
  // window still needs (its window class, its brushes). Called from a destructor: the object is
  // being taken apart, so the window's last messages go to the default procedure.
  void DestroyHandle();
  // Destroys the window while the object is still whole, so that its own handlers see
  // WM_DESTROY and the window's last messages.
  void Destroy();
  virtual LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam);
  virtual void ReportException(std::exception_ptr error) noexcept = 0;

 private:
  LRESULT Dispatch(UINT message, WPARAM wparam, LPARAM lparam) noexcept;

  HWND handle_ = nullptr;
  std::exception_ptr creation_error_;
  bool creating_ = false;
};
