#include "cmemorypool.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

using MemPool::CMemoryPool;
using MemPool::MemoryChunk;

namespace {

// A pool whose heap refuses every allocation after the first @p allowed ones.
class RefusingPool : public CMemoryPool
{
public:
    RefusingPool(int initial, int chunk, int growth, int allowed)
        : CMemoryPool(initial, chunk, growth, false), m_allowed(allowed)
    {
    }
    int m_allowed;
    int m_calls = 0;

protected:
    void *AllocateBytes(std::size_t bytes) override
    {
        // The constructor runs before m_allowed is set, so the initial block
        // always comes from the real heap.
        if (m_calls++ >= m_allowed && m_allowed >= 0)
            return nullptr;
        return CMemoryPool::AllocateBytes(bytes);
    }
};

bool allBytesAre(const char *p, int n, unsigned char value)
{
    for (int i = 0; i < n; ++i) {
        if (static_cast<unsigned char>(p[i]) != value)
            return false;
    }
    return true;
}

} // namespace

class TestCMemoryPool : public QObject
{
    Q_OBJECT

private slots:
    void runSizes_data();
    void runSizes();
    void runsDoNotOverlap();
    void zeroSizeRequestsGetTheirOwnChunk();
    void growsByLargerOfRequestAndGrowth();
    void runNeverCrossesBlocks();
    void tailNeverStartsARun();
    void fillPatterns();
    void freeClearsRunAndReuses();
    void refusedHeapIsReportedAsFailure();
    void dumpWritesEveryChunk();
};

void TestCMemoryPool::runSizes_data()
{
    QTest::addColumn<int>("chunkSize");
    QTest::addColumn<uint>("request");
    QTest::addColumn<quint64>("expectedChunks");

    QTest::newRow("1 byte") << 2048 << 1u << quint64(1);
    QTest::newRow("exactly one chunk") << 2048 << 2048u << quint64(1);
    QTest::newRow("one byte over a chunk") << 2048 << 2049u << quint64(2);
    QTest::newRow("whole initial block") << 2048 << 131072u << quint64(64);
    // Sizes whose low bits a single-precision division would lose.
    QTest::newRow("16 MiB + 1") << 2048 << 16777217u << quint64(8193);
    QTest::newRow("32 MiB + 1") << 2048 << 33554433u << quint64(16385);
}

void TestCMemoryPool::runSizes()
{
    QFETCH(int, chunkSize);
    QFETCH(uint, request);
    QFETCH(quint64, expectedChunks);

    CMemoryPool pool(131072, chunkSize, 4096, false);
    MemoryChunk *run = pool.GetMemory(request);
    QVERIFY(run);
    QCOMPARE(run->allocSize, expectedChunks * quint64(chunkSize));
    QVERIFY(run->allocSize >= request);
    // Every byte of the request must be writable (the sanitizer checks it).
    std::memset(run->data, 0x5A, request);
    QCOMPARE(static_cast<unsigned char>(run->data[request - 1]), 0x5A);
}

void TestCMemoryPool::runsDoNotOverlap()
{
    CMemoryPool pool(131072, 2048, 4096, false);
    QCOMPARE(pool.ChunkCount(), 64u);
    QCOMPARE(pool.TotalBytes(), quint64(131072));

    MemoryChunk *a = pool.GetMemory(2049);
    MemoryChunk *b = pool.GetMemory(1);
    MemoryChunk *c = pool.GetMemory(5000);
    QVERIFY(a && b && c);
    QCOMPARE(a->allocSize, quint64(4096));
    QVERIFY(b != a && c != a && c != b);
    // Runs of one block follow each other without overlap.
    QVERIFY(b->data >= a->data + a->allocSize || b->data + b->allocSize <= a->data);
    QVERIFY(c->data >= b->data + b->allocSize || c->data + c->allocSize <= b->data);
    QVERIFY(c->data >= a->data + a->allocSize || c->data + c->allocSize <= a->data);
    QCOMPARE(pool.ChunkCount(), 64u);
}

void TestCMemoryPool::zeroSizeRequestsGetTheirOwnChunk()
{
    CMemoryPool pool(4096, 2048, 2048, false);
    MemoryChunk *a = pool.GetMemory(0);
    MemoryChunk *b = pool.GetMemory(0);
    QVERIFY(a && b);
    QVERIFY(a != b);
    QCOMPARE(a->allocSize, quint64(2048));
    QCOMPARE(b->allocSize, quint64(2048));
}

void TestCMemoryPool::growsByLargerOfRequestAndGrowth()
{
    // Two chunks to start, growth 10000 bytes = 5 whole chunks.
    CMemoryPool pool(4096, 2048, 10000, false);
    QVERIFY(pool.GetMemory(3000));
    QCOMPARE(pool.ChunkCount(), 2u);

    QVERIFY(pool.GetMemory(1));
    QCOMPARE(pool.ChunkCount(), 2u + 5u);
    QCOMPARE(pool.TotalBytes(), quint64(4096 + 10240));

    MemoryChunk *big = pool.GetMemory(20000); // 10 chunks, more than the growth
    QVERIFY(big);
    QCOMPARE(big->allocSize, quint64(20480));
    QCOMPARE(pool.TotalBytes(), quint64(4096 + 10240 + 20480));
    QVERIFY(big->blockStart);

    // Capacity counts from each record to the end of the whole chain.
    QCOMPARE(pool.Head()->capacity, pool.TotalBytes());
    QCOMPARE(pool.Head()->next->capacity, pool.TotalBytes() - 2048);
}

void TestCMemoryPool::runNeverCrossesBlocks()
{
    CMemoryPool pool(4096, 2048, 0, false); // block A: A0 A1
    MemoryChunk *a0 = pool.GetMemory(1);
    MemoryChunk *b = pool.GetMemory(6144); // grows block B: B0 B1 B2
    QVERIFY(a0 && b);
    MemoryChunk *a1 = a0->next;
    QCOMPARE(a1->next, b);
    QCOMPARE(a1->allocSize, quint64(0));
    QVERIFY(b->blockStart);

    pool.FreeMemory(b);
    MemoryChunk *b0 = pool.GetMemory(1);
    MemoryChunk *b1 = pool.GetMemory(1);
    QCOMPARE(b0, b);
    QCOMPARE(b1, b->next);
    pool.FreeMemory(b0);

    // Free now: A1 (end of block A) and B0 (start of block B). Side by side in
    // the chain, but not one piece of memory; B2, the tail, starts no run.
    MemoryChunk *two = pool.GetMemory(4096);
    QVERIFY(two);
    QVERIFY(two != a1);
    QVERIFY(two != b1->next);
    QVERIFY(!two->next->blockStart);
    QCOMPARE(pool.ChunkCount(), 7u);
}

void TestCMemoryPool::tailNeverStartsARun()
{
    CMemoryPool pool(8192, 2048, 2048, false); // four chunks
    MemoryChunk *tail = pool.Head()->next->next->next;
    QCOMPARE(tail->next, static_cast<MemoryChunk *>(nullptr));
    for (int i = 0; i < 3; ++i)
        QVERIFY(pool.GetMemory(1));
    QCOMPARE(pool.ChunkCount(), 4u);
    // The free tail is passed over: the pool grows, and the old tail, no
    // longer the last record, starts the run.
    MemoryChunk *fourth = pool.GetMemory(1);
    QCOMPARE(pool.ChunkCount(), 5u);
    QCOMPARE(fourth, tail);
    QCOMPARE(tail->next->allocSize, quint64(0));

    // A chain of one record: the tail is the head and serves.
    CMemoryPool single(2048, 2048, 2048, false);
    QCOMPARE(single.GetMemory(1), single.Head());
    QCOMPARE(single.ChunkCount(), 1u);
}

void TestCMemoryPool::fillPatterns()
{
    CMemoryPool pool(8192, 2048, 4096, true);
    MemoryChunk *a = pool.GetMemory(4000);
    QVERIFY(a);
    QVERIFY(allBytesAre(a->data, 4096, 0xFF));
    std::memset(a->data, 0x11, 4000);
    pool.FreeMemory(a);
    QVERIFY(allBytesAre(a->data, 4096, 0xAA));
}

void TestCMemoryPool::freeClearsRunAndReuses()
{
    CMemoryPool pool(8192, 2048, 4096, false);
    pool.FreeMemory(nullptr); // no effect, no crash

    MemoryChunk *a = pool.GetMemory(6000); // three chunks
    QVERIFY(a);
    a->contentLength = 6000;
    a->timeStamp = 1234;
    a->next->timeStamp = 99;
    pool.FreeMemory(a);
    QCOMPARE(a->allocSize, quint64(0));
    QCOMPARE(a->contentLength, 0u);
    QCOMPARE(a->timeStamp, 0u);
    QCOMPARE(a->next->timeStamp, 0u);

    pool.FreeMemory(a); // freeing a cleared record again changes nothing
    QCOMPARE(pool.ChunkCount(), 4u);

    // The whole pool is free again: a four-chunk request fits without growth.
    QVERIFY(pool.GetMemory(8192));
    QCOMPARE(pool.ChunkCount(), 4u);
}

void TestCMemoryPool::refusedHeapIsReportedAsFailure()
{
    RefusingPool pool(2048, 2048, 2048, 0);
    QCOMPARE(pool.ChunkCount(), 1u);
    QVERIFY(pool.GetMemory(1));
    // The pool is full and the heap refuses the next block.
    QVERIFY(!pool.GetMemory(1));
    QCOMPARE(pool.ChunkCount(), 1u);
    QCOMPARE(pool.TotalBytes(), quint64(2048));

    // Block granted but its record array refused: nothing half-added.
    RefusingPool half(2048, 2048, 2048, 1);
    QVERIFY(half.GetMemory(1));
    QVERIFY(!half.GetMemory(1));
    QCOMPARE(half.ChunkCount(), 1u);

    // A request over the block limit fails without touching the heap.
    CMemoryPool big(2048, 2048, 2048, false);
    QVERIFY(!big.GetMemory(0xFFFFFFFFu));
    QCOMPARE(big.ChunkCount(), 1u);
}

void TestCMemoryPool::dumpWritesEveryChunk()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    CMemoryPool pool(6144, 2048, 2048, true);
    MemoryChunk *a = pool.GetMemory(1);
    QVERIFY(a);
    std::memset(a->data, 0x42, 2048);

    const QString path = dir.filePath("pool.bin");
    QVERIFY(pool.DumpToFile(path.toStdString()));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QCOMPARE(bytes.size(), 6144);
    QCOMPARE(bytes.left(2048), QByteArray(2048, '\x42'));
    QCOMPARE(bytes.mid(2048), QByteArray(4096, '\xFF'));

    QVERIFY(!pool.DumpToFile(dir.filePath("no/such/folder/pool.bin").toStdString()));
}

QTEST_GUILESS_MAIN(TestCMemoryPool)
#include "tst_cmemorypool.moc"
