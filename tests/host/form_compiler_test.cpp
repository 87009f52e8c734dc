// The form compiler as the build runs it: a fault in a form's source fails the build with
// "file:line: error: ..." and leaves no output behind, by the same rules the program applies.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "child_process.h"
#include "utf8_path.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int exit_code = -1;
  std::string diagnostics;
};

Outcome Compile(const std::vector<std::string>& arguments) {
  ChildOutcome outcome = RunChild(QUORVANE_FORM_COMPILER, arguments);
  return {outcome.exit_code, std::move(outcome.output)};
}

bool Exists(const std::string& path) { return fs::exists(PathFromUtf8(path)); }

// Paths go to the compiler and come back in its diagnostics as UTF-8.
class FormCompiler : public testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::path(testing::TempDir()) /
            testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(root_);
    fs::create_directories(root_);
    folder_ = root_;
  }
  void TearDown() override { fs::remove_all(root_); }

  // Writes the body of a TForm6 source, which starts on line 2, and compiles it.
  Outcome CompileBody(const std::string& body, std::vector<std::string> options = {}) {
    return CompileBodyTo(body, output(), std::move(options));
  }

  Outcome CompileBodyTo(const std::string& body, const std::string& binary,
                        std::vector<std::string> arguments = {}) {
    return CompileText("TForm6 Form6 {\n" + body + "}\n", binary, std::move(arguments));
  }

  Outcome CompileText(const std::string& text, const std::string& binary,
                      std::vector<std::string> arguments = {}) {
    std::ofstream(folder_ / "Test.form") << text;
    arguments.push_back(source());
    arguments.push_back(binary);
    return Compile(arguments);
  }

  // What the build passes for a form it embeds in an executable.
  std::vector<std::string> Embedding(const std::string& script_path) const {
    return {"--resource-script", script_path, "--class-check", check(), "--unit-header", header()};
  }

  std::string source() const { return Utf8(folder_ / "Test.form"); }
  std::string output() const { return Utf8(folder_ / "Test.bin"); }
  std::string script() const { return Utf8(folder_ / "Test.rc"); }
  std::string check() const { return Utf8(folder_ / "Test-class-check.cpp"); }
  std::string header() const { return Utf8(folder_ / "Test.h"); }

  fs::path root_;    // removed after each test
  fs::path folder_;  // where the files are: the root or a folder in it
};

TEST_F(FormCompiler, RejectsWhatTheProgramWouldRefuseAtTheLineOfTheFault) {
  const struct {
    const char* body;
    const char* diagnostic;  // after "<source>:"
  } cases[] = {
      {"  Left: 0\n  Top:\n", "4: error: expected a value"},
      {"  Left: 0\n  Colour: clBtnFace\n", "3: error: Unknown property Colour"},
      {"  ClientWidth: \"635\"\n",
       "2: error: Property ClientWidth: wrong value type, an integer expected"},
      {"  Caption: \"Form6\"\n  Color: clBtnFcae\n",
       "3: error: Property Color: unknown identifier clBtnFcae"},
      {"  Font.Style: {fsBold, fsItalc}\n",
       "2: error: Property Font.Style: unknown identifier fsItalc"},
      {"  Font.Charset: DEFAULT_CHARSET\n  Font.Charset: 0\n",
       "3: error: property Font.Charset is set twice"},
      {"  ClientHeight: -1\n", "2: error: Property ClientHeight: value -1 out of range"},
  };
  for (const auto& c : cases) {
    const Outcome outcome = CompileBody(c.body);
    EXPECT_EQ(outcome.exit_code, 1) << c.body;
    EXPECT_EQ(outcome.diagnostics, source() + ":" + c.diagnostic + "\n") << c.body;
    EXPECT_FALSE(Exists(output())) << c.body;
  }
}

TEST_F(FormCompiler, RefusesAClassNameNoCxxClassCanHave) {
  const Outcome outcome = CompileText("// comment\nTForms.Main MainForm {\n}\n", output());
  EXPECT_EQ(outcome.exit_code, 1);
  EXPECT_EQ(outcome.diagnostics,
            source() + ":2: error: class name TForms.Main is not a C++ class name\n");
}

TEST_F(FormCompiler, CompilesAValidSourceSilently) {
  const std::string bodies[] = {
      "TForm6 Form6 {\n  Caption: \"Form6\"\n  Color: clBtnFace\n}\n",
      "\xEF\xBB\xBFTForm6 Form6 {\n}\n",  // as an editor on Windows may save it
  };
  for (const std::string& text : bodies) {
    const Outcome outcome = CompileText(text, output());
    EXPECT_EQ(outcome.exit_code, 0) << text;
    EXPECT_EQ(outcome.diagnostics, "") << text;
    EXPECT_TRUE(Exists(output())) << text;
    fs::remove(PathFromUtf8(output()));
  }
}

// A failure the compiler has no words of its own for still ends with a message and exit code 1.
// Windows can hand a program an argument no UTF-8 can hold (a lone surrogate); elsewhere every
// argument is bytes, which the compiler takes as they are, so the case exists only on Windows.
#if defined(_WIN32)
TEST_F(FormCompiler, ReportsAFailureOfAnyKind) {
  const ChildOutcome outcome =
      RunChild(QUORVANE_FORM_COMPILER, std::vector<std::wstring>{L"\xD800.form", L"Test.bin"});
  EXPECT_EQ(outcome.exit_code, 1);
  EXPECT_EQ(outcome.output.rfind("form_compiler: error: ", 0), 0u) << outcome.output;
  EXPECT_EQ(outcome.output.find('\n'), outcome.output.size() - 1) << outcome.output;
}
#endif

std::string ReadText(const std::string& path) {
  std::ifstream file(PathFromUtf8(path), std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::string Generic(const std::string& path) {
  const std::u8string generic = PathFromUtf8(path).generic_u8string();
  return {generic.begin(), generic.end()};
}

// The resource is named after the form text's class, as the program looks it up; the class check
// names that class from the global scope, at the form text's line, after the unit's header.
TEST_F(FormCompiler, DerivesWhatLinksTheFormInFromTheFormTextsClass) {
  const Outcome outcome =
      CompileText("// comment\nTJournal_form2 JournalForm {\n}\n", output(), Embedding(script()));
  ASSERT_EQ(outcome.exit_code, 0) << outcome.diagnostics;
  EXPECT_EQ(outcome.diagnostics, "");
  EXPECT_TRUE(Exists(output()));
  EXPECT_EQ(ReadText(script()),
            "#include <winresrc.h>\nLANGUAGE LANG_NEUTRAL, SUBLANG_NEUTRAL\n"
            "TJOURNAL_FORM2 RCDATA \"Test.bin\"\n");
  const std::string check_source = ReadText(check());
  const std::string at_class_line = "#line 2 \"" + Generic(source()) + "\"\n";
  for (const std::string& expected : {
           "#include \"" + Generic(header()) + "\"\n",
           at_class_line + "class TJournal_form2;\n",
           at_class_line + "static_assert(std::is_base_of_v<TForm, ::TJournal_form2>",
       }) {
    EXPECT_NE(check_source.find(expected), std::string::npos) << expected << "\n" << check_source;
  }
}

// The resource script names the binary by its file name alone: a resource compiler reads the
// script in the ANSI code page, where a name outside ASCII may not exist.
TEST_F(FormCompiler, RefusesABinaryTheResourceScriptCouldNotName) {
  const std::string binary = Utf8(folder_ / u8"F\u00f6rm.bin");
  const Outcome outcome = CompileBodyTo("", binary, Embedding(script()));
  EXPECT_EQ(outcome.exit_code, 1);
  EXPECT_EQ(outcome.diagnostics,
            "form_compiler: error: " + binary +
                ": the resource script names the binary by its file name, which must be printable "
                "ASCII to read alike in every code page\n");
  EXPECT_FALSE(Exists(binary));
  EXPECT_FALSE(Exists(script()));
}

// Windows keeps a program's command line in UTF-16, and no ANSI code page holds Greek, CJK and an
// emoji at once: a build folder named with them is out of reach of a tool that takes its
// arguments narrow. Elsewhere the name is bytes, as every path is.
TEST_F(FormCompiler, ReadsAndWritesInAFolderWhoseNameNoCodePageHolds) {
  // Greek and Chinese for "form", and a folder emoji.
  folder_ /= u8"\u03a6\u03cc\u03c1\u03bc\u03b1 \u8868\u5355 \U0001F4C1";
  fs::create_directories(folder_);
  const Outcome outcome = CompileText("TForm6 Form6 {\n}\n", output(), Embedding(script()));
  ASSERT_EQ(outcome.exit_code, 0) << outcome.diagnostics;
  EXPECT_TRUE(Exists(output()));
  EXPECT_NE(ReadText(check()).find("#line 1 \"" + Generic(source()) + "\"\n"), std::string::npos);
  // The resource compiler reads the script in the ANSI code page: it holds no byte that needs one.
  const std::string resource_script = ReadText(script());
  EXPECT_TRUE(std::all_of(resource_script.begin(), resource_script.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x80;
  })) << resource_script;
  EXPECT_NE(resource_script.find("TFORM6 RCDATA \"Test.bin\"\n"), std::string::npos)
      << resource_script;

  const Outcome refused = CompileBody("  Colour: clRed\n");
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_EQ(refused.diagnostics, source() + ":2: error: Unknown property Colour\n");
}

TEST_F(FormCompiler, WritesNoOutputUnlessItCanWriteThemAll) {
  const std::string nowhere = Utf8(folder_ / "Missing" / "Test.rc");
  const Outcome outcome = CompileBody("  Caption: \"Form6\"\n", Embedding(nowhere));
  EXPECT_EQ(outcome.exit_code, 1);
  EXPECT_EQ(outcome.diagnostics, nowhere + ": cannot write the file\n");
  EXPECT_FALSE(Exists(output())) << "the binary written before the script is left behind";
}

TEST_F(FormCompiler, ShowsItsUsageForArgumentsOfNeitherForm) {
  const std::vector<std::string> cases[] = {
      {},
      {"Test.form"},
      {"Test.form", "Test.bin", "Extra"},
      {"--resource-script", "Test.rc", "Test.form", "Test.bin"},  // without the class check
      {"--syntax-only", "--resource-script", "Test.rc", "--class-check", "Test.cpp",
       "--unit-header", "Test.h", "Test.form", "Test.bin"},  // an embedded form is checked in full
      {"Test.form", "Test.bin", "--unit-header"},
  };
  for (const auto& arguments : cases) {
    const Outcome outcome = Compile(arguments);
    EXPECT_EQ(outcome.exit_code, 2) << testing::PrintToString(arguments);
    EXPECT_EQ(outcome.diagnostics.rfind("usage: form_compiler", 0), 0u) << outcome.diagnostics;
  }
}

TEST_F(FormCompiler, ChecksOnlyTheSyntaxWhenAskedTo) {
  EXPECT_EQ(CompileBody("  Colour: clRed\n", {"--syntax-only"}).exit_code, 0);
  const Outcome outcome = CompileBody("  Colour:\n", {"--syntax-only"});
  EXPECT_EQ(outcome.exit_code, 1);
  EXPECT_EQ(outcome.diagnostics, source() + ":3: error: expected a value\n");
}

TEST_F(FormCompiler, SaysSoWhenItCannotReadTheSource) {
  const std::string missing = Utf8(folder_ / "Missing.form");
  const Outcome outcome = Compile({missing, output()});
  EXPECT_EQ(outcome.exit_code, 1);
  EXPECT_EQ(outcome.diagnostics, missing + ": cannot read the file\n");
}

TEST_F(FormCompiler, FailsAndSaysSoWhenItCannotWriteTheOutput) {
  const std::string nowhere = Utf8(folder_ / "Missing" / "Test.bin");
  const Outcome outcome = CompileBodyTo("  Caption: \"Form6\"\n", nowhere);
  EXPECT_EQ(outcome.exit_code, 1);
  EXPECT_EQ(outcome.diagnostics, nowhere + ": cannot write the file\n");
}

// No device on Windows takes a file's opening and then fails its writes, so the case exists only
// where one does: a skip there would make the whole program read as skipped under Wine.
#if !defined(_WIN32)
TEST_F(FormCompiler, FailsWhenTheWriteFailsOnlyAtTheCloseAndLeavesADeviceAlone) {
  // The full device takes the opening and the buffered write, and fails the flush at the close.
  const Outcome outcome = CompileBodyTo("  Caption: \"Form6\"\n", "/dev/full");
  EXPECT_EQ(outcome.exit_code, 1);
  EXPECT_EQ(outcome.diagnostics, "/dev/full: cannot write the file\n");
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
}
#endif

}  // namespace
