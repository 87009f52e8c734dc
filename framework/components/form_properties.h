#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "components/stored_form.h"

// Colours are COLORREF values (0x00BBGGRR), or one of the system's colours by index with the top
// bit set, so that they follow the user's colour scheme.
using TColor = std::int32_t;
constexpr TColor SystemColor(int index) {
  return static_cast<TColor>(0x80000000u | static_cast<std::uint32_t>(index));
}
constexpr TColor clWindowText = SystemColor(8);  // COLOR_WINDOWTEXT
constexpr TColor clBtnFace = SystemColor(15);    // COLOR_BTNFACE
constexpr bool IsSystemColor(TColor color) { return color < 0; }
constexpr int SystemColorIndex(TColor color) { return color & 0xFF; }

enum TFontStyle : std::uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = std::uint8_t;  // a combination of TFontStyle bits

struct FontProperties {
  int charset = 1;  // DEFAULT_CHARSET
  TColor color = clWindowText;
  int height = -11;
  std::string name = "Tahoma";
  TFontStyles style = 0;
};

// The properties a form description may store, with the values every form starts from.
struct FormProperties {
  int left = 0;
  int top = 0;
  std::string caption;  // UTF-8
  int client_width = 0;
  int client_height = 0;
  TColor color = clBtnFace;
  FontProperties font;
  bool old_create_order = false;
  int pixels_per_inch = 96;
  int text_height = 13;
};

// Applies one stored property. Throws EReadError when a form has no such property, or the value
// has the wrong type, an unknown name or is out of range. The form compiler applies the same
// rules at build time, property by property, so that it can name the line of a fault.
void ApplyStoredProperty(const stored_form::Property& property, FormProperties& form);

// Applies the object's properties in stored order. Throws EReadError when the object is not of
// class_name, or as ApplyStoredProperty does.
void ApplyStoredForm(const stored_form::StoredObject& object, std::string_view class_name,
                     FormProperties& form);
