/*
 * Checks the des and key-making functions of ciphrel.h against recorded answers and at the edges
 * of their buffers. Encrypt() prepares padded buffers the way callers do, and Hex() turns the
 * recorded text into bytes. The length argument runs both ways: it carries the output capacity in
 * and brings back the bytes written, or -1 when a call is refused. The key tests feed fixed
 * phrases and random text, so their results can be compared byte by byte, while GetRand is only
 * checked for its form and for change between calls.
 */
#include "ciphrel.h"

#include <QtTest>

#include <cstring>

// Known answers were computed outside this code base (OpenSSL's des-ecb and
// des-ede ECB ciphers, Python's hashlib digests) and are recorded here.
namespace {

QByteArray Hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// Encrypts with the callers' convention: zero-filled output of the padded size.
QByteArray Encrypt(const QByteArray &plain, const QByteArray &key, long *lengthOut = nullptr)
{
    // Rounds up to whole 8-byte blocks: 12 bytes give 19 / 8 * 8 = 16, 16 stay 16, and 0 stays 0.
    long length = (plain.size() + 7) / 8 * 8;
    QByteArray out(static_cast<int>(length), '\0');
    // A copy, because the input is handed over through a non-const pointer.
    QByteArray in = plain;
    Des_Encrypt(out.data(), in.data(), in.size(), length, key.constData());
    if (lengthOut)
        *lengthOut = length;
    // A refused call leaves length at -1; the clamp turns that into an empty result, which then
    // fails the caller's comparison.
    return out.left(static_cast<int>(qMax(0L, length)));
}

} // namespace

class TestCiphrel : public QObject
{
    Q_OBJECT
private slots:
    void knownAnswers_data()
    {
        // Column names and types must match the QFETCH lines of knownAnswers, which runs once for
        // each row below.
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<QByteArray>("cipher");
        // With K1 == K2 two-key triple DES is single DES: published DES vectors.
        QTest::newRow("des variable-plaintext")
            << Hex("01010101010101010101010101010101") << Hex("95F8A5E5DD31D900") << Hex("8000000000000000");
        QTest::newRow("des textbook")
            << Hex("133457799BBCDFF1133457799BBCDFF1") << Hex("0123456789ABCDEF") << Hex("85E813540F0AB405");
        // Here the key halves differ, so the second key takes part. The text is exactly 24 bytes,
        // so no padding is involved.
        QTest::newRow("3des two keys, three blocks")
            << Hex("0123456789ABCDEF23456789ABCDEF01") << QByteArray("The qufck brown fox jump")
            << Hex("C44862F70CF2FBDC9077D0909FA91B884CABD61FC58E0CBB");
    }
    void knownAnswers()
    {
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, plain);
        QFETCH(QByteArray, cipher);
        long length = 0;
        QCOMPARE(Encrypt(plain, key, &length), cipher);
        QCOMPARE(length, long(cipher.size()));

        // Decrypting callers append one zero byte to the received body.
        QByteArray in = cipher + QByteArray(1, '\0');
        // With the extra byte, an 8-byte cipher arrives as 9 bytes and gets a capacity of 16; a
        // 24-byte one arrives as 25 and gets 32.
        long outLength = (in.size() + 7) / 8 * 8;
        QByteArray out(static_cast<int>(outLength), '\0');
        QVERIFY(Des_Decrypt(out.data(), in.data(), in.size(), outLength, key.constData()));
        QCOMPARE(out.left(plain.size()), plain);
        // The capacity is one block more than the plain text, and that last block must still hold
        // the zeros it was filled with.
        QCOMPARE(out.mid(plain.size()), QByteArray(out.size() - plain.size(), '\0'));
    }

    void encryptPadsToWholeBlocks()
    {
        const QByteArray key = Hex("0123456789ABCDEF23456789ABCDEF01");
        long length = 0;
        // Twelve bytes become two blocks, the last one zero-padded.
        QCOMPARE(Encrypt("123456789ABC", key, &length), Hex("3BF7401EBEF6DE8AC10D0904367D92C5"));
        QCOMPARE(length, 16L);
        // Padding by hand gives the same cipher, so the cipher does not tell padding from zeros
        // that belong to the text. A receiver has to learn the true length elsewhere.
        QCOMPARE(Encrypt("123456789ABC" + QByteArray(4, '\0'), key, &length),
                 Hex("3BF7401EBEF6DE8AC10D0904367D92C5"));
        QCOMPARE(length, 16L);
    }

    void decryptBodyPlusZeroStaysInCapacity()
    {
        const QByteArray key = Hex("0123456789ABCDEF23456789ABCDEF01");
        const QByteArray plain("sixteen byte txt");
        QByteArray body = Encrypt(plain, key);
        QCOMPARE(body.size(), 16);
        body.append('\0');
        // Capacity 24 inside a larger buffer: nothing past the capacity is touched.
        QByteArray buffer(32, char(0xAA));
        std::memset(buffer.data(), 0, 24);
        long length = 24;
        // 17 bytes are two whole blocks and one stray byte. The stray byte yields no output, so
        // length drops from 24 to 16.
        QVERIFY(Des_Decrypt(buffer.data(), body.data(), 17, length, key.constData()));
        QCOMPARE(length, 16L);
        QCOMPARE(buffer.left(16), plain);
        QCOMPARE(buffer.mid(16, 8), QByteArray(8, '\0'));
        QCOMPARE(buffer.mid(24), QByteArray(8, char(0xAA)));
    }

    void emptyInputWritesNothing()
    {
        const QByteArray key(16, 'k');
        char out[8];
        // The 0x55 filler shows up any write. Empty input with capacity 0 counts as success with
        // length 0, unlike the refusals below, which give -1.
        std::memset(out, 0x55, sizeof out);
        char in[1] = {0};
        long length = 0;
        QVERIFY(Des_Encrypt(out, in, 0, length, key.constData()));
        QCOMPARE(length, 0L);
        length = 0;
        QVERIFY(Des_Decrypt(out, in, 0, length, key.constData()));
        QCOMPARE(length, 0L);
        QCOMPARE(QByteArray(out, 8), QByteArray(8, char(0x55)));
    }

    void badArgumentsAreRefused_data()
    {
        QTest::addColumn<bool>("decrypt");
        QTest::addColumn<long>("inputLength");
        QTest::addColumn<long>("capacity");
        QTest::addColumn<bool>("nullKey");
        // 12 bytes need 16 after padding, so a capacity of 8 is too small.
        QTest::newRow("encrypt capacity short") << false << 12L << 8L << false;
        QTest::newRow("encrypt negative length") << false << -1L << 16L << false;
        // Lengths and capacity are valid here, so the null key alone must cause the refusal.
        QTest::newRow("encrypt null key") << false << 8L << 8L << true;
        // 17 bytes hold 16 bytes of whole blocks, still more than the capacity of 8.
        QTest::newRow("decrypt capacity short") << true << 17L << 8L << false;
        QTest::newRow("decrypt negative length") << true << -8L << 16L << false;
        QTest::newRow("decrypt null key") << true << 8L << 8L << true;
    }
    void badArgumentsAreRefused()
    {
        QFETCH(bool, decrypt);
        QFETCH(long, inputLength);
        QFETCH(long, capacity);
        QFETCH(bool, nullKey);
        const QByteArray key(16, 'k');
        QByteArray in(24, 'x');
        QByteArray out(32, char(0x55));
        long length = capacity;
        const char *keyData = nullKey ? nullptr : key.constData();
        const bool ok = decrypt ? Des_Decrypt(out.data(), in.data(), inputLength, length, keyData)
                                : Des_Encrypt(out.data(), in.data(), inputLength, length, keyData);
        QVERIFY(!ok);
        // Refusal has to happen before the first block is written: length becomes -1 and the
        // filler stays whole.
        QCOMPARE(length, -1L);
        QCOMPARE(out, QByteArray(32, char(0x55)));
    }

    void keyMakingMatchesTheDocumentedDerivation()
    {
        char phrase[] = "1234567890123456";
        char rand[kCiphrelRandSize] = {'a', 'b', 'c', '1', '2', '3', '\0'};
        char auth[kCiphrelAuthBlockSize] = {};
        char key[kCiphrelKeySize] = {};
        char check[kCiphrelCheckBlockSize] = {};
        QVERIFY(Mak_DesKey(phrase, 0x1A2B, rand, auth, key, check));
        QCOMPARE(QByteArray(key, sizeof key), Hex("CB164D9E6F3E313FB82E61B29EDC66C7"));
        // The expected block opens with the random text and its terminator, 61 62 63 31 32 33 00,
        // then 0x1A2B with the low byte first, 2B 1A. The explicit size keeps the zero inside the
        // block from ending the comparison early.
        QCOMPARE(QByteArray(auth, sizeof auth),
                 Hex("616263313233002B1ACB3BE29C11C18196B26D38639D04BA050E302B80A2"));
        QCOMPARE(QByteArray(check, sizeof check), Hex("8347D928D4B5A7B7ABACBD7BCC1636626FADBDF9"));

        // A phrase longer than 16 characters is read only up to 16.
        char longPhrase[] = "1234567890123456789";
        char key2[kCiphrelKeySize] = {};
        // auth and check are overwritten by this call; only the keys of the two calls are
        // compared.
        QVERIFY(Mak_DesKey(longPhrase, 0x1A2B, rand, auth, key2, check));
        QCOMPARE(QByteArray(key2, sizeof key2), QByteArray(key, sizeof key));
    }

    void keyMakingRefusesEmptyPhrase()
    {
        char phrase[] = "";
        char rand[kCiphrelRandSize] = {};
        char auth[kCiphrelAuthBlockSize] = {};
        char key[kCiphrelKeySize] = {};
        char check[kCiphrelCheckBlockSize] = {};
        // An empty and a null phrase are both refused, and the key and auth blocks keep their
        // zeros, so no half-made key is left behind.
        QVERIFY(!Mak_DesKey(phrase, 1, rand, auth, key, check));
        QVERIFY(!Mak_DesKey(nullptr, 1, rand, auth, key, check));
        QCOMPARE(QByteArray(key, sizeof key), QByteArray(sizeof key, '\0'));
        QCOMPARE(QByteArray(auth, sizeof auth), QByteArray(sizeof auth, '\0'));
    }

    void randomTextIsSixCharactersAndTerminated()
    {
        char first[kCiphrelRandSize] = {};
        char second[kCiphrelRandSize] = {};
        GetRand(first);
        GetRand(second);
        for (const char *text : {first, second}) {
            QCOMPARE(text[kCiphrelRandSize - 1], '\0');
            // The terminator is checked first because a failure here prints text as a C string.
            for (int i = 0; i < kCiphrelRandSize - 1; ++i)
                QVERIFY2(QChar(text[i]).isLetterOrNumber(), text);
        }
        QVERIFY(std::memcmp(first, second, kCiphrelRandSize) != 0);
    }

    void secretKeyFromTwoParts()
    {
        QByteArray first("5A3C9E17B");
        QByteArray second("0012345");
        const QByteArray key = Get_SecrectKey(first, second);
        QCOMPARE(key, Hex("BAFA405C191BFF7A0B99D3FC1C5457B9"));
        // One changed digit in the second part must give another key.
        QByteArray other("0012346");
        QVERIFY(Get_SecrectKey(first, other) != key);
    }
};

// No test here needs a window, so a core application without a display is enough. The moc output
// is included because the Q_OBJECT class is declared in a .cpp.
QTEST_GUILESS_MAIN(TestCiphrel)
#include "tst_ciphrel.moc"
