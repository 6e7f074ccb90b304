#pragma once

#include <QString>
#include <functional>

class QPushButton;
class QShortcut;
class QWidget;

// Opens the one help window at a topic, or brings it to the front there.
// It belongs to parent's window, so that it can be read while that window
// is a modal dialog. An unknown topic opens the contents.
void ShowHelpTopic(QWidget* parent, int topic);

// The page of a topic inside the program; the contents for an unknown one.
QString HelpPageOf(int topic);

// F1 anywhere in the window opens its help, as its Help button or menu does.
// The key is the window's child named "HelpKey".
QShortcut* AddHelpKey(QWidget* window, std::function<void()> showHelp);

// The window's "Help" button (named "HelpBtn"), opening its topic, and F1
// doing the same; the caller places the button.
QPushButton* AddHelpButton(QWidget* window, int topic);
