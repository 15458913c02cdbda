#pragma once

#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <benchmark/benchmark.h>

/**
 * @brief Runs the event loop until one pass of it delivers no event at all:
 * the windows have shown, laid out, made what they make once control is back
 * in the loop (row widgets of rows come into view) and painted. A window that
 * keeps itself busy ends the wait after 1,000 passes.
 */
inline void SettleEvents()
{
    class Count : public QObject
    {
    public:
        int events = 0;

    protected:
        bool eventFilter(QObject *, QEvent *) override
        {
            ++events;
            return false;
        }
    } count;
    QCoreApplication::instance()->installEventFilter(&count);
    for (int pass = 0; pass < 1000; ++pass) {
        count.events = 0;
        QCoreApplication::processEvents();
        if (count.events == 0)
            break;
    }
    QCoreApplication::instance()->removeEventFilter(&count);
}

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
