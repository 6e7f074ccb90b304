#pragma once

#include "chart/chart_model.h"
#include "chart/plot_mapping.h"

#include <QRectF>

class QPainter;

// Draws the chart into the area: the title right-justified above, the
// bottom and left axes with their tick labels, a white back wall and every
// point with its series' pointer. The window is the zoomed part of the
// plane; returns how it was placed, for hit-testing and zooming.
TPlotMapping PaintChart(QPainter& painter, const QRectF& area, const TChartModel& model,
                        const TDataWindow& window);

// Half the side of the square around a pointer that counts as the pointer.
double PointerReach(const TPointer& pointer);
