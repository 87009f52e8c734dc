/*
 * Turns what a parsed form gets wrong into an error at its source line, first for the class name,
 * then for the properties in their order.
 */
#include "form_text_check.h"

#include <cstddef>
#include <string>

#include "components/form_properties.h"
#include "form_text_error.h"
#include "runtime/exception.h"
#include "runtime/text_encoding.h"

void CheckFormText(const FormText& form) {
  // The program looks a form's description up by its C++ class's name.
  if (form.object.class_name.find('.') != std::string::npos) {
    throw FormTextError(form.class_line,
                        "class name " + form.object.class_name + " is not a C++ class name");
  }
  FormProperties properties;
  for (std::size_t i = 0; i < form.object.properties.size(); ++i) {
    try {
      ApplyStoredProperty(form.object.properties[i], properties);
    } catch (const EReadError& error) {
      // property_lines runs parallel to properties, so the same index gives the refused property's
      // line.
      throw FormTextError(form.property_lines[i], NarrowAscii(error.Message()));
    }
  }
}
