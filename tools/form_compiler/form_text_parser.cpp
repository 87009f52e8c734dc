/*
 * Builds a FormText by recursive descent with a single token of lookahead. The constructor loads
 * the first token, and Form then reads the header, the properties and the closing brace. Each
 * parsing method expects current_ to be the first token of its construct and leaves it on the
 * token after. Fail reports the line of current_, so checks come before the Advance that would
 * replace it.
 */
#include "form_text_parser.h"

#include <algorithm>

#include "form_text_error.h"
#include "form_text_lexer.h"
#include "runtime/text_encoding.h"

namespace {

using stored_form::Property;
using stored_form::Value;

class FormTextParser {
 public:
  explicit FormTextParser(std::string_view text) : lexer_(text) { Advance(); }

  FormText Form() {
    FormText form;
    form.class_line = current_.line;
    form.object.class_name = Name("a class name");
    form.object.name = Name("an object name");
    Expect("{");
    while (!IsSymbol("}")) AddProperty(form);
    Advance();
    if (current_.kind != Token::Kind::End) Fail("unexpected text after the closing '}'");
    return form;
  }

 private:
  void Advance() { current_ = lexer_.Next(); }

  [[noreturn]] void Fail(const std::string& message) const {
    throw FormTextError(current_.line, message);
  }

  bool IsSymbol(std::string_view symbol) const {
    return current_.kind == Token::Kind::Symbol && current_.text == symbol;
  }

  void Expect(std::string_view symbol) {
    if (!IsSymbol(symbol)) Fail("expected '" + std::string(symbol) + "'");
    Advance();
  }

  std::string Name(const std::string& what) {
    if (current_.kind != Token::Kind::Name) Fail("expected " + what);
    if (!stored_form::IsValidName(current_.text)) Fail("invalid name \"" + current_.text + '"');
    // The moved-from text is never read, as Advance replaces the token at once.
    std::string name = std::move(current_.text);
    Advance();
    return name;
  }

  void AddProperty(FormText& form) {
    // Taken now, because reading the name and value moves current_ on, perhaps to a later line.
    const int line = current_.line;
    std::string name = Name("a property name or '}'");
    auto same = [&](const Property& p) { return p.name == name; };
    if (std::any_of(form.object.properties.begin(), form.object.properties.end(), same)) {
      throw FormTextError(line, "property " + name + " is set twice");
    }
    Expect(":");
    form.object.properties.push_back({std::move(name), PropertyValue()});
    // Pushed together with the property, which keeps the two vectors parallel.
    form.property_lines.push_back(line);
  }

  Value PropertyValue() {
    // A copy, since Advance overwrites current_ before the value is returned.
    Token token = current_;
    switch (token.kind) {
      case Token::Kind::Integer:
        Advance();
        return token.integer;
      case Token::Kind::String:
        if (!IsValidUtf8(token.text)) Fail("string is not valid UTF-8");
        Advance();
        return std::move(token.text);
      case Token::Kind::Name:
        // The lexer delivers booleans as plain names, and the match is case-sensitive: True
        // becomes an identifier.
        if (token.text == "true" || token.text == "false") {
          Advance();
          return token.text == "true";
        }
        return stored_form::Identifier{Name("an identifier")};
      case Token::Kind::Symbol:
        if (token.text == "{") return SetValue();
        break;
      case Token::Kind::End:
        break;
    }
    Fail("expected a value");
  }

  stored_form::Set SetValue() {
    Expect("{");
    stored_form::Set set;
    // The empty set is handled apart so that a member must follow every comma: {} is accepted,
    // {fsBold,} is not.
    if (IsSymbol("}")) {
      Advance();
      return set;
    }
    set.members.push_back(Name("a set member"));
    while (IsSymbol(",")) {
      Advance();
      set.members.push_back(Name("a set member"));
    }
    Expect("}");
    return set;
  }

  FormTextLexer lexer_;
  Token current_;
};

}  // namespace

FormText ParseFormText(std::string_view text) { return FormTextParser(text).Form(); }
