#pragma once

#include <windows.h>

#include <optional>

// Sets the screen density that programs started from now on see, and puts the previous setting
// back when it goes. Wine reads it from the user's desktop settings at process start.
class ScreenDensity {
 public:
  explicit ScreenDensity(DWORD pixels_per_inch);
  ~ScreenDensity();
  ScreenDensity(const ScreenDensity&) = delete;
  ScreenDensity& operator=(const ScreenDensity&) = delete;

 private:
  HKEY key_ = nullptr;
  std::optional<DWORD> previous_;
};
