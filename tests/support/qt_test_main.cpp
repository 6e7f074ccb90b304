// Widgets need one application object that outlives every test and goes
// before the program's static objects do.
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // No test needs a screen; listing the tests at build time has none.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
