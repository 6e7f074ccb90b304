#pragma once

#include <QString>

class QWidget;

// Opens the one help window at a topic, or brings it to the front there.
// It belongs to parent's window, so that it can be read while that window
// is a modal dialog. An unknown topic opens the contents.
void ShowHelpTopic(QWidget* parent, int topic);

// The page of a topic inside the program; the contents for an unknown one.
QString HelpPageOf(int topic);
