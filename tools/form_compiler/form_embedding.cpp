#include "form_embedding.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>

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

// The program finds the form by its class's type name, which carries the class's namespace and
// never an alias's name: only a class that the global namespace itself holds under the form
// text's name will do. The check declares the class there, which fails at once for an alias and
// leaves a class of another namespace (an unnamed one, or one a using-directive brings in)
// incomplete; GCC takes that declaration for one of the class a using-declaration names, wherever
// it is, so the signature GCC and clang write for a template, which names its type as the program
// reads it at run time, tells that case. The class key the class was defined with does not
// matter, though compilers warn where it differs.
constexpr std::string_view kClassCheckHelpers = R"(#if defined(_MSC_VER)
#pragma warning(disable : 4099)
#elif defined(__GNUC__)
#pragma GCC diagnostic ignored "-Wmismatched-tags"
#endif
namespace form_class_check {
template <typename T, typename = void>
constexpr bool kIsComplete = false;
template <typename T>
constexpr bool kIsComplete<T, std::void_t<decltype(sizeof(T))>> = true;
#if defined(__GNUC__)
template <typename T>
constexpr bool IsNamed(std::string_view name) {
  const std::string_view signature = __PRETTY_FUNCTION__;
  const std::size_t at = signature.find("T = ");
  if (at == std::string_view::npos) return false;
  const std::string_view type = signature.substr(at + 4, name.size() + 1);
  return type.starts_with(name) && (type.ends_with(']') || type.ends_with(';'));
}
#endif
}  // namespace form_class_check
)";

}  // namespace

std::string ResourceName(const FormText& form) {
  std::string name = form.object.class_name;
  for (char& c : name) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return name;
}

std::string ResourceScript(const FormText& form, const std::string& binary_path) {
  const std::string file_name = Utf8(PathFromUtf8(binary_path).filename());
  const auto printable = [](char c) { return c >= ' ' && c <= '~'; };
  if (!std::all_of(file_name.begin(), file_name.end(), printable)) {
    throw std::invalid_argument(binary_path +
                                ": the resource script names the binary by its file name, which "
                                "must be printable ASCII to read alike in every code page");
  }
  return "#include <winresrc.h>\n"
         "LANGUAGE LANG_NEUTRAL, SUBLANG_NEUTRAL\n" +
         ResourceName(form) + " RCDATA " + QuotedPath(file_name) + "\n";
}

std::string ClassCheckSource(const FormText& form, const std::string& form_path,
                             const std::string& unit_header) {
  const std::string& name = form.object.class_name;
  const std::string at_class_line =
      "#line " + std::to_string(form.class_line) + " " + QuotedPath(form_path) + "\n";
  std::string source = "// Made by the form compiler from " + form_path + ".\n";
  source += "#include <string_view>\n";
  source += "#include <type_traits>\n";
  source += "#include \"components/form.h\"\n";
  source += "#include " + QuotedPath(unit_header) + "\n";
  source += kClassCheckHelpers;
  source += at_class_line + "class " + name + ";\n";
  source += at_class_line + "static_assert(form_class_check::kIsComplete<::" + name + ">, \"" +
            name + " is not a class of the global namespace, where the program looks it up\");\n";
  source += "#if defined(__GNUC__)\n" + at_class_line +
            "static_assert(form_class_check::IsNamed<::" + name + ">(\"" + name + "\"), \"" + name +
            " is not the own name of a class of the global namespace, which the program looks it "
            "up by\");\n#endif\n";
  source += at_class_line + "static_assert(std::is_base_of_v<TForm, ::" + name + ">, \"" + name +
            " is not a form class: it does not derive from TForm\");\n";
  return source;
}
