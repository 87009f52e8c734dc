#pragma once

#include "form_text_parser.h"

// Applies the parsed properties with the very rules the program applies when it reads the form,
// so that an unknown property, a value of the wrong type or a misspelt name fails the build at its
// line rather than the program at its start; and refuses a class name that no C++ class can have.
// (That the class exists and is a form class is left to the C++ compiler: see ClassCheckSource.)
// Throws FormTextError.
void CheckFormText(const FormText& form);
