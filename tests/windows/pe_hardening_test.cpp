// The executable's header asks Windows for every exploit mitigation a program that ships alone
// can have, and the program depends on nothing but the system's own DLLs: Windows itself and one
// C runtime that every Windows has.

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The DLLs of Windows itself that the program may import from.
const char* const kSystemDlls[] = {"kernel32.dll", "user32.dll", "gdi32.dll", "ole32.dll"};

// The executable's file, read as the loader reads it: headers, then sections addressed by RVA.
class ExecutableFile {
 public:
  explicit ExecutableFile(const wchar_t* path) {
    std::ifstream file(path, std::ios::binary);
    bytes_.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }

  bool IsPe() const {
    const auto* dos = At<IMAGE_DOS_HEADER>(0);
    if (!dos || dos->e_magic != IMAGE_DOS_SIGNATURE) return false;
    const auto* nt = At<IMAGE_NT_HEADERS64>(NtHeadersOffset(*dos));
    return nt && nt->Signature == IMAGE_NT_SIGNATURE;
  }

  const IMAGE_NT_HEADERS64& Headers() const {
    return *At<IMAGE_NT_HEADERS64>(NtHeadersOffset(*At<IMAGE_DOS_HEADER>(0)));
  }

  std::vector<IMAGE_SECTION_HEADER> Sections() const {
    const IMAGE_NT_HEADERS64& nt = Headers();
    const std::size_t first = NtHeadersOffset(*At<IMAGE_DOS_HEADER>(0)) +
                              offsetof(IMAGE_NT_HEADERS64, OptionalHeader) +
                              nt.FileHeader.SizeOfOptionalHeader;
    std::vector<IMAGE_SECTION_HEADER> sections;
    for (WORD section = 0; section < nt.FileHeader.NumberOfSections; ++section) {
      sections.push_back(*At<IMAGE_SECTION_HEADER>(first + section * sizeof(IMAGE_SECTION_HEADER)));
    }
    return sections;
  }

  const IMAGE_DATA_DIRECTORY& Directory(int entry) const {
    return Headers().OptionalHeader.DataDirectory[entry];
  }

  // The names of the DLLs in the import directory, as the file spells them.
  std::vector<std::string> ImportedDlls() const {
    std::vector<std::string> names;
    const DWORD rva = Directory(IMAGE_DIRECTORY_ENTRY_IMPORT).VirtualAddress;
    for (DWORD at = rva; rva != 0; at += static_cast<DWORD>(sizeof(IMAGE_IMPORT_DESCRIPTOR))) {
      const auto* descriptor = AtRva<IMAGE_IMPORT_DESCRIPTOR>(at);
      if (!descriptor || descriptor->Name == 0) break;
      names.push_back(StringAtRva(descriptor->Name));
    }
    return names;
  }

 private:
  // A negative offset, which only a damaged file holds, becomes one beyond any file's end.
  static std::size_t NtHeadersOffset(const IMAGE_DOS_HEADER& dos) {
    return static_cast<std::size_t>(static_cast<DWORD>(dos.e_lfanew));
  }

  template <class T>
  const T* At(std::size_t offset) const {
    if (offset > bytes_.size() || bytes_.size() - offset < sizeof(T)) return nullptr;
    return reinterpret_cast<const T*>(bytes_.data() + offset);
  }

  // The file offset of an RVA, through the section that holds it.
  std::size_t OffsetOfRva(DWORD rva) const {
    for (const IMAGE_SECTION_HEADER& section : Sections()) {
      if (rva >= section.VirtualAddress && rva < section.VirtualAddress + section.SizeOfRawData) {
        return rva - section.VirtualAddress + section.PointerToRawData;
      }
    }
    return bytes_.size();
  }

  template <class T>
  const T* AtRva(DWORD rva) const {
    return At<T>(OffsetOfRva(rva));
  }

  std::string StringAtRva(DWORD rva) const {
    const std::size_t offset = OffsetOfRva(rva);
    if (offset >= bytes_.size()) return {};
    const char* start = bytes_.data() + offset;
    return std::string(start, strnlen(start, bytes_.size() - offset));
  }

  std::vector<char> bytes_;
};

std::string Lowercase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

bool IsSystemDll(const std::string& dll) {
  return std::any_of(std::begin(kSystemDlls), std::end(kSystemDlls),
                     [&](const char* known) { return Lowercase(dll) == known; });
}

// Which C runtime of Windows' own an executable takes its C library from. A MinGW-w64 toolchain
// is built for one of two, and links a program to it even with -static: the old msvcrt.dll, or
// the Universal CRT, which a program reaches through ucrtbase.dll or the api-ms-win-crt-* API
// sets. MSVC's static runtime imports neither. Importing from both means two heaps and two sets
// of standard streams in one process.
enum class CRuntime { kStatic, kMsvcrt, kUniversal, kBoth };

std::ostream& operator<<(std::ostream& out, CRuntime runtime) {
  switch (runtime) {
    case CRuntime::kStatic:
      return out << "none imported (a static C runtime)";
    case CRuntime::kMsvcrt:
      return out << "msvcrt.dll";
    case CRuntime::kUniversal:
      return out << "the Universal CRT";
    case CRuntime::kBoth:
      return out << "both msvcrt.dll and the Universal CRT";
  }
  return out;
}

bool IsMsvcrt(const std::string& dll) { return Lowercase(dll) == "msvcrt.dll"; }

bool IsUniversalCrt(const std::string& dll) {
  const std::string name = Lowercase(dll);
  return name == "ucrtbase.dll" || name.rfind("api-ms-win-crt-", 0) == 0;
}

CRuntime JudgeCRuntime(const std::vector<std::string>& imports) {
  const bool msvcrt = std::any_of(imports.begin(), imports.end(), IsMsvcrt);
  const bool universal = std::any_of(imports.begin(), imports.end(), IsUniversalCrt);
  if (msvcrt && universal) return CRuntime::kBoth;
  if (msvcrt) return CRuntime::kMsvcrt;
  return universal ? CRuntime::kUniversal : CRuntime::kStatic;
}

// The imports that are neither Windows' own DLLs nor those of the runtime judged.
std::vector<std::string> ForeignImports(const std::vector<std::string>& imports, CRuntime runtime) {
  std::vector<std::string> foreign;
  for (const std::string& dll : imports) {
    const bool runtime_dll = (runtime == CRuntime::kMsvcrt && IsMsvcrt(dll)) ||
                             (runtime == CRuntime::kUniversal && IsUniversalCrt(dll));
    if (!IsSystemDll(dll) && !runtime_dll) foreign.push_back(dll);
  }
  return foreign;
}

class PeHardening : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(program_.IsPe()) << "not a PE file: " << QUORVANE_EXE_PATH; }

  ExecutableFile program_{QUORVANE_EXE_PATH};
};

TEST_F(PeHardening, IsA64BitGuiProgram) {
  const IMAGE_NT_HEADERS64& nt = program_.Headers();
  EXPECT_EQ(nt.FileHeader.Machine, IMAGE_FILE_MACHINE_AMD64);
  EXPECT_EQ(nt.OptionalHeader.Magic, IMAGE_NT_OPTIONAL_HDR64_MAGIC);
  EXPECT_EQ(nt.OptionalHeader.Subsystem, IMAGE_SUBSYSTEM_WINDOWS_GUI);
}

TEST_F(PeHardening, AsksForHighEntropyAddressRandomisationAndNoExecuteData) {
  const IMAGE_NT_HEADERS64& nt = program_.Headers();
  const WORD flags = nt.OptionalHeader.DllCharacteristics;
  EXPECT_TRUE(flags & IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE) << "no address randomisation";
  EXPECT_TRUE(flags & IMAGE_DLLCHARACTERISTICS_HIGH_ENTROPY_VA) << "no 64-bit randomisation";
  EXPECT_TRUE(flags & IMAGE_DLLCHARACTERISTICS_NX_COMPAT) << "data pages may execute";
  // Without relocations the loader cannot move the image, whatever the header asks for.
  EXPECT_FALSE(nt.FileHeader.Characteristics & IMAGE_FILE_RELOCS_STRIPPED);
  EXPECT_NE(program_.Directory(IMAGE_DIRECTORY_ENTRY_BASERELOC).Size, 0u);
}

TEST_F(PeHardening, NoSectionIsBothWritableAndExecutable) {
  for (const IMAGE_SECTION_HEADER& section : program_.Sections()) {
    const std::string name(reinterpret_cast<const char*>(section.Name),
                           strnlen(reinterpret_cast<const char*>(section.Name), 8));
    const bool writable = section.Characteristics & IMAGE_SCN_MEM_WRITE;
    const bool executable = section.Characteristics & IMAGE_SCN_MEM_EXECUTE;
    EXPECT_FALSE(writable && executable) << "section " << name;
  }
}

TEST_F(PeHardening, ImportsOnlyFromWindowsSystemDllsAndOneCRuntime) {
  const std::vector<std::string> imports = program_.ImportedDlls();
  EXPECT_FALSE(imports.empty());
  const CRuntime runtime = JudgeCRuntime(imports);
  std::cout << "C runtime: " << runtime << '\n';
  EXPECT_NE(runtime, CRuntime::kBoth);
  EXPECT_EQ(ForeignImports(imports, runtime), std::vector<std::string>{})
      << "imports that are not Windows' own, with the C runtime judged " << runtime;
  // A delay-loaded DLL would escape the list above.
  EXPECT_EQ(program_.Directory(IMAGE_DIRECTORY_ENTRY_DELAY_IMPORT).Size, 0u);
}

// What the import check decides for one list of imports.
struct ImportsCase {
  const char* name;
  std::vector<std::string> imports;
  CRuntime runtime;
  std::vector<std::string> foreign;
};

// The builds the check meets, and the faults it exists for. Debian's MinGW-w64 builds for
// msvcrt.dll, the hosted Windows runner's for the Universal CRT; no toolchain on Debian makes a
// program of the latter kind, so its imports are written out as such a build names them.
const ImportsCase kImportsCases[] = {
    {"DebianMinGw",
     {"GDI32.dll", "KERNEL32.dll", "msvcrt.dll", "ole32.dll", "USER32.dll"},
     CRuntime::kMsvcrt,
     {}},
    {"UcrtMinGwThroughApiSets",
     {"GDI32.dll", "KERNEL32.dll", "ole32.dll", "USER32.dll",
      "api-ms-win-crt-environment-l1-1-0.dll", "api-ms-win-crt-heap-l1-1-0.dll",
      "api-ms-win-crt-math-l1-1-0.dll", "api-ms-win-crt-private-l1-1-0.dll",
      "api-ms-win-crt-runtime-l1-1-0.dll", "api-ms-win-crt-stdio-l1-1-0.dll",
      "api-ms-win-crt-string-l1-1-0.dll"},
     CRuntime::kUniversal,
     {}},
    {"UcrtThroughUcrtbase",
     {"KERNEL32.dll", "UCRTBASE.DLL", "USER32.dll"},
     CRuntime::kUniversal,
     {}},
    {"MsvcStaticRuntime",
     {"GDI32.dll", "KERNEL32.dll", "ole32.dll", "USER32.dll"},
     CRuntime::kStatic,
     {}},
    {"BothRuntimes",
     {"KERNEL32.dll", "msvcrt.dll", "api-ms-win-crt-runtime-l1-1-0.dll"},
     CRuntime::kBoth,
     {"msvcrt.dll", "api-ms-win-crt-runtime-l1-1-0.dll"}},
    {"MinGwRuntimeDlls",
     {"KERNEL32.dll", "libstdc++-6.dll", "msvcrt.dll", "libwinpthread-1.dll"},
     CRuntime::kMsvcrt,
     {"libstdc++-6.dll", "libwinpthread-1.dll"}},
    // The debug runtime and MSVC's dynamic runtime are not on a user's machine.
    {"MsvcDynamicRuntime",
     {"KERNEL32.dll", "VCRUNTIME140.dll", "api-ms-win-crt-runtime-l1-1-0.dll"},
     CRuntime::kUniversal,
     {"VCRUNTIME140.dll"}},
    {"DebugUcrt", {"KERNEL32.dll", "ucrtbased.dll"}, CRuntime::kStatic, {"ucrtbased.dll"}},
};

class ImportsJudged : public testing::TestWithParam<ImportsCase> {};

TEST_P(ImportsJudged, AsTheRuntimeTheyUseAndWhatElseTheyNeed) {
  const ImportsCase& c = GetParam();
  const CRuntime runtime = JudgeCRuntime(c.imports);
  EXPECT_EQ(runtime, c.runtime);
  EXPECT_EQ(ForeignImports(c.imports, runtime), c.foreign);
}

INSTANTIATE_TEST_SUITE_P(Builds, ImportsJudged, testing::ValuesIn(kImportsCases),
                         [](const testing::TestParamInfo<ImportsCase>& tested) {
                           return tested.param.name;
                         });

}  // namespace
