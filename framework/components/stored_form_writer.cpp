/*
 * Serialises a StoredObject into a byte vector that grows only at its end. Write puts the
 * signature, both names, each property's name and value, and the closing end marker, in the order
 * the reader expects. PutValue hands the variant's current alternative to its own Put overload,
 * which writes a tag and then any payload. Invalid input throws midway, and the bytes so far are
 * lost with the local writer.
 */
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <type_traits>

#include "components/stored_form.h"
#include "runtime/text_encoding.h"

namespace stored_form {
namespace {

class StreamWriter {
 public:
  std::vector<std::uint8_t> Take() { return std::move(bytes_); }

  void PutBytes(std::string_view bytes) { bytes_.insert(bytes_.end(), bytes.begin(), bytes.end()); }
  void PutEndMarker() { PutByte(kEndMarker); }

  void PutName(std::string_view name) {
    // Checked before the length byte goes out: a valid name has 1 to 255 bytes, so its size fits
    // the byte and can't be taken for an end marker.
    if (!IsValidName(name))
      throw std::invalid_argument("invalid name \"" + std::string(name) + '"');
    PutByte(static_cast<std::uint8_t>(name.size()));
    PutBytes(name);
  }

  void PutValue(const Value& value) {
    std::visit([this](const auto& v) { Put(v); }, value);
  }

 private:
  void PutByte(std::uint8_t byte) { bytes_.push_back(byte); }
  void PutTag(Tag tag) { PutByte(static_cast<std::uint8_t>(tag)); }

  template <class T>
  void PutLittleEndian(T value) {
    const auto bits = static_cast<std::make_unsigned_t<T>>(value);
    for (std::size_t i = 0; i < sizeof(T); ++i) PutByte(static_cast<std::uint8_t>(bits >> (8 * i)));
  }

  template <class Narrow>
  static bool Fits(std::int32_t value) {
    return value >= std::numeric_limits<Narrow>::min() &&
           value <= std::numeric_limits<Narrow>::max();
  }

  // Tries the narrowest width first: 100 is stored as Int8, 200 misses the limit of 127 and
  // becomes Int16 with the bytes C8 00.
  void Put(std::int32_t value) {
    if (Fits<std::int8_t>(value)) {
      PutTag(Tag::Int8);
      PutLittleEndian(static_cast<std::int8_t>(value));
    } else if (Fits<std::int16_t>(value)) {
      PutTag(Tag::Int16);
      PutLittleEndian(static_cast<std::int16_t>(value));
    } else {
      PutTag(Tag::Int32);
      PutLittleEndian(value);
    }
  }

  void Put(const std::string& text) {
    if (!IsValidUtf8(text)) throw std::invalid_argument("string is not UTF-8");
    if (text.size() > std::numeric_limits<std::uint32_t>::max()) {
      throw std::invalid_argument("string too long");
    }
    PutTag(Tag::String);
    PutLittleEndian(static_cast<std::uint32_t>(text.size()));
    PutBytes(text);
  }

  void Put(bool value) { PutTag(value ? Tag::True : Tag::False); }

  void Put(const Identifier& identifier) {
    PutTag(Tag::Identifier);
    PutName(identifier.name);
  }

  void Put(const Set& set) {
    PutTag(Tag::Set);
    for (const std::string& member : set.members) PutName(member);
    // Written for an empty set too, or the reader would take the next property's name for a
    // member.
    PutEndMarker();
  }

  std::vector<std::uint8_t> bytes_;
};

}  // namespace

std::vector<std::uint8_t> Write(const StoredObject& object) {
  StreamWriter writer;
  writer.PutBytes(kSignature);
  writer.PutName(object.class_name);
  writer.PutName(object.name);
  for (const Property& property : object.properties) {
    writer.PutName(property.name);
    writer.PutValue(property.value);
  }
  writer.PutEndMarker();
  return writer.Take();
}

}  // namespace stored_form
