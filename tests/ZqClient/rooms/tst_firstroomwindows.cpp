// The first room tab's own windows: a recommended row's member manager is
// the rooms area's window, a child of the tab, filled from the row's record
// and run modally, deleted when it closes; the create button runs the room
// wizard modally for the main window. Each run is answered while it is on
// screen; the tab's call returns only after the window closed.

#include "rooms/creatroomdlg.h"
#include "rooms/myfirstroomtab.h"
#include "rooms/roommemmanage.h"

#include "WidgetKit/mylistviewitem.h"
#include "core/imchatsch.h"
#include "core/loginuserconfig.h"
#include "mainwindow/mainwindow.h"

#include "mailboxbytes.h"
#include "window/dialogwatch.h"

#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include <cstring>
#include <memory>

namespace {

using namespace MailboxBytes;

_st_RoomInfo Room(int id, const char *name, int level, int brimlePicture, int type, int members, int limit)
{
    _st_RoomInfo room;
    room.nRoomId = id;
    room.nRoomNum = 800 + id;
    std::strncpy(room.szRoomName, name, sizeof(room.szRoomName));
    room.nPicture = brimlePicture;
    room.nMemberCount = members;
    room.nMaxMember = limit;
    room.nRoomType = type;
    std::strncpy(room.szIntroduce, "  一起聊彩票 \t", sizeof(room.szIntroduce));
    room.nRoomLevel = level;
    return room;
}

MyListViewItem *RowOf(QListWidget *list, int roomId)
{
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->data(MyFirstRoomTab::kRoomIdRole).toInt() == roomId)
            return qobject_cast<MyListViewItem *>(list->itemWidget(list->item(i)));
    return nullptr;
}

QList<int> RowIds(QListWidget *list)
{
    QList<int> ids;
    for (int i = 0; i < list->count(); ++i)
        ids << list->item(i)->data(MyFirstRoomTab::kRoomIdRole).toInt();
    return ids;
}

template <typename T> QList<T *> OpenWindows()
{
    QList<T *> out;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (T *window = qobject_cast<T *>(widget))
            out << window;
    return out;
}

// A run that never showed its window would wait for ever: after a while
// every window of the kind is closed, and the test fails on what it missed.
template <typename T> void CloseLater(int ms = 10000)
{
    QTimer::singleShot(ms, [] {
        for (T *window : OpenWindows<T>())
            window->close();
    });
}

} // namespace

class TestFirstRoomWindows : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void memberManager_isTheRoomWindowFilledRunAndDeleted();
    void memberManager_deletedByOthersEndsTheRun();
    void memberManager_countText_data();
    void memberManager_countText();
    void wizard_runsModallyForTheMainWindow_data();
    void wizard_runsModallyForTheMainWindow();

private:
    std::unique_ptr<LoginUserConfig> m_config;
    std::unique_ptr<IMChatSch> m_scheduler;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<MyFirstRoomTab> m_tab;
    QList<QByteArray> m_bodies40;
};

void TestFirstRoomWindows::init()
{
    m_config = std::make_unique<LoginUserConfig>();
    g_LoginUserConfig = m_config.get();
    m_config->GetUserBascInfo()->SetZqId(QString::fromLatin1(kOwnId));
    m_config->GetUserBascInfo()->SetStatus(MainWindow::StateOnline);
    m_scheduler = std::make_unique<IMChatSch>();
    g_IMChatSch = m_scheduler.get();
    m_bodies40.clear();
    m_scheduler->SetSendSink([this](unsigned, const QByteArray &message) {
        if (GetU32(message, 7) == 40)
            m_bodies40 << message.mid(28);
    });
    MainWindowHooks hooks;
    hooks.startDetached = [](const QString &, const QStringList &) { return true; };
    hooks.quit = []() {};
    hooks.systemNotice = [](const QString &) {};
    hooks.errorNotice = [](int) {};
    hooks.trayAvailable = []() { return true; };
    hooks.programPath = []() { return QStringLiteral("/opt/zq/ZqClient"); };
    m_window = std::make_unique<MainWindow>(nullptr, hooks);
    m_tab = std::make_unique<MyFirstRoomTab>(m_window.get());
}

void TestFirstRoomWindows::cleanup()
{
    m_tab.reset();
    m_window.reset();
    g_IMChatSch = nullptr;
    m_scheduler.reset();
    g_LoginUserConfig = nullptr;
    m_config.reset();
}

// Looking at a levelled room from its row: 40 goes first, then the window
// opens modally as the tab's child with the record's head data in the
// member's role, the trimmed introduction, the count and the whole map. A
// map arriving meanwhile waits for the close; the window is gone with it.
void TestFirstRoomWindows::memberManager_isTheRoomWindowFilledRunAndDeleted()
{
    m_tab->SetRecommendRooms(
        {{3, Room(3, "三号群", 0, 0, 1, 5, 100)}, {5, Room(5, "五号群", 2, 9, 1, 12, 200)}});
    QListWidget *list = m_tab->RoomList();
    QPointer<MyListViewItem> row = RowOf(list, 5);
    QVERIFY(row);

    QPointer<RoomMemManage> seen;
    int sentWhenShown = -1;
    bool closedInside = false;
    CloseLater<RoomMemManage>();
    WhenShown<RoomMemManage>([&](RoomMemManage *manager) {
        seen = manager;
        sentWhenShown = m_bodies40.size();
        QCOMPARE(manager->parent(), m_tab.get());
        QVERIFY(manager->isWindow());
        QCOMPARE(manager->windowModality(), Qt::ApplicationModal);
        QCOMPARE(manager->MainWindowOf(), m_window.get());
        const RoomManageParam &param = manager->Param();
        QCOMPARE(param.roomId, 5);
        QCOMPARE(param.roomNumber, 805);
        QCOMPARE(param.headPic, 9);
        QCOMPARE(param.role, 2);
        QCOMPARE(param.roomType, 1);
        QCOMPARE(param.roomName, QStringLiteral("五号群"));
        QCOMPARE(param.page, 0);
        QCOMPARE(param.level, 2);
        QCOMPARE(manager->Calls(), (QStringList{"InitRoomHomePage 5", "SetMemberCount 12,200",
                                                "SetRoomIntroduce", "SetRoomInfo 5", "SetUserRole 2,0"}));
        QCOMPARE(manager->UserRoleKind(), 2);
        QCOMPARE(manager->Introduction(), QStringLiteral("一起聊彩票"));
        QCOMPARE(manager->MemberCountText(), QStringLiteral("12 / 200人"));
        QCOMPARE(manager->RoomInfo().nRoomId, 5);
        QCOMPARE(manager->RoomInfo().nMaxMember, 200);
        QCOMPARE(manager->RoomMap().keys(), (QList<int>{3, 5}));
        m_tab->SetRecommendRooms({{8, Room(8, "八号群", 0, 0, 1, 1, 10)}});
        QVERIFY(row);
        closedInside = true;
        manager->close();
    });
    emit row->SeeRoomInfo(5);
    QVERIFY(closedInside);
    QCOMPARE(sentWhenShown, 1);
    QCOMPARE(GetU32(m_bodies40.first(), 12), 5u);
    // Deleted as the run ended, not later.
    QVERIFY(seen.isNull());
    QVERIFY(OpenWindows<RoomMemManage>().isEmpty());
    QCOMPARE(RowIds(list), QList<int>{8});
}

// Another owner deleting the window while it runs ends the run; the tab
// neither deletes it twice (ASan) nor keeps it as open: the next look
// opens a new one.
void TestFirstRoomWindows::memberManager_deletedByOthersEndsTheRun()
{
    m_tab->SetRecommendRooms({{3, Room(3, "三号群", 0, 0, 1, 5, 100)}});
    CloseLater<RoomMemManage>();
    WhenShown<RoomMemManage>([](RoomMemManage *manager) { delete manager; });
    m_tab->SeeTheRoomInfo(3);
    QVERIFY(OpenWindows<RoomMemManage>().isEmpty());

    int runs = 0;
    CloseLater<RoomMemManage>();
    WhenShown<RoomMemManage>([&](RoomMemManage *manager) {
        ++runs;
        manager->close();
    });
    m_tab->SeeTheRoomInfo(3);
    QCOMPARE(runs, 1);
    QCOMPARE(m_bodies40.size(), 2);
}

void TestFirstRoomWindows::memberManager_countText_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("shown");
    QTest::newRow("members of a limit") << 12 << 200 << "12 / 200人";
    QTest::newRow("negative count") << -3 << 200 << "1 / 200人";
    QTest::newRow("negative limit") << 4 << -1 << "4 / 1人";
    QTest::newRow("empty room") << 0 << 0 << "0 / 0人";
}

void TestFirstRoomWindows::memberManager_countText()
{
    QFETCH(int, count);
    QFETCH(int, limit);
    QFETCH(QString, shown);
    RoomMemManage manager;
    manager.SetMemberCount(count, limit);
    QCOMPARE(manager.MemberCountText(), shown);
}

// The create button runs the wizard for the main window, without a parent,
// modally, online or not (the wizard checks for itself); it is deleted once
// it closed.
void TestFirstRoomWindows::wizard_runsModallyForTheMainWindow_data()
{
    QTest::addColumn<int>("status");
    QTest::newRow("online") << int(MainWindow::StateOnline);
    QTest::newRow("offline") << int(MainWindow::StateOffline);
}

void TestFirstRoomWindows::wizard_runsModallyForTheMainWindow()
{
    QFETCH(int, status);
    m_config->GetUserBascInfo()->SetStatus(status);
    QPointer<CreatRoomDlg> seen;
    bool closedInside = false;
    CloseLater<CreatRoomDlg>();
    WhenShown<CreatRoomDlg>([&](CreatRoomDlg *wizard) {
        seen = wizard;
        QVERIFY(!wizard->parent());
        QCOMPARE(wizard->MainWindowOf(), m_window.get());
        QCOMPARE(wizard->windowModality(), Qt::ApplicationModal);
        closedInside = true;
        wizard->close();
    });
    m_tab->findChild<QPushButton *>(QStringLiteral("btnCreateRoom"))->click();
    QVERIFY(closedInside);
    QVERIFY(seen.isNull());
    QVERIFY(OpenWindows<CreatRoomDlg>().isEmpty());
    QVERIFY(m_bodies40.isEmpty());
}

QTEST_MAIN(TestFirstRoomWindows)
#include "tst_firstroomwindows.moc"
