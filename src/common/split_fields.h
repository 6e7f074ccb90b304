#pragma once

#include <string>
#include <string_view>
#include <vector>

// What a NUL byte is inside a line. The optimizer keeps it as text, so a
// line holding one fails its checks; the sequence importer treats it as a
// blank, which lets a text file saved as 16-bit characters still read.
enum class TNulByte { InField, Separates };

// The one way both programs cut a line into fields: runs of blanks (codes
// 1 to 32) or one comma with blanks around it separate fields, two commas
// in a row give an empty field, a field opening with a double quote runs to
// its closing quote ("" inside stands for one quote; an unclosed quote runs
// to the end of the line). Blanks at both ends of the line are ignored and
// a semicolon is no separator.
std::vector<std::string> SplitFields(std::string_view line, TNulByte nul = TNulByte::InField);
