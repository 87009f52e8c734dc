// Reads what the built executable carries back through the Windows API, the way the loader,
// the shell and the file's property pages see it: version information, manifest and icon.
// QUORVANE_EXE_PATH (a wide string literal) is defined by the build.

#include <windows.h>

#include <gtest/gtest.h>
#include <shlwapi.h>
#include <wrl/client.h>
#include <xmllite.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <map>
#include <memory>
#include <regex>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "driver/icon_image.h"
#include "driver/module.h"
#include "driver/wine_paths.h"

namespace {

using Bytes = std::span<const std::byte>;
using Microsoft::WRL::ComPtr;

// The loader functions take backslashes only.
std::wstring Executable() { return driver::windows_path(QUORVANE_EXE_PATH); }
// Works out as 1 << 10 | 9 = 0x0409, the language that the string table's key and the translation
// entry also carry.
constexpr WORD kUsEnglish = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);

using driver::Icon;
using driver::Module;

// CreateActCtxW reports failure with INVALID_HANDLE_VALUE, which is not null, so unique_ptr would
// still call the deleter for it; the check keeps that value away from ReleaseActCtx.
struct ActCtxRelease {
  void operator()(HANDLE context) const {
    if (context != INVALID_HANDLE_VALUE) ReleaseActCtx(context);
  }
};
using ActivationContext = std::unique_ptr<std::remove_pointer_t<HANDLE>, ActCtxRelease>;

// Makes an activation context current for the calling thread until the end of the scope. The
// context must outlive this object, so declare the object after the context's owner.
class ActivationScope {
 public:
  explicit ActivationScope(HANDLE context) { active_ = ActivateActCtx(context, &cookie_); }
  ~ActivationScope() {
    // The cookie has a meaning only after a successful activation, so a failed one leaves nothing
    // to undo.
    if (active_) DeactivateActCtx(0, cookie_);
  }
  ActivationScope(const ActivationScope&) = delete;
  ActivationScope& operator=(const ActivationScope&) = delete;
  bool active() const { return active_; }

 private:
  ULONG_PTR cookie_ = 0;
  bool active_ = false;
};

// Copies the value out instead of casting the pointer, because a field inside a resource need not
// be aligned for T. T must be trivially copyable.
template <typename T>
T ReadAt(Bytes bytes, size_t offset) {
  if (offset + sizeof(T) > bytes.size()) throw std::out_of_range("read past the end of a block");
  T value;
  std::memcpy(&value, bytes.data() + offset, sizeof(T));
  return value;
}

// An empty slice is allowed at any offset: a version node without a value can end before the
// aligned place where its value would start. The second test subtracts instead of adding, so a
// huge count cannot wrap around.
Bytes Slice(Bytes bytes, size_t offset, size_t count) {
  if (count == 0) return {};
  if (offset > bytes.size() || count > bytes.size() - offset) {
    throw std::out_of_range("slice past the end of a block");
  }
  return bytes.subspan(offset, count);
}

// Stops at the first null or at the last whole character, so text without a terminator ends with
// the block and an odd last byte is ignored.
std::wstring TextUpToNull(Bytes bytes) {
  std::wstring text;
  for (size_t at = 0; at + sizeof(wchar_t) <= bytes.size(); at += sizeof(wchar_t)) {
    const auto c = ReadAt<wchar_t>(bytes, at);
    if (c == L'\0') break;
    text += c;
  }
  return text;
}

// Returns a view into the loaded module, not a copy, so it is valid only while the module stays
// loaded. A resource that is not found gives an empty view. Note the order of the parameters:
// FindResourceW takes the name before the type.
Bytes FindBytes(HMODULE module, const wchar_t* type, const wchar_t* name) {
  const HRSRC info = FindResourceW(module, name, type);
  if (info == nullptr) return {};
  const void* data = LockResource(LoadResource(module, info));
  return {static_cast<const std::byte*>(data), SizeofResource(module, info)};
}

// One node of the version resource's tree: every node is a length, a value length, a type, a
// key, and then its value and children, each aligned to 32 bits.
struct VersionNode {
  std::wstring key;
  WORD type = 0;  // 1 for text, 0 for binary
  Bytes value;
  std::vector<VersionNode> children;
};

// Adding 3 and clearing the two low bits rounds up to a multiple of four: 30 becomes 32, and 24
// stays 24.
size_t AlignTo32Bits(size_t offset) { return (offset + 3) & ~size_t{3}; }

// Parses one node and, by recursion, everything below it. Offsets count from the node's own start,
// which works because children begin on 32-bit boundaries. Lengths that reach past the block end
// in an exception.
VersionNode ParseVersionNode(Bytes block) {
  // The node's length cuts off the siblings behind it, so the loop below sees this node's children
  // alone.
  block = Slice(block, 0, ReadAt<WORD>(block, 0));
  const auto valueLength = ReadAt<WORD>(block, 2);
  VersionNode node{TextUpToNull(block.subspan(6)), ReadAt<WORD>(block, 4), {}, {}};
  // The key follows three 16-bit fields, hence the 6, and has a terminating null, hence the + 1.
  // For "FileVersion" that is 6 + 12 * 2 = 30, aligned to 32.
  const size_t valueAt = AlignTo32Bits(6 + (node.key.size() + 1) * sizeof(wchar_t));
  // Text nodes give their value length in characters and binary nodes in bytes, so a length of 13
  // means 26 bytes for text.
  const size_t valueBytes = node.type == 1 ? valueLength * sizeof(wchar_t) : valueLength;
  node.value = Slice(block, valueAt, valueBytes);
  // A child's length leaves out the padding behind it, so the position is aligned again after each
  // one. After the last child it may land beyond the block, which also ends the loop.
  for (size_t at = AlignTo32Bits(valueAt + valueBytes); at < block.size();) {
    const auto length = ReadAt<WORD>(block, at);
    // A zero length gives no way to reach the next sibling, so the tree counts as broken.
    if (length == 0) throw std::runtime_error("empty version node");
    node.children.push_back(ParseVersionNode(block.subspan(at)));
    at = AlignTo32Bits(at + length);
  }
  return node;
}

// Keeps the stored order and any duplicates, so comparing the result with a list checks number,
// order and names at once.
std::vector<std::wstring> KeysOf(const VersionNode& node) {
  std::vector<std::wstring> keys;
  for (const auto& child : node.children) keys.push_back(child.key);
  return keys;
}

// An element of the manifest: its namespace URI, its local name, and its attributes by local
// name, namespace declarations left out.
struct Element {
  std::wstring ns;
  std::wstring name;
  std::map<std::wstring, std::wstring> attributes;
  std::wstring text;
  std::vector<Element> children;
};

struct XmlDocument {
  std::map<std::wstring, std::wstring> declaration;
  Element root;
};

// The MinGW toolchain ships no import library for XmlLite, so its factory is looked up.
ComPtr<IXmlReader> CreateReader() {
  // Being static, the library is loaded on the first call and stays loaded between calls, so the
  // code behind the readers handed out remains in place.
  static const Module xmllite{LoadLibraryW(L"xmllite.dll")};
  // decltype takes the signature from the header without needing the function at link time. The
  // step through void* avoids the warning GCC can give for a direct cast between unlike function
  // types.
  const auto create = reinterpret_cast<decltype(&CreateXmlReader)>(
      reinterpret_cast<void*>(GetProcAddress(xmllite.get(), "CreateXmlReader")));
  ComPtr<IXmlReader> reader;
  if (create == nullptr || FAILED(create(__uuidof(IXmlReader), &reader, nullptr))) {
    throw std::runtime_error("XmlLite is not available");
  }
  return reader;
}

// Reads one string property of the reader's current node; the getter is a parameter so that names,
// namespaces and values share the error check. The text belongs to the reader and may go when it
// moves on, so it is copied here.
std::wstring Get(IXmlReader& reader, HRESULT (IXmlReader::*getter)(LPCWSTR*, UINT*)) {
  LPCWSTR text = nullptr;
  UINT length = 0;
  if (FAILED((reader.*getter)(&text, &length))) throw std::runtime_error("XmlLite read failed");
  return {text, length};
}

// Works for elements and for the XML declaration, whose version, encoding and standalone parts
// XmlLite also presents as attributes.
std::map<std::wstring, std::wstring> ReadAttributes(IXmlReader& reader) {
  std::map<std::wstring, std::wstring> attributes;
  // The end of the attributes is reported as S_FALSE, which SUCCEEDED would accept, so the loop
  // compares with S_OK.
  for (HRESULT hr = reader.MoveToFirstAttribute(); hr == S_OK; hr = reader.MoveToNextAttribute()) {
    if (Get(reader, &IXmlReader::GetNamespaceUri) == L"http://www.w3.org/2000/xmlns/") continue;
    attributes[Get(reader, &IXmlReader::GetLocalName)] = Get(reader, &IXmlReader::GetValue);
  }
  // The loop leaves the reader on an attribute; this takes it back to the owning node, so that
  // later questions are about the element again.
  reader.MoveToElement();
  return attributes;
}

// Fills in what the start tag holds; text and children come later, as ParseXml reads on.
Element ReadElement(IXmlReader& reader) {
  Element element;
  element.ns = Get(reader, &IXmlReader::GetNamespaceUri);
  element.name = Get(reader, &IXmlReader::GetLocalName);
  element.attributes = ReadAttributes(reader);
  return element;
}

// Builds the element tree; `open` holds the elements whose end tag is still to come. Only the
// innermost one gains children, so the pointers to the ones around it stay valid.
XmlDocument ParseXml(Bytes bytes) {
  ComPtr<IStream> stream;
  // Attach takes over the reference the function returns without adding another. The stream has
  // its own copy of the bytes and is null on failure, which is tested below.
  stream.Attach(SHCreateMemStream(reinterpret_cast<const BYTE*>(bytes.data()),
                                  static_cast<UINT>(bytes.size())));
  const auto reader = CreateReader();
  if (!stream || FAILED(reader->SetInput(stream.Get()))) throw std::runtime_error("no input");
  IXmlReader& xml = *reader.Get();

  XmlDocument document;
  std::vector<Element*> open_elements;
  XmlNodeType type;
  HRESULT hr;
  // Read answers S_FALSE at the end of the input and an error code for malformed XML. Both end the
  // loop, and the check after it tells them apart.
  while ((hr = xml.Read(&type)) == S_OK) {
    if (type == XmlNodeType_XmlDeclaration) {
      document.declaration = ReadAttributes(xml);
    } else if (type == XmlNodeType_Element) {
      const bool empty = xml.IsEmptyElement();
      // The first element becomes the root, and a later one goes under the innermost open element.
      Element* placed = open_elements.empty()
                            ? &(document.root = ReadElement(xml))
                            : &open_elements.back()->children.emplace_back(ReadElement(xml));
      // A self-closing element brings no end-element node. If it were pushed it would stay open,
      // and its later siblings would land beneath it.
      if (!empty) open_elements.push_back(placed);
    } else if (type == XmlNodeType_EndElement) {
      open_elements.pop_back();
    } else if (type == XmlNodeType_Text && !open_elements.empty()) {
      // Text is appended because a child or a comment can split it into several nodes. Whitespace
      // between tags has a node type of its own and is not collected.
      open_elements.back()->text += Get(xml, &IXmlReader::GetValue);
    }
  }
  if (FAILED(hr)) throw std::runtime_error("the manifest is not well-formed XML");
  return document;
}

// Lists direct children only, in document order, so a comparison also catches an extra, missing or
// misplaced element.
std::vector<std::wstring> NamesOf(const Element& element) {
  std::vector<std::wstring> names;
  for (const auto& child : element.children) names.push_back(child.name);
  return names;
}

// Visits the whole tree, each parent before its children, and appends to the caller's list.
void CollectNames(const Element& element, std::vector<std::wstring>& names) {
  names.push_back(element.name);
  for (const auto& child : element.children) CollectNames(child, names);
}

// Loads the executable once for each test suite and shares it among that suite's tests. The views
// that FindBytes returns point into this module, so they must not be used after the suite is torn
// down.
class ResourcesTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Loaded as data, the executable neither runs its entry point nor has its imports resolved;
    // its resources can still be found.
    module_.reset(LoadLibraryExW(Executable().c_str(), nullptr,
                                 LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
  }
  static void TearDownTestSuite() { module_.reset(); }
  // GoogleTest skips the test's body after a fatal failure here, so the tests use the module
  // without checking it again.
  void SetUp() override { ASSERT_NE(module_, nullptr) << "cannot load the executable as data"; }

  static inline Module module_;
};

// --- Version information ---

class VersionInfoTest : public ResourcesTest {
 protected:
  // Reads the version block through the file's path, as the property pages do, in addition to the
  // raw resource in module_. A size of zero means that the file has no version information.
  void SetUp() override {
    ResourcesTest::SetUp();
    const std::wstring executable = Executable();
    const DWORD size = GetFileVersionInfoSizeW(executable.c_str(), nullptr);
    ASSERT_NE(size, 0u);
    block_.resize(size);
    ASSERT_TRUE(GetFileVersionInfoW(executable.c_str(), 0, size, block_.data()));
  }

  // The view points into block_ and so lasts as long as the fixture. An unknown path gives an
  // empty view, which the tests notice by its size.
  Bytes Query(const std::wstring& path) {
    void* data = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(block_.data(), path.c_str(), &data, &length)) return {};
    return {static_cast<const std::byte*>(data), length};
  }

  // For text the API counts characters, not bytes.
  std::wstring QueryString(const std::wstring& key) {
    void* data = nullptr;
    UINT length = 0;
    // The table's key is the language and the code page in hexadecimal: 0x0409 is US English and
    // 0x04E4 is 1252, the same pair as in the translation entry.
    const auto path = L"\\StringFileInfo\\040904E4\\" + key;
    if (!VerQueryValueW(block_.data(), path.c_str(), &data, &length)) return {};
    const auto* text = static_cast<const wchar_t*>(data);
    // Cuts at the first null within the reported length, so a counted terminator does not end up
    // in the string.
    return {text, wcsnlen(text, length)};
  }

  std::vector<std::byte> block_;
};

// Parses the raw resource because VerQueryValueW answers only for paths the caller already knows
// and so could not reveal an extra table or entry.
TEST_F(VersionInfoTest, TreeHoldsOneUsEnglishStringTableWithSixEntriesAndOneTranslation) {
  const auto resource = FindResourceExW(module_.get(), RT_VERSION, MAKEINTRESOURCEW(1), kUsEnglish);
  ASSERT_NE(resource, nullptr) << "no version resource 1 in US English";
  const auto root = ParseVersionNode(FindBytes(module_.get(), RT_VERSION, MAKEINTRESOURCEW(1)));

  EXPECT_EQ(root.key, L"VS_VERSION_INFO");
  EXPECT_EQ(root.value.size(), sizeof(VS_FIXEDFILEINFO));
  // These key checks are fatal because the lines after them index into the children.
  ASSERT_EQ(KeysOf(root), (std::vector<std::wstring>{L"StringFileInfo", L"VarFileInfo"}));

  const auto& strings = root.children[0];
  ASSERT_EQ(KeysOf(strings), std::vector<std::wstring>{L"040904E4"});
  EXPECT_EQ(KeysOf(strings.children[0]),
            (std::vector<std::wstring>{L"FileDescription", L"FileVersion", L"ProgramID",
                                       L"ProductName", L"ProductVersion", L"LastCompiledTime"}));
  for (const auto& entry : strings.children[0].children) EXPECT_EQ(entry.type, 1) << entry.key;

  const auto& variables = root.children[1];
  ASSERT_EQ(KeysOf(variables), std::vector<std::wstring>{L"Translation"});
  // One translation is a 16-bit language and a 16-bit code page, 4 bytes in all; a second one
  // would make it 8.
  EXPECT_EQ(variables.children[0].value.size(), 4u) << "exactly one translation";
}

// Version numbers are stored as two 16-bit halves per 32-bit field: 2020.11 is 2020 << 16 | 11.
constexpr DWORD HighLow(WORD high, WORD low) { return DWORD{high} << 16 | low; }

TEST_F(VersionInfoTest, FixedPartNamesFileAndProductVersionsOfAWindowsApplication) {
  const auto value = Query(L"\\");
  ASSERT_EQ(value.size(), sizeof(VS_FIXEDFILEINFO));
  const auto fixed = ReadAt<VS_FIXEDFILEINFO>(value, 0);

  EXPECT_EQ(fixed.dwSignature, 0xFEEF04BDu);
  // The four parts of 2020.11.4.22 fill two fields: 2020 and 11 here, 4 and 22 in the next, which
  // is 4 << 16 | 22 = 262166.
  EXPECT_EQ(fixed.dwFileVersionMS, HighLow(2020, 11));
  EXPECT_EQ(fixed.dwFileVersionLS, HighLow(4, 22));
  EXPECT_EQ(fixed.dwProductVersionMS, HighLow(1, 0));
  EXPECT_EQ(fixed.dwProductVersionLS, 0u);
  // The mask says which flag bits are meaningful. With all of its six bits valid and no flag set,
  // the file declares itself neither a debug nor a prerelease build.
  EXPECT_EQ(fixed.dwFileFlagsMask, 0x3Fu);
  EXPECT_EQ(fixed.dwFileFlags, 0u);
  EXPECT_EQ(fixed.dwFileOS, static_cast<DWORD>(VOS__WINDOWS32));
  EXPECT_EQ(fixed.dwFileType, static_cast<DWORD>(VFT_APP));
  EXPECT_EQ(fixed.dwFileSubtype, 0u);
  EXPECT_EQ(fixed.dwFileDateMS, 0u);
  EXPECT_EQ(fixed.dwFileDateLS, 0u);
}

TEST_F(VersionInfoTest, TranslationIsUsEnglishInCodePage1252) {
  const auto value = Query(L"\\VarFileInfo\\Translation");
  ASSERT_EQ(value.size(), 4u);
  EXPECT_EQ(ReadAt<WORD>(value, 0), 0x0409);
  EXPECT_EQ(ReadAt<WORD>(value, 2), 1252);
}

// The texts are stored apart from the binary version fields and could differ from them, so they
// are checked on their own.
TEST_F(VersionInfoTest, StringTableValues) {
  const struct {
    const wchar_t* key;
    const wchar_t* value;
  } cases[] = {
      {L"FileDescription", L"Quorvane"},
      {L"FileVersion", L"2020.11.4.22"},
      {L"ProductName", L"Quorvane"},
      {L"ProductVersion", L"1.0.0.0"},
  };
  for (const auto& c : cases) EXPECT_EQ(QueryString(c.key), c.value) << c.key;
}

// A dotted name: labels of letters, digits, '-' and '_', joined by dots.
constexpr wchar_t kLabel[] = LR"([A-Za-z0-9_-]+)";

// At least one label and its dot must come before the last label: "a.b.Quorvane" matches,
// "Quorvane" alone does not. last_label goes into the pattern as it is, so it must not contain
// characters special to regular expressions.
bool IsDottedNameEndingIn(const std::wstring& text, const std::wstring& last_label) {
  return std::regex_match(text, std::wregex(std::wstring(L"(") + kLabel + LR"(\.)+)" + last_label));
}

// The domain is the maker's to choose; the identifier's form and its last part are not.
TEST_F(VersionInfoTest, ProgramIdIsAReverseDomainIdentifierEndingInTheProductName) {
  const auto id = QueryString(L"ProgramID");
  EXPECT_TRUE(IsDottedNameEndingIn(id, L"Quorvane")) << id;
}

TEST_F(VersionInfoTest, LastCompiledTimeIsAValidDateAndTime) {
  const auto text = QueryString(L"LastCompiledTime");
  // Fatal, because the fixed positions and the number conversion below rely on this exact shape.
  ASSERT_TRUE(std::regex_match(text, std::wregex(LR"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)"))) << text;

  const auto field = [&](size_t at, size_t count) {
    return static_cast<WORD>(std::stoi(text.substr(at, count)));
  };
  // The zero in third place is the day of the week, which SystemTimeToFileTime ignores; the last
  // one is the milliseconds.
  const SYSTEMTIME compiled{field(0, 4),  field(5, 2),  0, field(8, 2), field(11, 2),
                            field(14, 2), field(17, 2), 0};
  FILETIME unused;
  // The pattern would let month 13 or 30 February through; the conversion fails for them.
  EXPECT_TRUE(SystemTimeToFileTime(&compiled, &unused)) << text << " is no calendar time";
}

// --- Manifest ---

class ManifestTest : public ResourcesTest {
 protected:
  // An executable's own manifest is resource number 1. It is kept both as raw bytes, for the check
  // of how it begins, and as a parsed tree.
  void SetUp() override {
    ResourcesTest::SetUp();
    bytes_ = FindBytes(module_.get(), RT_MANIFEST, MAKEINTRESOURCEW(1));
    ASSERT_FALSE(bytes_.empty()) << "no manifest resource 1";
    document_ = ParseXml(bytes_);
  }

  Bytes bytes_;
  XmlDocument document_;
};

constexpr const wchar_t* kAsmV1 = L"urn:schemas-microsoft-com:asm.v1";
constexpr const wchar_t* kAsmV3 = L"urn:schemas-microsoft-com:asm.v3";

TEST_F(ManifestTest, IsStandaloneUtf8WithoutByteOrderMark) {
  // A UTF-8 byte order mark would put three bytes ahead of this text. The parser accepts the mark,
  // so the raw bytes have to be compared.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes_.data()), 5), "<?xml");
  EXPECT_EQ(document_.declaration,
            (std::map<std::wstring, std::wstring>{
                {L"version", L"1.0"}, {L"encoding", L"UTF-8"}, {L"standalone", L"yes"}}));
}

TEST_F(ManifestTest, AssemblyNamesTheApplicationItsMakerAndNothingMore) {
  const auto& assembly = document_.root;
  EXPECT_EQ(assembly.ns, kAsmV1);
  EXPECT_EQ(assembly.name, L"assembly");
  EXPECT_EQ(assembly.attributes.at(L"manifestVersion"), L"1.0");
  ASSERT_EQ(NamesOf(assembly), (std::vector<std::wstring>{L"assemblyIdentity", L"description",
                                                          L"dependency", L"trustInfo"}));

  // The name and the description are the maker's to choose, within the form they must have.
  auto identity = assembly.children[0].attributes;
  const std::wstring name = identity[L"name"];
  EXPECT_TRUE(IsDottedNameEndingIn(name, LR"(exe)")) << name;
  identity.erase(L"name");
  EXPECT_EQ(identity, (std::map<std::wstring, std::wstring>{{L"type", L"win32"},
                                                            {L"version", L"5.1.0.0"},
                                                            {L"processorArchitecture", L"amd64"}}));
  const std::wstring maker = assembly.children[1].text;
  EXPECT_NE(maker.find_first_not_of(L" \t\r\n"), std::wstring::npos) << "no maker's name";
}

TEST_F(ManifestTest, DependsOnCommonControlsSixForAmd64) {
  // The dependency is the third child in the order that the assembly test requires; at() throws if
  // it is missing, which fails the test.
  const auto& dependency = document_.root.children.at(2);
  ASSERT_EQ(NamesOf(dependency), std::vector<std::wstring>{L"dependentAssembly"});
  const auto& dependent = dependency.children[0];
  ASSERT_EQ(NamesOf(dependent), std::vector<std::wstring>{L"assemblyIdentity"});
  EXPECT_EQ(dependent.children[0].attributes,
            (std::map<std::wstring, std::wstring>{{L"type", L"win32"},
                                                  {L"name", L"Microsoft.Windows.Common-Controls"},
                                                  {L"version", L"6.0.0.0"},
                                                  {L"processorArchitecture", L"amd64"},
                                                  {L"publicKeyToken", L"6595b64144ccf1df"},
                                                  {L"language", L"*"}}));
}

// Walks from trustInfo down to the requested level. Each step demands exactly one child of the
// expected name, so front() has an element to return.
TEST_F(ManifestTest, RequiresAdministratorWithoutUiAccess) {
  const Element* element = &document_.root.children.at(3);
  EXPECT_EQ(element->ns, kAsmV3);
  for (const auto* name : {L"security", L"requestedPrivileges", L"requestedExecutionLevel"}) {
    ASSERT_EQ(NamesOf(*element), std::vector<std::wstring>{name});
    element = &element->children.front();
    EXPECT_EQ(element->ns, kAsmV3) << name;
  }
  EXPECT_EQ(element->attributes,
            (std::map<std::wstring, std::wstring>{{L"level", L"requireAdministrator"},
                                                  {L"uiAccess", L"false"}}));
}

TEST_F(ManifestTest, DeclaresNoDpiAwareness) {
  std::vector<std::wstring> names;
  CollectNames(document_.root, names);
  for (const auto& name : names) {
    // The search ignores case and looks for a part of the name, so it finds both dpiAware and
    // dpiAwareness in whatever namespace they stand.
    EXPECT_EQ(StrStrIW(name.c_str(), L"dpi"), nullptr) << name;
  }
}

// The loader's own reading of the manifest: the activation context it builds from the resource.
TEST_F(ManifestTest, LoaderBuildsAnAdministratorContextWithCommonControlsSix) {
  ACTCTXW request{};
  request.cbSize = sizeof request;
  // Says that lpResourceName is filled in and names the manifest's resource within the file in
  // lpSource.
  request.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
  const std::wstring executable = Executable();
  request.lpSource = executable.c_str();
  request.lpResourceName = MAKEINTRESOURCEW(1);
  const ActivationContext context{CreateActCtxW(&request)};
  ASSERT_NE(context.get(), INVALID_HANDLE_VALUE) << "error " << GetLastError();

  ACTIVATION_CONTEXT_RUN_LEVEL_INFORMATION runLevel{};
  ASSERT_TRUE(QueryActCtxW(0, context.get(), nullptr, RunlevelInformationInActivationContext,
                           &runLevel, sizeof runLevel, nullptr));
  EXPECT_EQ(runLevel.RunLevel, ACTCTX_RUN_LEVEL_REQUIRE_ADMIN);
  EXPECT_EQ(runLevel.UiAccess, 0u);

  // The version that comctl32 reports is no proof (Wine's side-by-side copy says 5.81), so the
  // module that the context redirects to is recognised by its assembly folder.
  const ActivationScope scope{context.get()};
  ASSERT_TRUE(scope.active());
  // The bare name matters: it lets the active context choose the side-by-side copy instead of the
  // system's own.
  const Module controls{LoadLibraryW(L"comctl32.dll")};
  ASSERT_NE(controls, nullptr);
  std::wstring path(MAX_PATH, L'\0');
  // The call returns the path's length, which trims the buffer. On failure that is 0, and the
  // search below finds nothing in the empty path.
  path.resize(GetModuleFileNameW(controls.get(), path.data(), MAX_PATH));
  EXPECT_NE(StrStrIW(path.c_str(), L"microsoft.windows.common-controls_6595b64144ccf1df_6."),
            nullptr)
      << path;
}

// --- Icon ---

#pragma pack(push, 2)
struct IconGroupHeader {
  WORD reserved;
  WORD type;
  WORD count;
};
// Packing to 2 bytes keeps this at its stored 14 bytes; with default alignment the compiler would
// pad it to 16 and every entry after the first would be misread.
struct IconGroupEntry {
  BYTE width;
  BYTE height;
  BYTE colourCount;
  BYTE reserved;
  WORD planes;
  WORD bitCount;
  DWORD bytesInResource;
  // The number of the RT_ICON resource that holds this image's data; an .ico file has an offset in
  // this place.
  WORD id;
};
#pragma pack(pop)

struct IconImage {
  int size;
  Bytes bytes;
};

class IconTest : public ResourcesTest {
 protected:
  void SetUp() override {
    ResourcesTest::SetUp();
    // This group is named by a string, while the images it refers to are found by number.
    group_ = FindBytes(module_.get(), RT_GROUP_ICON, L"MAINICON");
    ASSERT_FALSE(group_.empty()) << "no icon group MAINICON";
  }

  std::vector<IconGroupEntry> Entries() const {
    const auto header = ReadAt<IconGroupHeader>(group_, 0);
    std::vector<IconGroupEntry> entries;
    for (size_t i = 0; i < header.count; ++i) {
      // Entries follow the 6-byte header without gaps, so entry 2 starts at 6 + 2 * 14 = 34. A
      // count larger than the data makes ReadAt throw.
      entries.push_back(ReadAt<IconGroupEntry>(group_, sizeof header + i * sizeof(IconGroupEntry)));
    }
    return entries;
  }

  std::vector<IconImage> Images() const {
    std::vector<IconImage> images;
    for (const auto& entry : Entries()) {
      // A byte cannot hold 256, so the format writes that size as 0.
      images.push_back({entry.width == 0 ? 256 : entry.width,
                        FindBytes(module_.get(), RT_ICON, MAKEINTRESOURCEW(entry.id))});
    }
    return images;
  }

  Bytes group_;
};

TEST_F(IconTest, GroupHoldsSixSquare32BitImagesFrom16To256) {
  const auto header = ReadAt<IconGroupHeader>(group_, 0);
  EXPECT_EQ(header.reserved, 0);
  EXPECT_EQ(header.type, 1) << "an icon, not a cursor";

  std::vector<int> sizes;
  for (const auto& entry : Entries()) {
    EXPECT_EQ(entry.width, entry.height);
    EXPECT_EQ(entry.bitCount, 32);
    EXPECT_EQ(entry.planes, 1);
    sizes.push_back(entry.width == 0 ? 256 : entry.width);
  }
  // The order within the group is left free; sorting makes the comparison depend on the set of
  // sizes alone.
  std::sort(sizes.begin(), sizes.end());
  EXPECT_EQ(sizes, (std::vector<int>{16, 32, 48, 64, 128, 256}));
}

TEST_F(IconTest, LargestImageIsPngAndTheOthersAre32BitBitmapsWithAlpha) {
  constexpr unsigned char kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  for (const auto& image : Images()) {
    SCOPED_TRACE(testing::Message() << image.size << " px");
    // Covers the signature comparison and the header read below, and stops on the empty view of an
    // image whose resource is missing.
    ASSERT_GE(image.bytes.size(), sizeof(BITMAPINFOHEADER));
    const bool png = std::memcmp(image.bytes.data(), kPngSignature, sizeof kPngSignature) == 0;
    EXPECT_EQ(png, image.size == 256);
    if (png) continue;

    const auto header = ReadAt<BITMAPINFOHEADER>(image.bytes, 0);
    EXPECT_EQ(header.biSize, sizeof header);
    EXPECT_EQ(header.biWidth, image.size);
    EXPECT_EQ(header.biHeight, 2 * image.size) << "colour and mask halves";
    EXPECT_EQ(header.biBitCount, 32);
    EXPECT_EQ(header.biCompression, static_cast<DWORD>(BI_RGB));

    const auto side = static_cast<size_t>(image.size);
    const size_t pixels = side * side;
    // The mask has one bit per pixel, and its rows are padded to 32 bits: a side of 48 gives (48 +
    // 31) / 32 * 4 = 8 bytes per row.
    const size_t maskRow = (side + 31) / 32 * 4;
    // For a side of 48 this is 40 + 9216 + 384 = 9640 bytes. It is fatal because the loop below
    // indexes the pixels without further checks.
    ASSERT_EQ(image.bytes.size(), sizeof header + pixels * 4 + maskRow * side);
    std::vector<int> alphas;
    for (size_t i = 0; i < pixels; ++i) {
      // A pixel is stored as blue, green, red and alpha, so alpha is its fourth byte.
      alphas.push_back(std::to_integer<int>(image.bytes[sizeof header + i * 4 + 3]));
    }
    // An all-zero alpha channel would make Windows fall back to the mask.
    EXPECT_LT(*std::min_element(alphas.begin(), alphas.end()), 32) << "see-through corners";
    EXPECT_EQ(*std::max_element(alphas.begin(), alphas.end()), 255) << "opaque artwork";
  }
}

TEST_F(IconTest, WindowsDecodesEveryImage) {
  for (const auto& image : Images()) {
    // TRUE asks for an icon rather than a cursor, and the size passed is the image's own, so no
    // scaling is requested. The const_cast is there because the parameter is not const.
    const Icon icon{CreateIconFromResourceEx(
        reinterpret_cast<PBYTE>(const_cast<std::byte*>(image.bytes.data())),
        static_cast<DWORD>(image.bytes.size()), TRUE, 0x00030000, image.size, image.size, 0)};
    EXPECT_NE(icon, nullptr) << image.size << " px, error " << GetLastError();
  }
}

}  // namespace
