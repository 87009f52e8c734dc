#pragma once

#include <memory>
#include <string>
#include <utility>

#if defined(_MSC_VER)
#include <intrin.h>
#define QUORVANE_NOINLINE __declspec(noinline)
#define QUORVANE_RETURN_ADDRESS() _ReturnAddress()
#else
#define QUORVANE_NOINLINE __attribute__((noinline))
#define QUORVANE_RETURN_ADDRESS() __builtin_return_address(0)
#endif

// The root of the system's own exceptions. Each carries a message, optionally the exception it
// wraps, and the code address it was raised at, which the start-up error box reports.
class Exception {
 public:
  explicit Exception(std::wstring message, std::shared_ptr<const Exception> inner = nullptr)
      : message_(std::move(message)), inner_(std::move(inner)) {}
  virtual ~Exception() = default;

  const std::wstring& Message() const { return message_; }
  const Exception* InnerException() const { return inner_.get(); }
  const void* RaiseAddress() const { return raise_address_; }
  void SetRaiseAddress(const void* address) { raise_address_ = address; }

 private:
  std::wstring message_;
  std::shared_ptr<const Exception> inner_;
  const void* raise_address_ = nullptr;
};

// Ends the handling of a message silently, where the window procedure would report any other
// exception. Outside a handler it is no different: RunProgram reports it in the start-up box.
class EAbort : public Exception {
 public:
  using Exception::Exception;
};

// A resource the program looks up by name is not in the executable.
class EResourceNotFound : public Exception {
 public:
  using Exception::Exception;
};

// A stored form description is damaged or does not fit the class it is read into.
class EReadError : public Exception {
 public:
  using Exception::Exception;
};

// Throws an exception of class E, recording the caller's address as the raise address. Kept out
// of line so that its return address is the raise site.
template <class E, class... Args>
[[noreturn]] QUORVANE_NOINLINE void Raise(Args&&... args) {
  E error(std::forward<Args>(args)...);
  error.SetRaiseAddress(QUORVANE_RETURN_ADDRESS());
  throw error;
}
