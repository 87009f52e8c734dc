#pragma once

#include <string>
#include <string_view>

// The title an application gets when it sets none: the executable's file name up to its first
// ".", with every character after the first in lower case ("C:\Apps\ABC.DEF.EXE" gives "Abc").
std::wstring TitleFromExecutablePath(std::wstring_view path);
