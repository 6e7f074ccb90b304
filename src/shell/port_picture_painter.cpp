/*
 * Draws a port picture as a rounded, captioned badge twice as wide as it is high, greyed and
 * struck through in red while the USB device is absent.
 */
#include "shell/port_picture_painter.h"

#include <QPainter>

namespace {

QString CaptionOf(TPortPicture picture) {
    switch (picture) {
    case TPortPicture::UsbAbsent:
    case TPortPicture::UsbPresent:
        return "USB";
    case TPortPicture::Com1:
        return "COM1";
    case TPortPicture::Com2:
        return "COM2";
    case TPortPicture::Com3:
        return "COM3";
    case TPortPicture::Com4:
        return "COM4";
    }
    // Reached only for a value outside the listed enumerators, which then draws with no caption.
    return {};
}

} // namespace

QPixmap PaintPortPicture(TPortPicture picture, int height, qreal devicePixelRatio) {
    const int width = height * 2;
    // The pixmap is sized in device pixels, so a badge 16 high at ratio 2 is 64 by 32 pixels;
    // setting the ratio lets the painter work in logical units.
    QPixmap pixmap(QSize(width, height) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The inset keeps the pen's stroke inside the pixmap.
    const QRectF frame(1.5, 1.5, width - 3, height - 3);
    const bool absent = picture == TPortPicture::UsbAbsent;
    painter.setPen(QPen(QColor(0, 0, 128), 1.5));
    painter.setBrush(absent ? QColor(230, 230, 230) : QColor(200, 220, 255));
    painter.drawRoundedRect(frame, height / 5.0, height / 5.0);
    QFont font = painter.font();
    font.setBold(true);
    // The caption is two fifths of the height, and never under 6 pixels: a height of 16 gives 6.
    font.setPixelSize(qMax(6, height * 2 / 5));
    painter.setFont(font);
    painter.setPen(absent ? QColor(120, 120, 120) : QColor(0, 0, 128));
    painter.drawText(frame, Qt::AlignCenter, CaptionOf(picture));
    if (absent) {
        painter.setPen(QPen(QColor(200, 0, 0), 2.5));
        painter.drawLine(frame.bottomLeft(), frame.topRight());
    }
    return pixmap;
}
