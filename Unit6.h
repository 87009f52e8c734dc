#pragma once

#include "components/form.h"
#include "runtime/units.h"

// The main form. Everything it looks like comes from its stored description (Unit6.form).
class TForm6 : public TForm {
 public:
  using TForm::TForm;
};

// The one instance; null until Application->CreateForm makes it.
extern TForm6* Form6;

extern const runtime::Unit kUnit6;
