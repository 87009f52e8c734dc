// form_compiler [--syntax-only] <text source> <binary output>: compiles a form's text source into
// the stored form description that the program carries as a resource.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include "components/stored_form.h"
#include "form_text_check.h"
#include "form_text_error.h"
#include "form_text_parser.h"

namespace {

bool ReadFile(const char* path, std::string& text) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  std::ostringstream contents;
  contents << file.rdbuf();
  text = contents.str();
  return !file.bad();
}

// A write can fail as late as the close, which flushes what the stream still holds (a full disk),
// so the file counts as written only once it is closed.
bool WriteFile(const char* path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  file.close();
  return !file.fail();
}

// A half-written output must not look built to the next build. Only a regular file is ours to
// remove: an output that names a device or anything else is left as it was.
void RemoveOutput(const char* path) {
  std::error_code error;
  if (std::filesystem::is_regular_file(path, error)) std::filesystem::remove(path, error);
}

}  // namespace

int main(int argc, char** argv) {
  // The fuzzer's seeds hold what a form refuses on purpose, so they are checked for syntax only.
  const bool syntax_only = argc == 4 && std::string_view(argv[1]) == "--syntax-only";
  if (argc != 3 && !syntax_only) {
    std::cerr << "usage: form_compiler [--syntax-only] <text source> <binary output>\n";
    return 2;
  }
  const char* source = argv[argc - 2];
  const char* output = argv[argc - 1];
  std::string text;
  if (!ReadFile(source, text)) {
    std::cerr << source << ": cannot read the file\n";
    return 1;
  }
  try {
    const FormText form = ParseFormText(text);
    if (!syntax_only) CheckFormText(form);
    if (!WriteFile(output, stored_form::Write(form.object))) {
      std::cerr << output << ": cannot write the file\n";
      RemoveOutput(output);
      return 1;
    }
  } catch (const FormTextError& error) {
    std::cerr << source << ':' << error.Line() << ": error: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
