/*
 * Tests the desktop layer: screen lookup, the process list, ending processes, taskbar entries,
 * opening files and addresses, and the autostart entry. Screens come from a fake source and most
 * process data from a made-up proc folder, so those results do not depend on the machine; one test
 * starts a real child process. RecordingDesktopPlatform logs what would be opened instead of
 * opening it. The tests that touch the file system work in temporary folders, and the autostart
 * test points XDG_CONFIG_HOME at one for its duration.
 */
#include "linuxdesktopplatform.h"
#include "procprocesstable.h"
#include "recordingdesktopplatform.h"
#include "screensource.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <cstring>

namespace {

// The parent folder must exist. The file is closed, and so flushed, when the function returns, so
// callers can read it at once.
bool WriteFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

} // namespace

class TestDesktop : public QObject
{
    Q_OBJECT

private slots:
    // Two screens side by side, the right one lower and with a panel: a point
    // or window goes to the screen that holds it (or most of it), else the nearest.
    void screenLookup_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<QRect>("window");
        // The two expected values are indexes into the screen list of screenLookup: 0 is the left
        // screen, 1 the right.
        QTest::addColumn<int>("pointScreen");
        QTest::addColumn<int>("windowScreen");
        QTest::newRow("inside the left") << QPoint(10, 10) << QRect(100, 100, 300, 200) << 0 << 0;
        QTest::newRow("inside the right") << QPoint(2000, 500) << QRect(2000, 500, 300, 200) << 1 << 1;
        // The window spans x 1800 to 2199: 120 columns lie on the left screen and 280 on the
        // right. The point is the last pixel of the left screen.
        QTest::newRow("mostly on the right") << QPoint(1919, 1079) << QRect(1800, 400, 400, 200) << 0 << 1;
        // The point is 240 above the top of the right screen at y 200. The left screen is only 40
        // below it but ends about 580 to the side.
        QTest::newRow("above both, nearer the right")
            << QPoint(2500, -40) << QRect(2500, -400, 100, 100) << 1 << 1;
        QTest::newRow("below the left, in the gap")
            << QPoint(100, 1200) << QRect(100, 1150, 50, 50) << 0 << 0;
    }
    void screenLookup()
    {
        QFETCH(QPoint, point);
        QFETCH(QRect, window);
        QFETCH(int, pointScreen);
        QFETCH(int, windowScreen);
        const QList<ScreenArea> screens = {{QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1080)},
                                           {QRect(1920, 200, 1366, 768), QRect(1920, 200, 1366, 728)}};
        FakeScreenSource source;
        source.SetScreens(screens);
        // The available areas of the two screens differ, so comparing them tells which screen was
        // chosen.
        QCOMPARE(source.ScreenAt(point).available, screens.at(pointScreen).available);
        QCOMPARE(source.ScreenFor(window).available, screens.at(windowScreen).available);
        // The width is 1920 + 1366 = 3286. The right screen ends at 200 + 768 = 968, so the left
        // one sets the height of 1080.
        QCOMPARE(source.VirtualGeometry(), QRect(0, 0, 3286, 1080));
        // The fake's picture covers the whole virtual desktop unless a test sets one.
        QCOMPARE(source.GrabDesktop().size(), source.VirtualGeometry().size());
        // Only the grab above counts; looking up screens takes no picture.
        QCOMPARE(source.GrabCount(), 1);
    }

    void processIdFromFolderName_data()
    {
        QTest::addColumn<QString>("name");
        // An id of 0 means that the folder name is not a process id.
        QTest::addColumn<quint32>("id");
        QTest::newRow("plain") << "4242" << quint32(4242);
        QTest::newRow("largest pid_t") << "2147483647" << quint32(2147483647);
        // One more than the largest signed 32-bit value; it must be refused, not wrapped to a
        // negative id.
        QTest::newRow("above pid_t") << "2147483648" << quint32(0);
        QTest::newRow("far above") << "99999999999" << quint32(0);
        QTest::newRow("zero") << "0" << quint32(0);
        QTest::newRow("self") << "self" << quint32(0);
        // Only plain digits count. A parser such as strtoul would read 12 from "12a" and 5 from
        // "+5" or " 5".
        QTest::newRow("digits then letters") << "12a" << quint32(0);
        QTest::newRow("sign") << "+5" << quint32(0);
        QTest::newRow("blank") << " 5" << quint32(0);
        QTest::newRow("empty") << "" << quint32(0);
    }
    void processIdFromFolderName()
    {
        QFETCH(QString, name);
        QFETCH(quint32, id);
        QCOMPARE(ProcProcessTable::ParseProcessId(name), id);
    }

    void snapshotOfFakeProcRoot()
    {
        QTemporaryDir root;
        QDir dir(root.path());
        for (const char *sub : {"50", "100", "200", "300", "400", "500", "600", "abc", "2147483648"})
            QVERIFY(dir.mkdir(sub));
        // exe links name the program even when the file is gone or replaced.
        QVERIFY(QFile::link("/opt/zq/ZqBrimle", root.filePath("100/exe")));
        // The " (deleted)" mark that Linux adds to the link of a removed program must be cut from
        // the name. The link target does not exist here, so the link has to be read, not followed.
        QVERIFY(QFile::link("/opt/zq/ZqClient (deleted)", root.filePath("200/exe")));
        // The exe link comes first, so this name must not show up in the result.
        QVERIFY(WriteFile(root.filePath("200/comm"), "wrong\n"));
        // No readable exe link (another user's process): first word of cmdline.
        QVERIFY(WriteFile(root.filePath("300/cmdline"), QByteArray("/usr/lib/zq/Sievo\0--account\0"
                                                                   "10001\0",
                                                                   29)));
        // Nothing but comm (a kernel thread has an empty cmdline).
        QVERIFY(WriteFile(root.filePath("400/cmdline"), QByteArray()));
        // An empty cmdline gives no name, so comm is used, without its line end.
        QVERIFY(WriteFile(root.filePath("400/comm"), "Doblix\n"));
        // This folder has no cmdline file at all, which must lead to comm in the same way.
        QVERIFY(WriteFile(root.filePath("50/comm"), "kthreadd\n"));
        // The size is counted in UTF-8 bytes, not characters, plus one for the zero that ends the
        // first argument.
        QVERIFY(WriteFile(root.filePath("600/cmdline"),
                          QByteArray("/opt/彩票/彩票助手\0", int(strlen("/opt/彩票/彩票助手")) + 1)));
        QVERIFY(WriteFile(root.filePath("abc/comm"), "notaprocess\n"));
        QVERIFY(WriteFile(root.filePath("2147483648/comm"), "toolarge\n"));
        // self leads to folder 100; if it were taken for a process, ZqBrimle would be listed
        // twice.
        QVERIFY(QFile::link(root.filePath("100"), root.filePath("self")));
        // 500 holds nothing readable: it vanished while we looked.

        const QList<ProcessEntry> entries = ProcProcessTable(root.path()).Snapshot();
        QStringList got;
        for (const ProcessEntry &entry : entries)
            got << QString("%1 %2").arg(entry.processId).arg(entry.exeName);
        // Six of the nine folders remain: 500 has no name, abc is no number and 2147483648 is too
        // large. The order is by number, since sorting by text would put 50 after 400.
        QCOMPARE(got, QStringList({"50 kthreadd", "100 ZqBrimle", "200 ZqClient", "300 Sievo", "400 Doblix",
                                   "600 彩票助手"}));

        // Every folder here is the test user's own.
        for (const ProcessEntry &entry : entries)
            QVERIFY(entry.ownedByUser);

        // The platform built on the same folder must list the same number of processes.
        LinuxDesktopPlatform platform(root.path());
        QCOMPARE(platform.ProcessSnapshot().size(), 6);
    }

    void overlongCmdlineIsReadBounded()
    {
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkdir("7"));
        // The data has no zero byte and no slash, so only the read limit can end the name: of
        // three times the limit, exactly one limit's worth comes back.
        QVERIFY(
            WriteFile(root.filePath("7/cmdline"), QByteArray(3 * ProcProcessTable::kMaxCmdlineBytes, 'a')));
        const QString name = ProcProcessTable(root.path()).ProgramName(7);
        QCOMPARE(name.size(), int(ProcProcessTable::kMaxCmdlineBytes));
    }

    void realProcessIsFoundAndEndedOnlyUnderItsName()
    {
        QProcess child;
        // Thirty seconds outlast the waits below, so the child cannot end by itself during the
        // checks.
        child.start("sleep", {"30"});
        // The process id is valid only once the child has started.
        QVERIFY(child.waitForStarted());
        const quint32 pid = quint32(child.processId());

        LinuxDesktopPlatform platform;
        bool found = false;
        for (const ProcessEntry &entry : platform.ProcessSnapshot()) {
            if (entry.processId == pid) {
                found = true;
                QCOMPARE(entry.exeName, QString("sleep"));
                QVERIFY(entry.ownedByUser);
            }
        }
        QVERIFY(found);

        // The id is right but the name is not, so nothing may be ended. Systems reuse ids, and the
        // name guards against hitting a later program with the same one.
        QVERIFY(!platform.TerminateProcess(pid, "ZqBrimle"));
        // Waiting 200 ms in vain shows that no signal arrived late.
        QVERIFY(!child.waitForFinished(200));
        QCOMPARE(child.state(), QProcess::Running);

        // The name is compared without regard to case.
        QVERIFY(platform.TerminateProcess(pid, "SLEEP"));
        // This wait also collects the ended child, so its id is gone when the last call tries it
        // again.
        QVERIFY(child.waitForFinished(5000));
        // QProcess reports a child ended by a signal as a crash.
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        QVERIFY(!platform.TerminateProcess(pid, "sleep"));
    }

    void onlyRealProcessIdsAreSignalled_data()
    {
        // kill() reads 0 and ids that turn negative in pid_t as process groups.
        QTest::addColumn<quint32>("id");
        QTest::addColumn<bool>("signalled");
        QTest::newRow("0: own process group") << quint32(0) << false;
        QTest::newRow("1") << quint32(1) << true;
        QTest::newRow("largest pid_t") << quint32(0x7fffffff) << true;
        // As a signed 32-bit number 0x80000000 is -2147483648, and 0xffffffff in the next row is
        // -1.
        QTest::newRow("INT_MIN") << quint32(0x80000000u) << false;
        QTest::newRow("-1: every process") << quint32(0xffffffffu) << false;
    }
    void onlyRealProcessIdsAreSignalled()
    {
        QFETCH(quint32, id);
        QFETCH(bool, signalled);
        // Only the check is called; no signal is sent to these ids.
        QCOMPARE(LinuxDesktopPlatform::IsProcessId(id), signalled);
    }

    void taskbarEntryFollowsTheWindowType()
    {
        LinuxDesktopPlatform platform;
        QDialog window;
        window.setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        platform.SetTaskbarEntryVisible(&window, false);
        // The entry is removed by turning the dialog into a tool window, while the other window
        // flags stay.
        QCOMPARE(window.windowType(), Qt::Tool);
        QVERIFY(window.windowFlags() & Qt::FramelessWindowHint);
        // Qt hides a widget when its window flags change, so the platform has to show it again.
        QVERIFY(window.isVisible());
        platform.SetTaskbarEntryVisible(&window, false); // twice: still restorable
        // The type to restore is the one from before the first removal. Had the second call stored
        // the current type, Qt::Tool would come back here.
        platform.SetTaskbarEntryVisible(&window, true);
        QCOMPARE(window.windowType(), Qt::Dialog);
        QCOMPARE(int(window.windowFlags()),
                 int(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint));
        QVERIFY(window.isVisible());

        // A window whose entry was never removed keeps its type.
        QWidget plain;
        const Qt::WindowType before = plain.windowType();
        platform.SetTaskbarEntryVisible(&plain, true);
        QCOMPARE(plain.windowType(), before);
        // A null window must be ignored; the test passes if the call returns.
        platform.SetTaskbarEntryVisible(nullptr, false);
    }

    void openUrlRefusesInvalidAddresses()
    {
        LinuxDesktopPlatform platform;
        QVERIFY(!platform.OpenUrl(QUrl()));
        // The bracket of the IPv6 address is never closed, so QUrl marks the address as invalid.
        QVERIFY(!platform.OpenUrl(QUrl("http://[::1")));
    }

    void showInFolder()
    {
        QTemporaryDir dir;
        // The blank in the name checks that the path stays in one piece.
        const QString file = dir.path() + "/a b.txt";
        QVERIFY(WriteFile(file, "x"));
        RecordingDesktopPlatform recording;
        QVERIFY(recording.ShowInFolder(file));
        // The recorder logs the request even though the file is missing and the answer is false.
        QVERIFY(!recording.ShowInFolder(dir.path() + "/gone.txt"));
        // Without a select call of its own, a platform opens the folder.
        QVERIFY(recording.IDesktopPlatform::ShowInFolder(file));
        // The base version ends up in the recorder's log as an "open" of the parent folder, not as
        // a third "show".
        QCOMPARE(recording.calls, (QStringList{"show " + file, "show " + dir.path() + "/gone.txt",
                                               "open " + QUrl::fromLocalFile(dir.path()).toString()}));
        // The Linux layer starts nothing for a file that is not there.
        LinuxDesktopPlatform platform;
        QVERIFY(!platform.ShowInFolder(dir.path() + "/gone.txt"));
        QVERIFY(!platform.ShowInFolder(QString()));
    }

    // The autostart entry lives under XDG_CONFIG_HOME: written whole, read back,
    // a path with blanks and quotes kept as one argument, removed.
    void autoStart_entryUnderXdgConfigHome()
    {
        QTemporaryDir config;
        const QByteArray before = qgetenv("XDG_CONFIG_HOME");
        // Set before the first autostart call, so the entry of the user running the test is not
        // touched. The old value is put back at the end.
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        LinuxDesktopPlatform platform;
        const QString path = config.path() + QStringLiteral("/autostart/ZqClient.desktop");
        QCOMPARE(LinuxDesktopPlatform::AutoStartPath(QStringLiteral("ZqClient")), path);
        QVERIFY(platform.AutoStartCommand(QStringLiteral("ZqClient")).isEmpty());

        // The autostart folder does not exist yet in the fresh config folder, so this call has to
        // create it.
        QVERIFY(platform.SetAutoStartCommand(QStringLiteral("ZqClient"), QStringLiteral("/opt/zq/ZqClient")));
        QCOMPARE(platform.AutoStartCommand(QStringLiteral("ZqClient")), QStringLiteral("/opt/zq/ZqClient"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray entry = file.readAll();
        QVERIFY(entry.startsWith("[Desktop Entry]\n"));
        // The line ends on both sides make sure that this is a whole line and not part of another
        // value.
        QVERIFY(entry.contains("\nType=Application\n"));
        file.close();

        const QString odd = QStringLiteral("/home/a b/\"q\"/100%/Zq$Client");
        QVERIFY(platform.SetAutoStartCommand(QStringLiteral("ZqClient"), odd));
        // Reading gives the escaped text, not the bare path. Blanks put the path in quotes, %
        // becomes %%, and a quote or $ gets a backslash, which is doubled because the entry's
        // string values escape backslashes too.
        QCOMPARE(platform.AutoStartCommand(QStringLiteral("ZqClient")),
                 QStringLiteral("\"/home/a b/\\\\\"q\\\\\"/100%%/Zq\\\\$Client\""));
        // A line break in the command would add a line of its own to the entry, here one that
        // hides it.
        QVERIFY(!platform.SetAutoStartCommand(QStringLiteral("ZqClient"), QStringLiteral("/x\nHidden=true")));
        // The name becomes part of the file path, so one that leads out of the autostart folder is
        // refused.
        QVERIFY(!platform.SetAutoStartCommand(QStringLiteral("../evil"), QStringLiteral("/x")));

        QVERIFY(platform.RemoveAutoStart(QStringLiteral("ZqClient")));
        QVERIFY(!QFileInfo::exists(path));
        // Removing an entry that is already gone counts as success.
        QVERIFY(platform.RemoveAutoStart(QStringLiteral("ZqClient")));
        QVERIFY(platform.AutoStartCommand(QStringLiteral("ZqClient")).isEmpty());
        qputenv("XDG_CONFIG_HOME", before);
    }
};

// The taskbar test shows real widgets, so a full application and a display platform are needed.
QTEST_MAIN(TestDesktop)
#include "tst_desktop.moc"
