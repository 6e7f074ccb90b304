/*
 * Keeps one help window for the whole program and opens it at topic pages stored as Qt resources.
 * HelpWindowFor reuses that window and moves it under the asking window when the owner changes.
 * ShowHelpTopic loads the page and brings the window forward, and AddHelpButton wires a button and
 * F1 to the same topic.
 */
#include "common/ui/help.h"

#include "common/ui/help_window.h"

#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>

// The pages sit in a static library, whose resources register only when
// asked for by name.
static void RegisterHelpPages() {
    // The static initializer registers the resources once, on the first call.
    static const bool registered = [] {
        Q_INIT_RESOURCE(help);
        return true;
    }();
    (void)registered;
}

namespace {

QPointer<THelpFrm>& OpenHelpWindow() {
    static QPointer<THelpFrm> window;
    return window;
}

// A modal dialog blocks every window but its own, so the help window moves
// to the window asking for it.
THelpFrm& HelpWindowFor(QWidget* parent) {
    QWidget* owner = parent != nullptr ? parent->window() : nullptr;
    QPointer<THelpFrm>& window = OpenHelpWindow();
    // A window that already belongs to this owner keeps the place the user gave it.
    if (!window.isNull() && window->parentWidget() == owner) return *window;
    if (window.isNull())
        window = new THelpFrm(owner);
    else
        window->setParent(owner, window->windowFlags());
    if (owner != nullptr) window->move(owner->frameGeometry().center() - window->rect().center());
    return *window;
}

} // namespace

QString HelpPageOf(int topic) {
    RegisterHelpPages();
    const QString page = QString(":/help/%1.html").arg(topic);
    // A topic with no page among the resources shows the contents page.
    return QFile::exists(page) ? "qrc" + page : kHelpContentsPage;
}

void ShowHelpTopic(QWidget* parent, int topic) {
    THelpFrm& window = HelpWindowFor(parent);
    window.ShowPage(QUrl(HelpPageOf(topic)));
    window.show();
    window.raise();
    window.activateWindow();
}

QShortcut* AddHelpKey(QWidget* window, std::function<void()> showHelp) {
    auto* key = new QShortcut(QKeySequence::HelpContents, window);
    key->setObjectName("HelpKey");
    QObject::connect(key, &QShortcut::activated, window, std::move(showHelp));
    return key;
}

QPushButton* AddHelpButton(QWidget* window, int topic) {
    auto* button = new QPushButton("Help", window);
    button->setObjectName("HelpBtn");
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, window,
                     [window, topic] { ShowHelpTopic(window, topic); });
    // F1 clicks the button, so the key and the button take the same path.
    AddHelpKey(window, [button] { button->click(); });
    return button;
}
