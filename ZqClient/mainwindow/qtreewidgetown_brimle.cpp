// Starting ZqBrimle for a Brimle room of the room tree: its 21 start
// arguments, the single running copy per user and the room-upgrade page.

#include "qtreewidgetown.h"

#include "mainwindow.h"

#include "BaseClass/bytereader.h"
#include "BaseClass/platformname.h"
#include "BaseClass/utility.h"
#include "WidgetKit/widgethelpers.h"
#include "core/loginuserconfig.h"
#include "platform/desktop/idesktopplatform.h"

#include <QDebug>
#include <QFile>
#include <QProcess>
#include <QUrl>

namespace {

// Both the check for a running copy and the program path are built from this one name, so the two
// cannot drift apart.
const char *const kBrimleExe = "ZqBrimle.exe";
constexpr int kStatusOffline = 2;

// The main window's systemNotice hook gets the text when one is set; a null owner or an empty hook
// falls back to the ordinary system notice. Callers therefore need no check of their own before
// passing m_owner.
void Notice(const MainWindow *owner, const QString &text)
{
    if (owner && owner->Hooks().systemNotice)
        owner->Hooks().systemNotice(text);
    else
        ShowSystemNotice(text, QString(), true);
}

} // namespace

// The text travels as a single command line argument, so simplified() first trims it and turns
// runs of blanks and line breaks into one space, and then the quotes are replaced. For example, My
// "Room" with two blanks becomes My b0Roomb0.
QString QTreeWidgetOwn::CleanBrimleText(const QString &text)
{
    // ZqBrimle's reader turns "b0" back into a double quote.
    return text.simplified().replace(QLatin1Char('"'), QLatin1String("b0"));
}

QStringList QTreeWidgetOwn::GetSendBrimleData() const
{
    if (!m_owner) {
        qWarning() << "mainWindow point is null!!!";
        return {};
    }
    // A room not in the map travels as a fresh record.
    _STROOMINFOOFUSER_RESP_ room;
    m_owner->GetRoomInfoById(m_currentRoomId, room);

    // Without a login configuration this blank record supplies the user fields, and the addresses
    // and ports below stay empty and 0. The list keeps its 21 entries either way.
    UserBascInfo empty;
    const UserBascInfo *user = g_LoginUserConfig ? g_LoginUserConfig->GetUserBascInfo() : &empty;
    QString listIp;
    int listPort = 0;
    QString flashIp;
    int flashPort = 0;
    if (g_LoginUserConfig) {
        g_LoginUserConfig->GetTarnelSever(listIp, listPort);
        flashIp = g_LoginUserConfig->GetFlashSeverIp();
        flashPort = g_LoginUserConfig->GetFlashSeverPort();
    }

    QStringList args;
    // The arguments are told apart by position alone, so a new value can only go at the end and an
    // empty string must still take its place. Positions 4, 6 and 12 are free text and pass through
    // CleanBrimleText.
    args << user->GetZqId()                                     // 0
         << QString::number(m_currentRoomId)                    // 1
         << fixedfield::Utf8(room.szSeverIp)                    // 2
         << QString::number(room.nSeverPort)                    // 3
         << CleanBrimleText(fixedfield::Utf8(room.szRoomName))  // 4
         << QString::number(room.nHeadPic)                      // 5
         << CleanBrimleText(fixedfield::Utf8(room.szIntroduce)) // 6
         << QString::number(room.nRole)                         // 7
         << QString::number(room.nRoomType)                     // 8
         << QString::number(room.nFlag)                         // 9
         << QString::number(user->GetUserNum())                 // 10
         << user->GetHeadPic()                                  // 11
         << CleanBrimleText(user->GetNameShown())               // 12
         << QStringLiteral("0")                                 // 13
         << QString::number(room.nRoomLevel)                    // 14
         << QString::number(user->GetStatus())                  // 15
         << listIp << QString::number(listPort)                 // 16, 17
         << flashIp << QString::number(quint32(flashPort))      // 18, 19
         << QString::number(room.nRoomNum);                     // 20
    return args;
}

// The checks run from cheap to costly: online user, no running copy, program on disk. A check that
// fails shows a notice and ends the call before anything is started.
void QTreeWidgetOwn::OpenBrimle()
{
    const UserBascInfo *user = g_LoginUserConfig ? g_LoginUserConfig->GetUserBascInfo() : nullptr;
    if (!user || user->GetStatus() == kStatusOffline) {
        Notice(m_owner, QStringLiteral("请上线后再打开Brimle！"));
        return;
    }
    // Only this user's programs count (the process table says whose a program is).
    if (GetProcessIdByName(QLatin1String(kBrimleExe)) != 0) {
        Notice(m_owner, QStringLiteral("请先关闭当前Brimle！"));
        return;
    }
    const QString program = PlatformName::ProgramPath(Utility::GetAppDirPath(), QLatin1String(kBrimleExe));
    // A missing program is caught here so that the user is told about it; a failed start further
    // down leaves just a log line.
    if (!QFile::exists(program)) {
        Notice(m_owner, QStringLiteral("相关文件可能损坏，请重新下载安装！"));
        return;
    }
    qint64 processId = 0;
    // startDetached returns at once and the program lives on after this client ends. Both the
    // result and the id are checked, so m_brimleProcessId keeps its old value when the start
    // fails.
    if (!QProcess::startDetached(program, GetSendBrimleData(), QString(), &processId) || processId <= 0) {
        qWarning().noquote() << QStringLiteral("ZqBrimle could not be started: %1").arg(program);
        return;
    }
    // The id of the process this start made, not the first program of that name.
    m_brimleProcessId = quint32(processId);
    qInfo().noquote() << QStringLiteral("ZqBrimle started for room %1, process %2")
                             .arg(m_currentRoomId)
                             .arg(m_brimleProcessId);
}

void QTreeWidgetOwn::RaiseBrimle()
{
    // The upgrade page needs nothing from the main window: a null owner is logged and the page
    // still opens.
    if (!m_owner)
        qWarning() << "mainWindow point is null!!!";
    QString url;
    Utility::GetRaiseRoomUrl(url);
    DesktopPlatform::Current().OpenUrl(QUrl(url));
}
