#pragma once

#include <QApplication>
#include <benchmark/benchmark.h>

// The main() of a window benchmark: windows need an application, here on
// the offscreen platform so that no display is needed.
inline int RunOffscreenBenchmarks(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
