#include "dialogstartfolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Where the file dialogs open: a folder that exists, the home folder in
// place of one that does not. The test's home is a temporary folder.
class TestDialogStartFolder : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;

private slots:
    void existing_data()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("there")));
        QFile file(m_dir.filePath(QStringLiteral("a file")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("kept");
        QTest::newRow("an existing folder") << m_dir.filePath(QStringLiteral("there")) << true;
        QTest::newRow("a missing folder") << m_dir.filePath(QStringLiteral("Pictures")) << false;
        QTest::newRow("a file") << m_dir.filePath(QStringLiteral("a file")) << false;
        QTest::newRow("empty") << QString() << false;
    }

    void existing()
    {
        QFETCH(QString, folder);
        QFETCH(bool, kept);
        const QString home = QDir::homePath();
        QVERIFY(QFileInfo(home).isDir());
        QCOMPARE(DialogStartFolder::Existing(folder), kept ? folder : home);
        QCOMPARE(DialogStartFolder::FileIn(folder, QStringLiteral("Zq")),
                 QDir(kept ? folder : home).filePath(QStringLiteral("Zq")));
    }

    // A standard location is taken only once it exists.
    void standardLocation()
    {
        const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        QVERIFY(pictures.startsWith(QDir::homePath()));
        QVERIFY(!QFileInfo::exists(pictures));
        QCOMPARE(DialogStartFolder::Of(QStandardPaths::PicturesLocation), QDir::homePath());
        QVERIFY(QDir().mkpath(pictures));
        QCOMPARE(DialogStartFolder::Of(QStandardPaths::PicturesLocation), pictures);
        QVERIFY(QDir(pictures).removeRecursively());
    }
};

QTEST_GUILESS_MAIN(TestDialogStartFolder)
#include "tst_dialogstartfolder.moc"
