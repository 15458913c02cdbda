#pragma once

// What the room benchmarks share: prompts that answer at once, a user's
// room record whose documents lie in a folder of their own for the run, and a
// main that gives the run a home of its own.

#include "core/zqroombaseinfo.h"
#include "ui/ipromptrunner.h"

#include "BaseClass/utility.h"
#include "widgetbenchmain.h"

#include <QString>
#include <QTemporaryDir>

/** Prompts answered "yes" at once, so no benchmark waits on a dialog. */
class SilentPrompts : public IPromptRunner
{
public:
    int ShowPrompt(const QString &, const QString &, int) override { return 1; }
};

/** A user's record of one room, with the documents folder of its own while it lives. */
struct BenchRoomHome
{
    QTemporaryDir docs;
    ZqRoomBaseInfo info;
    SilentPrompts prompts;
    BenchRoomHome(const QString &own, int roomId)
    {
        const QString path = docs.path();
        Utility::SetDocumentsLocationsForTest([path] { return QStringList{path}; });
        info.SetUserZqId(own);
        info.SetRoomId(roomId);
        info.MakeIniPath();
    }
    ~BenchRoomHome() { Utility::SetDocumentsLocationsForTest({}); }
    BenchRoomHome(const BenchRoomHome &) = delete;
    BenchRoomHome &operator=(const BenchRoomHome &) = delete;
};

/**
 * @brief The whole main of a room benchmark: the run's home and its configuration, data and cache folders
 * lie in a temporary folder, so nothing the windows write reaches the user's own.
 */
inline int RunRoomBenchmarks(int argc, char **argv)
{
    QTemporaryDir home;
    for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(name, home.path().toUtf8());
    return RunWidgetBenchmarks(argc, argv);
}
