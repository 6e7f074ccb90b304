#pragma once

#include "common/messages.h"

#include <QString>
#include <QWidget>

// The core's messages as message boxes with the application's title; tests
// replace this with a recorder, so no test waits on a box.
class TQtMessages : public TMessages {
public:
    explicit TQtMessages(QWidget* parent) : parent_(parent) {}

    void Tell(const std::string& text) override;
    void ErrorBox(const std::string& text, const std::string& caption) override;
    TMessageButton Ask(const std::string& text, const std::string& caption,
                       const std::vector<TMessageButton>& buttons, TMessageButton defaultButton,
                       TMessageIcon icon) override;

private:
    QWidget* parent_;
};
