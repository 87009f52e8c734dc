/*
 * Turns a caught exception of whatever type into an ExceptionReport, and a report into text for
 * display. DescribeException sorts the exception by type, and a Describe overload copies out what
 * is needed, so the report's texts outlive the exception.
 */
#include "runtime/exception_report.h"

#include <cwchar>
#include <iterator>
#include <new>
#include <typeinfo>
#include <utility>

#include "runtime/exception.h"
#include "runtime/text_encoding.h"
#include "runtime/type_name.h"

namespace {

ExceptionReport Describe(const Exception& error) {
  // innermost_message starts as the exception's own message, which stays when there is no inner
  // exception or their messages are empty.
  ExceptionReport report{ReadableTypeName(typeid(error)), error.Message(), error.Message(),
                         error.RaiseAddress(), dynamic_cast<const EAbort*>(&error) != nullptr};
  for (const Exception* inner = error.InnerException(); inner; inner = inner->InnerException()) {
    if (!inner->Message().empty()) report.innermost_message = inner->Message();
  }
  return report;
}

ExceptionReport Describe(const std::exception& error) {
  std::wstring message = WidenAscii(error.what());
  return {ReadableTypeName(typeid(error)), message, message};
}

bool EndsWith(const std::wstring& text, wchar_t c) { return !text.empty() && text.back() == c; }

}  // namespace

ExceptionReport DescribeException(std::exception_ptr error) {
  try {
    // Rethrowing lets the catch clauses find the type behind the pointer, which must not be null.
    std::rethrow_exception(std::move(error));
  } catch (const Exception& e) {
    return Describe(e);
  } catch (const std::exception& e) {
    return Describe(e);
  } catch (...) {
    return {L"unknown exception", L"", L""};
  }
}

std::wstring StartupErrorText(const ExceptionReport& report, std::wstring_view module_name,
                              std::uintptr_t offset) {
  // Two hex digits per byte and the terminator: 17 characters for a 64-bit offset, where 0x1A2B is
  // shown as 0000000000001A2B.
  wchar_t address[2 * sizeof(std::uintptr_t) + 1];
  std::swprintf(address, std::size(address), L"%0*llX", static_cast<int>(2 * sizeof offset),
                static_cast<unsigned long long>(offset));
  std::wstring text = L"Exception " + report.class_name + L" in module ";
  text.append(module_name).append(L" at ").append(address).append(L".\r\n");
  text += report.message;
  if (!report.message.empty() && !EndsWith(report.message, L'.')) text += L'.';
  return text + L"\r\n";
}

std::wstring LoopErrorText(const ExceptionReport& report) {
  std::wstring text = report.innermost_message;
  // "Failed" gains a full stop, while "Failed!" does not, since "!" sorts before ".".
  if (!text.empty() && text.back() > L'.') text += L'.';
  return text;
}
