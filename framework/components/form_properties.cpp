/*
 * Turns the named values of a stored form description into fields of FormProperties.
 * ApplyStoredForm checks the class, then hands each property to ApplyStoredProperty, which finds
 * the name in kProperties and calls the setter beside it. The setters read through helpers that
 * check type, identifier or range before they return, so a field is assigned only once its value
 * has passed. A rejected value raises EReadError, and properties applied before it stay applied.
 */
#include "components/form_properties.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "runtime/exception.h"
#include "runtime/text_encoding.h"

namespace {

using stored_form::Property;

// Never returns, so callers may use the pointer or iterator they tested straight after the check.
[[noreturn]] void Fail(const Property& property, const std::wstring& what) {
  Raise<EReadError>(L"Property " + WidenAscii(property.name) + L": " + what);
}

// The value must hold exactly T: nothing is converted, so an integer stored for a boolean property
// is rejected. The reference points into property and must not outlive it.
template <class T>
const T& ValueOf(const Property& property, const wchar_t* expected) {
  const T* value = std::get_if<T>(&property.value);
  if (!value) Fail(property, L"wrong value type, " + std::wstring(expected) + L" expected");
  return *value;
}

// Both bounds are allowed values: for PixelsPerInch, 1 and 65535 pass while 0 raises.
int IntegerIn(const Property& property, std::int32_t low, std::int32_t high) {
  const std::int32_t value = ValueOf<std::int32_t>(property, L"an integer");
  if (value < low || value > high) {
    Fail(property, L"value " + std::to_wstring(value) + L" out of range");
  }
  return value;
}

int Integer(const Property& property) { return ValueOf<std::int32_t>(property, L"an integer"); }

std::string String(const Property& property) { return ValueOf<std::string>(property, L"a string"); }

bool Boolean(const Property& property) { return ValueOf<bool>(property, L"a boolean"); }

// Names must match exactly, case included: "fsbold" is unknown.
template <class T, std::size_t N>
T NamedValue(const Property& property, const std::string& name,
             const std::array<std::pair<std::string_view, T>, N>& names) {
  auto known =
      std::find_if(names.begin(), names.end(), [&](const auto& n) { return n.first == name; });
  if (known == names.end()) Fail(property, L"unknown identifier " + WidenAscii(name));
  return known->second;
}

// Enumerated values may be stored by name or by number.
template <class T, std::size_t N>
T Enumerated(const Property& property, const std::array<std::pair<std::string_view, T>, N>& names,
             std::int32_t low, std::int32_t high) {
  // An identifier skips the range check. That lets clBtnFace through, which is negative as a
  // TColor, although Color accepts numbers from 0 to 0xFFFFFF only.
  if (const auto* identifier = std::get_if<stored_form::Identifier>(&property.value)) {
    return NamedValue(property, identifier->name, names);
  }
  // Tested before IntegerIn so that the message names both accepted kinds, not just the integer.
  if (!std::holds_alternative<std::int32_t>(property.value)) {
    Fail(property, L"wrong value type, an identifier or an integer expected");
  }
  return static_cast<T>(IntegerIn(property, low, high));
}

constexpr std::array<std::pair<std::string_view, TColor>, 2> kColorNames{{
    {"clBtnFace", clBtnFace},
    {"clWindowText", clWindowText},
}};

// A number is an RGB value; the system colours go by name only.
TColor Color(const Property& property) { return Enumerated(property, kColorNames, 0, 0xFFFFFF); }

constexpr std::array<std::pair<std::string_view, int>, 1> kCharsetNames{{
    {"DEFAULT_CHARSET", 1},
}};

// The name DEFAULT_CHARSET and the number 1 give the same result; other charsets can be stored by
// number only.
int Charset(const Property& property) { return Enumerated(property, kCharsetNames, 0, 255); }

constexpr std::array<std::pair<std::string_view, TFontStyle>, 4> kFontStyleNames{{
    {"fsBold", fsBold},
    {"fsItalic", fsItalic},
    {"fsUnderline", fsUnderline},
    {"fsStrikeOut", fsStrikeOut},
}};

// Members are combined as bits: fsBold with fsUnderline gives 1 | 4 = 5. A repeated member changes
// nothing, and an empty set gives 0.
TFontStyles FontStyles(const Property& property) {
  TFontStyles styles = 0;
  for (const std::string& member : ValueOf<stored_form::Set>(property, L"a set").members) {
    styles |= NamedValue(property, member, kFontStyleNames);
  }
  return styles;
}

// A face name must fit the system's font description: 31 UTF-16 units and a terminating null.
std::string FaceName(const Property& property) {
  std::string name = String(property);
  if (Utf16Length(name) > 31) Fail(property, L"font name longer than 31 characters");
  return name;
}

using Setter = void (*)(const Property&, FormProperties&);

constexpr std::int32_t kMaxSize = 0xFFFF;  // far beyond any screen, and safe to scale

// Dotted names such as "Font.Color" are matched whole, not split. The size must equal the number
// of entries: a larger one would leave an empty name with a null setter at the end. PixelsPerInch
// starts at 1 because TForm::ScaleToScreen divides by it.
constexpr std::array<std::pair<std::string_view, Setter>, 14> kProperties{{
    {"Left", [](const Property& p, FormProperties& f) { f.left = Integer(p); }},
    {"Top", [](const Property& p, FormProperties& f) { f.top = Integer(p); }},
    {"Caption", [](const Property& p, FormProperties& f) { f.caption = String(p); }},
    {"ClientHeight",
     [](const Property& p, FormProperties& f) { f.client_height = IntegerIn(p, 0, kMaxSize); }},
    {"ClientWidth",
     [](const Property& p, FormProperties& f) { f.client_width = IntegerIn(p, 0, kMaxSize); }},
    {"Color", [](const Property& p, FormProperties& f) { f.color = Color(p); }},
    {"Font.Charset", [](const Property& p, FormProperties& f) { f.font.charset = Charset(p); }},
    {"Font.Color", [](const Property& p, FormProperties& f) { f.font.color = Color(p); }},
    {"Font.Height", [](const Property& p,
                       FormProperties& f) { f.font.height = IntegerIn(p, -kMaxSize, kMaxSize); }},
    {"Font.Name", [](const Property& p, FormProperties& f) { f.font.name = FaceName(p); }},
    {"Font.Style", [](const Property& p, FormProperties& f) { f.font.style = FontStyles(p); }},
    {"OldCreateOrder",
     [](const Property& p, FormProperties& f) { f.old_create_order = Boolean(p); }},
    {"PixelsPerInch",
     [](const Property& p, FormProperties& f) { f.pixels_per_inch = IntegerIn(p, 1, kMaxSize); }},
    {"TextHeight",
     [](const Property& p, FormProperties& f) { f.text_height = IntegerIn(p, 0, kMaxSize); }},
}};

}  // namespace

void ApplyStoredProperty(const Property& property, FormProperties& form) {
  auto known = std::find_if(kProperties.begin(), kProperties.end(),
                            [&](const auto& entry) { return entry.first == property.name; });
  if (known == kProperties.end()) {
    Raise<EReadError>(L"Unknown property " + WidenAscii(property.name));
  }
  known->second(property, form);
}

void ApplyStoredForm(const stored_form::StoredObject& object, std::string_view class_name,
                     FormProperties& form) {
  // Checked before any property is applied, so a description of another class leaves form
  // untouched.
  if (object.class_name != class_name) {
    Raise<EReadError>(L"Stored object of class " + WidenAscii(object.class_name) +
                      L" cannot be read into class " + WidenAscii(class_name));
  }
  // A property stored twice ends with its last value; one not stored keeps what form already held.
  for (const Property& property : object.properties) ApplyStoredProperty(property, form);
}
