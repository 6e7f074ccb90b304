/*
 * Splits a line with a cursor moving forward over a string_view. Trailing blanks are cut first and
 * leading blanks skipped. Each field is then read as quoted or plain, followed by at most one
 * comma with blanks around it.
 */
#include "split_fields.h"

namespace {

class TFieldReader {
public:
    TFieldReader(std::string_view line, TNulByte nul) : line_(line), nul_(nul) {}

    std::vector<std::string> Fields() {
        TrimEnd();
        std::vector<std::string> fields;
        SkipBlanks();
        while (pos_ < line_.size()) {
            fields.push_back(line_[pos_] == '"' ? ReadQuoted() : ReadPlain());
            SkipSeparator();
        }
        return fields;
    }

private:
    bool IsBlank(char c) const {
        const auto code = static_cast<unsigned char>(c);
        // A NUL is a blank only when the caller chose Separates. Codes 1 to 32 are always blanks.
        return code == 0 ? nul_ == TNulByte::Separates : code <= 32;
    }

    void TrimEnd() {
        while (!line_.empty() && IsBlank(line_.back()))
            line_.remove_suffix(1);
    }

    void SkipBlanks() {
        while (pos_ < line_.size() && IsBlank(line_[pos_]))
            ++pos_;
    }

    void SkipSeparator() {
        SkipBlanks();
        // Only one comma is taken here. In "a,,b" the cursor stops on the second comma, and
        // ReadPlain returns an empty field for it.
        if (pos_ < line_.size() && line_[pos_] == ',') {
            ++pos_;
            SkipBlanks();
        }
    }

    std::string ReadQuoted() {
        std::string field;
        ++pos_;
        while (pos_ < line_.size()) {
            if (line_[pos_] != '"') {
                field += line_[pos_++];
            } else if (pos_ + 1 < line_.size() && line_[pos_ + 1] == '"') {
                field += '"';
                pos_ += 2;
            } else {
                // The closing quote ends the field. Text right after it, as in "ab"cd, starts the
                // next field.
                ++pos_;
                break;
            }
        }
        return field;
    }

    std::string ReadPlain() {
        const std::size_t start = pos_;
        while (pos_ < line_.size() && !IsBlank(line_[pos_]) && line_[pos_] != ',')
            ++pos_;
        return std::string(line_.substr(start, pos_ - start));
    }

    std::string_view line_;
    TNulByte nul_;
    std::size_t pos_ = 0;
};

} // namespace

std::vector<std::string> SplitFields(std::string_view line, TNulByte nul) {
    return TFieldReader(line, nul).Fields();
}
