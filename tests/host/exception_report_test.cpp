/*
 * Checks the texts shown for an exception and the report they are drawn from. Each exception is
 * wrapped in an exception_ptr and described by DescribeException; the text tests then pass that
 * report to StartupErrorText or LoopErrorText. The two differ in when they add a full stop:
 * "Done!" becomes "Done!." at startup but stays as it is in the loop.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <new>
#include <string>

#include "runtime/exception.h"
#include "runtime/exception_report.h"
#include "runtime/text_encoding.h"

namespace {

ExceptionReport ReportOf(const std::wstring& message) {
  return DescribeException(std::make_exception_ptr(EReadError(message)));
}

// Works from the last message to the first, because an Exception takes its inner one when it is
// constructed. The result is the outermost; an empty list gives null.
std::shared_ptr<const Exception> Chain(std::initializer_list<const wchar_t*> messages) {
  std::shared_ptr<const Exception> inner;
  for (auto it = std::rbegin(messages); it != std::rend(messages); ++it) {
    inner = std::make_shared<Exception>(*it, inner);
  }
  return inner;
}

TEST(StartupErrorText, AddsAFullStopUnlessTheMessageEndsInOneOrIsEmpty) {
  const struct {
    std::wstring message;
    std::wstring shown;
  } cases[] = {
      {L"Invalid stream format", L"Invalid stream format."},
      {L"Resource TForm6 not found.", L"Resource TForm6 not found."},
      {L"Really?", L"Really?."},
      {L"Done!", L"Done!."},
      {L"", L""},
  };
  for (const auto& c : cases) {
    // The address is padded to 16 hexadecimal digits, and an empty message still gets its own line
    // end.
    EXPECT_EQ(
        StartupErrorText(ReportOf(c.message), L"Quorvane.exe", 0x1A2B),
        L"Exception EReadError in module Quorvane.exe at 0000000000001A2B.\r\n" + c.shown + L"\r\n")
        << c.message;
  }
}

// The character's code decides: a slash (0x2F) is just above the full stop (0x2E) and gets one,
// while a hyphen (0x2D), a closing bracket (0x29) and a space (0x20) are below it and do not.
TEST(LoopErrorText, AddsAFullStopOnlyAfterACharacterAboveIt) {
  const struct {
    std::wstring message;
    std::wstring shown;
  } cases[] = {
      {L"Division by zero", L"Division by zero."},
      {L"Ends in a digit 7", L"Ends in a digit 7."},
      {L"Ends in a slash/", L"Ends in a slash/."},
      {L"Already.", L"Already."},
      {L"Really?", L"Really?."},
      {L"Done!", L"Done!"},
      {L"(quoted)", L"(quoted)"},
      {L"Trailing space ", L"Trailing space "},
      {L"Ends in a hyphen-", L"Ends in a hyphen-"},
      {L"\u00C9t\u00E9", L"\u00C9t\u00E9."},
      {L"", L""},
  };
  for (const auto& c : cases) EXPECT_EQ(LoopErrorText(ReportOf(c.message)), c.shown) << c.message;
}

TEST(LoopErrorText, ShowsTheInnermostNonEmptyMessage) {
  const struct {
    std::initializer_list<const wchar_t*> chain;  // outermost first
    std::wstring shown;
  } cases[] = {
      {{L"outer"}, L"outer."},
      {{L"outer", L"middle", L"inner"}, L"inner."},
      {{L"outer", L"middle", L""}, L"middle."},
      {{L"outer", L"", L""}, L"outer."},
      {{L"", L"inner"}, L"inner."},
      {{L"", L""}, L""},
  };
  for (const auto& c : cases) {
    std::shared_ptr<const Exception> error = Chain(c.chain);
    // This copies the outermost exception, and the copy must keep its link to the inner ones. The
    // report's message stays the outermost, even where the text shows an inner one.
    const ExceptionReport report = DescribeException(std::make_exception_ptr(*error));
    EXPECT_EQ(report.message, *c.chain.begin());
    EXPECT_EQ(LoopErrorText(report), c.shown);
  }
}

TEST(DescribeException, NamesTheClass) {
  EXPECT_EQ(ReportOf(L"x").class_name, L"EReadError");
  EXPECT_FALSE(ReportOf(L"x").is_abort);

  const ExceptionReport aborted = DescribeException(std::make_exception_ptr(EAbort(L"")));
  EXPECT_EQ(aborted.class_name, L"EAbort");
  EXPECT_TRUE(aborted.is_abort);

  const ExceptionReport bad_alloc = DescribeException(std::make_exception_ptr(std::bad_alloc()));
  EXPECT_EQ(bad_alloc.class_name, L"std::bad_alloc");
  // The message is the C++ library's own, which differs between libraries.
  EXPECT_EQ(bad_alloc.message, WidenAscii(std::bad_alloc().what()));
  // A standard exception has no recorded place of raising, so the address is null.
  EXPECT_EQ(bad_alloc.raise_address, nullptr);
  EXPECT_FALSE(bad_alloc.is_abort);

  // A thrown value need not be a class at all; an int gets a fixed name.
  EXPECT_EQ(DescribeException(std::make_exception_ptr(42)).class_name, L"unknown exception");
}

TEST(DescribeException, KeepsTheRaiseAddress) {
  std::exception_ptr error;
  try {
    Raise<EResourceNotFound>(L"Resource TForm6 not found");
  } catch (...) {
    error = std::current_exception();
  }
  // Stops here if nothing was caught, so that DescribeException is not given a null pointer.
  ASSERT_TRUE(error) << "nothing was raised";
  const ExceptionReport report = DescribeException(error);
  EXPECT_EQ(report.class_name, L"EResourceNotFound");
  EXPECT_EQ(report.message, L"Resource TForm6 not found");
  EXPECT_NE(report.raise_address, nullptr);
}

}  // namespace
