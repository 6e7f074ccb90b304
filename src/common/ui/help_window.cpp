/*
 * Builds the help window: a row of buttons over a text browser that shows the built-in pages. The
 * buttons drive the browser's history, and the browser's history signals switch Back and Forward
 * on and off. Each change of page sets the window title from the page's title.
 */
#include "common/ui/help_window.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

constexpr int kStartWidth = 560;
constexpr int kStartHeight = 520;

QPushButton* ToolButton(const QString& caption, const QString& name) {
    auto* button = new QPushButton(caption);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

} // namespace

THelpFrm::THelpFrm(QWidget* parent)
    : QWidget(parent, Qt::Window), helpBrowser_(new QTextBrowser),
      backBtn_(ToolButton("Back", "BackBtn")), forwardBtn_(ToolButton("Forward", "ForwardBtn")),
      contentsBtn_(ToolButton("Contents", "ContentsBtn")) {
    setObjectName("HelpFrm");
    helpBrowser_->setObjectName("HelpBrowser");
    auto* bar = new QHBoxLayout;
    bar->addWidget(backBtn_);
    bar->addWidget(forwardBtn_);
    bar->addWidget(contentsBtn_);
    bar->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(helpBrowser_);
    // Both buttons start disabled because the history is empty until a page loads. From then on,
    // backwardAvailable and forwardAvailable keep them in step.
    backBtn_->setEnabled(false);
    forwardBtn_->setEnabled(false);
    connect(backBtn_, &QPushButton::clicked, helpBrowser_, &QTextBrowser::backward);
    connect(forwardBtn_, &QPushButton::clicked, helpBrowser_, &QTextBrowser::forward);
    connect(contentsBtn_, &QPushButton::clicked, this,
            [this] { ShowPage(QUrl(kHelpContentsPage)); });
    connect(helpBrowser_, &QTextBrowser::backwardAvailable, backBtn_, &QPushButton::setEnabled);
    connect(helpBrowser_, &QTextBrowser::forwardAvailable, forwardBtn_, &QPushButton::setEnabled);
    // sourceChanged fires after each page loads, so documentTitle is the new page's title.
    connect(helpBrowser_, &QTextBrowser::sourceChanged, this, &THelpFrm::ShowTitle);
    resize(kStartWidth, kStartHeight);
}

void THelpFrm::ShowPage(const QUrl& page) {
    helpBrowser_->setSource(page);
}

void THelpFrm::ShowTitle() {
    const QString title = helpBrowser_->documentTitle();
    // A page without a title leaves only the fixed help title.
    setWindowTitle(title.isEmpty() ? "Ordanix II Help" : "Ordanix II Help - " + title);
}
