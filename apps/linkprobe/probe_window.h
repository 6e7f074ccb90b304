#pragma once

#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

// The device listing in a small window, for users who started the check from
// the configuration dialog rather than from a terminal.
class TProbeFrm : public QWidget {
public:
    explicit TProbeFrm(QWidget* parent = nullptr);

    void RefreshBtnClick();

private:
    QPlainTextEdit* reportMemo_;
    QPushButton* refreshBtn_;
    QPushButton* closeBtn_;
};
