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

    void Tell(const std::string& text) override { err_ << prefix_ << text << "\n"; }
    void ErrorBox(const std::string& text, const std::string&) override {
        err_ << prefix_ << text << "\n";
    }
    TMessageButton Ask(const std::string& text, const std::string&,
                       const std::vector<TMessageButton>&, TMessageButton defaultButton,
                       TMessageIcon) override {
        err_ << prefix_ << text << "\n";
        return defaultButton;
    }

private:
    std::ostream& err_;
    std::string prefix_;
};
