#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "icon_image.h"
#include "wine.h"

namespace driver {

// The icons Wine handed the window manager for a top-level window of any process (its X
// window's _NET_WM_ICON property), in the order the property lists them; none if the window has
// no X window or the property is not set yet. Under Wine another process's icon handles cannot
// be read, so this is the way to see which icon a window shows. Throws std::runtime_error if
// xprop fails.
std::vector<IconImage> window_manager_icons(const Wine& wine, HWND window);

// Parses what xprop prints for the property; exposed for its tests.
std::vector<IconImage> parse_icon_property(const std::string& report);

}  // namespace driver
