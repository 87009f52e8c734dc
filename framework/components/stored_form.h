#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The binary form of a stored form description: one definition that both the build-time
// compiler (writer) and the program (reader) use.
//
//   stream   = signature class-name object-name { property } end-marker
//   property = name tag payload
//   name     = length:u8 (1..255) bytes          an ASCII name, see IsValidName
//   payload  = Int8: s8 | Int16: s16 | Int32: s32   (little-endian, two's complement)
//            | String: length:u32 bytes            (UTF-8)
//            | Identifier: name
//            | False | True: nothing
//            | Set: { name } end-marker
//
// A zero length byte where a name may start is the end marker; nothing may follow the last one.
namespace stored_form {

inline constexpr std::string_view kSignature = "TPF0";

enum class Tag : std::uint8_t {
  Int8 = 1,
  Int16 = 2,
  Int32 = 3,
  String = 4,
  Identifier = 5,
  False = 6,
  True = 7,
  Set = 8,
};

inline constexpr std::uint8_t kEndMarker = 0;
inline constexpr std::size_t kMaxNameLength = 255;

// An enumerated value stored by name, such as clBtnFace.
struct Identifier {
  std::string name;
  friend bool operator==(const Identifier&, const Identifier&) = default;
};

// A set of enumerated values, such as a font style; empty means none.
struct Set {
  std::vector<std::string> members;
  friend bool operator==(const Set&, const Set&) = default;
};

// Strings are UTF-8 (IsValidUtf8, runtime/text_encoding.h). Integers are stored in the narrowest
// width that holds them.
using Value = std::variant<std::int32_t, std::string, Identifier, bool, Set>;

struct Property {
  std::string name;  // dotted for nested properties, e.g. "Font.Height"
  Value value;
  friend bool operator==(const Property&, const Property&) = default;
};

struct StoredObject {
  std::string class_name;
  std::string name;
  std::vector<Property> properties;  // in stored order
  friend bool operator==(const StoredObject&, const StoredObject&) = default;
};

// Class, object, property, identifier and set member names: dot-separated parts, each an ASCII
// letter or "_" followed by letters, digits or "_", at most kMaxNameLength bytes in all.
constexpr bool IsValidName(std::string_view name) {
  if (name.empty() || name.size() > kMaxNameLength) return false;
  bool part_start = true;
  for (char c : name) {
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    const bool digit = c >= '0' && c <= '9';
    if (c == '.') {
      if (part_start) return false;
      part_start = true;
    } else if (letter || (digit && !part_start)) {
      part_start = false;
    } else {
      return false;
    }
  }
  return !part_start;
}

// Throws std::invalid_argument for a name that IsValidName refuses or a string that is not UTF-8:
// the reader would refuse the stream.
std::vector<std::uint8_t> Write(const StoredObject& object);

// Throws EReadError for anything but one complete, well-formed object.
StoredObject Read(std::span<const std::uint8_t> data);

}  // namespace stored_form
