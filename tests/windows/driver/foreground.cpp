#include "foreground.h"

#include <cstddef>
#include <iterator>
#include <stdexcept>
#include <string>

#include "text_encoding.h"
#include "window.h"

namespace driver {

namespace {

// Windows lifts its foreground lock for the process that received the last input event, and
// whenever the ALT key is pressed (LockSetForegroundWindow's documentation): an ALT press through
// SendInput before SetForegroundWindow gives both. Pressed and released alone, ALT tells the
// default window procedure of the window that has the keyboard now (this process's own, or a
// console's) to enter menu mode, as a user asking for its menu does (Wine was not seen to); a key
// pressed while ALT is down makes it a chord instead, and the one pressed here is unassigned, so
// no window acts on it. All four events go in one call, so that no
// other input comes between them.
void press_alt() {
  constexpr WORD kUnassignedKey = 0xE8;
  const WORD sequence[][2] = {{VK_MENU, 0},
                              {kUnassignedKey, 0},
                              {kUnassignedKey, KEYEVENTF_KEYUP},
                              {VK_MENU, KEYEVENTF_KEYUP}};
  INPUT keys[std::size(sequence)]{};
  for (std::size_t i = 0; i < std::size(sequence); ++i) {
    keys[i].type = INPUT_KEYBOARD;
    keys[i].ki.wVk = sequence[i][0];
    keys[i].ki.dwFlags = sequence[i][1];
  }
  // Where this process has no input desktop (a locked or disconnected session), SendInput inserts
  // nothing and GetLastError says why; a refusal for integrity's sake it does not explain.
  const UINT inserted =
      ::SendInput(static_cast<UINT>(std::size(keys)), keys, static_cast<int>(sizeof(INPUT)));
  if (inserted == std::size(keys)) return;
  const DWORD error = ::GetLastError();
  throw std::runtime_error("SendInput inserted " + std::to_string(inserted) + " of the " +
                           std::to_string(std::size(keys)) +
                           " key events that press ALT (GetLastError " + std::to_string(error) +
                           "): no input of this process reaches the desktop");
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
  press_alt();
  const bool granted = ::SetForegroundWindow(window) != FALSE;
  if (wait_until([&] { return ::GetForegroundWindow() == window; }, timeout)) return;
  throw std::runtime_error("the window did not come to the foreground within " +
                           std::to_string(timeout.count()) + " ms, after an ALT press and " +
                           (granted ? "a granted" : "a refused") +
                           " SetForegroundWindow: " + describe_foreground());
}

}  // namespace driver
