#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <functional>

// Runs the window's events until the condition holds or the time is up:
// a wait that keeps every window live, for tests and the picture programs.
inline bool WaitFor(const std::function<bool()>& condition, int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < milliseconds)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}
