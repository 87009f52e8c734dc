/*
 * Checks the binary form format from both sides: Write turns a StoredObject into bytes, and Read
 * turns bytes back into a StoredObject or throws EReadError. One test pins the exact bytes, since
 * a round trip alone would not notice a change made alike in writer and reader. The compiled Unit6
 * serves as a real sample, first read whole and then damaged or cut short. Error messages carry
 * byte offsets, so the expected texts depend on the exact size of everything before the fault.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "components/stored_form.h"
#include "read_error_message.h"
#include "unit6_binary.h"

namespace {

using namespace stored_form;
using Bytes = std::vector<std::uint8_t>;

// Takes string_views so that parts can hold zero bytes: a bare literal is measured up to its first
// NUL, which is why parts with a NUL inside are given an explicit length.
Bytes Concat(std::initializer_list<std::string_view> parts) {
  Bytes bytes;
  for (std::string_view part : parts) bytes.insert(bytes.end(), part.begin(), part.end());
  return bytes;
}

// When Read accepts the bytes, this records a test failure and returns an empty string, so the
// caller's comparison fails as well.
std::wstring ReadError(const Bytes& bytes) {
  return ReadErrorMessage([&] { Read(bytes); });
}

StoredObject WithProperty(Value value) { return {"TForm6", "Form6", {{"P", std::move(value)}}}; }

// After the signature come the class and object names, each with a length byte in front. A
// property is a name, a type byte and its data; a zero byte, an empty name, ends the list. Numbers
// are little-endian: 300 is 0x012C, stored as 2C 01. A string has a four-byte length counted in
// bytes, so the single letter \xC3\xA9 has length 2. Booleans have no data, as the type byte
// itself tells true from false.
TEST(StoredForm, WritesTheDocumentedLayout) {
  const StoredObject object{"TF",
                            "F",
                            {{"I", -2},
                             {"J", 300},
                             {"K", 0x12345678},
                             {"S", std::string("\xC3\xA9")},
                             {"D", Identifier{"cl"}},
                             {"B", true},
                             {"C", false},
                             {"E", Set{{"a", "b"}}}}};
  const Bytes expected =
      Concat({"TPF0", "\x02TF",
              // Split on purpose, to end the hex escape before the letter:
              // NOLINTNEXTLINE(bugprone-suspicious-missing-comma)
              "\x01"
              "F",
              std::string_view("\x01I\x01\xFE", 4), std::string_view("\x01J\x02\x2C\x01", 5),
              std::string_view("\x01K\x03\x78\x56\x34\x12", 7),
              std::string_view("\x01S\x04\x02\x00\x00\x00\xC3\xA9", 9),
              "\x01"
              "D\x05\x02"
              "cl",
              "\x01"
              "B\x07",
              "\x01"
              "C\x06",
              std::string_view("\x01"
                               "E\x08\x01"
                               "a\x01"
                               "b\x00",
                               8),
              std::string_view("\x00", 1)});
  EXPECT_EQ(Write(object), expected);
}

TEST(StoredForm, RoundTripsEveryValueType) {
  StoredObject object{"TForm6", "Form6", {}};
  // Values on both sides of each width limit, where a wrong comparison or a lost sign extension
  // would show.
  const std::int32_t integers[] = {0,
                                   -1,
                                   127,
                                   128,
                                   -128,
                                   -129,
                                   32767,
                                   32768,
                                   -32768,
                                   -32769,
                                   std::numeric_limits<std::int32_t>::max(),
                                   std::numeric_limits<std::int32_t>::min()};
  for (std::int32_t value : integers) object.properties.push_back({"Int", value});
  for (const char* text : {"", "Form6",
                           "Gr\xC3\xB6\xC3\x9F"
                           "e \xE2\x9C\x93 \xF0\x9F\x98\x80"}) {
    object.properties.push_back({"Text", std::string(text)});
  }
  // The explicit length keeps the NUL and the b after it; built from the bare literal, the string
  // would end at a.
  object.properties.push_back({"Text", std::string(std::string_view("a\0b", 3))});
  // Longer than 65535 bytes, so a length cut to 16 bits would not survive the round trip.
  object.properties.push_back({"Text", std::string(70000, 'x')});
  object.properties.push_back({"Font.Color", Identifier{"clWindowText"}});
  object.properties.push_back({"Yes", true});
  object.properties.push_back({"No", false});
  object.properties.push_back({"Font.Style", Set{}});
  // Property names repeat throughout this object: unlike ParseFormText, Write and Read do not
  // refuse a name that is set twice.
  object.properties.push_back({"Font.Style", Set{{"fsBold", "fsStrikeOut", "fsBold"}}});
  // 255 is the longest length that the single length byte of a name can hold.
  object.properties.push_back({std::string(255, 'N'), Identifier{std::string(255, 'v')}});

  EXPECT_EQ(Read(Write(object)), object);
}

TEST(StoredForm, StoresEachIntegerInTheNarrowestWidth) {
  // Taking the set's end byte off leaves the size of everything except the value's data. Here that
  // is 22 - 1 = 21 bytes, so 127 must give 22, 128 must give 23 and 32768 must give 25.
  const std::size_t empty_size =
      Write(WithProperty(Set{})).size() - 1;  // a set is a tag and an end
  const struct {
    std::int32_t value;
    std::size_t width;
  } cases[] = {
      {0, 1},      {127, 1},   {-128, 1},   {128, 2},       {-129, 2},      {32767, 2},
      {-32768, 2}, {32768, 4}, {-32769, 4}, {INT32_MAX, 4}, {INT32_MIN, 4},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Write(WithProperty(c.value)).size(), empty_size + c.width) << c.value;
  }
}

// Each object has one fault. Some could not even be stored faithfully: an empty set member is the
// same zero byte that ends the set, and a length of 256 does not fit the length byte.
TEST(StoredForm, WriterRefusesWhatTheReaderWouldRefuse) {
  const StoredObject refused[] = {
      {"", "Form6", {}},
      {"TForm6", "Form 6", {}},
      {"TForm6", "Form6", {{"6Left", 0}}},
      {"TForm6", "Form6", {{std::string(256, 'N'), 0}}},
      {"TForm6", "Form6", {{"Color", Identifier{"cl-Red"}}}},
      {"TForm6", "Form6", {{"Font.Style", Set{{"fsBold", ""}}}}},
      {"TForm6", "Form6", {{"Caption", std::string("\xC3")}}},
  };
  for (const StoredObject& object : refused) {
    EXPECT_THROW(Write(object), std::invalid_argument) << object.class_name << " " << object.name;
  }
}

TEST(StoredForm, ReadsTheCompiledUnit6) {
  // Mirrors the content of Unit6.form, so a change to a property there needs the same change here.
  const StoredObject expected{"TForm6",
                              "Form6",
                              {{"Left", 0},
                               {"Top", 0},
                               {"Caption", std::string("Form6")},
                               {"ClientHeight", 299},
                               {"ClientWidth", 635},
                               {"Color", Identifier{"clBtnFace"}},
                               {"Font.Charset", Identifier{"DEFAULT_CHARSET"}},
                               {"Font.Color", Identifier{"clWindowText"}},
                               {"Font.Height", -11},
                               {"Font.Name", std::string("Tahoma")},
                               {"Font.Style", Set{}},
                               {"OldCreateOrder", false},
                               {"PixelsPerInch", 96},
                               {"TextHeight", 13}}};
  EXPECT_EQ(Read(Unit6Binary()), expected);
}

TEST(StoredFormReadError, BadSignatureIsInvalidStreamFormat) {
  Bytes unit6 = Unit6Binary();
  // Damages one byte at a time, on a fresh copy. Flipping bit 0x20 turns T into t, so a comparison
  // that ignores case would be caught too.
  for (std::size_t i = 0; i < kSignature.size(); ++i) {
    Bytes damaged = unit6;
    damaged[i] = static_cast<std::uint8_t>(damaged[i] ^ 0x20);
    EXPECT_EQ(ReadError(damaged), L"Invalid stream format") << "byte " << i;
  }
  EXPECT_EQ(ReadError({}), L"Invalid stream format");
}

TEST(StoredFormReadError, TruncationAtEveryByteIsAnError) {
  const Bytes unit6 = Unit6Binary();
  // Unit6Binary returns no bytes when its file can't be opened; without this check the loop would
  // then run zero times and the test would pass.
  ASSERT_GT(unit6.size(), kSignature.size());
  for (std::size_t length = 0; length < unit6.size(); ++length) {
    const std::wstring message =
        ReadError(Bytes(unit6.begin(), unit6.begin() + static_cast<std::ptrdiff_t>(length)));
    // A stream cut inside the signature can't be told from a foreign one. From the full signature
    // on, the offset reported is where the data ran out, even if the item being read began
    // earlier.
    if (length < kSignature.size()) {
      EXPECT_EQ(message, L"Invalid stream format") << "length " << length;
    } else {
      EXPECT_EQ(message, L"Stream truncated at offset " + std::to_wstring(length))
          << "length " << length;
    }
  }
}

TEST(StoredFormReadError, DamageInsideTheStream) {
  // The header is 4 + 3 + 2 = 9 bytes, so body starts at offset 9. With a one-letter property
  // name, the type byte is at 11 and the value's data begins at 12.
  const auto stream = [](std::string_view body) {
    return Concat(
        {"TPF0\x02TF\x01"
         "F",
         body});
  };
  // Faults in names and strings are reported at the length that precedes the text, not at the
  // offending character. In the last case the length claims 4294967295 bytes but the data ends at
  // 16, which must give a truncation error.
  const struct {
    Bytes bytes;
    std::wstring message;
  } cases[] = {
      {stream(std::string_view("\x01P\x09\x00\x00", 5)), L"Unknown value type 9 at offset 11"},
      {stream(std::string_view("\x01P\x00\x00", 4)), L"Unknown value type 0 at offset 11"},
      {stream("\x01P\xFF"), L"Unknown value type 255 at offset 11"},
      {stream(std::string_view("\x00\x00", 2)),
       L"Trailing data after the end of the object at offset 10"},
      {stream(std::string_view("\x01P\x07\x00TPF0", 8)),
       L"Trailing data after the end of the object at offset 13"},
      {Concat({std::string_view("TPF0\x00\x01"
                                "F\x00",
                                8)}),
       L"Empty name at offset 4"},
      {stream(std::string_view("\x01P\x05\x00\x00", 5)), L"Empty name at offset 12"},
      {stream(std::string_view("\x02P-\x07\x00", 5)), L"Invalid name at offset 9"},
      {stream(std::string_view("\x01P\x05\x01"
                               "9\x00",
                               6)),
       L"Invalid name at offset 12"},
      {stream(std::string_view("\x02P\xC3\x07\x00", 5)), L"Invalid name at offset 9"},
      {stream(std::string_view("\x01P\x08\x01"
                               ".\x00\x00",
                               7)),
       L"Invalid name at offset 12"},
      {stream(std::string_view("\x01P\x04\x01\x00\x00\x00\xC3\x00", 9)),
       L"String is not UTF-8 at offset 12"},
      {stream(std::string_view("\x01P\x04\x03\x00\x00\x00\xED\xA0\x80\x00", 11)),
       L"String is not UTF-8 at offset 12"},
      {stream("\x01P\x04\xFF\xFF\xFF\xFF"), L"Stream truncated at offset 16"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadError(c.bytes), c.message);
  }
}

// A name is made of parts joined by single dots, and each part starts with an ASCII letter or
// underscore; hence a1.b2 is valid and A.1 is not. The limit of 255 applies to the whole name,
// dots included.
TEST(StoredFormValidation, Names) {
  for (std::string_view valid : {"A", "_", "Font.Height", "DEFAULT_CHARSET", "a1.b2.c_3"}) {
    EXPECT_TRUE(IsValidName(valid)) << valid;
  }
  for (std::string_view invalid : {"", "1a", ".A", "A.", "A..B", "A.1", "A B", "A-B", "\xC3\xA4"}) {
    EXPECT_FALSE(IsValidName(invalid)) << invalid;
  }
  EXPECT_TRUE(IsValidName(std::string(255, 'A')));
  EXPECT_FALSE(IsValidName(std::string(256, 'A')));
}

}  // namespace
