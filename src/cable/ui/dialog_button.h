#pragma once

#include <QPushButton>

// A button that Enter in an edit does not press: the cable windows close
// only on a click.
inline QPushButton* DialogButton(const QString& caption, const char* name,
                                 const QString& hint = {}) {
    auto* button = new QPushButton(caption);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setAutoDefault(false);
    return button;
}
