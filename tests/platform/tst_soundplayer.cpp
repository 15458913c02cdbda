#include "soundplayer.h"

#include <QDataStream>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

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

class TestSoundPlayer : public QObject
{
    Q_OBJECT

private slots:
    // With or without an audio device the real player must come back to
    // "not playing", or every later sound would be skipped for good.
    void realPlayerSettlesWithoutDevice()
    {
        QTemporaryDir dir;
        QFile wav(dir.filePath("4.wav"));
        QVERIFY(wav.open(QIODevice::WriteOnly));
        wav.write(MakeWav(400));
        wav.close();

        QtSoundPlayer real(QtSoundPlayer::Timing{300});
        QVERIFY(!real.IsPlaying());
        real.Play(wav.fileName());
        QTRY_VERIFY_WITH_TIMEOUT(!real.IsPlaying(), 5000);
        real.Play(dir.filePath("missing.wav"));
        QTRY_VERIFY_WITH_TIMEOUT(!real.IsPlaying(), 5000);
    }
};

QTEST_GUILESS_MAIN(TestSoundPlayer)
#include "tst_soundplayer.moc"
