#pragma once

#include "common/messages.h"

#include <ostream>
#include <string>

// Shows the core's messages on the terminal: one line each on stderr,
// prefixed with the command. Questions take their default answer, since a
// script has nobody to ask.
class TCliMessages : public TMessages {
public:
    TCliMessages(std::ostream& err, std::string command)
        : err_(err), prefix_("ordanix-cli " + std::move(command) + ": ") {}

    // The file or folder the next messages are about; a message that does
    // not name it gets it in front, since the core's texts may not.
    void SetSubject(std::string subject) { subject_ = std::move(subject); }

    void Tell(const std::string& text) override { Print(text); }
    void ErrorBox(const std::string& text, const std::string&) override { Print(text); }
    TMessageButton Ask(const std::string& text, const std::string&,
                       const std::vector<TMessageButton>&, TMessageButton defaultButton,
                       TMessageIcon) override {
        Print(text);
        return defaultButton;
    }

private:
    void Print(const std::string& text) {
        err_ << prefix_;
        if (!subject_.empty() && text.find(subject_) == std::string::npos) err_ << subject_ << ": ";
        err_ << text << "\n";
    }

    std::ostream& err_;
    std::string prefix_;
    std::string subject_;
};
