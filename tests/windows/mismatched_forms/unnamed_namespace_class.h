#pragma once

#include "components/form.h"

// The program would look its form text up as a class of the unnamed namespace.
namespace {
class TForm6 : public TForm {
 public:
  using TForm::TForm;
};
}  // namespace
