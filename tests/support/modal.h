#pragma once

#include <QApplication>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

// Acts on the modal window named objectName as soon as it is up. It polls
// from the event loop, so it may be armed before the code under test calls
// exec(); it gives up, failing the test, after about five seconds. act must
// close the window, or the test waits on it.
inline void WhenModal(const QString& objectName, std::function<void(QWidget* modal)> act,
                      int triesLeft = 500) {
    QTimer::singleShot(10, [=] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != nullptr && modal->objectName() == objectName) {
            act(modal);
            return;
        }
        if (triesLeft == 0) {
            ADD_FAILURE() << "no modal window " << objectName.toStdString() << " came up";
            return;
        }
        WhenModal(objectName, act, triesLeft - 1);
    });
}
