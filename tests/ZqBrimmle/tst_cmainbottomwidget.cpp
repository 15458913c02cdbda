// The room window's bottom bar: which tool buttons the own role and its
// permission word show, and that each button runs its dialog once and
// deletes it, through the room window's prompt runner.
#include "ui/cmainbottomwidget.h"
#include "ui/ipromptrunner.h"

#include "capturedlog.h"
#include "roomwindowfixture.h"

#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

namespace {

const QString kOwn = QStringLiteral("10001");
constexpr quint32 kRoom = 8001;

/** Answers every dialog at once, noting which dialog ran and keeping a guard on it. */
class Runner : public IPromptRunner
{
public:
    QStringList ran;
    // The guards turn null when a dialog is deleted, so they can be checked after the dialogs are
    // gone, where plain pointers would dangle.
    QList<QPointer<QDialog>> dialogs;
    int ShowPrompt(const QString &, const QString &, int) override { return 1; }
    // Returns without starting the dialog's event loop, so a button click comes back at once. The
    // class name is taken while the dialog is still alive.
    int RunDialog(QDialog &dialog) override
    {
        ran << QString::fromLatin1(dialog.metaObject()->className());
        dialogs << &dialog;
        return 0;
    }
};

struct Room
{
    // Declared before the fixture, which is started with a reference to it, so it is destroyed
    // after the fixture.
    Runner runner;
    RoomWindowFixture base{kOwn, kRoom};
    ZqRoomBaseInfo &info = base.info;

    explicit Room(int role, quint32 word = 0)
    {
        // Role and permission word must be in place before Start, so that the bar already follows
        // them when it first appears.
        info.SetUserRole(role);
        info.SetRoleTypeLimits(role, RoleLimits{role, word});
        base.Start(runner);
    }
    CMainBottomWidget *Bar() const { return base.window->BottomBar(); }
    /** "tips personal notice plan" for the buttons shown. */
    QString Shown() const
    {
        QStringList shown;
        const QPair<QPushButton *, const char *> buttons[] = {{Bar()->TipsAirButton(), "tips"},
                                                              {Bar()->PersonalMsgButton(), "personal"},
                                                              {Bar()->RoomPubTalkButton(), "notice"},
                                                              {Bar()->PlanManagerButton(), "plan"},
                                                              {Bar()->PartakeButton(), "partake"}};
        // isHidden() tells whether a button itself was hidden; isVisible() would also be false
        // while the window is not on screen. "partake" is in no expected list, so the rows also
        // check that this button stays hidden.
        for (const auto &button : buttons)
            if (!button.first->isHidden())
                shown << QLatin1String(button.second);
        return shown.join(' ');
    }
};

} // namespace

// The first two tests read the visible buttons as one string for a given role and word; the last
// clicks the buttons and follows their dialogs through the Runner.
class TestCMainBottomWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { CapturedLog::Install(); }
    void cleanupTestCase() { CapturedLog::Uninstall(); }

    void buttonsFollowRoleAndPermissionWord_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<quint32>("word");
        QTest::addColumn<QString>("shown");
        const QString all = QStringLiteral("tips personal notice plan");
        // Role 0 ignores the word and gets all four buttons; role 2 ignores it too and gets none,
        // even with every bit set. The other roles tried here follow the bits.
        QTest::newRow("host, word 0") << 0 << 0u << all;
        QTest::newRow("member, word 0x71") << 2 << 0x71u << "";
        QTest::newRow("member, every bit") << 2 << 0xFFFFFFFFu << "";
        QTest::newRow("manager, word 0") << 1 << 0u << "";
        // 0x71 is 0x40 + 0x20 + 0x10 + 0x01, the bits 6, 5, 4 and 0, which the next four rows try
        // one by one.
        QTest::newRow("manager, 0x71") << 1 << 0x71u << all;
        QTest::newRow("manager, bit 0") << 1 << 0x01u << "plan";
        QTest::newRow("manager, bit 4") << 1 << 0x10u << "tips";
        QTest::newRow("manager, bit 5") << 1 << 0x20u << "personal";
        QTest::newRow("manager, bit 6") << 1 << 0x40u << "notice";
        // Bits 2 and 3 belong to no button, so a nonzero word alone shows nothing.
        QTest::newRow("manager, bits 2 and 3 only") << 1 << 0x0Cu << "";
        QTest::newRow("planner, 0x71") << 3 << 0x71u << all;
        QTest::newRow("promoter, bit 5") << 4 << 0x20u << "personal";
        // A role without special treatment goes by the bits like the manager.
        QTest::newRow("another role, bit 4") << 7 << 0x10u << "tips";
    }
    void buttonsFollowRoleAndPermissionWord()
    {
        QFETCH(int, role);
        QFETCH(quint32, word);
        QFETCH(QString, shown);
        Room room(role, word);
        QCOMPARE(room.Shown(), shown);
        QCOMPARE(room.Bar()->height(), 46);
        QCOMPARE(room.Bar()->objectName(), QStringLiteral("pMainBottomWidget"));
    }

    void aRoleChangeThroughTheWindowUpdatesTheBar()
    {
        Room room(2, 0);
        // Stores the word for a role the user does not have yet. The bar must stay empty until
        // SetOwnRole makes that role current.
        room.info.SetRoleTypeLimits(1, RoleLimits{1, 0x20});
        QCOMPARE(room.Shown(), QString());
        room.base.window->SetOwnRole(0);
        QCOMPARE(room.Shown(), QStringLiteral("tips personal notice plan"));
        room.base.window->SetOwnRole(1);
        // The word 0x20 has bit 5 alone. Coming from role 0, the bar also has to hide the three
        // buttons no longer allowed.
        QCOMPARE(room.Shown(), QStringLiteral("personal"));
        room.base.window->SetOwnRole(2);
        QCOMPARE(room.Shown(), QString());
    }

    void eachButtonRunsItsDialogOnceAndDeletesIt()
    {
        // Role 0 shows all four buttons whatever the word, so each of them can be clicked.
        Room room(0);
        QTest::mouseClick(room.Bar()->TipsAirButton(), Qt::LeftButton);
        QTest::mouseClick(room.Bar()->PersonalMsgButton(), Qt::LeftButton);
        QTest::mouseClick(room.Bar()->RoomPubTalkButton(), Qt::LeftButton);
        QTest::mouseClick(room.Bar()->PlanManagerButton(), Qt::LeftButton);
        // Compares the whole list, so a dialog that ran twice or out of order fails as well.
        QCOMPARE(room.runner.ran, (QStringList{"CTipsAiringDlg", "CPersonalMsgDlg", "CRoomPubTalkDlg",
                                               "CBottomPlainManagerDlg"}));
        for (const QPointer<QDialog> &dialog : qAsConst(room.runner.dialogs))
            QVERIFY(!dialog);
        // Each dialog ran without a parent and went with its module slot.
        QVERIFY(!room.base.brimle->SlotOwner(16));
        QVERIFY(!room.base.brimle->SlotOwner(17));
    }
};

QTEST_MAIN(TestCMainBottomWidget)
#include "tst_cmainbottomwidget.moc"
