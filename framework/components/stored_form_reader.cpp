/*
 * Turns the bytes of a stored form back into a StoredObject in one forward pass. Read drives a
 * StreamReader through the signature, the two names, the properties up to the end marker, and the
 * check that nothing follows. The reader's methods share one offset, which moves on with every
 * byte taken, so they must be called in the order the stream is laid out. A failed check raises
 * EReadError, so no partial object is returned.
 */
#include <cstdint>
#include <optional>
#include <type_traits>

#include "components/stored_form.h"
#include "runtime/exception.h"
#include "runtime/text_encoding.h"

namespace stored_form {
namespace {

// Every read is checked against the end of the data, so no input can make it read past the end;
// lengths are bounded by the data itself, and nothing is nested, so nothing recurses.
class StreamReader {
 public:
  explicit StreamReader(std::span<const std::uint8_t> data) : data_(data) {}

  void Signature() {
    // The size is tested first so that data shorter than the signature is reported as a wrong
    // format, not as truncated.
    if (data_.size() < kSignature.size() || Bytes(kSignature.size()) != kSignature) {
      Raise<EReadError>(L"Invalid stream format");
    }
  }

  // An empty name is the end marker.
  std::optional<std::string> NameOrEnd() {
    const std::size_t at = offset_;
    const std::uint8_t length = Byte();
    if (length == kEndMarker) return std::nullopt;
    std::string name(Bytes(length));
    if (!IsValidName(name)) Fail(L"Invalid name", at);
    return name;
  }

  std::string Name() {
    const std::size_t at = offset_;
    std::optional<std::string> name = NameOrEnd();
    if (!name) Fail(L"Empty name", at);
    return *std::move(name);
  }

  Value ReadValue() {
    const std::size_t at = offset_;
    // The tag's underlying type is fixed, so an unlisted byte converts validly, matches no case
    // and reaches the Fail below.
    switch (static_cast<Tag>(Byte())) {
      case Tag::Int8:
        return std::int32_t{LittleEndian<std::int8_t>()};
      case Tag::Int16:
        return std::int32_t{LittleEndian<std::int16_t>()};
      case Tag::Int32:
        return LittleEndian<std::int32_t>();
      case Tag::String:
        return String();
      case Tag::Identifier:
        return Identifier{Name()};
      case Tag::False:
        return false;
      case Tag::True:
        return true;
      case Tag::Set:
        return ReadSet();
    }
    Fail(L"Unknown value type " + std::to_wstring(data_[at]), at);
  }

  void End() {
    if (offset_ != data_.size()) Fail(L"Trailing data after the end of the object", offset_);
  }

 private:
  [[noreturn]] static void Fail(const std::wstring& what, std::size_t at) {
    Raise<EReadError>(what + L" at offset " + std::to_wstring(at));
  }

  void Need(std::size_t count) {
    // offset_ never exceeds the size, so the subtraction can't wrap, whereas offset_ + count could
    // for a huge length.
    if (data_.size() - offset_ < count) Fail(L"Stream truncated", data_.size());
  }

  std::uint8_t Byte() {
    Need(1);
    return data_[offset_++];
  }

  std::string_view Bytes(std::size_t count) {
    Need(count);
    std::string_view bytes(reinterpret_cast<const char*>(data_.data() + offset_), count);
    offset_ += count;
    return bytes;
  }

  // Gathers the bytes unsigned, lowest first, then converts to T to bring back the sign: FE FF
  // read as Int16 gives 0xFFFE, which is -2.
  template <class T>
  T LittleEndian() {
    using Bits = std::make_unsigned_t<T>;
    Bits bits = 0;
    // The shift promotes a narrow type to int; the result fits it again.
    for (std::size_t i = 0; i < sizeof(T); ++i)
      bits = static_cast<Bits>(bits | static_cast<Bits>(Byte()) << (8 * i));
    return static_cast<T>(bits);
  }

  std::string String() {
    const std::size_t at = offset_;
    // Bytes checks the length before the string is allocated, so a damaged length fails instead of
    // asking for up to 4 GB.
    std::string text(Bytes(LittleEndian<std::uint32_t>()));
    if (!IsValidUtf8(text)) Fail(L"String is not UTF-8", at);
    return text;
  }

  Set ReadSet() {
    Set set;
    while (std::optional<std::string> member = NameOrEnd())
      set.members.push_back(*std::move(member));
    return set;
  }

  std::span<const std::uint8_t> data_;
  std::size_t offset_ = 0;
};

}  // namespace

StoredObject Read(std::span<const std::uint8_t> data) {
  StreamReader reader(data);
  reader.Signature();
  StoredObject object;
  object.class_name = reader.Name();
  object.name = reader.Name();
  while (std::optional<std::string> name = reader.NameOrEnd()) {
    object.properties.push_back({*std::move(name), reader.ReadValue()});
  }
  reader.End();
  return object;
}

}  // namespace stored_form
