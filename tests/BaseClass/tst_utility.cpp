#include "utility.h"

#include <QtTest>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>
#include <thread>

// Cipher fixtures were computed outside this code base: the key with Python's
// hashlib (SHA-256 of the nine-character built-in part, 0x1F and the seven
// character caller part, first 16 bytes) and the cipher text with OpenSSL's
// two-key triple DES in ECB mode over the zero-padded plain text.
namespace {

const char kMakerSite[] = "http://www.zqclient.example";

void WriteIni(const QString &dir, const QList<QPair<QString, QString>> &values)
{
    QSettings ini(dir + QStringLiteral("/loginMsg.ini"), QSettings::IniFormat);
    ini.setIniCodec("UTF-8");
    for (const auto &value : values)
        ini.setValue(value.first, value.second);
    ini.sync();
}

QString ReadUrl(const QString &key)
{
    QString out = QStringLiteral("stale");
    if (key == QLatin1String("REGSERVER/Register"))
        Utility::GetRegisterUrl(out);
    else if (key == QLatin1String("REGSERVER/Retrieve"))
        Utility::GetRetrieveUrl(out);
    else if (key == QLatin1String("REGSERVER/PersonInfo"))
        Utility::GetPersonInfoUrl(out);
    else if (key == QLatin1String("PHPWEB/ModInfoUrl"))
        Utility::GetModInfoUrl(out);
    else if (key == QLatin1String("RAISE_ROOM/raisRoomUrl"))
        Utility::GetRaiseRoomUrl(out);
    return out;
}

} // namespace

class TestUtility : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> m_appDir;

private slots:
    void init()
    {
        m_appDir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_appDir->isValid());
        Utility::SetAppDirPathForTest(m_appDir->path());
    }
    void cleanup()
    {
        Utility::SetAppDirPathForTest(QString());
        Utility::SetLotteryUrlProvider(nullptr);
        m_appDir.reset();
    }

    // ---- folders ----

    void clientFoldersLiveInDocuments()
    {
        const QString documents =
            QStandardPaths::standardLocations(QStandardPaths::DocumentsLocation).first();
        QCOMPARE(Utility::GetAllUsersPath(), documents + QStringLiteral("/ZqClient Files/All Users"));
        QVERIFY(!QDir(Utility::GetAllUsersPath()).exists());
        Utility::InitClientFolders();
        QVERIFY(QDir(documents + QStringLiteral("/ZqClient Files")).exists());
        QVERIFY(QDir(Utility::GetAllUsersPath()).exists());
        // Running it again on existing folders is harmless.
        Utility::InitClientFolders();
        QVERIFY(QDir(Utility::GetAllUsersPath()).exists());
    }

    void makePathCreatesParentsAndReturnsPath()
    {
        const QString path = m_appDir->path() + QStringLiteral("/a/b/c");
        QCOMPARE(Utility::MakePath(path), path);
        QVERIFY(QDir(path).exists());
        QCOMPARE(Utility::MakePath(path), path);
    }

    void programFolderSeam()
    {
        QCOMPARE(Utility::GetAppFilePath(QStringLiteral("data.db")),
                 m_appDir->path() + QStringLiteral("/data.db"));
        QCOMPARE(Utility::GetAppImagesPath(), m_appDir->path() + QStringLiteral("/images"));
        QCOMPARE(Utility::GetLoginMsgIniPath(), m_appDir->path() + QStringLiteral("/loginMsg.ini"));
        Utility::SetAppDirPathForTest(QString());
        QCOMPARE(Utility::GetAppDirPath(), QCoreApplication::applicationDirPath());
    }

    // ---- loginMsg.ini ----

    void webAddresses_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("defaultUrl");
        const QString site = QLatin1String(kMakerSite);
        QTest::newRow("register") << "REGSERVER/Register" << site + "/User/Register";
        QTest::newRow("retrieve") << "REGSERVER/Retrieve" << site + "/User/ForgotPassword";
        QTest::newRow("person") << "REGSERVER/PersonInfo" << site + "/Person";
        // The web login carries the password in its path: its default goes over https.
        QTest::newRow("modinfo")
            << "PHPWEB/ModInfoUrl"
            << "https://www.zqclient.example/index.php/Api/getlogin/zqno/%1/pwd/%2/ip/%3";
        QTest::newRow("raiseroom") << "RAISE_ROOM/raisRoomUrl" << site + "/brimle";
    }
    void webAddresses()
    {
        QFETCH(QString, key);
        QFETCH(QString, defaultUrl);
        // No file: the built-in address, and the file is not created.
        QCOMPARE(ReadUrl(key), defaultUrl);
        QVERIFY(!QFile::exists(Utility::GetLoginMsgIniPath()));

        // A file without this key still gives the default.
        WriteIni(m_appDir->path(), {{QStringLiteral("OTHER/Key"), QStringLiteral("x")}});
        QCOMPARE(ReadUrl(key), defaultUrl);

        const QString configured = QStringLiteral("http://例子.test/path?a=1&b=%1");
        WriteIni(m_appDir->path(), {{key, configured}});
        QCOMPARE(ReadUrl(key), configured);
    }

    void iniIsReadAfreshOnEveryCall()
    {
        WriteIni(m_appDir->path(), {{QStringLiteral("REGSERVER/Register"), QStringLiteral("first")}});
        QCOMPARE(Utility::GetIniValue(QStringLiteral("REGSERVER/Register"), QString()).toString(),
                 QStringLiteral("first"));
        WriteIni(m_appDir->path(), {{QStringLiteral("REGSERVER/Register"), QStringLiteral("second")}});
        QCOMPARE(Utility::GetIniValue(QStringLiteral("REGSERVER/Register"), QString()).toString(),
                 QStringLiteral("second"));
        QCOMPARE(Utility::GetIniValue(QStringLiteral("REGSERVER/Missing"), 7).toInt(), 7);
    }

    void lotteryPagesComeFromProvider()
    {
        QString out = QStringLiteral("stale");
        Utility::GetHistoryNumUrl(out);
        QVERIFY(out.isEmpty());
        Utility::GetLotteryWebUrl(out);
        QCOMPARE(out, QLatin1String(kMakerSite));

        Utility::SetLotteryUrlProvider([](int id) {
            return id == 8 ? QString() : QStringLiteral("url%1/%2").arg(id).arg(QStringLiteral("%1"));
        });
        Utility::GetHistoryNumUrl(out);
        QCOMPARE(out, QStringLiteral("url7/%1"));
        Utility::GetTrendChartUrl(out);
        QCOMPARE(out, QStringLiteral("url6/%1"));
        Utility::GetLotteryWebUrl(out);
        QCOMPARE(out, QLatin1String(kMakerSite));

        Utility::SetLotteryUrlProvider([](int id) { return QStringLiteral("page%1").arg(id); });
        Utility::GetLotteryWebUrl(out);
        QCOMPARE(out, QStringLiteral("page8"));
    }

    // ---- SQL text helpers ----

    void sqlQuote_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("none") << "abc \"%_\\"
                              << "abc \"%_\\";
        QTest::newRow("one") << "it's"
                             << "it''s";
        QTest::newRow("run") << "'''"
                             << "''''''";
        QTest::newRow("chinese") << "你'好"
                                 << "你''好";
    }
    void sqlQuote()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        Utility::SqlQuote(in);
        QCOMPARE(in, out);
    }

    void sqlLikeEscape_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("plain") << "abc中"
                               << "abc中";
        QTest::newRow("backslash") << "a\\b"
                                   << "a\\\\b";
        QTest::newRow("percent") << "50%"
                                 << "50\\%";
        QTest::newRow("underscore") << "a_b"
                                    << "a\\_b";
        QTest::newRow("apostrophe") << "it's"
                                    << "it\\'s";
        QTest::newRow("double quote") << "say \"hi\""
                                      << "say \\\"hi\\\"";
        // The backslashes added for % and _ are not doubled again.
        QTest::newRow("backslash then percent") << "\\%"
                                                << "\\\\\\%";
        QTest::newRow("all") << "\\%_'\""
                             << "\\\\\\%\\_\\'\\\"";
    }
    void sqlLikeEscape()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        Utility::SqlLikeEscape(in);
        QCOMPARE(in, out);
    }

    // ---- stored-password cipher ----

    void encryptTextKnownAnswers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QByteArray>("hex");
        QTest::newRow("ascii") << "abc"
                               << "123" << QByteArray("6729E85EB56E6A1D");
        QTest::newRow("chinese") << "中文"
                                 << "123" << QByteArray("27E7FF9ADE184890");
        // A short id is padded with leading zeros, so "0000123" keys the same.
        QTest::newRow("padded id") << "abc"
                                   << "0000123" << QByteArray("6729E85EB56E6A1D");
    }
    void encryptTextKnownAnswers()
    {
        QFETCH(QString, text);
        QFETCH(QString, id);
        QFETCH(QByteArray, hex);
        QCOMPARE(Utility::EncryptText(text, id), hex);
        QByteArray plain = text.toUtf8();
        plain.append(QByteArray(8 - plain.size() % 8, '\0'));
        QCOMPARE(Utility::DecryptText(QString::fromLatin1(hex), id), plain);
    }

    void encryptTextLengths_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("hexLength");
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("1 byte") << "a" << 16;
        QTest::newRow("8 bytes") << "12345678" << 16;
        QTest::newRow("9 bytes") << "123456789" << 32;
        QTest::newRow("chinese 12 bytes") << "中文密码" << 32;
        QTest::newRow("chinese 24 bytes") << "中文密码中文密码" << 48;
    }
    void encryptTextLengths()
    {
        QFETCH(QString, text);
        QFETCH(int, hexLength);
        const QString id = QStringLiteral("10086");
        const QByteArray hex = Utility::EncryptText(text, id);
        QCOMPARE(hex.size(), hexLength);
        QCOMPARE(hex, hex.toUpper());
        const QByteArray plain = Utility::DecryptText(QString::fromLatin1(hex), id);
        const QByteArray utf8 = text.toUtf8();
        QCOMPARE(plain.size(), hexLength / 2);
        QCOMPARE(plain.left(utf8.size()), utf8);
        QCOMPARE(plain.mid(utf8.size()), QByteArray(plain.size() - utf8.size(), '\0'));
        // Read back as a zero-terminated text, the way the login window does.
        QCOMPARE(QString::fromUtf8(plain.constData()), text);
    }

    void idsSharingSevenCharactersShareTheKey()
    {
        const QString text = QStringLiteral("password");
        QCOMPARE(Utility::EncryptText(text, QStringLiteral("12345678")),
                 Utility::EncryptText(text, QStringLiteral("12345679")));
        QVERIFY(Utility::EncryptText(text, QStringLiteral("1234567")) !=
                Utility::EncryptText(text, QStringLiteral("1234568")));
        QCOMPARE(Utility::MakeIdKeyPart(QStringLiteral("42")), QByteArray("0000042"));
        QCOMPARE(Utility::MakeIdKeyPart(QStringLiteral("123456789012")), QByteArray("1234567"));
        // The wrong id does not give the text back.
        const QByteArray hex = Utility::EncryptText(text, QStringLiteral("1000001"));
        QVERIFY(!Utility::DecryptText(QString::fromLatin1(hex), QStringLiteral("1000002"))
                     .startsWith("password"));
    }

    void fixedKeyPartComesFromSettings_data()
    {
        QTest::addColumn<QString>("configured");
        QTest::addColumn<bool>("sameAsBuiltIn");
        QTest::newRow("built-in value spelled out") << "5A3C9E17B" << true;
        QTest::newRow("too long") << "0123456789ABCDEF" << true;
        QTest::newRow("lower case") << "5a3c9e17b" << true; // only 0-9 and A-F count
        QTest::newRow("too short") << "ABC" << true;
        QTest::newRow("valid override") << "0000000AB" << false;
    }
    void fixedKeyPartComesFromSettings()
    {
        QFETCH(QString, configured);
        QFETCH(bool, sameAsBuiltIn);
        const QByteArray builtIn = Utility::EncryptText(QStringLiteral("abc"), QStringLiteral("123"));
        QCOMPARE(builtIn, QByteArray("6729E85EB56E6A1D"));
        WriteIni(m_appDir->path(), {{QLatin1String(Utility::kFixedKeyPartIniKey), configured}});
        const QByteArray hex = Utility::EncryptText(QStringLiteral("abc"), QStringLiteral("123"));
        QCOMPARE(hex == builtIn, sameAsBuiltIn);
        QCOMPARE(Utility::DecryptText(QString::fromLatin1(hex), QStringLiteral("123")).left(3),
                 QByteArray("abc"));
    }

    void cipherModes()
    {
        QByteArray out("untouched");
        Utility::DesHexCrypt("00", out, 2, "0000001");
        QCOMPARE(out, QByteArray("untouched"));

        long length = 99;
        QVERIFY(!Utility::DesRawCrypt(QByteArray(), out, 1, &length, QStringLiteral("0000001")));
        QVERIFY(!Utility::DesRawCrypt("data", out, 2, &length, QStringLiteral("0000001")));
        QCOMPARE(length, 99L);

        // Raw mode numbering is the reverse of the hex one: 1 encrypts, 0 decrypts.
        QByteArray cipher;
        QVERIFY(Utility::DesRawCrypt("twelve bytes", cipher, 1, &length, QStringLiteral("0000001")));
        QCOMPARE(length, 16L);
        QCOMPARE(cipher.size(), 16);
        QByteArray hexCipher;
        Utility::DesHexCrypt("twelve bytes", hexCipher, 0, "0000001");
        QCOMPARE(hexCipher, cipher.toHex().toUpper());

        QByteArray plain;
        QVERIFY(Utility::DesRawCrypt(cipher, plain, 0, &length, QStringLiteral("0000001")));
        QCOMPARE(length, 16L);
        QCOMPARE(plain, QByteArray("twelve bytes") + QByteArray(4, '\0'));
        QCOMPARE(Utility::DecryptRaw(cipher, QStringLiteral("1"), nullptr), plain);
    }

    void malformedHexDoesNotOverrun_data()
    {
        QTest::addColumn<QString>("hex");
        QTest::newRow("odd length") << "ABC";
        QTest::newRow("not hex") << "zzzzzzzzzzzzzzzzzz";
        QTest::newRow("partial block") << "0102030405";
    }
    void malformedHexDoesNotOverrun()
    {
        QFETCH(QString, hex);
        const QByteArray out = Utility::DecryptText(hex, QStringLiteral("1"));
        QCOMPARE(out.size() % 8, 0);
    }

    void convertLoginMsgIni()
    {
        // Cipher text of "[REGSERVER]\nRegister=xy\n" under the built-in caller part.
        const QByteArray cipher = QByteArray::fromHex("D8E0DA9450FEA37E8A8F16805E8767756DBFBF3A31A1392B");
        QFile source(m_appDir->path() + QStringLiteral("/loginMsg1.ini"));
        QVERIFY(source.open(QIODevice::WriteOnly));
        source.write(cipher);
        source.close();
        // A longer stale result must not leave its tail behind.
        QFile target(m_appDir->path() + QStringLiteral("/loginMsg2.ini"));
        QVERIFY(target.open(QIODevice::WriteOnly));
        target.write(QByteArray(100, 'Z'));
        target.close();

        QVERIFY(Utility::ConvertLoginMsgIni().isEmpty());
        QVERIFY(target.open(QIODevice::ReadOnly));
        QCOMPARE(target.readAll(), QByteArray("[REGSERVER]\nRegister=xy\n"));
        target.close();
    }

    void convertLoginMsgIniBoundsItsRead()
    {
        QFile source(m_appDir->path() + QStringLiteral("/loginMsg1.ini"));
        QVERIFY(source.open(QIODevice::WriteOnly));
        source.write(QByteArray(2000, 'x'));
        source.close();
        Utility::ConvertLoginMsgIni();
        QCOMPARE(QFileInfo(m_appDir->path() + QStringLiteral("/loginMsg2.ini")).size(), 760);
    }

    void convertLoginMsgIniWithoutSourceWritesNothing()
    {
        Utility::ConvertLoginMsgIni();
        QVERIFY(!QFile::exists(m_appDir->path() + QStringLiteral("/loginMsg2.ini")));
    }

    // ---- waiting and files ----

    void delayZeroReturnsAtOnce()
    {
        bool fired = false;
        QTimer::singleShot(0, this, [&fired] { fired = true; });
        Utility::Delay(0);
        QVERIFY(!fired); // no wait and no event processing at all
        QTRY_VERIFY(fired);
    }

    void delayProcessesEventsWhileWaiting()
    {
        bool fired = false;
        QTimer::singleShot(50, this, [&fired] { fired = true; });
        QElapsedTimer clock;
        clock.start();
        Utility::Delay(100);
        QVERIFY(clock.elapsed() >= 100);
        QVERIFY(fired);
    }

    void delayOnAWorkerThread()
    {
        // The database writers wait on their own std::thread, with no Qt loop running.
        qint64 waited = -1;
        std::thread worker([&waited] {
            QElapsedTimer clock;
            clock.start();
            Utility::Delay(30);
            waited = clock.elapsed();
        });
        worker.join();
        QVERIFY(waited >= 30);
    }

    void writeLineToFile()
    {
        const QString path = m_appDir->path() + QStringLiteral("/out.txt");
        QVERIFY(Utility::WriteLineToFile(path, "one", false));
        QVERIFY(Utility::WriteLineToFile(path, "two", true));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("one\ntwo\n"));
        file.close();
        QVERIFY(Utility::WriteLineToFile(path, "three", false));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("three\n"));
        file.close();
        // A failure is reported as one.
        QVERIFY(
            !Utility::WriteLineToFile(m_appDir->path() + QStringLiteral("/missing/dir/x.txt"), "x", true));
    }

    // ---- GBK ----

    void gbk_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("zhong") << "中" << QByteArray::fromHex("D6D0");
        QTest::newRow("zhongwen") << "中文" << QByteArray::fromHex("D6D0CEC4");
        QTest::newRow("mixed") << "汉字zq" << QByteArray::fromHex("BABAD7D67A71");
        QTest::newRow("ascii") << "abc 123" << QByteArray("abc 123");
        QTest::newRow("empty") << "" << QByteArray();
    }
    void gbk()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(Utility::ToGbk(text), bytes);
        QCOMPARE(Utility::FromGbk(bytes), text);
    }

    // ---- room level holder ----

    void roomLevelHolderKeepsACopy()
    {
        QVERIFY(Utility::GetRoomLevelList().isEmpty());
        QList<QStringList> rows{{QStringLiteral("1"), QStringLiteral("100")},
                                {QStringLiteral("2"), QStringLiteral("200")}};
        Utility::SetRoomLevelList(rows);
        rows.clear();
        QCOMPARE(Utility::GetRoomLevelList().size(), 2);
        QCOMPARE(Utility::GetRoomLevelList().at(1),
                 QStringList({QStringLiteral("2"), QStringLiteral("200")}));
        Utility::SetRoomLevelList({});
        QVERIFY(Utility::GetRoomLevelList().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestUtility)
#include "tst_utility.moc"
