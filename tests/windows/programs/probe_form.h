#pragma once

#include "components/form.h"

// The start-up failure test program's form: it fails as the program's command line asks.
class TProbeForm : public TForm {
 public:
  TProbeForm(TComponent* owner, const std::type_info& form_class);

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
};
