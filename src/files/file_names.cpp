#include "file_names.h"

#include <algorithm>

std::string SequenceFileName(std::string_view sequenceName, std::string_view extension) {
    std::string stem(sequenceName.substr(0, sequenceName.rfind('.')));
    std::replace_if(
        stem.begin(), stem.end(), [](char c) { return c == '/' || c == '\\' || c == '\0'; }, '_');
    if (stem.find_first_not_of('.') == std::string::npos) stem = "_" + stem;
    return stem + std::string(extension);
}
