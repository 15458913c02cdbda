#include "monotick.h"
#include "requestcache.h"

#include <QtTest>

#include <atomic>
#include <chrono>
#include <cstring>
#include <future>
#include <thread>
#include <vector>

namespace {

// Self-describing payload: seq and tag up front, then a pattern derived from
// both, so a reader can tell a whole copy from a torn or foreign one.
QByteArray makePayload(quint32 seq, quint32 tag, int length)
{
    QByteArray b(length, '\0');
    std::memcpy(b.data(), &seq, 4);
    std::memcpy(b.data() + 4, &tag, 4);
    for (int i = 8; i < length; ++i)
        b[i] = char((seq * 31u + tag + quint32(i)) & 0xFF);
    return b;
}

bool payloadIsWhole(const QByteArray &b, quint32 seq)
{
    if (b.size() < 8)
        return false;
    quint32 s = 0;
    quint32 tag = 0;
    std::memcpy(&s, b.constData(), 4);
    std::memcpy(&tag, b.constData() + 4, 4);
    return s == seq && b == makePayload(seq, tag, b.size());
}

} // namespace

class TestRequestCache : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void addReplacesAndGetCopies();
    void absentAndEmptyEntries();
    void getHandsOutACopy();
    void invalidAddKeepsEarlierEntry();
    void checkTimeout_data();
    void checkTimeout();
    void readRenewsAge();
    void purgeDropsOnlyTimedOut();
    void ageIsTakenUnderTheLock();
    void concurrentAddGetRemove();

private:
    std::atomic<quint32> m_now{100000};
};

void TestRequestCache::init()
{
    m_now = 100000;
    MonoTick::SetSourceForTest([this] { return m_now.load(); });
}

void TestRequestCache::cleanup()
{
    MonoTick::SetSourceForTest({});
}

void TestRequestCache::addReplacesAndGetCopies()
{
    RequestCache cache(4);
    QVERIFY(cache.Add(5, "first", 5));
    QVERIFY(cache.Add(5, "second", 6));
    QCOMPARE(cache.Count(), 1);
    QByteArray out;
    QCOMPARE(cache.Get(5, out), 6);
    QCOMPARE(out, QByteArray("second"));

    // A copy larger than one 2048-byte chunk, beyond the starting pool.
    const QByteArray big = makePayload(9, 1, 20000);
    QVERIFY(cache.Add(9, big.constData(), big.size()));
    QCOMPARE(cache.Get(9, out), big.size());
    QCOMPARE(out, big);
}

void TestRequestCache::absentAndEmptyEntries()
{
    RequestCache cache(1);
    QByteArray out("untouched");
    QCOMPARE(cache.Get(42, out), 0);
    QCOMPARE(out, QByteArray("untouched"));

    QVERIFY(cache.Add(7, "", 0));
    QCOMPARE(cache.Count(), 1);
    QCOMPARE(cache.Get(7, out), 0);
    QCOMPARE(out, QByteArray("untouched"));
    QCOMPARE(cache.Count(), 0);

    QVERIFY(cache.Remove(1234)); // absent: still true
}

void TestRequestCache::getHandsOutACopy()
{
    RequestCache cache(1);
    const QByteArray first = makePayload(1, 1, 100);
    QVERIFY(cache.Add(1, first.constData(), first.size()));
    QByteArray out;
    QCOMPARE(cache.Get(1, out), 100);

    // The chunk goes back to the pool and is reused for other bytes; what the
    // caller holds must not change with it.
    QVERIFY(cache.Remove(1));
    const QByteArray second = makePayload(2, 2, 100);
    QVERIFY(cache.Add(2, second.constData(), second.size()));
    QCOMPARE(out, first);
}

void TestRequestCache::invalidAddKeepsEarlierEntry()
{
    RequestCache cache(1);
    QVERIFY(cache.Add(3, "keep", 4));
    QVERIFY(!cache.Add(3, nullptr, 10));
    QVERIFY(!cache.Add(3, "x", -1));
    QByteArray out;
    QCOMPARE(cache.Get(3, out), 4);
    QCOMPARE(out, QByteArray("keep"));
}

void TestRequestCache::checkTimeout_data()
{
    // Entry i gets sequence number i + 1 and is stored at stamps[i].
    QTest::addColumn<QList<quint32>>("stamps");
    QTest::addColumn<quint32>("now");
    QTest::addColumn<quint32>("timeout");
    QTest::addColumn<quint32>("seq");
    QTest::addColumn<bool>("expected");
    QTest::addColumn<QList<quint32>>("expectedList");

    QTest::newRow("20 s and 5 s old, scan all")
        << QList<quint32>{80000, 95000} << 100000u << 15000u << 0u << true << QList<quint32>{1};
    QTest::newRow("age equal to the time-out is not enough")
        << QList<quint32>{85000} << 100000u << 15000u << 0u << false << QList<quint32>{};
    QTest::newRow("one ms over") << QList<quint32>{84999} << 100000u << 15000u << 0u << true
                                 << QList<quint32>{1};
    QTest::newRow("several, ascending order") << QList<quint32>{1000, 99000, 2000, 3000} << 100000u << 15000u
                                              << 0u << true << QList<quint32>{1, 3, 4};
    QTest::newRow("given number, timed out")
        << QList<quint32>{80000, 95000} << 100000u << 15000u << 1u << true << QList<quint32>{};
    QTest::newRow("given number, fresh")
        << QList<quint32>{80000, 95000} << 100000u << 15000u << 2u << false << QList<quint32>{};
    QTest::newRow("given number, absent")
        << QList<quint32>{80000} << 100000u << 15000u << 77u << false << QList<quint32>{};
    // Stored 1000 ms before the 32-bit tick wraps, read 2000 ms after: 3000 ms old.
    QTest::newRow("across the wrap, 3000 > 2999")
        << QList<quint32>{0xFFFFFFFFu - 999u} << 2000u << 2999u << 0u << true << QList<quint32>{1};
    QTest::newRow("across the wrap, 3000 not > 3000")
        << QList<quint32>{0xFFFFFFFFu - 999u} << 2000u << 3000u << 0u << false << QList<quint32>{};
}

void TestRequestCache::checkTimeout()
{
    QFETCH(QList<quint32>, stamps);
    QFETCH(quint32, now);
    QFETCH(quint32, timeout);
    QFETCH(quint32, seq);
    QFETCH(bool, expected);
    QFETCH(QList<quint32>, expectedList);

    RequestCache cache(2);
    for (int i = 0; i < stamps.size(); ++i) {
        m_now = stamps.at(i);
        QVERIFY(cache.Add(quint32(i + 1), "req", 3));
    }
    m_now = now;
    QList<quint32> list;
    QCOMPARE(cache.CheckTimeout(timeout, &list, seq), expected);
    QCOMPARE(list, expectedList);
    QCOMPARE(cache.Count(), stamps.size()); // a scan removes nothing
}

void TestRequestCache::readRenewsAge()
{
    RequestCache cache(1);
    QVERIFY(cache.Add(11, "abc", 3));
    m_now += 60000;
    QByteArray out;
    QCOMPARE(cache.Get(11, out), 3);
    m_now += 1000;
    QVERIFY(!cache.CheckTimeout(15000, nullptr, 11));
    QVERIFY(!cache.CheckTimeout(15000, nullptr, 0));
}

void TestRequestCache::purgeDropsOnlyTimedOut()
{
    RequestCache cache(1);
    QVERIFY(cache.Add(1, "old", 3));
    m_now += 20000;
    QVERIFY(cache.Add(2, "new", 3));
    m_now += 1000;
    QVERIFY(cache.Purge(15000));
    QCOMPARE(cache.Count(), 1);
    QByteArray out;
    QCOMPARE(cache.Get(1, out), 0);
    QCOMPARE(cache.Get(2, out), 3);
    QVERIFY(!cache.Purge(15000));
    QCOMPARE(cache.Count(), 1);
}

void TestRequestCache::ageIsTakenUnderTheLock()
{
    // The scan reads the clock; at that very moment another thread stores a
    // new entry with a later tick. If the clock were read before the lock was
    // taken, the new entry would look 2^32 - 1 ms old and be reported (and
    // purged) at once.
    RequestCache cache(1);
    std::promise<void> added;
    std::future<void> addedDone = added.get_future();
    std::thread worker;
    const std::thread::id mainId = std::this_thread::get_id();
    std::atomic<bool> armed{true};
    const quint32 t = 500000;

    MonoTick::SetSourceForTest([&]() -> quint32 {
        if (std::this_thread::get_id() != mainId)
            return t + 1;
        if (armed.exchange(false)) {
            worker = std::thread([&] {
                cache.Add(99, "fresh", 5);
                added.set_value();
            });
            // Wait a bounded time for the store; with the lock held here the
            // store cannot happen until the scan is over.
            addedDone.wait_for(std::chrono::milliseconds(300));
        }
        return t;
    });

    QList<quint32> list;
    const bool any = cache.CheckTimeout(15000, &list, 0);
    worker.join();
    MonoTick::SetSourceForTest([this] { return m_now.load(); });
    QVERIFY(!any);
    QVERIFY(list.isEmpty());
    QCOMPARE(cache.Count(), 1);
}

void TestRequestCache::concurrentAddGetRemove()
{
    MonoTick::SetSourceForTest({}); // the real clock: threads race on it too
    RequestCache cache(8);
    constexpr int kThreads = 4;
    constexpr int kRounds = 3000;
    std::atomic<int> torn{0};
    std::atomic<int> hits{0};

    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kRounds; ++i) {
                // Each group of four steps (add, add, get, remove) works on one
                // number; every other group uses numbers all threads share.
                const int group = i / 4;
                const quint32 seq =
                    (group % 2) ? quint32(1 + group % 16) : quint32(1000 * (t + 1) + group % 32);
                const int length = 8 + (i * 37 + t * 101) % 5000;
                const QByteArray payload = makePayload(seq, quint32(t * kRounds + i), length);
                switch (i % 4) {
                case 0:
                case 1:
                    cache.Add(seq, payload.constData(), payload.size());
                    break;
                case 2: {
                    QByteArray out;
                    if (cache.Get(seq, out) > 0) {
                        hits++;
                        if (!payloadIsWhole(out, seq))
                            torn++;
                    }
                    break;
                }
                default:
                    cache.Remove(seq);
                    break;
                }
                if (i % 500 == 0)
                    cache.CheckTimeout(1, nullptr, 0);
            }
        });
    }
    for (auto &th : threads)
        th.join();
    QCOMPARE(torn.load(), 0);
    QVERIFY(hits.load() > 0);
}

QTEST_GUILESS_MAIN(TestRequestCache)
#include "tst_requestcache.moc"
