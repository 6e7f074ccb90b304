#pragma once

#include "common/messages.h"

#include <deque>
#include <string>
#include <vector>

// Records every message the core shows and answers questions from a script,
// so that no test ever waits on a box.
class TScriptedMessages : public TMessages {
public:
    struct TShown {
        std::string Kind; // "tell", "error" or "ask"
        std::string Text;
        std::string Caption;
    };

    void Tell(const std::string& text) override { shown.push_back({"tell", text, ""}); }
    void ErrorBox(const std::string& text, const std::string& caption) override {
        shown.push_back({"error", text, caption});
    }
    TMessageButton Ask(const std::string& text, const std::string& caption,
                       const std::vector<TMessageButton>&, TMessageButton defaultButton,
                       TMessageIcon) override {
        shown.push_back({"ask", text, caption});
        if (answers.empty()) return defaultButton;
        TMessageButton answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const TShown& s : shown)
            texts.push_back(s.Text);
        return texts;
    }

    std::vector<TShown> shown;
    std::deque<TMessageButton> answers; // the default button when empty
};
