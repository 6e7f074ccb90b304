#pragma once

#include <string>
#include <string_view>

// The file name of a sequence: its name with the extension (the text after
// the last dot) replaced by the given one (".sqx", "_Quad.txt", ...).
// A name is outside input, so what could lead out of the folder or is no
// valid file name ("/", "\", NUL, an empty or all-dots stem) becomes "_";
// the name inside the record keeps what the user typed.
std::string SequenceFileName(std::string_view sequenceName, std::string_view extension);
