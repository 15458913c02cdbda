// MD5 digests: the RFC 1321 test suite in raw and text form, files read in
// 1024-byte pieces, and the one-byte check of MD5Verify.
#include "md5.h"

#include "digestbehind.h"

#include "capturedlog.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

class TestMd5 : public QObject
{
    Q_OBJECT

private slots:
    void rfc1321_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("digest");
        QTest::newRow("empty") << QByteArray() << "d41d8cd98f00b204e9800998ecf8427e";
        QTest::newRow("a") << QByteArray("a") << "0cc175b9c0f1b6a831c399e269772661";
        QTest::newRow("abc") << QByteArray("abc") << "900150983cd24fb0d6963f7d28e17f72";
        QTest::newRow("message digest") << QByteArray("message digest") << "f96b697d7cb7938d525a2f31aaf161d0";
        QTest::newRow("a-z") << QByteArray("abcdefghijklmnopqrstuvwxyz")
                             << "c3fcd3d76192e4007dfb496cca67e13b";
        QTest::newRow("A-Za-z0-9") << QByteArray(
                                          "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789")
                                   << "d174ab98d277d9f5a5611c2c9f419d9f";
        QTest::newRow("8 x 1234567890")
            << QByteArray("12345678901234567890123456789012345678901234567890123456789012345678901234567890")
            << "57edf4a22be3c955ac49da2e2107b67a";
    }
    void rfc1321()
    {
        QFETCH(QByteArray, input);
        QFETCH(QString, digest);

        unsigned char raw[16];
        std::memset(raw, 0xEE, sizeof raw);
        QCOMPARE(MD5Digest(input.constData(), quint32(input.size()), raw), raw);
        QCOMPARE(QByteArray(reinterpret_cast<char *>(raw), 16), QByteArray::fromHex(digest.toLatin1()));
        QVERIFY(MD5Verify(input.constData(), quint32(input.size()), raw));

        CMd5 md5;
        md5.Update(input.constData(), quint32(input.size()));
        QCOMPARE(md5.ToString(), digest);
        QCOMPARE(md5.ToString(), digest); // a second call reuses the digest

        // Fed in two parts, with a look at the text in between.
        CMd5 split;
        const int half = input.size() / 2;
        split.Update(input.constData(), quint32(half));
        split.ToString();
        split.Update(input.constData() + half, quint32(input.size() - half));
        QCOMPARE(split.ToString(), digest);
        split.Reset();
        QCOMPARE(split.ToString(), QStringLiteral("d41d8cd98f00b204e9800998ecf8427e"));
    }

    void verifyRejectsOneChangedByte()
    {
        QByteArray piece(10240, '\0');
        for (int i = 0; i < piece.size(); ++i)
            piece[i] = char(i * 7);
        unsigned char raw[16];
        MD5Digest(piece.constData(), quint32(piece.size()), raw);
        QVERIFY(MD5Verify(piece.constData(), quint32(piece.size()), raw));
        piece[5000] = char(piece.at(5000) ^ 1);
        QVERIFY(!MD5Verify(piece.constData(), quint32(piece.size()), raw));
        QVERIFY(!MD5Verify(piece.constData(), quint32(piece.size()), nullptr));
    }

    void fileDigest_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QVector<int>>("pieces");
        QTest::newRow("empty") << 0 << QVector<int>{};
        QTest::newRow("1500") << 1500 << QVector<int>{1024, 476};
        QTest::newRow("3 x 1024") << 3072 << QVector<int>{1024, 1024, 1024};
    }
    void fileDigest()
    {
        QFETCH(int, size);
        QFETCH(QVector<int>, pieces);
        QTemporaryDir dir;
        QByteArray data(size, '\0');
        for (int i = 0; i < size; ++i)
            data[i] = char(i % 251);
        const QString path = dir.filePath("f.bin");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(data);
        f.close();

        QCOMPARE(FileDigest(path),
                 QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex()));

        QBuffer buffer(&data);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        CMd5 md5;
        QVector<int> seen;
        DigestDevicePieces(buffer, md5, &seen);
        QCOMPARE(seen, pieces);
    }

    // The digest made behind the feeder equals the plain one whatever the
    // sizes fed: more bytes than its slots hold at once, pieces longer than a
    // slot, empty ones, and bytes fed after a text was taken.
    void digestBehind_data()
    {
        QTest::addColumn<QList<int>>("sizes");
        QTest::newRow("nothing") << QList<int>();
        QTest::newRow("pieces of the download")
            << QList<int>({10240, 10240, 10240, 10240, 10240, 10240, 4520});
        QTest::newRow("longer than a slot") << QList<int>({50000, 1, 0, 30001});
        QTest::newRow("many small ones") << QVector<int>(200, 7).toList();
    }
    void digestBehind()
    {
        QFETCH(QList<int>, sizes);
        QByteArray data;
        for (int i = 0; i < sizes.size(); ++i)
            data += QByteArray(sizes.at(i), char('a' + i % 26));
        CDigestBehind behind;
        behind.Update("stale", 5);
        behind.Reset(); // a new file starts from nothing
        int at = 0;
        for (int size : sizes) {
            behind.Update(data.constData() + at, quint32(size));
            at += size;
        }
        const QString expected =
            QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex());
        QCOMPARE(behind.ToString(), expected);
        QCOMPARE(behind.ToString(), expected);
        behind.Update("more", 4);
        QCOMPARE(
            behind.ToString(),
            QString::fromLatin1(QCryptographicHash::hash(data + "more", QCryptographicHash::Md5).toHex()));
    }

    void missingAndEmptyPaths()
    {
        CapturedLog::Install();
        QTemporaryDir dir;
        QCOMPARE(FileDigest(dir.filePath("missing.bin")), QString());
        QVERIFY2(CapturedLog::Text().isEmpty(), qPrintable(CapturedLog::Text()));
        QCOMPARE(FileDigest(QString()), QString());
        QVERIFY(CapturedLog::Text().contains("FileDigest filed and filename is null!"));
        CapturedLog::Uninstall();
    }
};

QTEST_GUILESS_MAIN(TestMd5)
#include "tst_md5.moc"
