// Feeds arbitrary bytes to the stored form reader and applies whatever it accepts, as the program
// does with its resource. Only EReadError may come out; anything else escaping, a crash or a
// sanitizer report is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "components/form_properties.h"
#include "components/stored_form.h"
#include "runtime/exception.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  stored_form::StoredObject object;
  try {
    object = stored_form::Read(std::span(data, size));
  } catch (const EReadError&) {
    return 0;
  }
  // What the reader accepts the writer must be able to store again, unchanged.
  if (stored_form::Read(stored_form::Write(object)) != object) std::abort();
  try {
    FormProperties form;
    ApplyStoredForm(object, "TForm6", form);
  } catch (const EReadError&) {
  }
  return 0;
}
