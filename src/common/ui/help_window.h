#pragma once

#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QWidget>

inline const QString kHelpContentsPage = "qrc:/help/index.html";

// The program's help: its pages are built into the program, links lead
// between topics, and Back, Forward and Contents move about like a browser.
class THelpFrm : public QWidget {
public:
    explicit THelpFrm(QWidget* parent = nullptr);

    void ShowPage(const QUrl& page);

private:
    void ShowTitle();

    QTextBrowser* helpBrowser_;
    QPushButton* backBtn_;
    QPushButton* forwardBtn_;
    QPushButton* contentsBtn_;
};
