/*
 * Checks how ZqRoomBaseInfo takes its state from a list of 21 start arguments and how it shares a
 * LoginUser.ini with LoginUserConfig. Many tests change a copy of one standard argument list, pass
 * it to FillFromArguments() and read the result back through the getters. The settings tests go on
 * through ReadFontConfig(), a setter and WriteFontConfig() to the file on disk. The user id has to
 * be set before any of the file steps, since it is a part of the path. The documents folder and
 * the tick source are static hooks that outlive a test object, so they are put back after a test.
 */
#include "core/zqroombaseinfo.h"

#include "core/loginuserconfig.h"

#include "BaseClass/monotick.h"
#include "BaseClass/utility.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The 21 start arguments as ZqClient hands them over.
QStringList StartArguments()
{
    // The position alone gives an entry its meaning, and the tests patch entries by index: 0 is
    // the user id, 1 the room id, 3 the room port, 4 the room name, 6 the notice, 12 the nickname
    // and 16 the Tarnel address. Inserting an entry here would shift those indexes in the tests
    // below.
    return {"100200300", "8001", "10.0.0.5", "9000", "彩票之家", "7",    "公告",
            "1",         "2",    "0",        "0",    "12",       "小明", "0",
            "3",         "0",    "10.0.0.6", "9100", "10.0.0.7", "9200", "55"};
}

} // namespace

// QtTest runs init() and cleanup() around every test slot and, for a slot with a _data() partner,
// around every row, so no row sees files or hooks of the one before.
class TestZqRoomBaseInfo : public QObject
{
    Q_OBJECT
private:
    // Replaced by the next init(), which also deletes the folder of the test before.
    std::unique_ptr<QTemporaryDir> m_docs;

    // Builds the expected path by hand instead of asking GetIniPath(), so that a wrong path in the
    // class shows up as a difference.
    QString UserIni(const QString &id) const
    {
        return m_docs->path() + QStringLiteral("/ZqClient Files/") + id + QStringLiteral("/LoginUser.ini");
    }
    // Opens the file anew on each call, so the value is the one on disk. A missing key gives an
    // invalid QVariant, which toBool() turns into false and toString() into an empty string.
    QVariant IniValue(const QString &path, const char *key) const
    {
        QSettings s(path, QSettings::IniFormat);
        // Has to come before the first value is read: without it QSettings in Qt 5 would take the
        // UTF-8 bytes of a font name such as 微软雅黑 for Latin-1.
        s.setIniCodec("UTF-8");
        return s.value(QStringLiteral("LOGINUSER/") + QLatin1String(key));
    }

private slots:
    void init()
    {
        m_docs = std::make_unique<QTemporaryDir>();
        QVERIFY(m_docs->isValid());
        // The hook keeps its own copy of the path and so does not reach into m_docs when it is
        // called.
        const QString docs = m_docs->path();
        Utility::SetDocumentsLocationsForTest([docs] { return QStringList{docs}; });
    }
    // QtTest calls this after a failed test too. That matters for the tick hook, whose lambda
    // refers to a local variable of the test that set it.
    void cleanup()
    {
        Utility::SetDocumentsLocationsForTest(nullptr);
        MonoTick::SetSourceForTest(nullptr);
    }

    void fillsTheArgumentTable()
    {
        ZqRoomBaseInfo info;
        QVERIFY(info.FillFromArguments(StartArguments()));
        QCOMPARE(info.GetUserZqId(), QStringLiteral("100200300"));
        QCOMPARE(info.GetRoomId(), 8001);
        QCOMPARE(info.GetRoomIP(), QStringLiteral("10.0.0.5"));
        QCOMPARE(info.GetRoomPort(), 9000);
        QCOMPARE(info.GetRoomName(), QStringLiteral("彩票之家"));
        QCOMPARE(info.GetRoomHeadPic(), 7);
        QCOMPARE(info.GetRoomPubNote(), QStringLiteral("公告"));
        QCOMPARE(info.GetUserRole(), 1);
        QCOMPARE(info.GetRoomType(), 2);
        QCOMPARE(info.GetUserHeadPic(), 12);
        QCOMPARE(info.GetUserNickName(), QStringLiteral("小明"));
        QCOMPARE(info.GetUserBalance(), 0);
        QCOMPARE(info.GetRoomLevel(), 3);
        QCOMPARE(info.GetUserState(), 0);
        QCOMPARE(info.GetTarnelIP(), QStringLiteral("10.0.0.6"));
        QCOMPARE(info.GetTarnelPort(), 9100);
        QCOMPARE(info.GetFlashIP(), QStringLiteral("10.0.0.7"));
        QCOMPARE(info.GetFlashPort(), 9200);
        QCOMPARE(info.GetRoomBadgeNumber(), 55);
        // Neither the introduction nor the server time is among the arguments: the first has a
        // default text, the second stays 0 until SetServerTime().
        QCOMPARE(info.GetRoomIntro(), QStringLiteral("暂无简介"));
        QCOMPARE(info.GetServerTime(), 0u);
    }

    void wrongCountChangesNothing_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("20") << 20;
        QTest::newRow("22") << 22;
        QTest::newRow("0") << 0;
    }
    void wrongCountChangesNothing()
    {
        QFETCH(int, count);
        QStringList args = StartArguments();
        // At most one of the two loops runs: 20 drops the last entry, 22 appends a "1", and 0
        // empties the list.
        while (args.size() > count)
            args.removeLast();
        while (args.size() < count)
            args << QStringLiteral("1");
        ZqRoomBaseInfo info;
        QVERIFY(!info.FillFromArguments(args));
        QCOMPARE(info.GetUserZqId(), QString());
        QCOMPARE(info.GetRoomId(), 0);
    }

    // Two spellings stand for a double quote in text arguments: the letters b0 and the character
    // U+3062. In "abb0c" the b0 begins at the third character, which leaves ab"c.
    void quotesInTextArguments_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("stored");
        QTest::newRow("room name b0") << 4 << "abb0c"
                                      << "ab\"c";
        QTest::newRow("room name old quote") << 4 << QString::fromUtf8("ab\u3062c") << "ab\"c";
        QTest::newRow("both forms") << 4 << QString::fromUtf8("b0x\u3062") << "\"x\"";
        QTest::newRow("note") << 6 << "sayb0hib0"
                              << "say\"hi\"";
        // The decoding cannot tell an encoded quote from a b0 the user typed, so the nickname
        // "ab0" comes out as a".
        QTest::newRow("typed b0 in nick") << 12 << "ab0"
                                          << "a\"";
        QTest::newRow("address not decoded") << 16 << "b0.1"
                                             << "b0.1";
    }
    void quotesInTextArguments()
    {
        QFETCH(int, index);
        QFETCH(QString, argument);
        QFETCH(QString, stored);
        QStringList args = StartArguments();
        args[index] = argument;
        ZqRoomBaseInfo info;
        QVERIFY(info.FillFromArguments(args));
        // Picks the getter that belongs to the patched index; the last branch serves index 16, the
        // Tarnel address.
        const QString got = index == 4    ? info.GetRoomName()
                            : index == 6  ? info.GetRoomPubNote()
                            : index == 12 ? info.GetUserNickName()
                                          : info.GetTarnelIP();
        QCOMPARE(got, stored);
    }

    void unusedAndBadNumbers()
    {
        ZqRoomBaseInfo reference;
        QVERIFY(reference.FillFromArguments(StartArguments()));
        QStringList args = StartArguments();
        // Entries 9 and 10 may hold anything: text there neither fails the call nor disturbs the
        // neighbouring fields.
        args[9] = QStringLiteral("abc");
        args[10] = QStringLiteral("x");
        ZqRoomBaseInfo info;
        QVERIFY(info.FillFromArguments(args));
        QCOMPARE(info.GetRoomId(), reference.GetRoomId());
        QCOMPARE(info.GetUserRole(), reference.GetUserRole());
        QCOMPARE(info.GetRoomType(), reference.GetRoomType());
        QCOMPARE(info.GetUserHeadPic(), reference.GetUserHeadPic());

        // The same object is filled a second time. A number that does not parse as a whole becomes
        // 0 while the call still succeeds, so "12ab" gives neither 12 nor the 8001 of the first
        // fill.
        args[1] = QStringLiteral("12ab");
        args[3] = QString();
        QVERIFY(info.FillFromArguments(args));
        QCOMPARE(info.GetRoomId(), 0);
        QCOMPARE(info.GetRoomPort(), 0);
    }

    void emptyNickNameBecomesTheUserId()
    {
        QStringList args = StartArguments();
        args[12] = QString();
        ZqRoomBaseInfo info;
        QVERIFY(info.FillFromArguments(args));
        QCOMPARE(info.GetUserNickName(), QStringLiteral("100200300"));
        info.SetUserZqId(QStringLiteral("other"));
        QCOMPARE(info.GetUserNickName(), QStringLiteral("100200300")); // stored by the first call
    }

    // Unlike the nickname, the substitute is worked out at each read, so it follows a later change
    // of the room id from 8001 to 9.
    void emptyRoomNameGivesTheRoomId()
    {
        QStringList args = StartArguments();
        args[4] = QString();
        ZqRoomBaseInfo info;
        QVERIFY(info.FillFromArguments(args));
        QCOMPARE(info.GetRoomName(), QStringLiteral("8001"));
        info.SetRoomId(9);
        QCOMPARE(info.GetRoomName(), QStringLiteral("9")); // nothing stored
    }

    void roleLimits()
    {
        ZqRoomBaseInfo info;
        QCOMPARE(info.GetRoleTypeLimits(3), (RoleLimits{0, 0}));
        info.SetRoleTypeLimits(1, RoleLimits{1, 0x4c});
        // The second call replaces the entry as a whole. Bit 0x08 is already contained in 0x4c, so
        // joining the two with OR would have left 0x4c.
        info.SetRoleTypeLimits(1, RoleLimits{1, 0x08});
        QCOMPARE(info.GetRoleTypeLimits(1), (RoleLimits{1, 0x08}));
        QCOMPARE(info.GetRoleTypeLimits(2), (RoleLimits{0, 0}));
    }

    void initialValues()
    {
        // A fixed clock passed to the constructor makes the creation time predictable. Filling the
        // arguments afterwards leaves that time as it was.
        const QDateTime start(QDate(2014, 5, 6), QTime(7, 8, 9));
        ZqRoomBaseInfo info([start] { return start; });
        QCOMPARE(info.GetRoomCreateTime(), QStringLiteral("2014-05-06 07:08:09"));
        QCOMPARE(info.GetFlashLotteryKind(), 100);
        QCOMPARE(info.GetFlashId(), 0);
        QCOMPARE(info.GetManagerCount(), 0);
        info.SetManagerCount(4);
        QCOMPARE(info.GetManagerCount(), 4);
        QVERIFY(info.FillFromArguments(StartArguments()));
        QCOMPARE(info.GetRoomCreateTime(), QStringLiteral("2014-05-06 07:08:09"));
    }

    void serverTimeAcrossTheTickWrap()
    {
        quint32 tick = 0xFFFFF000u;
        MonoTick::SetSourceForTest([&tick] { return tick; });
        ZqRoomBaseInfo info;
        QVERIFY(info.FillFromArguments(StartArguments()));
        QCOMPARE(info.GetServerTimeTick(), 0xFFFFF000u);
        info.SetServerTime(1400000000u);
        // 4096 ms remain up to the wrap and 4596 follow it. Unsigned 32-bit subtraction gives the
        // sum of 8692 in spite of the wrap, and the whole seconds in it are 8; rounding would give
        // 9.
        tick = 0x00001000u + 500u; // 8692 ms later, past the wrap
        QCOMPARE(info.GetCurrentServerTime(), 1400000008u);
    }

    void userFilesPath()
    {
        ZqRoomBaseInfo info;
        QVERIFY(info.FillFromArguments(StartArguments()));
        QCOMPARE(info.GetUserFilesPath(), m_docs->path() + QStringLiteral("/ZqClient Files/100200300"));

        Utility::SetDocumentsLocationsForTest([] { return QStringList(); });
        // An expected message must be announced before the call that prints it, and QtTest fails
        // the test if it does not come. With no documents folder the base is empty, and the path
        // starts at "/ZqClient Files".
        QTest::ignoreMessage(QtDebugMsg, "tmpList count is Empty");
        QCOMPARE(info.GetUserFilesPath(), QStringLiteral("/ZqClient Files/100200300"));
    }

    void userFilesPathWithTheRealDocuments()
    {
        Utility::SetDocumentsLocationsForTest(nullptr);
        ZqRoomBaseInfo info;
        info.SetUserZqId(QStringLiteral("42"));
        // The test runs with its own HOME; the documents folder lies in it.
        QCOMPARE(info.GetUserFilesPath(), QDir::homePath() + QStringLiteral("/Documents/ZqClient Files/42"));
    }

    void fontDefaultsWithoutASettingsFile()
    {
        ZqRoomBaseInfo info;
        QVERIFY(info.FillFromArguments(StartArguments()));
        info.ReadFontConfig();
        QCOMPARE(info.GetFontStyle(), QStringLiteral("微软雅黑"));
        QCOMPARE(info.GetFontSize(), 10);
        QCOMPARE(info.GetFontColor(), QStringLiteral("#454545"));
        QVERIFY(!info.GetFontBold());
        QVERIFY(!info.GetFontItalic());
        QVERIFY(!info.GetFontUnderLine());
        QCOMPARE(info.GetSendMsgPattern(), 0);
        QCOMPARE(info.GetIniPath(), UserIni(QStringLiteral("100200300")));
        // Reading the settings must not create the file; it appears with the first write.
        QVERIFY(!QFile::exists(info.GetIniPath()));
    }

    void firstChangeWritesAllSevenKeys()
    {
        ZqRoomBaseInfo info;
        QVERIFY(info.FillFromArguments(StartArguments()));
        info.ReadFontConfig();
        info.SetFontBold(true);
        QVERIFY(info.WriteFontConfig());
        const QString ini = UserIni(QStringLiteral("100200300"));
        QCOMPARE(IniValue(ini, "FontStyle").toString(), QStringLiteral("微软雅黑"));
        QCOMPARE(IniValue(ini, "FontSize").toInt(), 10);
        QCOMPARE(IniValue(ini, "FontBold").toBool(), true);
        // Compared as text because toBool() would also give false for a key that was never
        // written.
        QCOMPARE(IniValue(ini, "FontItalic").toString(), QStringLiteral("false"));
        QCOMPARE(IniValue(ini, "FontUnderLine").toString(), QStringLiteral("false"));
        QCOMPARE(IniValue(ini, "FontColor").toString(), QStringLiteral("#454545"));
        QCOMPARE(IniValue(ini, "iSendMsgPattern").toInt(), 0);
    }

    // ZqClient's own writer makes the file, so the key names cannot drift apart.
    void sharesTheKeysWithZqClient()
    {
        LoginUserConfig client;
        // The id comes first because MakeIniPath() needs it to find the user's folder.
        client.GetUserBascInfo()->SetZqId(QStringLiteral("100200300"));
        QVERIFY(client.MakeIniPath());
        client.SetFontSize(14);
        client.SetFontStyle(QStringLiteral("宋体"));
        client.SetSendMsgPattern(1);
        QVERIFY(client.WriteConfig());

        ZqRoomBaseInfo info;
        QVERIFY(info.FillFromArguments(StartArguments()));
        info.ReadFontConfig();
        QCOMPARE(info.GetFontSize(), 14);
        QCOMPARE(info.GetFontStyle(), QStringLiteral("宋体"));
        QCOMPARE(info.GetSendMsgPattern(), 1);

        // ZqClient changes the size while the room is open; the room changes the colour.
        client.SetFontSize(18);
        // The room object still holds the size 14 it read earlier. Its own write below must leave
        // the 18 in the file, so it may not write back values that it did not change itself.
        QVERIFY(client.WriteConfig());
        info.SetFontColor(QStringLiteral("#ff0000"));
        QVERIFY(info.WriteFontConfig());

        // A fresh object is used because client already has 18 in memory and would prove nothing
        // about the file.
        LoginUserConfig reread;
        reread.GetUserBascInfo()->SetZqId(QStringLiteral("100200300"));
        QVERIFY(reread.MakeIniPath());
        reread.ReadConfig();
        QCOMPARE(reread.GetFontSize(), 18);
        QCOMPARE(reread.GetFontColor(), QStringLiteral("#ff0000"));
        QCOMPARE(reread.GetSendMsgPattern(), 1);
        QCOMPARE(reread.GetFontStyle(), QStringLiteral("宋体"));
    }

    // Only an account number names a user folder: any other id is refused by
    // the arguments, gives no folder and writes no settings file.
    void userIdNamesAFolderOnlyAsAnAccountNumber_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("plain");
        QTest::newRow("one digit") << "7" << true;
        // Twelve digits is the longest id accepted here, and the leading zeros must survive, so
        // the id is handled as text and not as a number.
        QTest::newRow("12 digits") << "000123456789" << true;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("parent") << ".." << false;
        QTest::newRow("up and across") << "../../x/y" << false;
        QTest::newRow("backslash") << "a\\b" << false;
        QTest::newRow("number, then up") << "100200300/.." << false;
        QTest::newRow("letters") << "abc" << false;
        QTest::newRow("sign") << "-1" << false;
        QTest::newRow("space") << " 123" << false;
        // A pattern ending in $ would let this through, since $ also matches before a final line
        // break.
        QTest::newRow("line end") << "123\n" << false;
        // QChar::isDigit() is true for these characters, so a check built on it would accept them.
        QTest::newRow("full-width digits") << QStringLiteral("１２３") << false;
        QTest::newRow("13 digits") << "1234567890123" << false;
    }
    void userIdNamesAFolderOnlyAsAnAccountNumber()
    {
        QFETCH(QString, id);
        QFETCH(bool, plain);
        QStringList args = StartArguments();
        args[0] = id;
        ZqRoomBaseInfo info;
        if (!plain)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("is not an account number; refused$"));
        QCOMPARE(info.FillFromArguments(args), plain);
        QCOMPARE(info.GetUserZqId(), plain ? id : QString());
        // A refused id rejects the whole list: the room id stays 0 although its own entry was
        // valid.
        QCOMPARE(info.GetRoomId(), plain ? 8001 : 0);

        // Sets the id directly, past the check of the arguments, to show that the path and the
        // writer refuse a bad id on their own.
        info.SetUserZqId(id);
        info.SetFontSize(30);
        if (!plain)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("WriteFontConfig: no user folder"));
        QCOMPARE(info.WriteFontConfig(), plain);
        const QString folder = m_docs->path() + QStringLiteral("/ZqClient Files/") + id;
        QCOMPARE(info.GetUserFilesPath(), plain ? folder : QString());
        // Lists everything in the documents folder, hidden entries too, so a folder made under an
        // unexpected name is noticed as well.
        const QStringList made =
            QDir(m_docs->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        QCOMPARE(made, plain ? QStringList{"ZqClient Files"} : QStringList());
        QCOMPARE(QFile::exists(UserIni(id)), plain);
        // The id "../../x/y" would lead from "ZqClient Files" to a place beside the temporary
        // folder, which the listing above does not cover.
        QVERIFY(!QFile::exists(m_docs->path() + QStringLiteral("/../x/y")));
    }
};

// A QCoreApplication is enough, as fonts and colours are handled here as plain strings and
// numbers; the test needs no display.
QTEST_GUILESS_MAIN(TestZqRoomBaseInfo)
#include "tst_zqroombaseinfo.moc"
