#include "form_embedding.h"

#include "utf8_path.h"

namespace {

// A path as a C string literal's contents, with "/" between its parts: the resource compiler and
// the C++ preprocessor both read it, and neither takes a "\" for itself.
std::string QuotedPath(const std::string& path) {
  std::string quoted = "\"";
  for (char8_t c : PathFromUtf8(path).generic_u8string()) {
    if (c == u8'"' || c == u8'\\') quoted += '\\';
    quoted += static_cast<char>(c);
  }
  return quoted + '"';
}

}  // namespace

std::string ResourceName(const FormText& form) {
  std::string name = form.object.class_name;
  for (char& c : name) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return name;
}

std::string ResourceScript(const FormText& form, const std::string& binary_path) {
  return "#include <winresrc.h>\n"
         "LANGUAGE LANG_NEUTRAL, SUBLANG_NEUTRAL\n" +
         ResourceName(form) + " RCDATA " + QuotedPath(binary_path) + "\n";
}

std::string ClassCheckSource(const FormText& form, const std::string& form_path,
                             const std::string& unit_header) {
  const std::string& name = form.object.class_name;
  std::string source = "// Made by the form compiler from " + form_path + ".\n";
  source += "#include <type_traits>\n";
  source += "#include \"components/form.h\"\n";
  source += "#include " + QuotedPath(unit_header) + "\n";
  source += "#line " + std::to_string(form.class_line) + " " + QuotedPath(form_path) + "\n";
  // The program finds the form's class by its type's name, which carries no namespace, so the
  // class is named from the global scope.
  source += "static_assert(std::is_base_of_v<TForm, ::" + name + ">, \"" + name +
            " is not a form class: it does not derive from TForm\");\n";
  return source;
}
