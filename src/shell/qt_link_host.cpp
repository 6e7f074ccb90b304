/*
 * Builds the link host from Qt's event loop and override cursor, so that waits keep the window
 * responsive.
 */
#include "qt_link_host.h"

#include <QApplication>
#include <QCursor>

TLinkHost QtLinkHost(TMessages& messages) {
    TLinkHost host;
    host.Messages = &messages;
    // Each pump handles pending events for at most 20 ms.
    host.Pump = [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 20); };
    host.BusyCursor = [](bool busy) {
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    };
    return host;
}
