#pragma once

#include <string>

// A file a test program writes down what happens in, line by line and at once, so that the test
// reads it even when the program ends abruptly. Notes before Open or after Close go nowhere.
namespace journal {

void Open(const std::wstring& path);
void Note(const std::string& line);
void Close();

}  // namespace journal
