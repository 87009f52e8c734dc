#include "foreground.h"

#include <stdexcept>
#include <string>

#include "text_encoding.h"
#include "window.h"

namespace driver {

namespace {

// A mouse event that neither moves the pointer nor presses a button: it changes nothing on the
// screen, but it makes this process the one that received the last input.
void send_input_of_no_effect() {
  INPUT input{};
  input.type = INPUT_MOUSE;
  ::SendInput(1, &input, sizeof input);
}

std::string describe_foreground() {
  const HWND foreground = ::GetForegroundWindow();
  if (!foreground) return "no window holds it";
  DWORD process_id = 0;
  ::GetWindowThreadProcessId(foreground, &process_id);
  const WindowInfo holder = describe(foreground);
  return "it stays with \"" + to_utf8(holder.text) + "\" (class " + to_utf8(holder.class_name) +
         ") of process " + std::to_string(process_id);
}

}  // namespace

void bring_to_foreground(HWND window, milliseconds timeout) {
  send_input_of_no_effect();
  ::SetForegroundWindow(window);
  if (wait_until([&] { return ::GetForegroundWindow() == window; }, timeout)) return;
  throw std::runtime_error("the window did not come to the foreground within " +
                           std::to_string(timeout.count()) +
                           " ms, after an input event of this process and SetForegroundWindow: " +
                           describe_foreground());
}

}  // namespace driver
