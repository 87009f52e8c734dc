/*
 * Tells two forms apart in the journal by a label, which the public constructors hand to the
 * protected one and which the message handler and the destructor put before their notes.
 */
#pragma once

#include <string>
#include <utility>

#include "components/form.h"
#include "journal.h"

// The exit-order test program's forms: each notes when its window is destroyed and when it is
// freed.
class TJournalForm : public TForm {
 public:
  TJournalForm(TComponent* owner, const std::type_info& form_class)
      : TJournalForm(owner, form_class, "main form") {}
  // The body runs before label_ and the TForm part are destroyed, so the note comes ahead of the
  // base's clean-up.
  ~TJournalForm() override { journal::Note(label_ + " freed"); }

 protected:
  TJournalForm(TComponent* owner, const std::type_info& form_class, std::string label)
      : TForm(owner, form_class), label_(std::move(label)) {}

  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override {
    if (message == WM_DESTROY) journal::Note(label_ + " window destroyed");
    return TForm::HandleMessage(message, wparam, lparam);
  }

 private:
  std::string label_;
};

class TSecondForm : public TJournalForm {
 public:
  TSecondForm(TComponent* owner, const std::type_info& form_class)
      : TJournalForm(owner, form_class, "second form") {}
};
