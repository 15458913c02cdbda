#include "core/cbuffer.h"

#include "stdoutcapture.h"

#include <QtTest>

namespace {

// Counts the hook calls of the allocator.
class CountingAllocator : public CBuffer::Allocator
{
public:
    using CBuffer::Allocator::Allocator;
    int created = 0;
    int allocated = 0;
    int released = 0;

protected:
    void OnBufferCreated(CBuffer *) override { ++created; }
    void OnBufferAllocated(CBuffer *) override { ++allocated; }
    void OnBufferReleased(CBuffer *) override { ++released; }
};

QByteArray Bytes(const CBuffer *buffer)
{
    return buffer ? QByteArray(reinterpret_cast<const char *>(buffer->Data()), int(buffer->Used()))
                  : QByteArray();
}

} // namespace

class TestCBuffer : public QObject
{
    Q_OBJECT
private slots:
    void addingUpToTheCapacity()
    {
        CBuffer::Allocator pool(8, 0);
        CBuffer *buffer = pool.Allocate();
        QVERIFY(buffer);
        buffer->AddData("abc", 3);
        buffer->AddData("defgh", 5); // exactly what remains
        QCOMPARE(Bytes(buffer), QByteArray("abcdefgh"));

        StdoutCapture out;
        buffer->AddData(quint8('x'));
        buffer->AddData("y", 1);
        QCOMPARE(out.Stop(), QByteArray("CBuffer::AddData exception !!!\nCBuffer::AddData exception !!!\n"));
        QCOMPARE(Bytes(buffer), QByteArray("abcdefgh"));
        buffer->Release();
    }

    void splitsIntoSegments()
    {
        CBuffer::Allocator pool(16, 0);
        CBuffer *buffer = pool.Allocate();
        buffer->AddData("0123456789", 10);
        CBuffer *first = buffer->SplitFirst(4);
        CBuffer *second = buffer->SplitNext();
        CBuffer *third = buffer->SplitNext();
        QCOMPARE(Bytes(first), QByteArray("0123"));
        QCOMPARE(Bytes(second), QByteArray("4567"));
        QCOMPARE(Bytes(third), QByteArray("89"));
        QCOMPARE(buffer->SplitNext(), nullptr);
        QCOMPARE(Bytes(buffer), QByteArray("0123456789"));
        QCOMPARE(pool.ActiveCount(), 4u);
        for (CBuffer *b : {first, second, third, buffer})
            b->Release();
        QCOMPARE(pool.ActiveCount(), 0u);
        QCOMPARE(pool.FreeCount(), 4u);
    }

    void splitOfNothingIsNull()
    {
        CBuffer::Allocator pool(16, 0);
        CBuffer *buffer = pool.Allocate();
        QCOMPARE(buffer->SplitFirst(4), nullptr);
        buffer->AddData("ab", 2);
        QCOMPARE(buffer->SplitFirst(0), nullptr);
        QCOMPARE(buffer->SplitNext(), nullptr);
        buffer->Release();
    }

    void takeHeadMovesTheRestToTheFront()
    {
        CBuffer::Allocator pool(16, 0);
        CBuffer *buffer = pool.Allocate();
        buffer->AddData("headtail", 8);
        CBuffer *head = buffer->TakeHead(4);
        QCOMPARE(Bytes(head), QByteArray("head"));
        QCOMPARE(Bytes(buffer), QByteArray("tail"));
        // Asking for more than there is takes what there is, never more.
        CBuffer *rest = buffer->TakeHead(100);
        QCOMPARE(Bytes(rest), QByteArray("tail"));
        QCOMPARE(buffer->Used(), 0u);
        CBuffer *empty = buffer->NewEmpty();
        QCOMPARE(empty->Used(), 0u);
        QCOMPARE(empty->Capacity(), 16u);
        for (CBuffer *b : {head, rest, empty, buffer})
            b->Release();
    }

    void referencesAndDoubleRelease()
    {
        CountingAllocator pool(4, 0);
        CBuffer *buffer = pool.Allocate();
        buffer->AddData("ab", 2);
        buffer->AddRef();
        buffer->Release();
        QCOMPARE(pool.ActiveCount(), 1u); // still referenced
        buffer->Release();
        QCOMPARE(pool.FreeCount(), 1u);
        QCOMPARE(buffer->Used(), 0u);

        StdoutCapture out;
        buffer->Release();
        QCOMPARE(out.Stop(), QByteArray("CBuffer::Release() Exception: m_ref is already zero\n"));
        QCOMPARE(pool.FreeCount(), 1u);

        // A freed buffer is handed out again with one reference.
        CBuffer *again = pool.Allocate();
        QCOMPARE(again, buffer);
        QCOMPARE(again->RefCount(), 1u);
        QCOMPARE(pool.created, 1);
        QCOMPARE(pool.allocated, 2);
        again->Release();
        QCOMPARE(pool.released, 2);
    }

    void freeListIsBounded()
    {
        CountingAllocator pool(4, 2);
        CBuffer *a = pool.Allocate();
        CBuffer *b = pool.Allocate();
        CBuffer *c = pool.Allocate();
        a->Release();
        b->Release();
        c->Release(); // destroyed: the free list already holds two
        QCOMPARE(pool.FreeCount(), 2u);
        QCOMPARE(pool.ActiveCount(), 0u);
        QCOMPARE(pool.released, 3);
        CBuffer *d = pool.Allocate();
        QVERIFY(d == a || d == b);
        d->Release();
    }

    void releaseOfNull()
    {
        CBuffer::Allocator pool(4, 0);
        StdoutCapture out;
        pool.Release(nullptr);
        QCOMPARE(out.Stop(), QByteArray("CBuffer::Allocator::Release() Exception: pBuffer is null\n"));
    }

    void allocatorDestroysWhatIsStillActive()
    {
        auto *pool = new CountingAllocator(4, 0);
        pool->Allocate();
        pool->Allocate()->Release();
        QCOMPARE(pool->ActiveCount(), 1u);
        delete pool; // no leak under the sanitizer
    }
};

QTEST_GUILESS_MAIN(TestCBuffer)
#include "tst_cbuffer.moc"
