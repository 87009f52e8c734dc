#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct Token {
  enum class Kind { Name, Integer, String, Symbol, End };

  Kind kind = Kind::End;
  std::string text;  // a name, the decoded string, or the symbol; empty at the end
  std::int32_t integer = 0;
  int line = 1;
};

// Splits a form's text source into tokens: dotted names, decimal or 0x-hexadecimal integers with
// an optional "-", double-quoted strings with the escapes \" \\ \n \t, and the symbols : { } ,.
// Blanks, line breaks and comments from "//" to the end of the line separate tokens. A UTF-8
// byte-order mark is skipped at the very start of the text, and only there.
class FormTextLexer {
 public:
  explicit FormTextLexer(std::string_view text);

  // Throws FormTextError for a character or literal that starts no token.
  Token Next();

 private:
  void SkipBlanksAndComments();
  bool AtEnd() const { return position_ >= text_.size(); }
  char Peek(std::size_t ahead = 0) const;
  Token NameToken();
  Token IntegerToken();
  Token StringToken();
  [[noreturn]] void Fail(const std::string& message) const;

  std::string_view text_;
  std::size_t position_ = 0;
  int line_ = 1;
};
