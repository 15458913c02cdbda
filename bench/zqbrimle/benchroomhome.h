#pragma once

// What the room benchmarks share: prompts that answer at once, and a user's
// room record whose documents lie in a folder of their own for the run.

#include "core/zqroombaseinfo.h"
#include "ui/ipromptrunner.h"

#include "BaseClass/utility.h"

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
