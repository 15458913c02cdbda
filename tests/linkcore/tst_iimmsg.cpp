/*
 * Checks the IIMMsg interface that links are reached through: the order of its virtual members,
 * the cast to it by name, and the two callback kinds of RecordingLink. The callback tests pass the
 * address of a Seen as the scheduler context, and the callback casts it back and fills it in on
 * another thread. Seen has no lock, so the tests rely on Deliver() and DeliverRoom() returning
 * only after the callback has finished.
 */
#include "iimmsg.h"
#include "tcplinkbase.h"

#include "recordinglink.h"

#include <QtTest>

#include <cstring>
#include <thread>

namespace {

// Slot index of a virtual member in the vtable, from the Itanium C++ ABI's
// member-pointer layout (virtual: 1 + byte offset into the vtable).
template <typename M> int slotOf(M member)
{
    // The pointer is two words: the function part, read below, and the adjustment of this, which
    // is ignored.
    static_assert(sizeof(M) == 2 * sizeof(void *), "Itanium member pointer");
    quintptr rep[2];
    std::memcpy(rep, &member, sizeof(rep));
    if ((rep[0] & 1) == 0)
        return -1; // not virtual
    // With 8-byte pointers, slot 3 lies at byte offset 24 and is stored as 25; (25 - 1) / 8 gives
    // 3 again.
    return int((rep[0] - 1) / sizeof(void *));
}

// What a callback received. The calls counter tells a callback that did not run from one that
// delivered zeros or empty values.
struct Seen
{
    unsigned int windowCode = 0;
    QString key;
    int roomId = 0;
    QByteArray bytes;
    std::thread::id thread;
    int calls = 0;
};

void keyed(IMChatSch *context, unsigned int windowCode, QString key, QByteArray message)
{
    Seen *s = reinterpret_cast<Seen *>(context);
    s->windowCode = windowCode;
    s->key = key;
    s->bytes = message;
    s->thread = std::this_thread::get_id();
    ++s->calls;
}

void room(IMChatSch *context, unsigned int windowCode, int roomId, QByteArray message)
{
    Seen *s = reinterpret_cast<Seen *>(context);
    s->windowCode = windowCode;
    s->roomId = roomId;
    s->bytes = message;
    s->thread = std::this_thread::get_id();
    ++s->calls;
}

IMChatSch *ctx(Seen *s)
{
    return reinterpret_cast<IMChatSch *>(s);
}

} // namespace

class TestIIMMsg : public QObject
{
    Q_OBJECT

private slots:
    void slotOrder();
    void linkAnswersBothNames();
    void recordingLinkCallsBackFromAnotherThread();
    void roomCallbackFirstRegistrationStays();
};

// Slots 0 to 8 leave no gap, so a virtual destructor, which takes two slots in this ABI, cannot
// stand among them. A virtual member inserted ahead of IReserved3 fails here; one added behind it
// goes unnoticed.
void TestIIMMsg::slotOrder()
{
    // Links are bound by slot: this order is an interface, not a detail.
    QCOMPARE(slotOf(&IIMMsg::ISetParentObj), 0);
    QCOMPARE(slotOf(&IIMMsg::ISetLoginUserId), 1);
    QCOMPARE(slotOf(&IIMMsg::ISetLoginUserPath), 2);
    QCOMPARE(slotOf(&IIMMsg::IGetMessage), 3);
    QCOMPARE(slotOf(&IIMMsg::IEntryObjMsgHandler), 4);
    QCOMPARE(slotOf(&IIMMsg::SetSeverIPAndPort), 5);
    QCOMPARE(slotOf(&IIMMsg::IReserved1), 6);
    QCOMPARE(slotOf(&IIMMsg::IReserved2), 7);
    QCOMPARE(slotOf(&IIMMsg::IReserved3), 8);
}

void TestIIMMsg::linkAnswersBothNames()
{
    QObject *object = new RecordingLink;
    IIMMsg *viaCast = qobject_cast<IIMMsg *>(object);
    QVERIFY(viaCast);
    // The result is a void pointer, so it must already point at the IIMMsg part; a caller casts it
    // back without adjustment.
    QCOMPARE(object->qt_metacast("IIMMsg"), static_cast<void *>(viaCast));
    QCOMPARE(object->qt_metacast("RecordingLink"), static_cast<void *>(object));
    // The defaults of the reserved slots.
    QCOMPARE(viaCast->IReserved1(1, 2, 3), 0);
    QCOMPARE(viaCast->IReserved2(1), 0);
    QCOMPARE(viaCast->IReserved3(1, 2), 0);
    delete object; // through the QObject part, never through IIMMsg

    QObject *tcpLink = nullptr;
    {
        // The TCP frame answers the interface name too.
        class Minimal : public TcpLinkBase
        {
        protected:
            void BuildMessageFromClient(const QByteArray &, QByteArray &) override {}
            void HandleFrame(const QByteArray &) override {}
        };
        // Minimal has no Q_OBJECT, so the cast below is answered by the qt_metacast() it inherits.
        tcpLink = new Minimal;
    }
    QVERIFY(qobject_cast<IIMMsg *>(tcpLink));
    QByteArray unused;
    QCOMPARE(qobject_cast<IIMMsg *>(tcpLink)->IGetMessage(1, unused), 0);
    delete tcpLink;
}

void TestIIMMsg::recordingLinkCallsBackFromAnotherThread()
{
    RecordingLink link;
    Seen first;
    Seen second;
    IIMMsg *msg = &link;
    msg->ISetParentObj(ctx(&first));
    msg->ISetLoginUserId(QStringLiteral("alice"));
    msg->SetSeverIPAndPort(QStringLiteral("10.0.0.1"), 8080);
    link.SetAccept(false);
    // A refused request returns false but is still recorded.
    QVERIFY(!msg->IEntryObjMsgHandler(QByteArray("req")));
    QCOMPARE(link.Requests(), QList<QByteArray>{QByteArray("req")});

    // The keyed callback: a later registration overwrites.
    link.SetCallBack(ctx(&first), &keyed);
    link.SetCallBack(ctx(&second), &keyed);
    link.Deliver(10, QStringLiteral("peer"), QByteArray("msg"));
    QCOMPARE(first.calls, 0);
    QCOMPARE(second.calls, 1);
    QCOMPARE(second.windowCode, 10u);
    QCOMPARE(second.key, QStringLiteral("peer"));
    QCOMPARE(second.bytes, QByteArray("msg"));
    QVERIFY(second.thread != std::this_thread::get_id());
    QCOMPARE(link.LastCallbackThread(), second.thread);

    const auto calls = link.Calls();
    // Calls are kept in the order made: parent, user id, then server address with its port in
    // number.
    QCOMPARE(calls.at(0).name, QStringLiteral("ISetParentObj"));
    QCOMPARE(calls.at(1).text, QStringLiteral("alice"));
    QCOMPARE(calls.at(2).number, 8080);
}

// The opposite of the keyed callback: a second registration is ignored, so the delivery reaches
// the first Seen.
void TestIIMMsg::roomCallbackFirstRegistrationStays()
{
    RecordingLink link;
    Seen first;
    Seen second;
    link.SetRoomCallBack(ctx(&first), &room);
    link.SetRoomCallBack(ctx(&second), &room);
    link.DeliverRoom(20, 1234, QByteArray("chat"));
    QCOMPARE(first.calls, 1);
    QCOMPARE(second.calls, 0);
    QCOMPARE(first.roomId, 1234);
    QVERIFY(first.thread != std::this_thread::get_id());
}

QTEST_GUILESS_MAIN(TestIIMMsg)
#include "tst_iimmsg.moc"
