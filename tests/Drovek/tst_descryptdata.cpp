// The links' body cipher: sizes of the calling convention and a round trip.

#include "linkcore/descryptdata.h"

#include <QtTest>

class TestDesCryptData : public QObject
{
    Q_OBJECT

    const char *m_key = "0123456789abcdef";

private slots:
    // DES works on blocks of 8 bytes. A full block gets no extra one, so the cipher's size does
    // not tell the plain size.
    void encryptPadsToBlocks_data()
    {
        QTest::addColumn<int>("plainSize");
        QTest::addColumn<int>("cipherSize");
        QTest::newRow("12 -> 16") << 12 << 16;
        QTest::newRow("13 -> 16") << 13 << 16;
        QTest::newRow("16 stays 16") << 16 << 16;
        QTest::newRow("1 -> 8") << 1 << 8;
    }
    void encryptPadsToBlocks()
    {
        QFETCH(int, plainSize);
        QFETCH(int, cipherSize);
        QByteArray plain(plainSize, '\0');
        // Letters only, so the zero bytes checked after decryption can't belong to the text.
        for (int i = 0; i < plainSize; ++i)
            plain[i] = char('A' + i);
        QByteArray cipher;
        // A value no call would produce, so a length left unset is noticed.
        int length = -7;
        QVERIFY(DesCryptData(plain, cipher, kDesCryptEncrypt, length, m_key));
        QCOMPARE(length, cipherSize);
        QCOMPARE(cipher.size(), cipherSize);
        QVERIFY(cipher.left(plainSize) != plain);

        // A received body is decrypted with one zero byte behind it: whole
        // blocks only, the output padded past the input length.
        QByteArray received = cipher;
        received.append('\0');
        QByteArray back;
        int backLength = 0;
        QVERIFY(DesCryptData(received, back, kDesCryptDecrypt, backLength, m_key));
        // 16 cipher bytes and the zero are 17, which rounds up to 24; 8 and 1 give 16.
        QCOMPARE(back.size(), (cipherSize + 1 + 7) / 8 * 8);
        QCOMPARE(back.left(plainSize), plain);
        QCOMPARE(back.mid(plainSize), QByteArray(back.size() - plainSize, '\0'));
    }

    // Empty input counts as success but leaves output and length as they were, so a caller can't
    // take them for a fresh result. An unknown mode or a null key fails.
    void emptyInputAndBadArguments()
    {
        QByteArray out("kept");
        int length = 42;
        QVERIFY(DesCryptData(QByteArray(), out, kDesCryptEncrypt, length, m_key));
        QCOMPARE(out, QByteArray("kept"));
        QCOMPARE(length, 42);
        QVERIFY(!DesCryptData(QByteArray("x"), out, 2, length, m_key));
        QVERIFY(!DesCryptData(QByteArray("x"), out, kDesCryptEncrypt, length, nullptr));
    }

    // The same pass phrase must give a different key and different key-making data on every call;
    // an empty phrase is refused.
    void keyMaterialIsRenewed()
    {
        DesKeyMaterial a;
        DesKeyMaterial b;
        QVERIFY(MakeDesKeyMaterial("1234567890123456", kDesKeyMakingNumber, a));
        QVERIFY(MakeDesKeyMaterial("1234567890123456", kDesKeyMakingNumber, b));
        QVERIFY(memcmp(a.key, b.key, sizeof a.key) != 0);
        QVERIFY(memcmp(a.authInfo, b.authInfo, sizeof a.authInfo) != 0);
        QVERIFY(!MakeDesKeyMaterial(QByteArray(), kDesKeyMakingNumber, a));
    }
};

QTEST_GUILESS_MAIN(TestDesCryptData)
#include "tst_descryptdata.moc"
