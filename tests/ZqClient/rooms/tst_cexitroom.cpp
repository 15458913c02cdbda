// The owner's exit window: the room's name and age, the member strip paged
// five at a time, the answers 4201 (creation time) and 4177 (members) read
// from the window's own mailbox, and the two choices. Answers are filed
// straight into the scheduler, built field by field.

#include "rooms/cexitroom.h"

#include "core/imchatsch.h"
#include "core/loginuserconfig.h"
#include "core/mailboxkey.h"

#include "capturedlog.h"
#include "lewriter.h"
#include "mailboxbytes.h"
#include "mainwindowfixture.h"
#include "roombodies.h"
#include "testclock.h"

#include <QDateTime>
#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

constexpr int kRoom = 77;

// Reply 4201: result, room, account id (12), creation time (20).
QByteArray CreateTime(qint32 result, qint32 room, const QString &time)
{
    return LeWriter().i32(result).i32(room).text(QStringLiteral("10001"), 12).text(time, 20).data();
}

QList<QByteArray> Members(int count)
{
    QList<QByteArray> records;
    for (int i = 0; i < count; ++i)
        records << RoomBodies::Member(QString::number(20001 + i), 2, 0);
    return records;
}

QStringList Ids(int from, int to)
{
    QStringList ids;
    for (int i = from; i <= to; ++i)
        ids << QString::number(20001 + i);
    return ids;
}

} // namespace

class TestCExitRoom : public QObject
{
    Q_OBJECT

private:
    MainWindowFixture m_fx;

    std::unique_ptr<CExitRoom> Open(const QString &name = QStringLiteral("彩票交流群"), int role = 0,
                                    int members = 4)
    {
        _STROOMINFOOFUSER_RESP_ room = MainWindowFixture::Room(kRoom);
        std::memset(room.szRoomName, 0, sizeof(room.szRoomName));
        const QByteArray utf8 = name.toUtf8();
        std::memcpy(room.szRoomName, utf8.constData(), size_t(utf8.size()));
        room.nRole = role;
        return std::make_unique<CExitRoom>(room, QString(), members);
    }

    void File(quint32 id, const QByteArray &body)
    {
        m_fx.Scheduler().DispatchRecvMsg(WINDOW_EXIT_ROOM, QString::number(kRoom),
                                         MailboxBytes::Buffer(id, body));
    }

    static QString Suggest(CExitRoom *w)
    {
        return w->findChild<QLabel *>(QStringLiteral("labSuggest"))->text();
    }

    static QString SuggestText(qint64 days, int members)
    {
        return QString::fromUtf8(
                   "创建%1天以来，该群聚集了%2名成员，解散会使他们彼此失去联系，建议您将本群转让给其他成员.")
            .arg(days)
            .arg(members);
    }

private slots:
    void init()
    {
        m_fx.SetUp();
        m_fx.Config().SetServerTime(0);
    }

    void cleanup() { m_fx.TearDown(); }

    void namesTheRoomOrItsId_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("named") << "彩票交流群"
                               << "彩票交流群";
        QTest::newRow("no name") << ""
                                 << "77";
    }

    void namesTheRoomOrItsId()
    {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        CapturedLog::Scope log;
        auto w = Open(name);
        QCOMPARE(w->windowTitle(), QString::fromUtf8("退出群 - ") + shown);
        QCOMPARE(w->findChild<QLabel *>(QStringLiteral("LabtitileName"))->text(), shown);
        QCOMPARE(w->findChild<QLabel *>(QStringLiteral("labRoomName"))->text(), shown);
        QCOMPARE(w->findChild<QLabel *>(QStringLiteral("labRoomCreateTime"))->text(),
                 QString::fromUtf8("创建于"));
        QCOMPARE(w->size(), QSize(460, 401));
        // No server time yet: the designer's suggestion stays.
        QVERIFY(log.Contains(QStringLiteral("GetTime Fail")));
        QVERIFY(Suggest(w.get()).startsWith(QString::fromUtf8("创建365天以来")));
        QVERIFY(w->PollTimer().isActive());
    }

    void pagesTheStrip_data()
    {
        QTest::addColumn<int>("members");
        QTest::addColumn<QList<QStringList>>("pages"); // first page, then each right arrow
        const QStringList blank{QString(), QString(), QString()};
        QTest::newRow("3 members") << 3 << QList<QStringList>{Ids(0, 2) + QStringList{QString(), QString()}};
        QTest::newRow("12 members") << 12 << QList<QStringList>{Ids(0, 4), Ids(5, 9), Ids(10, 11) + blank};
    }

    void pagesTheStrip()
    {
        QFETCH(int, members);
        QFETCH(QList<QStringList>, pages);
        auto w = Open();
        File(4177, RoomBodies::UserList(0, members, Members(members)));
        QTRY_COMPARE_WITH_TIMEOUT(w->SlotIds(), pages.first(), 5000);
        QCOMPARE(w->MemberCount(), members);
        for (int i = 1; i < pages.size(); ++i) {
            w->OnBtnLeftMove();
            QCOMPARE(w->SlotIds(), pages.at(i));
        }
        const QStringList last = w->SlotIds();
        {
            CapturedLog::Scope log;
            w->OnBtnLeftMove();
            QVERIFY(log.Contains(QStringLiteral("last RoomUser")));
        }
        QCOMPARE(w->SlotIds(), last);
        // The left arrow goes back to the first page from any later one.
        w->OnBtnRightMove();
        QCOMPARE(w->SlotIds(), pages.first());
    }

    void membersAreCountedOnceAndBounded()
    {
        m_fx.Config().SetServerTime(uint(QDateTime(QDate(2026, 5, 10), QTime(12, 0)).toSecsSinceEpoch()));
        auto w = Open();
        // The same id twice, and a count promising more records than there are.
        QList<QByteArray> records = Members(2);
        records << RoomBodies::Member(QStringLiteral("20001"), 2, 0);
        CapturedLog::Scope log;
        File(4177, RoomBodies::UserList(0, 9, records));
        QTRY_COMPARE_WITH_TIMEOUT(w->MemberCount(), 2, 5000);
        QCOMPARE(Suggest(w.get()), SuggestText(0, 2));
        QCOMPARE(w->SlotIds(), (QStringList{"20001", "20002", QString(), QString(), QString()}));
        // Refused lists change nothing.
        File(4177, RoomBodies::UserList(5, 3, Members(3)));
        File(4177, RoomBodies::UserList(0, 0, {}));
        File(4177, QByteArray(10, '\0'));
        QTRY_VERIFY_WITH_TIMEOUT(log.Contains(QStringLiteral("User Count is 0")), 5000);
        QVERIFY(log.Contains(QStringLiteral("HandleGetUserList Msg Is Error")));
        QCOMPARE(w->MemberCount(), 2);
    }

    void creationTimeGivesTheAge()
    {
        TestClock clock;
        // 2026-05-10 01:00 server time: two calendar days after a creation late on the 8th.
        m_fx.Config().SetServerTime(uint(QDateTime(QDate(2026, 5, 10), QTime(1, 0)).toSecsSinceEpoch()));
        m_fx.Config().SetServerTimeTick(clock.Now());
        auto w = Open(QStringLiteral("群"), 0, 7);
        QCOMPARE(Suggest(w.get()), SuggestText(0, 7));
        CapturedLog::Scope log;
        // Another room's answer first: nothing changes.
        File(4201, CreateTime(0, kRoom + 1, QStringLiteral("2020-01-01 10:00:00")));
        QTRY_VERIFY_WITH_TIMEOUT(log.Contains(QStringLiteral("GetRoomCreateTimeResp iRoomId is Not Same")),
                                 5000);
        QCOMPARE(w->Text(), QString());
        File(4201, CreateTime(0, kRoom, QStringLiteral("2026-05-08 23:59:00")));
        QTRY_COMPARE_WITH_TIMEOUT(w->Text(), QStringLiteral("2026-05-08 23:59:00"), 5000);
        QCOMPARE(w->findChild<QLabel *>(QStringLiteral("labRoomCreateTime"))->text(),
                 QString::fromUtf8("创建于2026-05-08 23:59:00"));
        QCOMPARE(Suggest(w.get()), SuggestText(2, 7));
        // A day later on the tick: three days.
        clock.Advance(24 * 3600 * 1000u);
        w->setSuggestText();
        QCOMPARE(Suggest(w.get()), SuggestText(3, 7));
    }

    void serverTimeZeroKeepsTheText()
    {
        auto w = Open();
        const QString before = Suggest(w.get());
        File(4201, CreateTime(0, kRoom, QStringLiteral("2026-05-08 23:59:00")));
        QTRY_COMPARE_WITH_TIMEOUT(w->Text(), QStringLiteral("2026-05-08 23:59:00"), 5000);
        QCOMPARE(Suggest(w.get()), before);
    }

    void unknownMessageEndsTheTick()
    {
        auto w = Open();
        CapturedLog::Scope log;
        File(999, QByteArray(8, '\0'));
        File(4177, RoomBodies::UserList(0, 1, Members(1)));
        w->RecvData();
        QVERIFY(log.Contains(QStringLiteral("MsgType is Error, Error= 999")));
        QCOMPARE(w->MemberCount(), 4);
        // The member list waited in the window's queue for the next tick.
        w->RecvData();
        QCOMPARE(w->MemberCount(), 1);
    }

    void choicesOnlyForTheMaster_data()
    {
        QTest::addColumn<int>("role");
        QTest::newRow("master") << 0;
        QTest::newRow("manager") << 1;
        QTest::newRow("member") << 2;
    }

    void choicesOnlyForTheMaster()
    {
        QFETCH(int, role);
        auto w = Open(QStringLiteral("群"), role);
        QSignalSpy dissolve(w.get(), &CExitRoom::DissMyRoom);
        QSignalSpy handOver(w.get(), &CExitRoom::AssignmentMyRoom);
        CapturedLog::Scope log;
        w->OnBtnDissRoom();
        w->OnBtnAssignRoom();
        if (role == 0) {
            QCOMPARE(dissolve.size(), 1);
            QCOMPARE(dissolve.first().first().toInt(), kRoom);
            QCOMPARE(handOver.size(), 1);
            QCOMPARE(w->result(), int(QDialog::Accepted));
        } else {
            QVERIFY(dissolve.isEmpty());
            QVERIFY(handOver.isEmpty());
            QVERIFY(log.Contains(QStringLiteral("User'Role is not Master")));
            QVERIFY(log.Contains(QStringLiteral("User'role is not Master")));
            // Nor does a creation time reach a window that is not the master's.
            File(4201, CreateTime(0, kRoom, QStringLiteral("2026-05-08 23:59:00")));
            QTRY_VERIFY_WITH_TIMEOUT(log.Contains(QStringLiteral("DissRoom Roler is Error")), 5000);
            QCOMPARE(w->Text(), QString());
        }
        QSignalSpy closed(w.get(), &CExitRoom::CloseDlg);
        w->OnBtnClose();
        QCOMPARE(closed.size(), 1);
    }

    // What one window left in its queue never reaches the next window.
    void queueBelongsToTheWindow()
    {
        auto first = Open();
        File(999, QByteArray(8, '\0'));
        File(4177, RoomBodies::UserList(0, 3, Members(3)));
        first->RecvData();
        first.reset();
        auto second = Open();
        second->RecvData();
        QCOMPARE(second->MemberCount(), 4);
        QCOMPARE(second->SlotIds(), (QStringList{QString(), QString(), QString(), QString(), QString()}));
    }

    void secondWindowStartsOnItsFirstPage()
    {
        auto first = Open();
        File(4177, RoomBodies::UserList(0, 7, Members(7)));
        QTRY_COMPARE_WITH_TIMEOUT(first->SlotIds(), Ids(0, 4), 5000);
        first->OnBtnLeftMove();
        first.reset();
        auto second = Open();
        File(4177, RoomBodies::UserList(0, 7, Members(7)));
        QTRY_COMPARE_WITH_TIMEOUT(second->SlotIds(), Ids(0, 4), 5000);
    }

    void yearMonthDay_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("ymd");
        QTest::newRow("date and time") << "2026-05-08 23:59:00" << QList<int>{2026, 5, 8};
        QTest::newRow("empty keeps") << "" << QList<int>{-1, -1, -1};
        QTest::newRow("not numbers") << "abcd-ef-gh" << QList<int>{0, 0, 0};
    }

    void yearMonthDay()
    {
        QFETCH(QString, text);
        QFETCH(QList<int>, ymd);
        auto w = Open();
        int y = -1, m = -1, d = -1;
        w->GetYearMonthDay(text, y, m, d);
        QCOMPARE((QList<int>{y, m, d}), ymd);
    }
};

QTEST_MAIN(TestCExitRoom)
#include "tst_cexitroom.moc"
