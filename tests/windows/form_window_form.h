#pragma once

#include "components/form.h"

// The form of the form window test: all it is comes from its stored description.
class TWindowedForm : public TForm {
 public:
  using TForm::TForm;
};
