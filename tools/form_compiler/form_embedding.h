#pragma once

#include <string>

#include "form_text_parser.h"

// What links a compiled form into an executable, derived from the form text alone so that the
// names the program matches at run time cannot drift apart in the build. Paths are UTF-8.

// The resource the program looks the form class's description up by: the class in upper case.
std::string ResourceName(const FormText& form);

// A resource script that links the binary description at binary_path into an executable as the
// language-neutral raw-data resource ResourceName(form). The resource compiler reads a script in
// the ANSI code page, so the script holds no path that needs one: it names the binary by its file
// name alone, which the resource compiler finds in the script's own folder, the binary's too.
// Throws std::invalid_argument for a file name that is not printable ASCII.
std::string ResourceScript(const FormText& form, const std::string& binary_path);

// A C++ source that compiles only where the unit header declares the form text's class in the
// global namespace under its own name, derived from TForm: the type name the program finds the
// form by at run time. Its diagnostics name the form text's class line.
std::string ClassCheckSource(const FormText& form, const std::string& form_path,
                             const std::string& unit_header);
