#pragma once

#include <string>
#include <utility>

// What a file operation reports instead of showing a dialog: empty when it
// worked, else a sentence naming the file and the problem (and the line, for
// text files, when one is known).
class TFileStatus {
public:
    static TFileStatus Ok() { return {}; }
    static TFileStatus Fail(std::string error, int line = 0) {
        TFileStatus status;
        status.error_ = std::move(error);
        status.line_ = line;
        return status;
    }

    bool IsOk() const { return error_.empty(); }
    explicit operator bool() const { return IsOk(); }
    const std::string& Error() const { return error_; }
    int Line() const { return line_; }

private:
    std::string error_;
    int line_ = 0;
};
