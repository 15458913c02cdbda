#pragma once

// Shared pieces of the message-catalogue tests of the login link: client
// requests and server payloads written field by field, a link whose frame
// handler the tests call directly, and the deliveries it makes.
#include "quillet.h"

#include "clientrequest.h"
#include "lereader.h"
#include "lewriter.h"

#include <QtTest>

namespace catalogtest {

struct Delivery
{
    unsigned windowCode;
    QString key;
    QByteArray bytes;

    quint32 MsgId() const { return LeReader(bytes, 7).u32(); }
    quint32 BodyLength() const { return LeReader(bytes, 24).u32(); }
    QByteArray Record() const { return bytes.mid(28); }
};

inline QList<Delivery> &Deliveries()
{
    static QList<Delivery> list;
    return list;
}

inline void Record(IMChatSch *, unsigned int windowCode, QString key, QByteArray message)
{
    Deliveries().append({windowCode, key, message});
}

/** @brief A 12-byte account-id field. */
inline QByteArray Id(const QString &id)
{
    return LeWriter().text(id, 12).data();
}

/** @brief A client request: the 28-byte head, the body and the framer's trailing zero. */
inline QByteArray Request(quint32 msgId, const QByteArray &body, quint8 encryptFlag = 0)
{
    return ClientRequest(msgId, body, encryptFlag) + QByteArray(1, '\0');
}

/** @brief A server payload: the 31-byte command head, then the body. */
inline QByteArray Payload(quint32 command, const QByteArray &body, quint8 encryptFlag = 0)
{
    return LeWriter()
        .u8(0xAA)
        .u8(1)
        .u32(command)
        .u8(encryptFlag)
        .u32(0) // result
        .u32(5) // sequence
        .u32(0)
        .u32(quint32(31 + body.size()))
        .u32(1)
        .u32(0)
        .bytes(body)
        .data();
}

class TestLink : public Quillet
{
public:
    using Quillet::HandleFrame;

    TestLink()
    {
        static int context;
        SetCallBack(reinterpret_cast<IMChatSch *>(&context), &Record);
    }

    /** @brief Translates @p request; the wire message queued, or empty when refused. */
    QByteArray Translate(const QByteArray &request)
    {
        ClearReqMsgQueueCache();
        if (!IEntryObjMsgHandler(request))
            return QByteArray();
        return ReqMsgQueueSize() == 1 ? GetReqMsgQueueCache() : QByteArray();
    }
};

/**
 * @brief Table columns and check of client requests: the client id and body
 * go in; the server command and the server body (empty: refused) come out.
 */
inline void AddRequestColumns()
{
    QTest::addColumn<quint32>("clientId");
    QTest::addColumn<QByteArray>("clientBody");
    QTest::addColumn<quint32>("command");
    QTest::addColumn<QByteArray>("serverBody");
}

inline void CheckRequest(TestLink &link)
{
    QFETCH(quint32, clientId);
    QFETCH(QByteArray, clientBody);
    QFETCH(quint32, command);
    QFETCH(QByteArray, serverBody);
    const QByteArray message = link.Translate(Request(clientId, clientBody));
    if (serverBody.isEmpty()) {
        QVERIFY2(message.isEmpty(), "the request should have been refused");
        return;
    }
    QVERIFY2(!message.isEmpty(), "the request was refused");
    LeReader head(message);
    head.skip(2);
    QCOMPARE(head.u32(), command);
    head.skip(13);
    QCOMPARE(head.u32(), quint32(31 + serverBody.size())); // total length
    QCOMPARE(message.mid(31).toHex(), serverBody.toHex());
}

/**
 * @brief Table columns and check of server answers: the command and body go
 * in; the delivered id (0: nothing delivered), window code, key and record
 * come out.
 */
inline void AddReplyColumns()
{
    QTest::addColumn<quint32>("command");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<quint32>("deliveredId");
    QTest::addColumn<unsigned>("windowCode");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QByteArray>("record");
}

inline void CheckReply(TestLink &link)
{
    QFETCH(quint32, command);
    QFETCH(QByteArray, body);
    QFETCH(quint32, deliveredId);
    QFETCH(unsigned, windowCode);
    QFETCH(QString, key);
    QFETCH(QByteArray, record);
    Deliveries().clear();
    // The body is handed over in a buffer of its own size, so that the
    // sanitizer sees any read past its end.
    link.HandleFrame(Payload(command, body));
    if (deliveredId == 0) {
        QCOMPARE(Deliveries().size(), 0);
        return;
    }
    QCOMPARE(Deliveries().size(), 1);
    const Delivery &d = Deliveries().first();
    QCOMPARE(d.MsgId(), deliveredId);
    QCOMPARE(d.windowCode, windowCode);
    QCOMPARE(d.key, key);
    QCOMPARE(d.BodyLength(), quint32(record.size()));
    QCOMPARE(d.Record().toHex(), record.toHex());
}

/** @brief @p n bytes counting up from @p seed: a filler whose every byte is known. */
inline QByteArray Pattern(int n, int seed)
{
    QByteArray b(n, '\0');
    for (int i = 0; i < n; ++i)
        b[i] = char((seed + i) & 0xFF);
    return b;
}

} // namespace catalogtest
