// form_compiler [--syntax-only] <text source> <binary output>: compiles a form's text source into
// the stored form description that the program carries as a resource.
//
// form_compiler --resource-script <file> --class-check <file> --unit-header <file> <text source>
//               <binary output>: compiles it for an executable, and writes besides what links it
// in: the resource script, with the resource named after the form text's class, and a C++ source
// that compiles only where the unit header declares that class as a form class.
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "components/stored_form.h"
#include "form_embedding.h"
#include "form_text_check.h"
#include "form_text_error.h"
#include "form_text_parser.h"
#include "utf8_path.h"

namespace {

constexpr std::string_view kUsage =
    "usage: form_compiler [--syntax-only] <text source> <binary output>\n"
    "       form_compiler --resource-script <file> --class-check <file> --unit-header <file>\n"
    "                     <text source> <binary output>\n";

struct Arguments {
  bool syntax_only = false;
  std::string resource_script;
  std::string class_check;
  std::string unit_header;
  std::vector<std::string> files;  // the text source and the binary output

  bool Embeds() const { return !resource_script.empty(); }
};

// Empty when the arguments are not one of the two forms the usage shows. The fuzzer's seeds hold
// what a form refuses on purpose, so they are checked for syntax only; what an executable embeds
// is always checked in full.
std::optional<Arguments> ParseArguments(const std::vector<std::string>& given) {
  Arguments arguments;
  for (std::size_t i = 0; i < given.size(); ++i) {
    const std::string_view argument = given[i];
    std::string* value = argument == "--resource-script" ? &arguments.resource_script
                         : argument == "--class-check"   ? &arguments.class_check
                         : argument == "--unit-header"   ? &arguments.unit_header
                                                         : nullptr;
    if (value) {
      if (++i == given.size()) return std::nullopt;
      *value = given[i];
    } else if (argument == "--syntax-only") {
      arguments.syntax_only = true;
    } else {
      arguments.files.emplace_back(argument);
    }
  }
  const bool embeds = arguments.Embeds();
  if (arguments.files.size() != 2 || arguments.class_check.empty() == embeds ||
      arguments.unit_header.empty() == embeds || (embeds && arguments.syntax_only)) {
    return std::nullopt;
  }
  return arguments;
}

bool ReadFile(const std::string& path, std::string& text) {
  std::ifstream file(PathFromUtf8(path), std::ios::binary);
  if (!file) return false;
  std::ostringstream contents;
  contents << file.rdbuf();
  text = contents.str();
  return !file.bad();
}

// A write can fail as late as the close, which flushes what the stream still holds (a full disk),
// so the file counts as written only once it is closed.
bool WriteFile(const std::string& path, std::string_view contents) {
  std::ofstream file(PathFromUtf8(path), std::ios::binary | std::ios::trunc);
  file.write(contents.data(), static_cast<std::streamsize>(contents.size()));
  file.close();
  return !file.fail();
}

// A half-written output must not look built to the next build. Only a regular file is ours to
// remove: an output that names a device or anything else is left as it was.
void RemoveOutput(const std::string& path) {
  std::error_code error;
  const std::filesystem::path file = PathFromUtf8(path);
  if (std::filesystem::is_regular_file(file, error)) std::filesystem::remove(file, error);
}

struct Output {
  std::string path;
  std::string contents;
};

std::vector<Output> Outputs(const Arguments& arguments, const FormText& form) {
  const std::string& source = arguments.files[0];
  const std::string& binary = arguments.files[1];
  const std::vector<std::uint8_t> bytes = stored_form::Write(form.object);
  std::vector<Output> outputs{{binary, std::string(bytes.begin(), bytes.end())}};
  if (arguments.Embeds()) {
    outputs.push_back({arguments.resource_script, ResourceScript(form, binary)});
    outputs.push_back(
        {arguments.class_check, ClassCheckSource(form, source, arguments.unit_header)});
  }
  return outputs;
}

// Writes every output, or none: after a failure the outputs written so far are removed too.
bool WriteOutputs(const std::vector<Output>& outputs) {
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    if (WriteFile(outputs[i].path, outputs[i].contents)) continue;
    std::cerr << outputs[i].path << ": cannot write the file\n";
    for (std::size_t k = 0; k <= i; ++k) RemoveOutput(outputs[k].path);
    return false;
  }
  return true;
}

// Takes the arguments after the program's name, in UTF-8.
int Compile(const std::vector<std::string>& given) {
  const std::optional<Arguments> arguments = ParseArguments(given);
  if (!arguments) {
    std::cerr << kUsage;
    return 2;
  }
  const std::string& source = arguments->files[0];
  std::string text;
  if (!ReadFile(source, text)) {
    std::cerr << source << ": cannot read the file\n";
    return 1;
  }
  try {
    const FormText form = ParseFormText(text);
    if (!arguments->syntax_only) CheckFormText(form);
    return WriteOutputs(Outputs(*arguments, form)) ? 0 : 1;
  } catch (const FormTextError& error) {
    std::cerr << source << ':' << error.Line() << ": error: " << error.what() << '\n';
    return 1;
  }
}

// A failure the compiler has no words of its own for (memory running out, an argument that is
// no text) still fails the build with a message, never in std::terminate.
template <typename Work>
int Reported(Work work) {
  try {
    return work();
  } catch (const std::exception& error) {
    std::cerr << "form_compiler: error: " << error.what() << '\n';
  } catch (...) {
    std::cerr << "form_compiler: error: an exception of an unknown type\n";
  }
  return 1;
}

}  // namespace

#if defined(_WIN32)
// Windows keeps the command line in UTF-16, and narrow arguments would hold only what the ANSI
// code page does: a build folder named in another script would be out of reach. The MinGW build
// links with -municode to start here.
int wmain(int argc, wchar_t** argv) {
  return Reported([&] {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.push_back(Utf8(argv[i]));
    return Compile(arguments);
  });
}
#else
int main(int argc, char** argv) {
  return Reported([&] { return Compile({argv + 1, argv + argc}); });
}
#endif
