/*
 * Feeds form texts to ParseFormText and compares what comes back with hand-written expectations.
 * The tests on good input check the parsed object together with the line numbers kept for the
 * class and its properties. The table of bad input checks the line and the exact wording of the
 * FormTextError instead, so a reworded message or a shifted line count fails here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "form_text_error.h"
#include "form_text_parser.h"

namespace {

using namespace stored_form;

TEST(FormTextParser, ReadsEveryKindOfValue) {
  const FormText form = ParseFormText(
      "// a comment line\n"
      "TForm6 Form6 {  // after the header\n"
      "  Left: -2147483648 Top: 2147483647\n"
      "  ClientWidth:0x27B\r\n"
      "  Color: -0x10\n"
      "  Caption: \"Gr\xC3\xBC\xC3\x9F"
      "e \\\"quoted\\\" \\\\ \\n\\t // not a comment\"\n"
      "  Font.Color: clWindowText\n"
      "  Font.Style: {fsBold, fsItalic}\n"
      "  Tags: { }\n"
      "  OldCreateOrder: false\n"
      "  Scaled: true\n"
      "}\n");
  // 0x27B is 2*256 + 7*16 + 11 = 635, and the sign applies to hexadecimal too: -0x10 is -16.
  // INT32_MIN needs care in the parser, as its magnitude 2147483648 does not fit a 32-bit int
  // before the sign is applied.
  const StoredObject expected{"TForm6",
                              "Form6",
                              {{"Left", INT32_MIN},
                               {"Top", INT32_MAX},
                               {"ClientWidth", 635},
                               {"Color", -16},
                               {"Caption", std::string("Gr\xC3\xBC\xC3\x9F"
                                                       "e \"quoted\" \\ \n\t // not a comment")},
                               {"Font.Color", Identifier{"clWindowText"}},
                               {"Font.Style", Set{{"fsBold", "fsItalic"}}},
                               {"Tags", Set{}},
                               {"OldCreateOrder", false},
                               {"Scaled", true}}};
  EXPECT_EQ(form.object, expected);
  EXPECT_EQ(form.class_line, 2);
  // Holds one entry per property, in the order of the text; the first 3, 3 stands for Left and
  // Top.
  EXPECT_EQ(form.property_lines, (std::vector<int>{3, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
}

TEST(FormTextParser, SkipsAByteOrderMarkAtTheStart) {
  const FormText form = ParseFormText("\xEF\xBB\xBFTForm6 Form6 {\n  Left: 1\n}\n");
  EXPECT_EQ(form.object, (StoredObject{"TForm6", "Form6", {{"Left", 1}}}));
  EXPECT_EQ(form.class_line, 1);
  EXPECT_EQ(form.property_lines, std::vector<int>{2});
}

TEST(FormTextParser, ReportsTheLineOfEachFault) {
  const struct {
    const char* text;
    int line;
    const char* message;
  } cases[] = {
      {"", 1, "expected a class name"},
      {"TForm6\n\n", 3, "expected an object name"},
      {"TForm6 Form6\n  Left: 0\n}", 2, "expected '{'"},
      {"TForm6 Form6 {\n  Left 0\n}", 2, "expected ':'"},
      {"TForm6 Form6 {\n  Left: 0\n", 3, "expected a property name or '}'"},
      {"TForm6 Form6 {\n  Left:\n}", 3, "expected a value"},
      {"TForm6 Form6 {\n  Left: 1\n  Left: 2\n}", 3, "property Left is set twice"},
      {"TForm6 Form6 {\n  Left: 2147483648\n}", 2, "integer out of the 32-bit range"},
      {"TForm6 Form6 {\n  Left: -2147483649\n}", 2, "integer out of the 32-bit range"},
      {"TForm6 Form6 {\n  Left: 12px\n}", 2, "invalid digit 'p'"},
      {"TForm6 Form6 {\n  Left: 0x\n}", 2, "digits expected"},
      {"TForm6 Form6 {\n  Left: -\n}", 2, "digits expected"},
      {"TForm6 Form6 {\n  Caption: \"Form6\n}", 2, "unterminated string"},
      {"TForm6 Form6 {\n  Caption: \"\\x\"\n}", 2, "unknown escape sequence in string"},
      {"TForm6 Form6 {\n  Caption: \"\xC3\"\n}", 2, "string is not valid UTF-8"},
      {"TForm6 Form6 {\n  Font..Name: \"x\"\n}", 2, "invalid name \"Font..Name\""},
      {"TForm6 Form6 {\n  Font.Style: {fsBold,}\n}", 2, "expected a set member"},
      {"TForm6 Form6 {\n  Font.Style: {fsBold fsItalic}\n}", 2, "expected '}'"},
      {"TForm6 Form6 {\n  Left = 0\n}", 2, "unexpected character '='"},
      // A byte the message cannot show as it is appears escaped, so the message stays UTF-8.
      {"TForm6 F\xC3\xB6rm6 {\n}", 1, "unexpected character '\\xC3'"},
      {"TForm6 Form6 {\n  Left:\x01 0\n}", 2, "unexpected character '\\x01'"},
      {"TForm6 Form6 {\n  Left: 0x1\x7F\n}", 2, "unexpected character '\\x7F'"},
      // A byte-order mark is skipped only where it marks the text: at its start.
      {"\n\xEF\xBB\xBFTForm6 Form6 {\n}", 2, "unexpected character '\\xEF'"},
      {"\xEF\xBB\xBF\xEF\xBB\xBFTForm6 Form6 {\n}", 1, "unexpected character '\\xEF'"},
      {"TForm6 Form6 {\n}\n}", 3, "unexpected text after the closing '}'"},
  };
  for (const auto& c : cases) {
    try {
      ParseFormText(c.text);
      // Does not end the test, so the remaining cases still run.
      ADD_FAILURE() << "no error for: " << c.text;
    } catch (const FormTextError& error) {
      EXPECT_EQ(error.Line(), c.line) << c.text;
      EXPECT_STREQ(error.what(), c.message) << c.text;
    }
  }
}

}  // namespace
