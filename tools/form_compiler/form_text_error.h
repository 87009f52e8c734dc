#pragma once

#include <stdexcept>
#include <string>

// A fault in a form's text source, with the line it was found on (counted from 1).
class FormTextError : public std::runtime_error {
 public:
  FormTextError(int line, const std::string& message) : std::runtime_error(message), line_(line) {}

  int Line() const { return line_; }

 private:
  int line_;
};
