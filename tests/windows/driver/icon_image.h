#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace driver {

struct IconDestroy {
  void operator()(HICON icon) const { ::DestroyIcon(icon); }
};

// An icon made by LoadImage or CreateIconFromResourceEx, destroyed once.
using Icon = std::unique_ptr<std::remove_pointer_t<HICON>, IconDestroy>;

// An icon's pixels as 32-bit values 0xAARRGGBB, row by row from the top: the layout of a 32-bit
// device-independent bitmap, and of the window manager's _NET_WM_ICON property.
struct IconImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> argb;

  bool operator==(const IconImage&) const = default;
};

// The colour pixels of an icon, as Wine hands them to the window manager; empty on failure.
IconImage image_of(HICON icon);

// The image an icon group resource of a program file gives at the size, as Windows loads it
// (LoadImage); empty if there is none.
IconImage resource_icon_image(const std::wstring& program, const wchar_t* group, int size);

}  // namespace driver
