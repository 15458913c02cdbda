#pragma once

#include "core/brimlemsghandle.h"
#include "core/zqroombaseinfo.h"
#include "ui/mainwindow.h"

#include "BaseClass/utility.h"
#include "platform/desktop/recordingdesktopplatform.h"
#include "recordingroomlink.h"

#include <QDir>
#include <QTemporaryDir>

#include <memory>

class IPromptRunner;

/**
 * @brief A room window of user @p ownId in room @p roomId over a recording
 * Brimle link, registered as the process's room
 * window, with the user's folder in a temporary documents folder. Start()
 * makes the window, so a test can prepare the user's files first.
 */
struct RoomWindowFixture
{
    QTemporaryDir docs;
    RecordingDesktopPlatform desktop;
    ZqRoomBaseInfo info;
    RecordingBrimleLink *link = nullptr;
    std::unique_ptr<BrimleMsgHandle> brimle;
    std::unique_ptr<ZqBrimle::MainWindow> window;

    RoomWindowFixture(const QString &ownId, quint32 roomId)
    {
        DesktopPlatform::SetCurrent(&desktop);
        const QString path = docs.path();
        Utility::SetDocumentsLocationsForTest([path] { return QStringList{path}; });
        info.SetUserZqId(ownId);
        info.SetRoomId(int(roomId));
        info.MakeIniPath();
        QDir().mkpath(info.GetUserFilesPath() + QStringLiteral("/data"));
    }
    ~RoomWindowFixture()
    {
        window.reset();
        Utility::SetDocumentsLocationsForTest({});
        DesktopPlatform::SetCurrent(nullptr);
    }
    void Start(IPromptRunner &prompts)
    {
        brimle = std::make_unique<BrimleMsgHandle>(info, RecordingBrimleLink::Factory(&link));
        window = std::make_unique<ZqBrimle::MainWindow>(info, prompts);
        window->RegisterUiPointers();
    }
    /** @brief A member of @p id with nick name @p nick and the role of an ordinary member. */
    void AddMember(const QString &id, const QString &nick = QString())
    {
        CRoomUserBaseInfo member = CRoomUserBaseInfo::Of(id);
        member.nickName = nick;
        window->SaveRoomUserInfoToMainHash(id, member, true);
    }
};
