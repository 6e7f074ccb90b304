#pragma once

#include "chart/chart_model.h"
#include "chart/plot_mapping.h"
#include "common/file_status.h"

#include <QSize>
#include <filesystem>

// Writes the chart as a picture whose kind the file's extension names:
// .png (size in pixels), .svg or .pdf (size in screen pixels, at 96 per
// inch). The file is replaced only once the picture is complete.
TFileStatus SaveChartImage(const TChartModel& model, const TDataWindow& window,
                           const std::filesystem::path& path, QSize size);

// Whether SaveChartImage knows the file's extension.
bool IsChartImagePath(const std::filesystem::path& path);
