// The 22-byte room message head against bytes written out by hand.
#include "roommessagehead.h"

#include <QtTest>

class TestRoomMessageHead : public QObject
{
    Q_OBJECT
private slots:
    void emptyBodyIsExactly22Bytes()
    {
        const QByteArray message = BuildUiRequest(15, QByteArray());
        QCOMPARE(message.size(), 22);
        QCOMPARE(message, QByteArray("\xAA\x0F\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 22));
    }

    void fieldsSitWhereTheHeadSays()
    {
        _STRUCT_UIMESSAGE_HEAD_ head = MakeUiRequestHead(0x01020304, 3, 1);
        head.SeqId = 0x0A0B0C0D;
        const QByteArray message = UiMessage(head, "xyz");
        const QByteArray expected("\xAA"
                                  "\x04\x03\x02\x01" // 1 MsgId
                                  "\x01"             // 5 EncryptFlag
                                  "\0\0\0\0"         // 6 ClientType
                                  "\x0D\x0C\x0B\x0A" // 10 SeqId
                                  "\x03\0\0\0"       // 14 MsgLen
                                  "\x03\0\0\0"       // 18 BodyLen
                                  "xyz",
                                  25);
        QCOMPARE(message, expected);
    }

    // An answer's message is its head then its body, for every body length
    // (inline copies up to 64 bytes, the C library's beyond). A message the
    // receiver kept keeps its bytes; one let go lends its storage to the next
    // of the same size.
    void fillWritesHeadAndBodyAndSparesKeptMessages_data()
    {
        QTest::addColumn<int>("bodySize");
        for (int size : {0, 1, 15, 16, 17, 31, 32, 33, 47, 63, 64, 65, 200})
            QTest::addRow("%d bytes", size) << size;
    }
    void fillWritesHeadAndBodyAndSparesKeptMessages()
    {
        QFETCH(int, bodySize);
        const auto bodyOf = [bodySize](char seed) {
            QByteArray b(bodySize, '\0');
            for (int i = 0; i < bodySize; ++i)
                b[i] = char(seed + i);
            return b;
        };
        _STRUCT_UIMESSAGE_HEAD_ head = MakeUiRequestHead(4105, quint32(bodySize));
        head.SeqId = 1;
        // Filled in the middle of a larger buffer: no byte before or after the copy is written.
        QByteArray guard(bodySize + 64, '#');
        const QByteArray first = bodyOf('a');
        CopyMessageBytes(guard.data() + 32, first.constData(), bodySize);
        QCOMPARE(guard, QByteArray(32, '#') + first + QByteArray(32, '#'));

        QByteArray out;
        FillUiMessage(out, head, first.constData(), bodySize);
        QCOMPARE(out, UiMessage(head, first));
        const QByteArray kept = out;
        head.SeqId = 2;
        const QByteArray second = bodyOf('k');
        FillUiMessage(out, head, second.constData(), bodySize);
        QCOMPARE(out, UiMessage(head, second));
        _STRUCT_UIMESSAGE_HEAD_ firstHead = head;
        firstHead.SeqId = 1;
        QCOMPARE(kept, UiMessage(firstHead, first));
        const char *storage = out.constData();
        head.SeqId = 3;
        FillUiMessage(out, head, first.constData(), bodySize);
        QCOMPARE(out, UiMessage(head, first));
        QVERIFY(out.constData() == storage);
    }

    void largeStorageIsNotKeptForASmallMessage()
    {
        const QByteArray large(100 * 1024, 'L');
        const QByteArray small(40, 's');
        _STRUCT_UIMESSAGE_HEAD_ head = MakeUiRequestHead(4105, quint32(large.size()));
        QByteArray out;
        FillUiMessage(out, head, large.constData(), large.size());
        QVERIFY(out.capacity() >= 100 * 1024);
        head = MakeUiRequestHead(4105, quint32(small.size()));
        FillUiMessage(out, head, small.constData(), small.size());
        QCOMPARE(out, UiMessage(head, small));
        QVERIFY(out.capacity() < 64 * 1024);
    }
};

QTEST_GUILESS_MAIN(TestRoomMessageHead)
#include "tst_roommessagehead.moc"
