#pragma once

#include <string>
#include <vector>

// How the core speaks to the person at the keyboard: the windows show these
// as message boxes, the command line prints them, tests record them.
enum class TMessageIcon { None, Information, Warning, Error, Question };
enum class TMessageButton { Ok, Cancel, Yes, No };

class TMessages {
public:
    virtual ~TMessages() = default;
    // A plain message window with an OK button.
    virtual void Tell(const std::string& text) = 0;
    // An error box: red icon, OK button.
    virtual void ErrorBox(const std::string& text, const std::string& caption) = 0;
    // A question with fixed buttons; returns the button pressed.
    virtual TMessageButton Ask(const std::string& text, const std::string& caption,
                               const std::vector<TMessageButton>& buttons,
                               TMessageButton defaultButton, TMessageIcon icon) = 0;
};

// For runs with nobody to read the messages: nothing is shown and every
// question takes its default answer.
class TSilentMessages : public TMessages {
public:
    void Tell(const std::string&) override {}
    void ErrorBox(const std::string&, const std::string&) override {}
    TMessageButton Ask(const std::string&, const std::string&, const std::vector<TMessageButton>&,
                       TMessageButton defaultButton, TMessageIcon) override {
        return defaultButton;
    }
};
