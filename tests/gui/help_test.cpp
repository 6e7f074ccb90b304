/*
 * Checks the help lookup and the help window. HelpPageOf must give each listed topic its own
 * resource page with a non-empty title, and give any other number the contents page. Every href
 * and src on those pages must name a resource under :/help/. ShowHelpTopic must keep one help
 * window per asking window, follow each new topic, go back, return to the contents, and move to
 * whichever window asks next.
 */
#include "common/ui/help.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The topics the windows open.
const int kTopics[] = {100,  110,  120,  130,  300,  400,  500, 1000,
                       1010, 1011, 1050, 1100, 1200, 1300, 2000};

// Returns an empty string when the resource cannot be opened, so the title check fails for that
// topic and the link test stops at that page.
QString PageText(const QString& page) {
    QFile file(QString(page).remove(0, 3)); // "qrc:/help/x.html" -> ":/help/x.html"
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

TEST(HelpPages, EveryTopicHasItsOwnTitledPageAndOthersOpenTheContents) {
    for (int topic : kTopics) {
        const QString page = HelpPageOf(topic);
        EXPECT_EQ(page, QString("qrc:/help/%1.html").arg(topic));
        EXPECT_TRUE(PageText(page).contains(QRegularExpression("<title>[^<]+</title>"))) << topic;
    }
    // 101 lies between the listed topics 100 and 110, so it checks that the lookup is exact and
    // does not pick the nearest topic.
    for (int unknown : {0, -1, 101, 99999})
        EXPECT_EQ(HelpPageOf(unknown), "qrc:/help/index.html") << unknown;
}

// Links and pictures alike: a page shows nothing the program lacks.
TEST(HelpPages, EveryLinkAndPictureIsOneOfTheProgram) {
    // Captures the quoted value of every href and src attribute. Each value is then looked up as a
    // file name under ":/help/".
    const QRegularExpression link(R"re((?:href|src)="([^"]*)")re");
    // The contents page is added by hand because no listed topic maps to it.
    QStringList pages{"qrc:/help/index.html"};
    for (int topic : kTopics)
        pages << HelpPageOf(topic);
    for (const QString& page : pages) {
        const QString text = PageText(page);
        ASSERT_FALSE(text.isEmpty()) << page.toStdString();
        for (const QRegularExpressionMatch& match : link.globalMatch(text)) {
            const QString target = match.captured(1);
            EXPECT_TRUE(QFile::exists(":/help/" + target))
                << page.toStdString() << " links to " << target.toStdString();
        }
    }
}

// findChildren searches recursively and matches by object name. The help window counts here
// because it is a child of the owner, even though it is a top-level window.
QList<QWidget*> HelpWindowsOf(const QWidget& owner) {
    return owner.findChildren<QWidget*>("HelpFrm");
}

QString ShownPage(const QWidget& owner) {
    // Finds the browser through the help window, which is itself a child of the owner.
    return owner.findChild<QTextBrowser*>("HelpBrowser")->source().toString();
}

TEST(HelpWindow, OneWindowFollowsTheTopicsAndGoesBackAndToTheContents) {
    QWidget owner;
    ShowHelpTopic(&owner, 1000);
    ShowHelpTopic(&owner, 500);
    // Two requests from the same owner must reuse one window rather than open a second.
    ASSERT_EQ(HelpWindowsOf(owner).size(), 1);
    QWidget* help = HelpWindowsOf(owner).front();
    EXPECT_TRUE(help->isWindow());
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(ShownPage(owner), "qrc:/help/500.html");
    EXPECT_EQ(help->windowTitle(), "Ordanix II Help - Array types");

    // Back returns to 1000, the topic shown before 500.
    help->findChild<QPushButton*>("BackBtn")->click();
    EXPECT_EQ(ShownPage(owner), "qrc:/help/1000.html");
    help->findChild<QPushButton*>("ContentsBtn")->click();
    EXPECT_EQ(ShownPage(owner), "qrc:/help/index.html");

    // An unknown topic shows the contents in the same window.
    ShowHelpTopic(&owner, 4242);
    EXPECT_EQ(ShownPage(owner), "qrc:/help/index.html");
}

// Help asked for from another window (a dialog) moves there, and a window
// that has gone takes its help window with it without harm.
TEST(HelpWindow, MovesToTheAskingWindowAndSurvivesItsOwnersEnd) {
    QWidget main;
    {
        // The dialog is a child of main, and the end of this scope destroys it together with the
        // help window it owns.
        auto dialog = std::make_unique<QWidget>(&main, Qt::Dialog);
        ShowHelpTopic(dialog.get(), 1200);
        EXPECT_EQ(HelpWindowsOf(*dialog).size(), 1);
    }
    ShowHelpTopic(&main, 100);
    EXPECT_EQ(HelpWindowsOf(main).size(), 1);
    EXPECT_EQ(ShownPage(main), "qrc:/help/100.html");

    // This window has no parent, so moving the help window to it leaves main with none.
    auto other = std::make_unique<QWidget>();
    ShowHelpTopic(other.get(), 300);
    EXPECT_TRUE(HelpWindowsOf(main).isEmpty());
    EXPECT_EQ(ShownPage(*other), "qrc:/help/300.html");
}

} // namespace
