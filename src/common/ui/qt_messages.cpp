/*
 * Shows the core's messages as Qt message boxes over the given parent window. The core's button
 * and icon kinds are mapped to Qt's, and the pressed button is mapped back.
 */
#include "common/ui/qt_messages.h"

#include <QApplication>
#include <QMessageBox>

namespace {

QString Title(const std::string& caption) {
    // An empty caption falls back to the application name, so no box is left untitled.
    return caption.empty() ? QApplication::applicationName() : QString::fromStdString(caption);
}

QMessageBox::StandardButton ToQt(TMessageButton button) {
    switch (button) {
    case TMessageButton::Ok:
        return QMessageBox::Ok;
    case TMessageButton::Cancel:
        return QMessageBox::Cancel;
    case TMessageButton::Yes:
        return QMessageBox::Yes;
    case TMessageButton::No:
        return QMessageBox::No;
    }
    // A value outside the enumeration maps to OK.
    return QMessageBox::Ok;
}

QMessageBox::Icon ToQt(TMessageIcon icon) {
    switch (icon) {
    case TMessageIcon::Information:
        return QMessageBox::Information;
    case TMessageIcon::Warning:
        return QMessageBox::Warning;
    case TMessageIcon::Error:
        return QMessageBox::Critical;
    case TMessageIcon::Question:
        return QMessageBox::Question;
    case TMessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

void TQtMessages::Tell(const std::string& text) {
    QMessageBox::information(parent_, QApplication::applicationName(),
                             QString::fromStdString(text));
}

void TQtMessages::ErrorBox(const std::string& text, const std::string& caption) {
    QMessageBox::critical(parent_, Title(caption), QString::fromStdString(text));
}

TMessageButton TQtMessages::Ask(const std::string& text, const std::string& caption,
                                const std::vector<TMessageButton>& buttons,
                                TMessageButton defaultButton, TMessageIcon icon) {
    // The box starts with no buttons, so only the ones listed are added.
    QMessageBox box(ToQt(icon), Title(caption), QString::fromStdString(text), QMessageBox::NoButton,
                    parent_);
    for (TMessageButton button : buttons)
        box.addButton(ToQt(button));
    box.setDefaultButton(ToQt(defaultButton));
    // exec returns the code of the pressed standard button, which is matched back to the core's
    // button. A result matching none of them is answered with the default button.
    const int pressed = box.exec();
    for (TMessageButton button : buttons)
        if (pressed == ToQt(button)) return button;
    return defaultButton;
}
