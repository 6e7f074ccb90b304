/*
 * Turns sequence names into file names that stay inside the target folder. The extension is cut at
 * the dot ExtensionDot finds, separators and NUL become "_", and an empty or dot-led stem gets "_"
 * in front. DistinctFileStems runs each name through SequenceFileName with an empty extension and
 * compares lower-cased stems to keep them apart.
 */
#include "file_names.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace {

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

// Where the extension's dot is, or npos: the last dot of the last part,
// unless it starts that part (".profile" has no extension).
std::size_t ExtensionDot(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    // Returning early on dot 0 also keeps name[dot - 1] in range. In "a.b/c" the last dot is in a
    // folder part, and in "x/.profile" it follows a separator: both give npos.
    if (dot == std::string_view::npos || dot == 0) return std::string_view::npos;
    const std::string_view after = name.substr(dot);
    if (std::any_of(after.begin(), after.end(), IsSeparator)) return std::string_view::npos;
    return IsSeparator(name[dot - 1]) ? std::string_view::npos : dot;
}

} // namespace

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

std::string SequenceFileName(std::string_view sequenceName, std::string_view extension) {
    std::string stem(sequenceName.substr(0, ExtensionDot(sequenceName)));
    std::replace_if(
        stem.begin(), stem.end(), [](char c) { return IsSeparator(c) || c == '\0'; }, '_');
    if (stem.empty() || stem.front() == '.') stem.insert(0, "_");
    return stem + std::string(extension);
}

std::vector<std::string> DistinctFileStems(const std::vector<std::string>& sequenceNames) {
    std::vector<std::string> stems;
    std::set<std::string> taken;
    for (const std::string& name : sequenceNames) {
        std::string stem = SequenceFileName(name, "");
        while (taken.count(Lower(stem)))
            stem += "~";
        taken.insert(Lower(stem));
        stems.push_back(std::move(stem));
    }
    return stems;
}
