#pragma once

#include "components/form.h"

// The program would look its form text up as app::TForm6.
namespace app {
class TForm6 : public TForm {
 public:
  using TForm::TForm;
};
}  // namespace app
using app::TForm6;
