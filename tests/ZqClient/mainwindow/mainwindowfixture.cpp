/*
 * Builds the surroundings of a main-window test and records what leaves the window. The fixture
 * owns the config, the scheduler and the optional database, while client code reaches them through
 * global pointers, so SetUp() has to run before the accessors or OpenDatabase() are used. Messages
 * pass through the scheduler's sink into one list that the query methods filter; desktop actions
 * pass through the hooks into the other record lists. Sink and hooks capture the fixture, so a
 * window must be gone before the fixture is, and before TearDown() if it still reads the globals.
 */
#include "mainwindowfixture.h"

#include "core/dbsqlitelogin.h"
#include "core/friend.h"
#include "core/imchatsch.h"
#include "core/loginuserconfig.h"
#include "core/usergroupitem.h"
#include "search/searchdialog.h"

#include "mailboxbytes.h"
#include "sqlfilecheck.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QtTest>

// Out of line: the members' types are complete only here.
MainWindowFixture::MainWindowFixture() = default;

MainWindowFixture::~MainWindowFixture()
{
    // The globals must be cleared while the members they point to still exist, which the implicit
    // member destruction would not do.
    TearDown();
}

UserBascInfo &MainWindowFixture::User() const
{
    return *m_config->GetUserBascInfo();
}

void MainWindowFixture::SetUp()
{
    // Ends an earlier round first, so a second SetUp() never replaces an object that a global
    // still points to.
    TearDown();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_config = std::make_unique<LoginUserConfig>();
    g_LoginUserConfig = m_config.get();
    User().SetZqId(QString::fromLatin1(MailboxBytes::kOwnId));
    User().SetStatus(MainWindow::StateOnline);
    m_scheduler = std::make_unique<IMChatSch>();
    g_IMChatSch = m_scheduler.get();
    m_scheduler->SetSendSink([this](unsigned link, const QByteArray &message) {
        // The length field ends at byte 28 and the id at byte 11, so each is read only when the
        // message reaches that far and is 0 otherwise. A 40-byte message declaring 5 bytes gets a
        // body of 12 bytes and a declared part of 5. Capping the length at the message size keeps
        // a huge value from turning negative as an int, which mid() would take as "all the rest".
        const quint32 length = message.size() >= 28 ? MailboxBytes::GetU32(message, 24) : 0;
        sent.append({link, message.size() >= 11 ? MailboxBytes::GetU32(message, 7) : 0, message.mid(28),
                     message.mid(28, int(qMin<quint32>(length, quint32(message.size())))), message});
        // Runs after the append, so the callback already finds the message in the list; its
        // reference points into that list and holds only until the list changes.
        if (onSent)
            onSent(sent.last());
    });
    sent.clear();
    notices.clear();
    errorCodes.clear();
    balloons.clear();
    processCalls.clear();
    trayAvailable = false;
    startSucceeds = true;
    onErrorNotice = nullptr;
    onSent = nullptr;
}

void MainWindowFixture::OpenDatabase()
{
    m_db = std::make_unique<DBSqliteLogin>();
    m_db->SetConnectName(QStringLiteral("MAINWINDOW_FIXTURE"));
    // A failed check returns from this function only: the global stays unset, and TearDown() still
    // stops m_db.
    QVERIFY(m_db->DBConnect(DbPath()));
    SetDBSqliteLogin(m_db.get());
}

void MainWindowFixture::TearDown()
{
    // Windows erased with deleteLater go while the globals they read still stand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (m_db) {
        // The global goes first so that nobody finds the database through it while it stops. The
        // null checks here and below let a second call pass through.
        SetDBSqliteLogin(nullptr);
        m_db->StopAndWait();
        m_db.reset();
    }
    if (m_scheduler) {
        g_IMChatSch = nullptr;
        m_scheduler.reset();
    }
    if (m_config) {
        g_LoginUserConfig = nullptr;
        m_config.reset();
    }
    // The folder is removed last, since the database file lies in it and must be closed by then.
    m_dir.reset();
}

MainWindowHooks MainWindowFixture::Hooks()
{
    MainWindowHooks hooks;
    // This hook reads startSucceeds at each call, so a test can change the answer while the window
    // is open.
    hooks.startDetached = [this](const QString &program, const QStringList &arguments) {
        processCalls << QStringLiteral("start %1 [%2]").arg(program, arguments.join(QLatin1Char(',')));
        return startSucceeds;
    };
    hooks.quit = [this]() { processCalls << QStringLiteral("quit"); };
    hooks.systemNotice = [this](const QString &text) { notices << text; };
    hooks.errorNotice = [this](int code) {
        errorCodes << code;
        if (onErrorNotice)
            onErrorNotice(code);
    };
    // The tray answer is copied when the hooks are made; changing trayAvailable later affects only
    // windows made afterwards.
    hooks.trayAvailable = [tray = trayAvailable]() { return tray; };
    hooks.trayMessage = [this](const QString &title, const QString &text, int msecs) {
        balloons << QStringLiteral("%1|%2|%3").arg(title, text).arg(msecs);
    };
    hooks.programPath = []() { return QStringLiteral("/opt/zq/ZqClient"); };
    return hooks;
}

MainWindow::Timing MainWindowFixture::FastTiming()
{
    MainWindow::Timing timing;
    timing.mailboxMs = 10;
    timing.receiver.pollMs = 10;
    return timing;
}

QList<MainWindowFixture::Sent> MainWindowFixture::SentOf(quint32 msgId, std::optional<unsigned> link) const
{
    QList<Sent> out;
    // An unset link matches every link, while link 0 can still be asked for, because the test is
    // on the optional and not on its value.
    for (const Sent &message : sent)
        if (message.msgId == msgId && (!link || message.link == *link))
            out << message;
    return out;
}

QList<QByteArray> MainWindowFixture::BodiesOf(quint32 msgId, std::optional<unsigned> link) const
{
    QList<QByteArray> out;
    for (const Sent &message : SentOf(msgId, link))
        out << message.body;
    return out;
}

QList<quint32> MainWindowFixture::SentIds() const
{
    QList<quint32> ids;
    for (const Sent &message : sent)
        ids << message.msgId;
    return ids;
}

QList<QStringList> MainWindowFixture::DbRows(const QString &sql)
{
    // qFail() records the failure but does not return, so the code below still runs and has to
    // cope with a missing file.
    if (!m_db || !m_db->Flush())
        QTest::qFail("the chat database did not flush", __FILE__, __LINE__);
    if (!QFileInfo::exists(DbPath()))
        return {{QStringLiteral("<no database>")}};
    QList<QStringList> rows;
    for (const QVariantList &row : QueryFile(DbPath(), sql)) {
        QStringList texts;
        for (const QVariant &value : row)
            texts << value.toString();
        rows << texts;
    }
    return rows;
}

QStringList MainWindowFixture::DbColumn(const QString &sql)
{
    QStringList column;
    // value(0) gives an empty text for a row without columns, where at(0) would assert.
    for (const QStringList &row : DbRows(sql))
        column << row.value(0);
    return column;
}

Friend *MainWindowFixture::NewFriend(const FriendSpec &spec)
{
    // The fixture keeps no pointer to the record; the caller has to pass it on, as SaveFriends()
    // does through its map.
    auto *buddy = new Friend;
    buddy->getBascInfo()->SetZqId(spec.id);
    buddy->getBascInfo()->SetNickName(spec.nick);
    if (spec.headPic)
        buddy->getBascInfo()->SetHeadPic(*spec.headPic);
    if (spec.status)
        buddy->getBascInfo()->SetStatus(*spec.status);
    buddy->setGroupId(spec.groupId);
    return buddy;
}

UserGroupItem *MainWindowFixture::NewGroup(qint16 id, const QString &name)
{
    auto *group = new UserGroupItem;
    group->SetGroupInfo(id, name);
    return group;
}

void MainWindowFixture::SaveGroups(MainWindow &window, const QList<QPair<qint16, QString>> &groups)
{
    // The map is keyed by id, so each id should occur once in the list: a later entry takes the
    // place of an earlier one.
    QMap<qint16, UserGroupItem *> map;
    for (const auto &group : groups)
        map.insert(group.first, NewGroup(group.first, group.second));
    window.HandleSaveGroupListMap(map);
}

void MainWindowFixture::SaveFriends(MainWindow &window, const QList<FriendSpec> &friends, int pack)
{
    QMap<QString, Friend *> map;
    for (const FriendSpec &spec : friends)
        map.insert(spec.id, NewFriend(spec));
    window.HandleSaveFriendListMap(map, pack);
}

void MainWindowFixture::AddFriends(MainWindow &window, const QList<FriendSpec> &friends, qint16 groupId)
{
    SaveGroups(window, {{groupId, QStringLiteral("好友")}});
    SaveFriends(window, friends);
}

_STROOMINFOOFUSER_RESP_ MainWindowFixture::Room(int roomId, int level, int headPic, const QString &address,
                                                int port)
{
    _STROOMINFOOFUSER_RESP_ room;
    room.SetValue(roomId, address, port, QStringLiteral("群%1").arg(roomId), 0, headPic, 1, headPic,
                  QString(), level);
    return room;
}

void MainWindowFixture::AddRooms(MainWindow &window, const QList<_STROOMINFOOFUSER_RESP_> &rooms)
{
    // The window is handed a whole map, so this starts from the rooms it has; insert() then
    // overwrites a known id and adds a new one.
    QMap<int, _STROOMINFOOFUSER_RESP_> map = window.GetRoomInfoMap();
    for (const _STROOMINFOOFUSER_RESP_ &room : rooms)
        map.insert(room.nRoomId, room);
    window.HandleSaveTarnelMap(map);
}

int MainWindowFixture::Lookups(const MainWindow &window)
{
    return window.SearchDlg() ? window.SearchDlg()->PendingLookups() : 0;
}

QString MainWindowFixture::LastLookup(const MainWindow &window)
{
    const SearchDialog *search = window.SearchDlg();
    if (!search)
        return QString();
    return QStringLiteral("%1|%2|%3|%4")
        .arg(search->LookupId())
        .arg(search->LookupType())
        .arg(search->LookupGroup())
        .arg(search->LookupText());
}
