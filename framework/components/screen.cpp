/*
 * Reads the vertical density from the whole screen's device context, held by a local guard because
 * GetDC must be matched by ReleaseDC on every path.
 */
#include "components/screen.h"

#include <windows.h>

namespace {

class ScreenDeviceContext {
 public:
  ScreenDeviceContext() : dc_(GetDC(nullptr)) {}
  ~ScreenDeviceContext() {
    if (dc_) ReleaseDC(nullptr, dc_);
  }
  // A copy would release the same context twice.
  ScreenDeviceContext(const ScreenDeviceContext&) = delete;
  ScreenDeviceContext& operator=(const ScreenDeviceContext&) = delete;

  HDC Handle() const { return dc_; }

 private:
  HDC dc_;
};

}  // namespace

int ScreenPixelsPerInch() {
  const ScreenDeviceContext screen;
  return screen.Handle() ? GetDeviceCaps(screen.Handle(), LOGPIXELSY) : 0;
}
