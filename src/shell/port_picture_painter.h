#pragma once

#include "shell/port_picture.h"

#include <QPixmap>

// Draws a port picture at the given height in device-independent pixels,
// sharp at the screen's scale.
QPixmap PaintPortPicture(TPortPicture picture, int height, qreal devicePixelRatio);
