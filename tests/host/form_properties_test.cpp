/*
 * Checks that the properties of a stored object reach the fields of a form, and that what a form
 * cannot hold is refused with an exact message. The helpers build on each other: AppliedProperty
 * wraps one property in a TForm6 object, Applied applies an object to a fresh form, and ApplyError
 * returns the message when that fails. One test starts from a stored binary instead, so that the
 * reader and the setters are tried together.
 */
#include <gtest/gtest.h>

#include <string>

#include "components/form_properties.h"
#include "read_error_message.h"
#include "unit6_binary.h"

namespace {

using stored_form::Identifier;
using stored_form::Set;
using stored_form::StoredObject;
using stored_form::Value;

FormProperties Applied(const StoredObject& object) {
  FormProperties form;
  ApplyStoredForm(object, "TForm6", form);
  return form;
}

FormProperties AppliedProperty(const std::string& name, Value value) {
  return Applied({"TForm6", "Form6", {{name, std::move(value)}}});
}

std::wstring ApplyError(const StoredObject& object) {
  return ReadErrorMessage([&] { Applied(object); });
}

TEST(ApplyStoredForm, Unit6GivesTheMainFormItsProperties) {
  // Every field starts from a value unlike the stored one, so that each setter shows.
  FormProperties form;
  form.left = form.top = 50;
  form.caption = "before";
  form.client_height = form.client_width = 1;
  form.color = form.font.color = 0;
  form.font.charset = 0;
  form.font.height = -20;
  form.font.name = "Courier";
  form.font.style = fsBold;
  form.old_create_order = true;
  form.pixels_per_inch = 120;
  form.text_height = 20;

  ApplyStoredForm(stored_form::Read(Unit6Binary()), "TForm6", form);

  EXPECT_EQ(form.left, 0);
  EXPECT_EQ(form.top, 0);
  EXPECT_EQ(form.caption, "Form6");
  EXPECT_EQ(form.client_height, 299);
  EXPECT_EQ(form.client_width, 635);
  EXPECT_EQ(form.color, clBtnFace);
  EXPECT_EQ(form.font.charset, 1);
  EXPECT_EQ(form.font.color, clWindowText);
  EXPECT_EQ(form.font.height, -11);
  EXPECT_EQ(form.font.name, "Tahoma");
  // The stored style replaces the old one rather than adding to it, so the fsBold set above is
  // gone.
  EXPECT_EQ(form.font.style, 0);
  EXPECT_FALSE(form.old_create_order);
  EXPECT_EQ(form.pixels_per_inch, 96);
  EXPECT_EQ(form.text_height, 13);
}

TEST(ApplyStoredForm, AppliesInStoredOrder) {
  // A property stored twice is no error at this stage: the later value overwrites the earlier one.
  // The form compiler is stricter and refuses a source that sets a property twice.
  const FormProperties form = Applied(
      {"TForm6", "Form6", {{"Caption", std::string("first")}, {"Caption", std::string("last")}}});
  EXPECT_EQ(form.caption, "last");
}

TEST(ApplyStoredForm, AcceptsEachSpellingOfAValue) {
  // A colour may be a plain number or a known identifier.
  EXPECT_EQ(AppliedProperty("Color", 0x00FF80).color, 0x00FF80);
  EXPECT_EQ(AppliedProperty("Font.Color", Identifier{"clBtnFace"}).font.color, clBtnFace);
  // 0 and 255 are both accepted as a charset, while 256 is refused in the test below.
  EXPECT_EQ(AppliedProperty("Font.Charset", 0).font.charset, 0);
  EXPECT_EQ(AppliedProperty("Font.Charset", 255).font.charset, 255);
  EXPECT_EQ(AppliedProperty("Font.Style", Set{{"fsBold", "fsStrikeOut"}}).font.style,
            fsBold | fsStrikeOut);
  // Naming fsItalic twice counts once; adding the flags up instead of combining their bits would
  // give another style.
  EXPECT_EQ(AppliedProperty("Font.Style", Set{{"fsItalic", "fsUnderline", "fsItalic"}}).font.style,
            fsItalic | fsUnderline);
  // The literal is split because a hexadecimal escape takes in every hexadecimal digit that
  // follows: joined up, the final "e" would become part of \x9F.
  EXPECT_EQ(AppliedProperty("Caption", std::string("Gr\xC3\xBC\xC3\x9F"
                                                   "e"))
                .caption,
            "Gr\xC3\xBC\xC3\x9F"
            "e");
  // 31 UTF-16 units, the most a face name may have: 15 surrogate pairs and one letter.
  std::string longest_face;
  // Each of these is one code point of 4 bytes but 2 UTF-16 units, so the name has 15 * 2 + 1 = 31
  // units in 61 bytes. A limit counted in bytes would refuse it.
  for (int i = 0; i < 15; ++i) longest_face += "\xF0\x9F\x98\x80";
  EXPECT_EQ(AppliedProperty("Font.Name", longest_face + "a").font.name, longest_face + "a");
}

TEST(ApplyStoredForm, RefusesWhatAFormCannotHold) {
  // The class is the expected one, so only the property can be at fault.
  const auto one = [](const std::string& name, Value value) {
    return StoredObject{"TForm6", "Form6", {{name, std::move(value)}}};
  };
  // Names must match in case, so tform6 and caption are refused. An identifier counts only for its
  // own kind of property: DEFAULT_CHARSET is no colour, and clBtnFace given as a string is a wrong
  // type rather than an identifier. Values in messages are decimal, so 0x1000000 appears as
  // 16777216. The font name of 32 letters is one over the limit.
  const struct {
    StoredObject object;
    std::wstring message;
  } cases[] = {
      {{"TForm7", "Form7", {}}, L"Stored object of class TForm7 cannot be read into class TForm6"},
      {{"tform6", "Form6", {}}, L"Stored object of class tform6 cannot be read into class TForm6"},
      {one("Foo", 0), L"Unknown property Foo"},
      {one("Font.Size", 0), L"Unknown property Font.Size"},
      {one("caption", std::string("x")), L"Unknown property caption"},
      {one("Caption", 5), L"Property Caption: wrong value type, a string expected"},
      {one("Left", std::string("0")), L"Property Left: wrong value type, an integer expected"},
      {one("ClientWidth", true), L"Property ClientWidth: wrong value type, an integer expected"},
      {one("OldCreateOrder", 0), L"Property OldCreateOrder: wrong value type, a boolean expected"},
      {one("Font.Style", Identifier{"fsBold"}),
       L"Property Font.Style: wrong value type, a set expected"},
      {one("Color", std::string("clBtnFace")),
       L"Property Color: wrong value type, an identifier or an integer expected"},
      {one("Color", Identifier{"clRed"}), L"Property Color: unknown identifier clRed"},
      {one("Font.Color", Identifier{"DEFAULT_CHARSET"}),
       L"Property Font.Color: unknown identifier DEFAULT_CHARSET"},
      {one("Font.Charset", Identifier{"ANSI_CHARSET"}),
       L"Property Font.Charset: unknown identifier ANSI_CHARSET"},
      {one("Font.Style", Set{{"fsBold", "fsShadow"}}),
       L"Property Font.Style: unknown identifier fsShadow"},
      {one("Color", 0x1000000), L"Property Color: value 16777216 out of range"},
      {one("Color", -1), L"Property Color: value -1 out of range"},
      {one("Font.Charset", 256), L"Property Font.Charset: value 256 out of range"},
      {one("ClientWidth", -1), L"Property ClientWidth: value -1 out of range"},
      {one("ClientHeight", 65536), L"Property ClientHeight: value 65536 out of range"},
      {one("PixelsPerInch", 0), L"Property PixelsPerInch: value 0 out of range"},
      {one("Font.Name", std::string(32, 'a')),
       L"Property Font.Name: font name longer than 31 characters"},
  };
  // Whole messages are compared, so a change of wording in the setters has to be made here too.
  for (const auto& c : cases) EXPECT_EQ(ApplyError(c.object), c.message);
}

}  // namespace
