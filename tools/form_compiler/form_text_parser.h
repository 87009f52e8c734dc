#pragma once

#include <string_view>
#include <vector>

#include "components/stored_form.h"

// A parsed source: the object, and the lines its class and each of its properties were written on.
struct FormText {
  stored_form::StoredObject object;
  int class_line = 1;
  std::vector<int> property_lines;  // one per property, in the same order
};

// Reads a form's text source, UTF-8:
//
//   TForm6 Form6 {            // class name, object name
//     Caption: "Form6"        // a string
//     ClientWidth: 635        // an integer
//     Color: clBtnFace        // an identifier
//     OldCreateOrder: false   // a boolean: true or false
//     Font.Style: {fsBold}    // a set of identifiers, {} when empty
//   }
//
// Properties keep their order. Throws FormTextError, with the line, for anything else.
FormText ParseFormText(std::string_view text);
