#pragma once

#include <string>

#include "form_text_parser.h"

// What links a compiled form into an executable, derived from the form text alone so that the
// names the program matches at run time cannot drift apart in the build. Paths are UTF-8, and go
// into the outputs as they are.

// The resource the program looks the form class's description up by: the class in upper case.
std::string ResourceName(const FormText& form);

// A resource script that links the binary description at binary_path into an executable as the
// language-neutral raw-data resource ResourceName(form).
std::string ResourceScript(const FormText& form, const std::string& binary_path);

// A C++ source that compiles only where the unit header declares the form text's class at
// namespace scope, derived from TForm: the name the program finds the form by at run time. Its
// diagnostics name the form text's class line.
std::string ClassCheckSource(const FormText& form, const std::string& form_path,
                             const std::string& unit_header);
