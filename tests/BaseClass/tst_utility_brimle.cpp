/*
 * Exercises the ini-backed getters and path lookups of Utility against a fresh temporary folder
 * for each test function. Utility is reached through static calls, so the folder and the documents
 * lookup are overrides shared by the whole process: init() points it at the new folder and
 * cleanup() takes both overrides back. Store() and StoredValue() open the same ini file
 * independently, so a test can plant a value or check what a getter left on disk.
 */
#include "utility.h"

#include <QtTest>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

// The room client's settings in "Brimle.ini" and the documents folder.
class TestUtilityBrimle : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> m_appDir;

    QString IniPath() const { return m_appDir->filePath(QStringLiteral("Brimle.ini")); }
    QVariant StoredValue(const QString &key) const
    {
        // A short-lived QSettings per call: the one in Store() writes its change out when it is
        // destroyed, before the getter under test runs.
        QSettings ini(IniPath(), QSettings::IniFormat);
        ini.setIniCodec("UTF-8");
        return ini.value(key);
    }
    void Store(const QString &key, const QString &value)
    {
        QSettings ini(IniPath(), QSettings::IniFormat);
        ini.setIniCodec("UTF-8");
        ini.setValue(key, value);
    }

private slots:
    void init()
    {
        // Assigning the new folder destroys the previous QTemporaryDir, which removes its files,
        // so no ini file carries over.
        m_appDir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_appDir->isValid());
        Utility::SetAppDirPathForTest(m_appDir->path());
    }
    void cleanup()
    {
        // Runs after a failed test function too, so an override cannot leak into the next one.
        Utility::SetAppDirPathForTest(QString());
        Utility::SetDocumentsLocationsForTest(nullptr);
    }

    void missingFileIsCreatedWithTheDefault_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plan") << "CREATE/PlanUrl" << QString::fromUtf8(Utility::kDefaultPlanUrl);
        QTest::newRow("show plan") << "CREATE/ShowPlanUrl" << QString::fromUtf8(Utility::kDefaultShowPlanUrl);
        QTest::newRow("magic face") << "MAGICFACE/MagicFaceStartTime"
                                    << "120000";
    }
    void missingFileIsCreatedWithTheDefault()
    {
        QFETCH(QString, key);
        QFETCH(QString, expected);
        // Proves that the getter below creates the file, not the set-up.
        QVERIFY(!QFile::exists(IniPath()));
        QString got;
        // The number is turned into text so that all rows share one expected column.
        if (key == QLatin1String("CREATE/PlanUrl"))
            got = Utility::GetPlanUrl();
        else if (key == QLatin1String("CREATE/ShowPlanUrl"))
            got = Utility::GetShowPlanUrl();
        else
            got = QString::number(Utility::GetMagicFaceStartTime());
        QCOMPARE(got, expected);
        QVERIFY(QFile::exists(IniPath()));
        QCOMPARE(StoredValue(key).toString(), expected);
    }

    void defaultsAreUsableTemplates()
    {
        // The plan issues fill these in; a bare host name would never load.
        QVERIFY(Utility::GetPlanUrl().startsWith(QLatin1String("http://")));
        QVERIFY(Utility::GetPlanUrl().contains(QLatin1String("@@@@")));
        const QString show = Utility::GetShowPlanUrl();
        QVERIFY(show.contains(QLatin1String("%1")) && show.contains(QLatin1String("%2")) &&
                show.contains(QLatin1String("%3")));
    }

    void existingValuesAreReturnedAsStored()
    {
        // A key that is present wins over the default, even with nothing in it.
        Store(QStringLiteral("CREATE/PlanUrl"), QString());
        Store(QStringLiteral("CREATE/ShowPlanUrl"), QStringLiteral("http://plans.example/%1/%2/%3"));
        Store(QStringLiteral("MAGICFACE/MagicFaceStartTime"), QStringLiteral("30000"));
        QCOMPARE(Utility::GetPlanUrl(), QString());
        QCOMPARE(StoredValue(QStringLiteral("CREATE/PlanUrl")).toString(), QString());
        QCOMPARE(Utility::GetShowPlanUrl(), QStringLiteral("http://plans.example/%1/%2/%3"));
        QCOMPARE(Utility::GetMagicFaceStartTime(), 30000);
    }

    void editTakesEffectOnTheNextRead()
    {
        // This first read also writes 120000 to the new file; Store() then replaces it, and text
        // that is no number reads as 0, not as the default.
        QCOMPARE(Utility::GetMagicFaceStartTime(), 120000);
        Store(QStringLiteral("MAGICFACE/MagicFaceStartTime"), QStringLiteral("abc"));
        QCOMPARE(Utility::GetMagicFaceStartTime(), 0);
    }

    void readOnlyFolderStillGivesTheDefault()
    {
        QFile::setPermissions(m_appDir->path(), QFile::ReadOwner | QFile::ExeOwner);
        const int value = Utility::GetMagicFaceStartTime();
        // Restored before the comparison, because a failing QCOMPARE returns at once and would
        // leave a folder that cannot be emptied.
        QFile::setPermissions(m_appDir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(value, 120000);
    }

    void documentsFolder()
    {
        Utility::SetDocumentsLocationsForTest([] { return QStringList{"/home/u/Documents", "/other"}; });
        QCOMPARE(Utility::GetUserDocLocPath(), QStringLiteral("/home/u/Documents"));

        Utility::SetDocumentsLocationsForTest([] { return QStringList(); });
        // Must precede the call that logs; the test also fails if the message never comes.
        QTest::ignoreMessage(QtDebugMsg, "tmpList count is Empty");
        QCOMPARE(Utility::GetUserDocLocPath(), QString());

        // With no override the lookup falls back to the real one, expected under the home folder.
        Utility::SetDocumentsLocationsForTest(nullptr);
        QCOMPARE(Utility::GetUserDocLocPath(), QDir::homePath() + QStringLiteral("/Documents"));
    }

    void imagesPathIsTheProgramImagesFolder()
    {
        QCOMPARE(Utility::GetImagesPath(), m_appDir->path() + QStringLiteral("/images"));
    }
};

QTEST_GUILESS_MAIN(TestUtilityBrimle)
#include "tst_utility_brimle.moc"
