#pragma once

#include <QApplication>
#include <QByteArray>

#include <benchmark/benchmark.h>

/**
 * @brief The whole main of a benchmark that makes widgets: offscreen unless
 * the caller asked for a platform, one QApplication around the run.
 */
inline int RunWidgetBenchmarks(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
