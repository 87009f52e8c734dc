#pragma once

#include "components/form.h"

// The loop-error test program's form: it answers the messages of loop_error_messages.h by raising.
class TRaisingForm : public TForm {
 public:
  using TForm::TForm;

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  [[noreturn]] static void RaiseChain();
  [[noreturn]] void RaiseRepeated(const wchar_t* message);

  bool fail_painting_ = false;
  LRESULT repeated_failures_ = 0;
};
