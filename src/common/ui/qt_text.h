#pragma once

#include <QString>
#include <string>

// The core's texts are UTF-8: every window shows them through this one
// conversion.
inline QString Text(const std::string& text) {
    return QString::fromStdString(text);
}
