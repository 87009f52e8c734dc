#pragma once

#include "components/form.h"

// The form class goes by another name: the program would look its form text up as TMainForm.
class TMainForm : public TForm {
 public:
  using TForm::TForm;
};
using TForm6 = TMainForm;
