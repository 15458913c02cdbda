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
};

QTEST_GUILESS_MAIN(TestRoomMessageHead)
#include "tst_roommessagehead.moc"
