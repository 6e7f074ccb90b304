/*
 * Shortens a path for display with a caller's fits test. It tries the whole path, then the path
 * with more and more leading folders shown as "...", then ".../name", and finally the bare name.
 * Only "/" is treated as a separator.
 */
#include "path_display.h"

#include <vector>

namespace {

struct TPathParts {
    std::string Root; // "/" for an absolute path
    std::vector<std::string> Folders;
    std::string Name;
};

TPathParts Split(const std::string& path) {
    TPathParts parts;
    std::string rest = path;
    // Only a single leading slash becomes Root; "//x" gives Root "/" and then an empty segment.
    if (!rest.empty() && rest.front() == '/') {
        parts.Root = "/";
        rest.erase(0, 1);
    }
    size_t start = 0;
    for (size_t slash; (slash = rest.find('/', start)) != std::string::npos; start = slash + 1)
        if (slash > start) parts.Folders.push_back(rest.substr(start, slash - start));
    parts.Name = rest.substr(start);
    return parts;
}

// The path with its first `hidden` folders shown as "...".
std::string Joined(const TPathParts& parts, size_t hidden, bool withRoot) {
    std::string text = withRoot ? parts.Root : "";
    if (hidden > 0) text += ".../";
    for (size_t i = hidden; i < parts.Folders.size(); ++i)
        text += parts.Folders[i] + "/";
    return text + parts.Name;
}

} // namespace

std::string ElidePath(const std::string& path,
                      const std::function<bool(const std::string&)>& fits) {
    if (fits(path)) return path;
    const TPathParts parts = Split(path);
    // For "/u/p/f" this tries "/.../p/f" and then "/.../f".
    for (size_t hidden = 1; hidden <= parts.Folders.size(); ++hidden)
        if (std::string text = Joined(parts, hidden, true); fits(text)) return text;
    // Absolute paths get one more try without the root; for a relative path the loop already tried
    // ".../name".
    if (!parts.Root.empty() && !parts.Folders.empty())
        if (std::string text = ".../" + parts.Name; fits(text)) return text;
    // The bare name is returned even when it does not fit.
    return parts.Name;
}
