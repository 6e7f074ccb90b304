#pragma once

#include <stdexcept>
#include <string>

// A broken or stopped link. The texts are fixed ("Port err. Getcom", "Wait
// error", ...): the upload and connect commands catch the exception and show
// "Communication stopped" instead.
class TPortError : public std::runtime_error {
public:
    explicit TPortError(const std::string& text) : std::runtime_error(text) {}
};
