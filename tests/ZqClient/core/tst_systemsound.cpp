#include "core/loginuserconfig.h"
#include "core/systemsound.h"

#include "BaseClass/utility.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

class RecordingPlayer : public ISoundPlayer
{
public:
    bool IsPlaying() const override { return playing; }
    void Play(const QString &filePath) override { played << filePath; }

    bool playing = false;
    QStringList played;
};

// A mono 8-bit PCM WAV of @p samples silent samples at 8000 Hz.
QByteArray MakeWav(int samples)
{
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s.setByteOrder(QDataStream::LittleEndian);
    s.writeRawData("RIFF", 4);
    s << quint32(36 + samples);
    s.writeRawData("WAVEfmt ", 8);
    s << quint32(16) << quint16(1) << quint16(1) << quint32(8000) << quint32(8000) << quint16(1)
      << quint16(8);
    s.writeRawData("data", 4);
    s << quint32(samples);
    out.append(QByteArray(samples, char(0x80)));
    return out;
}

} // namespace

class TestSystemSound : public QObject
{
    Q_OBJECT

    QTemporaryDir m_appDir;
    LoginUserConfig m_config;
    RecordingPlayer m_player;

private slots:
    void initTestCase()
    {
        QVERIFY(m_appDir.isValid());
        QVERIFY(QDir(m_appDir.path()).mkdir("sound"));
        for (int n = 0; n <= 6; ++n) {
            QFile f(m_appDir.path() + QString("/sound/%1.wav").arg(n));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(MakeWav(400));
        }
        Utility::SetAppDirPathForTest(m_appDir.path());
    }
    void init()
    {
        m_player = RecordingPlayer();
        g_LoginUserConfig = &m_config;
        SetSystemSoundPlayer(&m_player);
    }
    void cleanup()
    {
        SetSystemSoundPlayer(nullptr);
        g_LoginUserConfig = nullptr;
    }
    void cleanupTestCase() { Utility::SetAppDirPathForTest(QString()); }

    void switchRule_data()
    {
        QTest::addColumn<unsigned>("number");
        QTest::addColumn<bool>("chat");
        QTest::addColumn<bool>("lottery");
        QTest::addColumn<bool>("plays");
        QTest::newRow("0 with both off") << 0u << false << false << true;
        QTest::newRow("4 with both off") << 4u << false << false << true;
        QTest::newRow("1 chat on") << 1u << true << false << true;
        QTest::newRow("1 chat off") << 1u << false << true << false;
        QTest::newRow("5 chat on") << 5u << true << false << true;
        QTest::newRow("5 chat off") << 5u << false << true << false;
        QTest::newRow("2 lottery on") << 2u << false << true << true;
        QTest::newRow("2 lottery off") << 2u << true << false << false;
        QTest::newRow("3 lottery on") << 3u << false << true << true;
        QTest::newRow("3 lottery off") << 3u << true << false << false;
        QTest::newRow("6 never, file present") << 6u << true << true << false;
        QTest::newRow("huge never") << 0xFFFFFFFFu << true << true << false;
    }
    void switchRule()
    {
        QFETCH(unsigned, number);
        QFETCH(bool, chat);
        QFETCH(bool, lottery);
        QFETCH(bool, plays);
        m_config.SetIsOpenChatSound(chat);
        m_config.SetIsOpenLotterySound(lottery);
        QCOMPARE(IsSoundAllowed(number), plays);
        PlaySystemSound(number);
        const QStringList expected =
            plays ? QStringList{m_appDir.path() + QString("/sound/%1.wav").arg(number)} : QStringList{};
        QCOMPARE(m_player.played, expected);
    }

    void withoutUserRecordOnlyUnconditionalSounds()
    {
        g_LoginUserConfig = nullptr;
        QVERIFY(IsSoundAllowed(4));
        QVERIFY(!IsSoundAllowed(1));
        QVERIFY(!IsSoundAllowed(3));
        PlaySystemSound(3);
        PlaySystemSound(0);
        QCOMPARE(m_player.played.size(), 1);
    }

    void soundStillPlayingIsNotCutOff()
    {
        m_player.playing = true;
        PlaySystemSound(4);
        QVERIFY(m_player.played.isEmpty());
        m_player.playing = false;
        PlaySystemSound(4);
        QCOMPARE(m_player.played.size(), 1);
    }

    void missingFileOrFolderPlaysNothing()
    {
        QTemporaryDir empty;
        Utility::SetAppDirPathForTest(empty.path());
        PlaySystemSound(4);
        QVERIFY(QDir(empty.path()).mkdir("sound"));
        PlaySystemSound(4);
        Utility::SetAppDirPathForTest(m_appDir.path());
        QVERIFY(m_player.played.isEmpty());
        SetSystemSoundPlayer(nullptr);
        PlaySystemSound(4); // no player: silent, no crash
        QVERIFY(m_player.played.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSystemSound)
#include "tst_systemsound.moc"
