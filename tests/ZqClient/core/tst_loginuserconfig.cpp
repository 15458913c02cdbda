/*
 * Checks how LoginUserConfig keeps one account's settings in a per-account INI file, and what it
 * keeps in memory only. The account id set on the object's UserBascInfo picks the folder, so the
 * tests set it before they write or read. Most tests save through one object, then look at the
 * result through a second object, through QSettings or as raw bytes, so that a value merely
 * remembered in memory can't pass for a saved one. The tests share one documents folder and stay
 * apart by using different ids. The last two tests need no file: they cover the server clock and
 * the hot key pair.
 */
#include "core/loginuserconfig.h"

#include "BaseClass/monotick.h"
#include "testclock.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

namespace {

// value(0) gives an empty string when the platform reports no documents location, where indexing
// an empty list would assert.
QString DocumentsFolder()
{
    return QStandardPaths::standardLocations(QStandardPaths::DocumentsLocation).value(0);
}

// Spells the folder layout out by hand instead of asking the class, so a change of layout in the
// class fails the path checks.
QString IniPathFor(const QString &id)
{
    return DocumentsFolder() + "/ZqClient Files/" + id + "/LoginUser.ini";
}

// The file's contents as QSettings sees them, group LOGINUSER only.
QVariantMap ReadGroup(const QString &path)
{
    QSettings s(path, QSettings::IniFormat);
    // The codec has to be set before the first key is read. Without it, Qt 5 takes unescaped bytes
    // in an INI file for Latin-1 and the Chinese font name would not compare equal.
    s.setIniCodec("UTF-8");
    QVariantMap out;
    s.beginGroup("LOGINUSER");
    // childKeys lists only the keys directly in the group. Each value becomes a string, so numbers
    // and switches are compared as the text they have in the file.
    for (const QString &key : s.childKeys())
        out.insert(key, s.value(key).toString());
    return out;
}

} // namespace

class TestLoginUserConfig : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before the other slots and skips them all if it fails, so no test writes a
    // file unless both checks pass.
    void initTestCase()
    {
        // Tests must run in the isolated HOME, never in the real user's documents.
        QVERIFY2(!qEnvironmentVariableIsEmpty("ZQ_TEST_ROOT"), "run through ctest");
        // Depends on the check above: every string starts with an empty prefix, so an unset
        // variable would let this one pass.
        QVERIFY(DocumentsFolder().startsWith(qEnvironmentVariable("ZQ_TEST_ROOT")));
    }

    // Sets only the id and three values that must stay out of the file, so the rest of what is
    // written is the record's defaults.
    void freshRecordSavesTheDefaults()
    {
        LoginUserConfig c;
        c.GetUserBascInfo()->SetZqId("888");
        c.SetUserPwd("s3cret-pw");
        c.SetHotKeyPair(67, 6);
        c.SetTarnelSever("10.0.0.1", 9000);
        QVERIFY(c.WriteConfig());

        const QString path = IniPathFor("888");
        QCOMPARE(c.GetUserDir(), DocumentsFolder() + "/ZqClient Files/888");
        QCOMPARE(c.GetIniPath(), path);
        QVERIFY(QFileInfo(path).isFile());
        QVERIFY(QFileInfo(DocumentsFolder() + "/ZqClient Files/888/data").isDir());

        QVariantMap expected{
            {"UserId", "888"},
            {"FriendGroupVer", "0"},
            {"FriendListVer", "0"},
            {"LotteryGroupVer", "0"},
            {"LotteryListVer", "0"},
            {"LotteryClassVer", "0"},
            {"AdPopVer", "0"},
            {"AdRoolVer", "0"},
            {"AdTitleVer", "0"},
            {"AdBroadVer", "0"},
            {"FontStyle", QString::fromUtf8("微软雅黑")},
            {"FontSize", "10"},
            {"FontBold", "false"},
            {"FontItalic", "false"},
            {"FontUnderLine", "false"},
            {"FontColor", "#454545"},
            {"SaveFilePath", ""},
            {"SaveAsFilePath", ""},
            {"ClientImagePath", ""},
            {"ClientTempPath", ""},
            {"IsRecodCloseState", "true"},
            {"IsMinTray", "true"},
            {"IsSaveChatToNative", "true"},
            {"IsOpenChatSound", "true"},
            {"IsOpenLotterySound", "true"},
            {"IsShake", "true"},
            {"IsWindowFront", "false"},
            {"IsTempSession", "false"},
            {"IsLotteryPop", "true"},
            {"IsStartAutoLogin", "false"},
            {"iSendMsgPattern", "0"},
            {"IsDelFile", "false"},
        };
        expected.insert("FriendListCount", "-1");
        // 32 keys in the list above plus FriendListCount. A map folds duplicate names into one
        // entry, so the count catches a name typed twice or left out.
        QCOMPARE(expected.size(), 33);
        QCOMPARE(ReadGroup(path), expected);

        // Nothing else lands in the file: no other group, no password,
        // no hot key, no server address.
        QSettings raw(path, QSettings::IniFormat);
        QCOMPARE(raw.childGroups(), QStringList{"LOGINUSER"});
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The raw bytes are searched because QSettings would undo any escaping on reading and hide
        // how the text is really stored.
        const QByteArray bytes = f.readAll();
        QVERIFY(!bytes.contains("s3cret-pw"));
        QVERIFY(!bytes.contains("10.0.0.1"));
        QVERIFY(bytes.contains(QString::fromUtf8("微软雅黑").toUtf8())); // UTF-8, not escaped
    }

    // Every value set here differs from the default that freshRecordSavesTheDefaults expects, so a
    // key that is not saved or not loaded shows up as its default. The version numbers run from 11
    // to 19 without a repeat, so two keys that were mixed up would show as well.
    void everyKeyRoundTrips()
    {
        LoginUserConfig w;
        w.GetUserBascInfo()->SetZqId("10086");
        w.SetFriendGroupVer(11);
        w.SetFriendListVer(12);
        w.SetLotteryGroupVer(13);
        w.SetLotteryListVer(14);
        w.SetLotteryClassVer(15);
        w.SetAdPopVer(16);
        w.SetAdRoolVer(17);
        w.SetAdTitleVer(18);
        w.SetAdBroadVer(19);
        w.SetFontStyle(QString::fromUtf8("宋体"));
        w.SetFontSize(14);
        w.SetFontBold(true);
        w.SetFontItalic(true);
        w.SetFontUnderLine(true);
        w.SetFontColor("#ff0080");
        w.SetSaveFilePath(QString::fromUtf8("/数据/接收 文件"));
        // The paths carry characters with a meaning in INI files: a semicolon starts a comment, a
        // comma splits a value into a list, and quotes delimit a string. Each must come back as
        // plain text.
        w.SetSaveAsFilePath(QString::fromUtf8("/另存为;a=b"));
        w.SetClientImagePath(QString::fromUtf8("/图片,逗号"));
        w.SetClientTempPath(QString::fromUtf8("/临时\"引号\""));
        w.SetIsRecodCloseState(false);
        w.SetIsMinTray(false);
        w.SetIsSaveChatToNative(false);
        w.SetIsOpenChatSound(false);
        w.SetIsOpenLotterySound(false);
        w.SetIsShake(false);
        w.SetIsWindowFront(true);
        w.SetIsTempSession(true);
        w.SetIsLotteryPop(false);
        w.SetIsStartAutoLogin(true);
        w.SetSendMsgPattern(1);
        w.SetIsDelFile(true);
        QVERIFY(w.WriteConfig());

        LoginUserConfig r;
        // The id comes first, because ReadConfig finds the file through it.
        r.GetUserBascInfo()->SetZqId("10086");
        r.ReadConfig();
        QCOMPARE(r.GetUserBascInfo()->GetZqId(), QString("10086"));
        QCOMPARE(r.GetFriendGroupVer(), 11);
        QCOMPARE(r.GetFriendListVer(), 12);
        QCOMPARE(r.GetLotteryGroupVer(), 13);
        QCOMPARE(r.GetLotteryListVer(), 14);
        QCOMPARE(r.GetLotteryClassVer(), 15);
        QCOMPARE(r.GetAdPopVer(), 16);
        QCOMPARE(r.GetAdRoolVer(), 17);
        QCOMPARE(r.GetAdTitleVer(), 18);
        QCOMPARE(r.GetAdBroadVer(), 19);
        QCOMPARE(r.GetFontStyle(), QString::fromUtf8("宋体"));
        QCOMPARE(r.GetFontSize(), 14);
        QVERIFY(r.GetFontBold());
        QVERIFY(r.GetFontItalic());
        QVERIFY(r.GetFontUnderLine());
        QCOMPARE(r.GetFontColor(), QString("#ff0080"));
        QCOMPARE(r.GetSaveFilePath(), QString::fromUtf8("/数据/接收 文件"));
        QCOMPARE(r.GetSaveAsFilePath(), QString::fromUtf8("/另存为;a=b"));
        QCOMPARE(r.GetClientImagePath(), QString::fromUtf8("/图片,逗号"));
        QCOMPARE(r.GetClientTempPath(), QString::fromUtf8("/临时\"引号\""));
        QVERIFY(!r.GetIsRecodCloseState());
        QVERIFY(!r.GetIsMinTray());
        QVERIFY(!r.GetIsSaveChatToNative());
        QVERIFY(!r.GetIsOpenChatSound());
        QVERIFY(!r.GetIsOpenLotterySound());
        QVERIFY(!r.GetIsShake());
        QVERIFY(r.GetIsWindowFront());
        QVERIFY(r.GetIsTempSession());
        QVERIFY(!r.GetIsLotteryPop());
        QVERIFY(r.GetIsStartAutoLogin());
        QCOMPARE(r.GetSendMsgPattern(), 1);
        QVERIFY(r.GetIsDelFile());
    }

    // A hand-written file mixes good, unusable and absent keys. Only the good ones may change the
    // record; the others leave what it held before the read.
    void missingOrBadKeysKeepTheRecord()
    {
        const QString dir = DocumentsFolder() + "/ZqClient Files/777";
        QVERIFY(QDir().mkpath(dir));
        QFile f(dir + "/LoginUser.ini");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[LOGINUSER]\nFontSize=12\nFriendListVer=abc\nIsMinTray=maybe\nIsLotteryPop=false\n");
        f.close();

        LoginUserConfig c;
        c.GetUserBascInfo()->SetZqId("777");
        // These two are moved off their defaults, true and 0, before the read. Afterwards false
        // and 5 can only be the record's own values, not defaults put back, nor the 0 that a
        // failed number conversion returns.
        c.SetIsShake(false);
        c.SetFriendListVer(5);
        c.ReadConfig();
        QCOMPARE(c.GetFontSize(), 12);
        QVERIFY(!c.GetIsLotteryPop());
        QVERIFY(!c.GetIsShake());          // key missing
        QCOMPARE(c.GetFriendListVer(), 5); // not a number
        QVERIFY(c.GetIsMinTray());         // not a switch
        QCOMPARE(c.GetUserBascInfo()->GetZqId(), QString("777"));
    }

    // Two objects stand for two windows of one account. The first saves true for both switches and
    // never calls ReadConfig, so the false it reports at the end must come from the other's save.
    void switchGettersSeeAnotherWindowsSave()
    {
        LoginUserConfig mine;
        mine.GetUserBascInfo()->SetZqId("555");
        QVERIFY(mine.WriteConfig());

        LoginUserConfig other;
        other.GetUserBascInfo()->SetZqId("555");
        other.SetIsMinTray(false);
        other.SetIsRecodCloseState(false);
        QVERIFY(other.WriteConfig());

        QVERIFY(!mine.GetIsMinTray());
        QVERIFY(!mine.GetIsRecodCloseState());
    }

    void failedWriteIsReported()
    {
        // A folder where the file should be: nothing can be written there.
        QVERIFY(QDir().mkpath(DocumentsFolder() + "/ZqClient Files/444/LoginUser.ini"));
        LoginUserConfig c;
        c.GetUserBascInfo()->SetZqId("444");
        QVERIFY(!c.WriteConfig());
    }

    void namedKeysLeaveTheOtherKeys()
    {
        LoginUserConfig other;
        other.GetUserBascInfo()->SetZqId("556");
        other.SetFontSize(14);
        other.SetSaveAsFilePath("/old");
        QVERIFY(other.WriteConfig());

        // A stale record writes only what it names, never its own FontSize.
        LoginUserConfig mine;
        // This record still holds the default FontSize of 10 while the file says 14. Writing the
        // whole record would put 10 back.
        mine.GetUserBascInfo()->SetZqId("556");
        QVERIFY(mine.WriteKeys({{"SaveAsFilePath", QString("/tmp/下载 it's")}, {"LotteryListVer", 7}}));
        const QVariantMap keys = ReadGroup(IniPathFor("556"));
        QCOMPARE(keys.value("SaveAsFilePath").toString(), QString("/tmp/下载 it's"));
        QCOMPARE(keys.value("LotteryListVer").toString(), QString("7"));
        QCOMPARE(keys.value("FontSize").toString(), QString("14"));
        QCOMPARE(mine.GetSaveAsFilePath(), QString()); // the record itself is unchanged
        QVERIFY(mine.WriteKey("IsShake", false));
        QCOMPARE(ReadGroup(IniPathFor("556")).value("IsShake").toString(), QString("false"));
    }

    void namedKeyWriteFailuresAreReported_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("key");
        // Id 444 fails because of its path, id 557 because of the key name. A slash in a QSettings
        // key means a group, so such a name would land outside LOGINUSER.
        QTest::newRow("file is a folder") << "444"
                                          << "IsShake";
        QTest::newRow("empty name") << "557"
                                    << "";
        QTest::newRow("group in name") << "557"
                                       << "OTHER/IsShake";
        QTest::newRow("backslash in name") << "557"
                                           << "OTHER\\IsShake";
    }
    void namedKeyWriteFailuresAreReported()
    {
        QFETCH(QString, id);
        QFETCH(QString, key);
        // mkpath also succeeds when the folder is already there, so this works alone or after
        // failedWriteIsReported.
        QVERIFY(QDir().mkpath(DocumentsFolder() + "/ZqClient Files/444/LoginUser.ini"));
        LoginUserConfig c;
        c.GetUserBascInfo()->SetZqId(id);
        QVERIFY(!c.WriteKey(key, 1));
        if (id == "557") {
            QSettings s(IniPathFor(id), QSettings::IniFormat);
            // allKeys descends into groups, so a key stored under OTHER would be found too. Id 444
            // is left out since its path is a folder.
            QVERIFY(s.allKeys().isEmpty());
        }
    }

    void unsafeAccountIdsTouchNoFile_data()
    {
        QTest::addColumn<QString>("id");
        QTest::newRow("empty") << "";
        QTest::newRow("dot dot") << "..";
        QTest::newRow("climbs out") << "../../evil";
        QTest::newRow("slash") << "a/b";
        QTest::newRow("backslash") << "a\\b";
    }
    void unsafeAccountIdsTouchNoFile()
    {
        QFETCH(QString, id);
        const QString root = DocumentsFolder() + "/ZqClient Files";
        LoginUserConfig c;
        c.GetUserBascInfo()->SetZqId(id);
        // 99 is not the default of 10, so the last check can tell an untouched record from a reset
        // one.
        c.SetFontSize(99);
        // Must stand before the call that warns. An expected message that never arrives fails the
        // test, so the write and the read each have to give their own warning.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no per-user folder"));
        QVERIFY(!c.WriteConfig());
        QVERIFY(c.GetUserDir().isEmpty());
        // Where an empty id would put the file, with no account folder in between.
        QVERIFY(!QFile::exists(root + "/LoginUser.ini"));
        QVERIFY(!QFile::exists(DocumentsFolder() + "/evil"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no per-user folder"));
        c.ReadConfig();
        QCOMPARE(c.GetFontSize(), 99);
    }

    void currentServerTimeAcrossTickWrap()
    {
        // The real clock comes back however the test ends.
        TestClock clock(0xFFFFF000u);
        LoginUserConfig c;
        c.SetServerTime(1700000000u);
        // The server time and the tick belong together: the current time is the first plus the
        // ticks passed since the second.
        c.SetServerTimeTick(MonoTick::Now());
        QCOMPARE(c.GetCurrentServerTime(), 1700000000u);
        clock.Advance(0x2000 + 999); // 9191 ms later, past the 32-bit wrap
        // The clock started 4096 ms before the wrap and now stands at 9191 - 4096 = 5095. The
        // 32-bit unsigned difference is still 9191 ms, which counts as 9 whole seconds; the
        // remaining 191 ms are dropped.
        QCOMPARE(c.GetCurrentServerTime(), 1700000009u);
    }

    void hotKeyPairIsKeptInMemory()
    {
        LoginUserConfig c;
        // Start values that are not 0, so the zeros checked below must have been written by the
        // call.
        int key = -1;
        quint32 mods = 99;
        c.GetHotKeyPair(&key, &mods);
        QCOMPARE(key, 0);
        QCOMPARE(mods, 0u);
        c.SetHotKeyPair(0x43, 0x6);
        // Either pointer may be null when the caller wants just one half of the pair.
        c.GetHotKeyPair(&key, nullptr);
        c.GetHotKeyPair(nullptr, &mods);
        QCOMPARE(key, 0x43);
        QCOMPARE(mods, 0x6u);
    }
};

QTEST_GUILESS_MAIN(TestLoginUserConfig)
#include "tst_loginuserconfig.moc"
