// The two-lane backlog of received messages: kept ids first, a newer list in
// the place of a waiting one, and a bound that spares what the rule keeps.
#include "core/messagebacklog.h"

#include <QtTest>

#include <cstring>

namespace {

// Id 1 is kept, ids 2 and 3 are lists a newer one replaces, others are bulk.
constexpr quint32 kKept = 1;
constexpr quint32 kTake = 0; // in a row's ids: take one message here

bool Kept(quint32 id)
{
    return id == kKept;
}

bool Replaced(quint32 id)
{
    return id == 2 || id == 3;
}

// A 28-byte head with the id at 7, then the message's number as its body.
QByteArray Message(quint32 id, int number)
{
    QByteArray bytes(28, '\0');
    std::memcpy(bytes.data() + 7, &id, sizeof id);
    return bytes + QByteArray::number(number);
}

int NumberOf(const QByteArray &message)
{
    return message.mid(28).toInt();
}

} // namespace

class TestMessageBacklog : public QObject
{
    Q_OBJECT

private slots:
    void appendsAndTakes_data();
    void appendsAndTakes();
    void takeAllHandsOverTheKeptLaneFirst();
};

void TestMessageBacklog::appendsAndTakes_data()
{
    QTest::addColumn<QList<quint32>>("ids"); // message i has number i; kTake takes one
    QTest::addColumn<int>("bound");
    QTest::addColumn<QList<int>>("taken"); // numbers, in the order taken (then the rest drained)
    QTest::addColumn<int>("replaced");
    QTest::addColumn<int>("dropped");
    QTest::addColumn<int>("keptDropped");

    QTest::newRow("kept ones first, each lane in order")
        << QList<quint32>{5, 1, 7, 1} << 0 << QList<int>{1, 3, 0, 2} << 0 << 0 << 0;
    QTest::newRow("a newer list takes the waiting one's place")
        << QList<quint32>{2, 5, 3, 2, 2} << 0 << QList<int>{4, 1, 2} << 2 << 0 << 0;
    QTest::newRow("a list already taken is not replaced")
        << QList<quint32>{2, kTake, 2} << 0 << QList<int>{0, 2} << 0 << 0 << 0;
    QTest::newRow("the bound drops the oldest bulk, never a kept one")
        << QList<quint32>{1, 5, 6, 1, 7} << 3 << QList<int>{0, 3, 4} << 0 << 2 << 0;
    QTest::newRow("the waiting list is the last bulk to go")
        << QList<quint32>{2, 5, 6} << 2 << QList<int>{0, 2} << 0 << 1 << 0;
    QTest::newRow("a list dropped for the bound is not replaced afterwards")
        << QList<quint32>{2, 3, 2} << 1 << QList<int>{2} << 0 << 2 << 0;
    QTest::newRow("kept ones go only when no bulk is left")
        << QList<quint32>{1, 1, 1} << 2 << QList<int>{1, 2} << 0 << 0 << 1;
}

void TestMessageBacklog::appendsAndTakes()
{
    QFETCH(QList<quint32>, ids);
    QFETCH(int, bound);
    QFETCH(QList<int>, taken);
    QFETCH(int, replaced);
    QFETCH(int, dropped);
    QFETCH(int, keptDropped);

    MessageBacklog backlog({&Kept, &Replaced}, bound);
    MessageBacklog::Cut total;
    QList<int> got;
    for (int i = 0; i < ids.size(); ++i) {
        if (ids.at(i) == kTake) {
            got << NumberOf(backlog.TakeFirst());
            continue;
        }
        const MessageBacklog::Cut cut = backlog.Append(Message(ids.at(i), i));
        total.replaced += cut.replaced;
        total.dropped += cut.dropped;
        total.keptDropped += cut.keptDropped;
        if (bound > 0)
            QVERIFY(backlog.Size() <= bound);
    }
    while (!backlog.IsEmpty())
        got << NumberOf(backlog.TakeFirst());
    QCOMPARE(got, taken);
    QCOMPARE(total.replaced, replaced);
    QCOMPARE(total.dropped, dropped);
    QCOMPARE(total.keptDropped, keptDropped);
    QVERIFY(backlog.TakeFirst().isEmpty());
}

void TestMessageBacklog::takeAllHandsOverTheKeptLaneFirst()
{
    MessageBacklog backlog({&Kept, &Replaced});
    int number = 0;
    for (quint32 id : {5u, 2u, 1u, 2u, 1u})
        backlog.Append(Message(id, number++));
    QList<int> numbers;
    for (const QByteArray &message : backlog.TakeAll())
        numbers << NumberOf(message);
    QCOMPARE(numbers, (QList<int>{2, 4, 0, 3}));
    QVERIFY(backlog.IsEmpty());
    // Taken, a list no longer has a place to be replaced in.
    QCOMPARE(backlog.Append(Message(2, 9)).replaced, 0);
    QCOMPARE(backlog.Size(), 1);
}

QTEST_GUILESS_MAIN(TestMessageBacklog)

#include "tst_messagebacklog.moc"
