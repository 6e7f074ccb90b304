#pragma once

#include <string>
#include <string_view>

// Text read from a file, made safe to show on a terminal or in a message:
// UTF-8 characters stay as they are, while control characters and bytes
// that are no UTF-8 become \xNN, so a damaged file can neither garble the
// screen nor send it escape sequences.
std::string DisplayText(std::string_view bytes);

// "1 reading", "2 readings": a count with its noun, plural by an "s".
std::string CountOf(int count, std::string_view noun);
