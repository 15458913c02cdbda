#include "singleloginlock.h"

#include "BaseClass/utility.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestSingleLoginLock : public QObject
{
    Q_OBJECT

private slots:
    // The lock computes the client's shared data folder itself (it links Qt
    // Core only); a change on either side must show up here.
    void defaultFolderIsTheClientsAllUsersFolder()
    {
        QCOMPARE(SingleLoginLock::DefaultFolder(), Utility::GetAllUsersPath());
    }

    void defaultFolderIsCreatedOnFirstUse()
    {
        QDir(SingleLoginLock::DefaultFolder()).removeRecursively();
        SingleLoginLock tool;
        QVERIFY(tool.Acquire(QStringLiteral("ZqToolSievo")));
        QVERIFY(QFile::exists(SingleLoginLock::LockPath(SingleLoginLock::DefaultFolder(), "ZqToolSievo")));
        SingleLoginLock second;
        QVERIFY(!second.Acquire(QStringLiteral("ZqToolSievo")));
        tool.Release();
        QVERIFY(second.Acquire(QStringLiteral("ZqToolSievo")));
    }
};

QTEST_GUILESS_MAIN(TestSingleLoginLock)
#include "tst_singleloginlock.moc"
