/*
 * Reads the colour bitmap of an icon into 32-bit pixels through GetDIBits, and loads an icon from
 * a program file opened as data to read it the same way. Bitmaps, screen DC, module and icon each
 * sit in an owner object, so the early returns release them too. Where a step fails, the result is
 * an empty IconImage.
 */
#include "icon_image.h"

#include <memory>
#include <type_traits>

#include "module.h"
#include "wine_paths.h"

namespace driver {

namespace {

struct ObjectDelete {
  void operator()(HGDIOBJ object) const { ::DeleteObject(object); }
};
using Bitmap = std::unique_ptr<std::remove_pointer_t<HBITMAP>, ObjectDelete>;

struct ScreenDc {
  ScreenDc() : dc(::GetDC(nullptr)) {}
  ~ScreenDc() { ::ReleaseDC(nullptr, dc); }
  ScreenDc(const ScreenDc&) = delete;
  ScreenDc& operator=(const ScreenDc&) = delete;
  HDC dc;
};

}  // namespace

IconImage image_of(HICON icon) {
  ICONINFO info{};
  if (!icon || !::GetIconInfo(icon, &info)) return {};
  // GetIconInfo creates both bitmaps for the caller. The mask is never read, but without an owner
  // it would leak.
  const Bitmap colour(info.hbmColor);
  const Bitmap mask(info.hbmMask);
  BITMAP bitmap{};
  // A black-and-white icon has no colour bitmap, only a mask, and so gives an empty image.
  if (!colour || !::GetObjectW(colour.get(), sizeof bitmap, &bitmap)) return {};

  BITMAPINFO format{};
  format.bmiHeader.biSize = sizeof format.bmiHeader;
  format.bmiHeader.biWidth = bitmap.bmWidth;
  format.bmiHeader.biHeight = -bitmap.bmHeight;  // top row first
  format.bmiHeader.biPlanes = 1;
  format.bmiHeader.biBitCount = 32;
  format.bmiHeader.biCompression = BI_RGB;
  IconImage image{bitmap.bmWidth, bitmap.bmHeight, {}};
  // At 32 bits a pixel the rows need no padding, so a 16 by 16 icon takes exactly 256 values.
  image.argb.resize(static_cast<size_t>(bitmap.bmWidth) * static_cast<size_t>(bitmap.bmHeight));
  const ScreenDc screen;
  // GetDIBits returns the number of rows it copied; anything but the full height counts as
  // failure.
  if (::GetDIBits(screen.dc, colour.get(), 0, static_cast<UINT>(bitmap.bmHeight), image.argb.data(),
                  &format, DIB_RGB_COLORS) != bitmap.bmHeight) {
    return {};
  }
  return image;
}

IconImage resource_icon_image(const std::wstring& program, const wchar_t* group, int size) {
  const Module module(::LoadLibraryExW(windows_path(program).c_str(), nullptr,
                                       LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
  if (!module) return {};
  const Icon icon(static_cast<HICON>(::LoadImageW(module.get(), group, IMAGE_ICON, size, size, 0)));
  return image_of(icon.get());
}

}  // namespace driver
