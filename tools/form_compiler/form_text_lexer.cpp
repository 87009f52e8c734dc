/*
 * Cuts a form's source text into tokens on demand, one for each call of Next. Next skips blanks
 * and comments, then picks the scanning method by the first character alone. The scanning methods
 * share position_, which they leave just past their token, and line_, which moves only while
 * blanks are skipped, since no token can span a line break. A fault leaves through Fail as a
 * FormTextError with the current line.
 */
#include "form_text_lexer.h"

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "form_text_error.h"

namespace {

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int DigitValue(char c, int base) {
  if (IsDigit(c)) return c - '0';
  if (base == 16 && c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (base == 16 && c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A character of the source as a diagnostic shows it. A byte that is not printable ASCII (a
// control character, or one byte of a UTF-8 sequence) is written as an escape: alone it is no
// valid UTF-8, and the diagnostic must be.
std::string Quoted(char c) {
  if (c >= ' ' && c <= '~') return {'\'', c, '\''};
  constexpr char kHexDigits[] = "0123456789ABCDEF";
  // Unsigned, so that both table indices stay within 0 to 15: byte 0xC3 is 195, and 195 / 16 = 12
  // and 195 % 16 = 3 give '\xC3'.
  const auto code = static_cast<unsigned char>(c);
  return {'\'', '\\', 'x', kHexDigits[code / 16], kHexDigits[code % 16], '\''};
}

// Editors on Windows may start a UTF-8 file with the encoded byte-order mark.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

// Only a view is kept, so the text must outlive the lexer.
FormTextLexer::FormTextLexer(std::string_view text) : text_(text) {
  if (text_.starts_with(kByteOrderMark)) position_ = kByteOrderMark.size();
}

Token FormTextLexer::Next() {
  SkipBlanksAndComments();
  if (AtEnd()) return {.kind = Token::Kind::End, .text = {}, .line = line_};
  const char c = Peek();
  if (IsLetter(c)) return NameToken();
  if (IsDigit(c) || c == '-') return IntegerToken();
  if (c == '"') return StringToken();
  if (c == ':' || c == '{' || c == '}' || c == ',') {
    ++position_;
    return {.kind = Token::Kind::Symbol, .text = std::string(1, c), .line = line_};
  }
  Fail("unexpected character " + Quoted(c));
}

void FormTextLexer::SkipBlanksAndComments() {
  while (!AtEnd()) {
    const char c = Peek();
    if (c == '\n') {
      ++line_;
      ++position_;
    } else if (c == ' ' || c == '\t' || c == '\r') {
      ++position_;
    } else if (c == '/' && Peek(1) == '/') {
      while (!AtEnd() && Peek() != '\n') ++position_;
    } else {
      return;
    }
  }
}

// Past the end this gives '\0', which is no letter, digit or quote, so scanning loops need no
// bounds check. A zero byte in the text looks the same; AtEnd tells them apart.
char FormTextLexer::Peek(std::size_t ahead) const {
  return position_ + ahead < text_.size() ? text_[position_ + ahead] : '\0';
}

Token FormTextLexer::NameToken() {
  const std::size_t start = position_;
  while (IsLetter(Peek()) || IsDigit(Peek()) || Peek() == '.') ++position_;
  return {.kind = Token::Kind::Name,
          .text = std::string(text_.substr(start, position_ - start)),
          .line = line_};
}

Token FormTextLexer::IntegerToken() {
  const bool negative = Peek() == '-';
  if (negative) ++position_;
  int base = 10;
  if (Peek() == '0' && (Peek(1) == 'x' || Peek(1) == 'X')) {
    base = 16;
    position_ += 2;
  }
  if (DigitValue(Peek(), base) < 0) Fail("digits expected");
  // One more than the largest magnitude, so that the most negative value is allowed too.
  const std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + negative;
  std::int64_t magnitude = 0;
  for (int digit; (digit = DigitValue(Peek(), base)) >= 0; ++position_) {
    // Checked after every digit, the magnitude is at most 2^31 before this step and cannot
    // overflow 64 bits. 2147483648 fails, but -2147483648 passes.
    magnitude = magnitude * base + digit;
    if (magnitude > limit) Fail("integer out of the 32-bit range");
  }
  // Without this, 12ab would split into the integer 12 and the name ab.
  if (IsLetter(Peek()) || IsDigit(Peek())) Fail("invalid digit " + Quoted(Peek()));
  return {.kind = Token::Kind::Integer,
          .text = {},
          .integer = static_cast<std::int32_t>(negative ? -magnitude : magnitude),
          .line = line_};
}

Token FormTextLexer::StringToken() {
  const int line = line_;
  std::string text;
  for (++position_; Peek() != '"'; ++position_) {
    // At the end Peek gives '\0', not a quote, so the loop body is entered and must stop here.
    if (AtEnd() || Peek() == '\n') Fail("unterminated string");
    if (Peek() != '\\') {
      text.push_back(Peek());
      continue;
    }
    // Steps onto the escaped character, which the loop's own increment then passes, so an escaped
    // quote does not end the string.
    ++position_;
    switch (Peek()) {
      case '"':
        text.push_back('"');
        break;
      case '\\':
        text.push_back('\\');
        break;
      case 'n':
        text.push_back('\n');
        break;
      case 't':
        text.push_back('\t');
        break;
      default:
        Fail("unknown escape sequence in string");
    }
  }
  ++position_;
  return {.kind = Token::Kind::String, .text = std::move(text), .line = line};
}

void FormTextLexer::Fail(const std::string& message) const { throw FormTextError(line_, message); }
