#pragma once

#include <QDialog>

// The About box: the program's picture, name and version, and how to reach
// the maker.
class TAboutBoxFrm : public QDialog {
public:
    explicit TAboutBoxFrm(QWidget* parent = nullptr);

    void Label3Click();
    void Label4Click();
};
