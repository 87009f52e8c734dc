#pragma once

#include <windows.h>

#include "components/form_properties.h"

// A brush of one colour. The system's colours come with brushes of their own, which are shared,
// not owned; any other colour gets a brush that is deleted with this object.
class SolidBrush {
 public:
  explicit SolidBrush(TColor color);
  ~SolidBrush();
  SolidBrush(const SolidBrush&) = delete;
  SolidBrush& operator=(const SolidBrush&) = delete;

  HBRUSH Handle() const { return handle_; }

 private:
  HBRUSH handle_ = nullptr;
  bool owned_ = false;
};
