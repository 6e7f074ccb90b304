/*
 * Keeps the full path and rebuilds the shown text from it whenever the path or the width changes,
 * shortening it with ElidePath to what fits in the label's font.
 */
#include "path_label.h"

#include "optimizer/path_display.h"

#include <QFontMetrics>

TPathLabel::TPathLabel(const char* name) {
    setObjectName(name);
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // The path never widens the window; it is shortened to what is there.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

void TPathLabel::SetPath(const QString& path) {
    path_ = path;
    ShowPath();
}

void TPathLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    ShowPath();
}

void TPathLabel::ShowPath() {
    const QFontMetrics metrics(font());
    // A candidate fits when its advance is at most the width less four pixels, so a label narrower
    // than four pixels fits nothing.
    const int room = width() - 4;
    setText(QString::fromStdString(ElidePath(path_.toStdString(), [&](const std::string& text) {
        return metrics.horizontalAdvance(QString::fromStdString(text)) <= room;
    })));
}
