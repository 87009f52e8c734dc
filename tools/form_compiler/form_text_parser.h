#pragma once

#include <string_view>

#include "components/stored_form.h"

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
stored_form::StoredObject ParseFormText(std::string_view text);
