#pragma once

#include <QApplication>
#include <benchmark/benchmark.h>

// The main of a benchmark that builds and paints windows: an offscreen
// application (no display needed), then every registered benchmark.
inline int runOffscreenBenchmarks(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
