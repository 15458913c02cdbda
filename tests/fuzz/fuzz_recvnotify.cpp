// The notification receiver's handlers (window code 9): lists, answers and
// notices as the links file them, each handled through the receiver's own
// validity check and dispatch. Input: one or more messages, each behind a
// 32-bit little-endian length that counts itself. The scheduler, the user's
// settings and databases live in the test's temporary HOME for the whole
// run; each input gets fresh databases, receiver and main window.

#include "fuzzsupport.h"

#include "core/crecvnotifydata.h"
#include "core/dbsqlitelogin.h"
#include "core/dbsqlitelottery.h"
#include "core/friend.h"
#include "core/ilinkfactory.h"
#include "core/imchatsch.h"
#include "core/loginuserconfig.h"
#include "core/usergroupitem.h"

#include "recordinglink.h"

#include <QDir>

namespace {

/** Keeps what the receiver hands over, as the main window does, and reads the texts it gets. */
class FuzzMainWindow : public INotifyMainWindow
{
public:
    ~FuzzMainWindow() override
    {
        qDeleteAll(m_groups);
        qDeleteAll(m_friends);
    }
    void HandleTheOnLineStateFriend(const QByteArray &body, bool) override { fuzz::Touch(body); }
    int ChangeRoomUserRole(const QByteArray &body) override
    {
        fuzz::Touch(body);
        return 0;
    }
    void UpdateBrimleInfo(int, const QString &address, int, int) override { fuzz::Touch(address.toUtf8()); }
    void HandleBrimleMidNotify(unsigned, int, const QString &t1, const QString &t2,
                               const QString &t3) override
    {
        fuzz::Touch((t1 + t2 + t3).toUtf8());
    }
    void OnCmdLoginAnswer(const QByteArray &body) override { fuzz::Touch(body); }
    void StartKeepAliveTimer() override {}
    void ForceOffline() override {}
    void LogOutSystem() override {}
    void LoadContactCache() override {}
    void HandleSaveGroupListMap(QMap<qint16, UserGroupItem *> &map) override
    {
        for (auto it = map.begin(); it != map.end(); ++it) {
            if (it.value() != m_groups.value(it.key(), nullptr))
                delete m_groups.value(it.key(), nullptr);
            m_groups.insert(it.key(), it.value());
        }
    }
    void HandleSaveFriendListMap(QMap<QString, Friend *> &map, int) override
    {
        for (auto it = map.begin(); it != map.end(); ++it) {
            if (it.value() != m_friends.value(it.key(), nullptr))
                delete m_friends.value(it.key(), nullptr);
            m_friends.insert(it.key(), it.value());
        }
    }
    void HandleSaveTarnelMap(QMap<int, _STROOMINFOOFUSER_RESP_> &) override {}
    void SetRecommendRooms(QMap<int, _st_RoomInfo>) override {}
    void UpdateAdvertiseUrls(const QString &text) override { fuzz::Touch(text.toUtf8()); }

private:
    QMap<qint16, UserGroupItem *> m_groups;
    QMap<QString, Friend *> m_friends;
};

class Factory : public ILinkFactory
{
public:
    QObject *CreateAuthLink() override { return new RecordingLink; }
    QObject *CreateCmdLink() override { return new RecordingLink; }
    QObject *CreateFileLink() override { return new RecordingLink; }
    QObject *CreateChatRoomLink() override { return new RecordingLink; }
    QObject *CreateLotteryLink() override { return new RecordingLink; }
    QObject *CreateAdvertLink() override { return new RecordingLink; }
    void SetCallBack(QObject *link, IMChatSch *context, PFN_RECV_CALLBACK callback) override
    {
        static_cast<RecordingLink *>(link)->SetCallBack(context, callback);
    }
    void SetRoomCallBack(QObject *link, IMChatSch *context, PFN_ROOM_RECV_CALLBACK callback) override
    {
        static_cast<RecordingLink *>(link)->SetRoomCallBack(context, callback);
    }
    void ConnectTcp(QObject *) override {}
    void InitFileLink(QObject *, const QString &) override {}
    void GetServerUDTAddrAndPort(QObject *, quint32 &address, quint16 &port) override
    {
        address = 0;
        port = 0;
    }
    void SetP2PSeverIPAndPort(QObject *, const QString &, int) override {}
    QString GetLocalIp(QObject *) override { return QString(); }
};

QString g_home;
QString g_programDir;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::Init(argc, argv);
    // The scheduler and the settings live as long as the process, as in the client after login.
    g_home = QDir::homePath() + QStringLiteral("/zqfuzz-notify");
    QDir().mkpath(g_home);
    g_programDir = g_home + QStringLiteral("/program");
    QDir().mkpath(g_programDir);
    auto *user = new LoginUserConfig;
    user->GetUserBascInfo()->SetZqId(QStringLiteral("10001"));
    user->GetUserBascInfo()->SetStatus(1);
    user->MakeIniPath();
    g_LoginUserConfig = user;
    auto *sch = new IMChatSch(new Factory);
    sch->SetSendSink([](unsigned, const QByteArray &bytes) { fuzz::Touch(bytes); });
    g_IMChatSch = sch;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    {
        // The databases' writer threads live for one input only: none may
        // still run when the process's static objects go at exit.
        DBSqliteLogin chatDb;
        chatDb.DBConnect(g_home + QStringLiteral("/DBChat.db"));
        SetDBSqliteLogin(&chatDb);
        DBSqliteLottery lotteryDb;
        lotteryDb.DBConnect(g_home + QStringLiteral("/DBLottery.db"));
        SetDBSqliteLottery(&lotteryDb);
        FuzzMainWindow mainWindow;
        CRecvNotifyData receiver(&mainWindow, nullptr, CRecvNotifyData::Timing{3600 * 1000});
        receiver.SetProgramFolder(g_programDir);
        receiver.SetStartFunction([](const QString &program, const QStringList &arguments) {
            fuzz::Touch((program + arguments.join(QLatin1Char(' '))).toUtf8());
            return true;
        });
        fuzz::ForEachFrame(fuzz::Bytes(data, size), [&receiver](const QByteArray &message) {
            if (CRecvNotifyData::IsValidMessage(message))
                receiver.HandleRecvData(message);
        });
        SetDBSqliteLottery(nullptr);
        lotteryDb.StopAndWait();
        SetDBSqliteLogin(nullptr);
        chatDb.StopAndWait();
    }
    fuzz::Settle();
    return 0;
}
