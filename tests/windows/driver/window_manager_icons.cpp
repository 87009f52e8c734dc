/*
 * Finds the X window behind a Win32 window, has xprop print its icon property in a Unix shell, and
 * turns the printed numbers into images. The parser needs only the text, so it works without Wine.
 */
#include "window_manager_icons.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

#include "unix_shell.h"

namespace driver {

namespace {

// Wine keeps the X window of a top-level window in this window property.
constexpr wchar_t x_window_property[] = L"__wine_x11_whole_window";

// The largest icon Windows has.
constexpr unsigned long max_side = 256;

// The property as a list of cardinals: "_NET_WM_ICON = 32, 32, 4283137007, ...".
std::string icon_script(std::uintptr_t x_window) {
  return "xprop -id " + std::to_string(x_window) +
         " -notype -f _NET_WM_ICON 32c ' = $0+' _NET_WM_ICON";
}

}  // namespace

std::vector<IconImage> parse_icon_property(const std::string& report) {
  const auto values_at = report.find(" = ");
  // For a missing property xprop prints "not found." with no " = ", which counts as no icons.
  if (values_at == std::string::npos) return {};
  std::string list = report.substr(values_at + 3);
  std::replace(list.begin(), list.end(), ',', ' ');
  std::istringstream values(list);
  std::vector<IconImage> images;
  // Each image is a width, a height and then width * height pixels; the loop ends when no further
  // pair can be read.
  for (unsigned long width = 0, height = 0; values >> width >> height;) {
    // Checked before the resize, so that a garbled size cannot ask for a huge allocation.
    if (width > max_side || height > max_side) throw std::runtime_error("_NET_WM_ICON too large");
    IconImage image{static_cast<int>(width), static_cast<int>(height), {}};
    image.argb.resize(static_cast<std::size_t>(width) * height);
    for (auto& pixel : image.argb) {
      unsigned long value = 0;
      if (!(values >> value)) throw std::runtime_error("_NET_WM_ICON ends inside an image");
      pixel = static_cast<std::uint32_t>(value);
    }
    images.push_back(std::move(image));
  }
  return images;
}

std::vector<IconImage> window_manager_icons(const Wine& wine, HWND window) {
  const auto x_window = reinterpret_cast<std::uintptr_t>(::GetPropW(window, x_window_property));
  if (!x_window) return {};
  const std::string report = run_unix_shell(wine, icon_script(x_window), std::chrono::seconds(10));
  // The shell's error output is in the report too, so text that does not start with the property's
  // name is taken as xprop's complaint.
  if (report.rfind("_NET_WM_ICON", 0) != 0) throw std::runtime_error("xprop failed: " + report);
  return parse_icon_property(report);
}

}  // namespace driver
