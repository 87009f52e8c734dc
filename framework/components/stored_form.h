#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The binary form of a stored form description: one definition that both the build-time
// compiler (writer) and the program (reader) use.
namespace stored_form {

inline constexpr std::string_view kSignature = "TPF0";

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

// Strings are UTF-8. Integers are stored in the narrowest width that holds them.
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

std::vector<std::uint8_t> Write(const StoredObject& object);

// Throws EReadError for anything but one complete, well-formed object.
StoredObject Read(std::span<const std::uint8_t> data);

}  // namespace stored_form
