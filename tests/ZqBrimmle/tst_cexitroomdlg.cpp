// The host's exit dialog over a room window: the picture strip's pages, the
// creation and suggestion texts, the strip records' id field, and the buttons
// that only the host may use.
#include "ui/cexitroomdlg.h"
#include "ui/cmylabeltype.h"
#include "ui/ipromptrunner.h"
#include "ui/mainwindow.h"

#include "core/cexitroombll.h"

#include "BaseClass/monotick.h"
#include "capturedlog.h"
#include "roomwindowfixture.h"

#include <QDateTime>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

namespace {

const QString kOwn = QStringLiteral("100200300");
// The hand-over signal carries this number as its first argument, which onlyTheHostHandsOver
// compares.
constexpr quint32 kRoom = 8001;

class Runner : public IPromptRunner
{
public:
    // Answers at once with 1, so a prompt raised during a test never waits for a user.
    int ShowPrompt(const QString &, const QString &, int) override { return 1; }
};

struct ExitRoom : RoomWindowFixture
{
    Runner runner;
    // The runner is a member, built after the base class, so it goes to Start() in the body and
    // not to the base constructor. ExitRoom(3) adds ids 20001 to 20003 with pictures 100 to 102;
    // the pictures differ so that a slot's picture tells which member it shows.
    explicit ExitRoom(int members) : RoomWindowFixture(kOwn, kRoom)
    {
        Start(runner);
        info.SetUserRole(0);
        for (int i = 0; i < members; ++i) {
            CRoomUserBaseInfo member = CRoomUserBaseInfo::Of(QString::number(20001 + i));
            member.headPic = 100 + i;
            window->SaveRoomUserInfoToMainHash(member.userId, member, true);
        }
    }
};

/** The pictures of strip keys @p first to @p first + 4, -1 past the last member. */
QList<int> Page(CExitRoomDlg &dialog, int first)
{
    // Reads the dialog's own member map, so the tests assume no order of members. With 12 members
    // and first = 10, keys 10 and 11 give pictures and 12 to 14 give -1.
    QList<int> pictures;
    const QMap<int, _STRUCT_ROOMUSER_INFO_> &members = dialog.GetBll()->GetMemberMap();
    for (int key = first; key < first + 5; ++key)
        pictures << (members.contains(key) ? members.value(key).headPic : -1);
    return pictures;
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data only supplies the rows for the
// slot of the same name, and init() runs again before each row.
class TestCExitRoomDlg : public QObject
{
    Q_OBJECT

private slots:
    void init() { InitBrimleResources(); }

    // Steps: R right, L left; after each the page that shows (its first key), -1 for "only logs".
    void paging_data()
    {
        QTest::addColumn<int>("members");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QList<int>>("pages");
        // Three members fill no second page, so R keeps page 0 and L finds nothing before it.
        QTest::newRow("three") << 3 << "RL" << QList<int>{0, -1};
        // Ten members end exactly with the page of keys 5 to 9. The second R must stay there and
        // not open an empty page at key 10.
        QTest::newRow("ten") << 10 << "RRL" << QList<int>{5, 5, 0};
        QTest::newRow("twelve") << 12 << "RRLLL" << QList<int>{5, 10, 5, 0, -1};
    }
    void paging()
    {
        QFETCH(int, members);
        QFETCH(QString, steps);
        QFETCH(QList<int>, pages);
        ExitRoom room(members);
        CExitRoomDlg dialog;
        QCOMPARE(dialog.GetBll()->GetMemberCount(), members);
        QCOMPARE(dialog.SlotPictures(), Page(dialog, 0));
        QCOMPARE(dialog.HeadLabels().size(), 5);
        QCOMPARE(dialog.HeadLabels().first()->size(), QSize(47, 47));
        // Every member was listed once, in keys 0 to n - 1.
        QSet<int> pictures;
        for (const _STRUCT_ROOMUSER_INFO_ &m : dialog.GetBll()->GetMemberMap())
            pictures << m.headPic;
        // A set drops duplicates, so with the count already checked, a member listed twice would
        // leave the set too small.
        QCOMPARE(pictures.size(), members);
        QList<int> shown = dialog.SlotPictures();
        // pages is indexed by step, so a row needs as many pages as letters in steps.
        for (int i = 0; i < steps.size(); ++i) {
            CapturedLog::Scope log;
            QTest::mouseClick(steps.at(i) == QLatin1Char('R') ? dialog.RightButton() : dialog.LeftButton(),
                              Qt::LeftButton);
            // A step with -1 has to log the message and also leave the previous step's pictures in
            // place.
            if (pages.at(i) < 0) {
                QVERIFY(log.Contains(QStringLiteral("last RoomUser")));
                QCOMPARE(dialog.SlotPictures(), shown);
            } else {
                QCOMPARE(dialog.SlotPictures(), Page(dialog, pages.at(i)));
            }
            shown = dialog.SlotPictures();
        }
    }

    void emptyCreationTimeCountsFromToday()
    {
        ExitRoom room(4);
        room.info.SetRoomCreateTime(QString());
        // The clock values are set before the dialog is built, because its texts are read straight
        // after construction.
        room.info.SetServerTime(quint32(QDateTime::currentSecsSinceEpoch()));
        room.info.SetServerTimeTick(MonoTick::Now());
        CExitRoomDlg dialog;
        QCOMPARE(dialog.CreateTimeLabel()->text(),
                 QStringLiteral("创建于") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
        QCOMPARE(dialog.SuggestLabel()->text(),
                 QStringLiteral("创建0天以来，该群聚集了4名成员，为了不使他们彼"));
    }

    void suggestion_data()
    {
        QTest::addColumn<int>("createdDaysAgo");
        QTest::addColumn<bool>("serverTime");
        QTest::addColumn<QString>("days");
        QTest::addColumn<QString>("members");
        QTest::newRow("ten days") << 10 << true << "10"
                                  << "3";
        // A room created three days after the server's time must read 0 days, not -3.
        QTest::newRow("later than the server") << -3 << true << "0"
                                               << "3";
        // Without a server time the member count also falls to 0, although the room has three
        // members.
        QTest::newRow("no server time") << 10 << false << "0"
                                        << "0";
    }
    void suggestion()
    {
        QFETCH(int, createdDaysAgo);
        QFETCH(bool, serverTime);
        QFETCH(QString, days);
        QFETCH(QString, members);
        ExitRoom room(3);
        const QDateTime now = QDateTime::currentDateTime();
        // A positive count goes back in time and a negative one forward: -3 gives a creation date
        // three days ahead.
        room.info.SetRoomCreateTime(
            now.addDays(-createdDaysAgo).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
        room.info.SetServerTime(serverTime ? quint32(now.toSecsSinceEpoch()) : 0);
        room.info.SetServerTimeTick(MonoTick::Now());
        // Opened before the dialog, since the failure is logged while the dialog is being built.
        CapturedLog::Scope log;
        CExitRoomDlg dialog;
        QCOMPARE(dialog.SuggestLabel()->text(),
                 QStringLiteral("创建%1天以来，该群聚集了%2名成员，为了不使他们彼").arg(days, members));
        QCOMPARE(log.Contains(QStringLiteral("GetTime Fail")), !serverTime);
    }

    void dates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        QTest::newRow("date") << "2026-03-04" << QDate(2026, 3, 4);
        QTest::newRow("date and time") << "2026-03-04 10:11:12" << QDate(2026, 3, 4);
        QTest::newRow("other separators") << "2026/03/04" << QDate(2026, 3, 4);
        QTest::newRow("empty") << "" << QDate();
        QTest::newRow("letters") << "abcd-ef-gh" << QDate();
        // The shape and digits are right, but February has no 30th, so the null date is expected
        // as for unreadable text.
        QTest::newRow("impossible") << "2026-02-30" << QDate();
        QTest::newRow("short") << "2026-0" << QDate();
    }
    void dates()
    {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        QCOMPARE(CExitRoomBll::ParseDate(text), date);
    }

    void stripRecordIdKeepsTwelveBytes_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("kept");
        QTest::newRow("short") << "20001"
                               << "20001";
        // Twelve bytes fill the field and leave no room for a closing zero, so UserId() must be
        // bounded by the field's size.
        QTest::newRow("twelve") << "123456789012"
                                << "123456789012";
        QTest::newRow("thirteen") << "1234567890123"
                                  << "123456789012";
        // Seven characters of three UTF-8 bytes make 21 bytes; the twelve that fit are exactly
        // four whole characters.
        QTest::newRow("wide") << "用户名字很长的"
                              << "用户名字";
    }
    void stripRecordIdKeepsTwelveBytes()
    {
        QFETCH(QString, id);
        QFETCH(QString, kept);
        const _STRUCT_ROOMUSER_INFO_ record(3, 7, id);
        QCOMPARE(record.index, 3);
        QCOMPARE(record.headPic, 7);
        QCOMPARE(record.UserId(), kept);
        QCOMPARE(int(sizeof(record.userId)), 12);
    }

    void onlyTheHostHandsOver_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<bool>("emitted");
        QTest::newRow("host") << 0 << true;
        QTest::newRow("manager") << 1 << false;
    }
    void onlyTheHostHandsOver()
    {
        QFETCH(int, role);
        QFETCH(bool, emitted);
        ExitRoom room(2);
        room.info.SetUserRole(role);
        CExitRoomDlg dialog;
        // Shown first, because the visibility check below tells a dialog closed by the hand-over
        // from one that a refusal leaves open.
        dialog.show();
        QSignalSpy assigned(&dialog, &CExitRoomDlg::AssignmentMyRoom);
        CapturedLog::Scope log;
        QTest::mouseClick(dialog.AssignButton(), Qt::LeftButton);
        QCOMPARE(assigned.size(), emitted ? 1 : 0);
        if (emitted)
            QCOMPARE(assigned.first().first().toInt(), int(kRoom));
        QCOMPARE(log.Contains(QStringLiteral("User'role is not Master")), !emitted);
        QCOMPARE(dialog.isVisible(), !emitted);
        // isHidden() reads the button's own flag, so this holds for both roles, even when the
        // dialog itself has closed.
        QVERIFY(dialog.findChild<QPushButton *>("btnDissRoom")->isHidden());
    }

    // The hand-over runs its own modal loop inside the emit; the exit dialog may be gone after it.
    void dialogGoneDuringTheHandOver()
    {
        ExitRoom room(2);
        QPointer<CExitRoomDlg> dialog = new CExitRoomDlg;
        // The connection is direct, so the dialog is deleted inside the emit. OnBtnAssignRoom()
        // may therefore not touch its members afterwards without checking that the dialog still
        // exists.
        connect(dialog.data(), &CExitRoomDlg::AssignmentMyRoom, dialog.data(), [&] { delete dialog.data(); });
        dialog->OnBtnAssignRoom();
        // QPointer turns null when its object is destroyed, which proves that the signal was
        // emitted and the slot ran.
        QVERIFY(!dialog);
    }
};

QTEST_MAIN(TestCExitRoomDlg)
#include "tst_cexitroomdlg.moc"
