#include "queuedlogwriter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <QStringBuilder>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <chrono>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

Q_LOGGING_CATEGORY(lcLogin, "zq.login")

// ---------------------------------------------------------------- formatting

bool LogLineFormat::IsNoise(const QString &message) const
{
    for (const QString &text : noise)
        if (message.contains(text, noiseCase))
            return true;
    return false;
}

QString LogLineFormat::Format(QtMsgType type, const QMessageLogContext &context, const QString &message,
                              const QDateTime &when) const
{
    return formatter ? formatter(type, context, message, when)
                     : FormatStandardLogLine(type, context, message, when);
}

QString LogLevelWord(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return QStringLiteral(",调试:");
    case QtWarningMsg:
        return QStringLiteral(",警告:");
    case QtCriticalMsg:
        return QStringLiteral(",严重:");
    case QtFatalMsg:
        return QStringLiteral(",致命:");
    default:
        return QStringLiteral(",未知:");
    }
}

QString LogSourceName(const char *file)
{
    if (!file)
        return QString();
    const QString path = QString::fromUtf8(file);
    const int cut = qMax(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    return path.mid(cut + 1);
}

QString LogFunctionPart(const char *function)
{
    QString text = function ? QString::fromUtf8(function) : QString();
    const int scope = text.lastIndexOf(QLatin1String("::"));
    if (scope >= 0)
        text = text.mid(scope + 2);
    const int paren = text.indexOf(QLatin1Char('('));
    if (paren >= 0)
        text.truncate(paren);
    return text + QLatin1String("::");
}

QString FormatStandardLogLine(QtMsgType type, const QMessageLogContext &context, const QString &message,
                              const QDateTime &when)
{
    QString line = when.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    line += LogLevelWord(type);
    line += LogSourceName(context.file);
    line += QStringLiteral("(%1)-").arg(context.line);
    if (type == QtDebugMsg)
        line += LogFunctionPart(context.function);
    line += message;
    return line;
}

// ---------------------------------------------------------------- line bytes

namespace {

const char kHexDigits[] = "0123456789abcdef";

// A control character, or a character that some readers take for a line end.
bool NeedsEscape(ushort unit)
{
    return unit < 0x20 || (unit >= 0x7f && unit <= 0x9f) || unit == 0x2028 || unit == 0x2029;
}

char *PutEscape(char *out, ushort unit)
{
    *out++ = '\\';
    switch (unit) {
    case '\n':
        *out++ = 'n';
        return out;
    case '\r':
        *out++ = 'r';
        return out;
    case '\t':
        *out++ = 't';
        return out;
    default:
        break;
    }
    if (unit <= 0x7f) {
        *out++ = 'x';
    } else {
        *out++ = 'u';
        *out++ = kHexDigits[(unit >> 12) & 0xf];
        *out++ = kHexDigits[(unit >> 8) & 0xf];
    }
    *out++ = kHexDigits[(unit >> 4) & 0xf];
    *out++ = kHexDigits[unit & 0xf];
    return out;
}

char *PutUtf8(char *out, uint code)
{
    if (code < 0x80) {
        *out++ = char(code);
    } else if (code < 0x800) {
        *out++ = char(0xc0 | (code >> 6));
        *out++ = char(0x80 | (code & 0x3f));
    } else if (code < 0x10000) {
        *out++ = char(0xe0 | (code >> 12));
        *out++ = char(0x80 | ((code >> 6) & 0x3f));
        *out++ = char(0x80 | (code & 0x3f));
    } else {
        *out++ = char(0xf0 | (code >> 18));
        *out++ = char(0x80 | ((code >> 12) & 0x3f));
        *out++ = char(0x80 | ((code >> 6) & 0x3f));
        *out++ = char(0x80 | (code & 0x3f));
    }
    return out;
}

// Writes @p units UTF-16 units of @p s to @p d, which has room for six
// bytes per unit; returns the end of what was written.
char *EncodeLogText(char *d, const ushort *s, int units)
{
    const ushort *const end = s + units;
    while (s < end) {
#if defined(__SSE2__)
        // Eight printable ASCII units at a time: the bulk of every line. The
        // eight bytes are stored even when fewer are kept (the room allows
        // it); d moves on by the printable ones before the first other unit.
        while (end - s >= 8) {
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s));
            const __m128i printable = _mm_and_si128(_mm_cmpgt_epi16(chunk, _mm_set1_epi16(0x1f)),
                                                    _mm_cmplt_epi16(chunk, _mm_set1_epi16(0x7f)));
            _mm_storel_epi64(reinterpret_cast<__m128i *>(d), _mm_packus_epi16(chunk, chunk));
            const unsigned others = ~unsigned(_mm_movemask_epi8(printable)) & 0xffffu;
            if (others != 0) {
                const int kept = __builtin_ctz(others) / 2;
                s += kept;
                d += kept;
                break;
            }
            s += 8;
            d += 8;
        }
        if (s == end)
            break;
#endif
        const ushort unit = *s++;
        if (unit >= 0x20 && unit < 0x7f) {
            *d++ = char(unit);
        } else if (NeedsEscape(unit)) {
            d = PutEscape(d, unit);
        } else if (QChar::isHighSurrogate(unit) && s < end && QChar::isLowSurrogate(*s)) {
            d = PutUtf8(d, QChar::surrogateToUcs4(unit, *s++));
        } else if (QChar::isSurrogate(unit)) {
            d = PutUtf8(d, QChar::ReplacementCharacter);
        } else {
            d = PutUtf8(d, unit);
        }
    }
    return d;
}

constexpr int kMostBytesPerUnit = 6;

// The repeat key's fingerprint, worked out for every line: it only spares
// most comparisons with the recent keys, so four independent lanes of eight
// bytes keep it far cheaper than a comparison.
uint KeyHash(const QString &key)
{
    constexpr quint64 kMix = 0xff51afd7ed558ccdULL;
    const char *p = reinterpret_cast<const char *>(key.utf16());
    size_t left = size_t(key.size()) * sizeof(ushort);
    quint64 lane[4] = {0x9e3779b97f4a7c15ULL ^ left, 0, 0, 0};
    while (left >= 32) {
        for (quint64 &h : lane) {
            quint64 word;
            std::memcpy(&word, p, 8);
            h = (h ^ word) * kMix;
            p += 8;
        }
        left -= 32;
    }
    for (int i = 0; left > 0; ++i) {
        quint64 word = 0;
        const size_t take = qMin<size_t>(left, 8);
        std::memcpy(&word, p, take);
        lane[i] = (lane[i] ^ word) * kMix;
        p += take;
        left -= take;
    }
    quint64 h = lane[0] ^ (lane[1] << 16 | lane[1] >> 48) ^ (lane[2] << 32 | lane[2] >> 32) ^
                (lane[3] << 48 | lane[3] >> 16);
    h = (h ^ (h >> 29)) * 0xc4ceb9fe1a85ec53ULL;
    return uint(h ^ (h >> 32));
}

// Brings the text of a queued line towards the cache before its turn comes:
// the logging thread made it, often on another core.
void PrefetchText(const QString &text)
{
    // The header the data follows; data_ptr() only reads the pointer.
    const char *d = reinterpret_cast<const char *>(const_cast<QString &>(text).data_ptr());
    __builtin_prefetch(d);
    __builtin_prefetch(d + 64);
    __builtin_prefetch(d + 128);
}

// Encodes @p line a few thousand units at a time, so that the room asked of
// @p room (six bytes a unit) stays small for a very long line. A surrogate
// pair is never split between two pieces.
template <typename Room> void EncodeInPieces(const QString &line, Room &room)
{
    constexpr int kPieceUnits = 4096;
    const ushort *s = line.utf16();
    int left = line.size();
    while (left > 0) {
        int units = qMin(left, kPieceUnits);
        if (units < left && QChar::isHighSurrogate(s[units - 1]))
            --units;
        char *const end = EncodeLogText(room.Ask(size_t(units) * kMostBytesPerUnit), s, units);
        room.Done(end);
        s += units;
        left -= units;
    }
}

struct ByteArrayRoom
{
    QByteArray &out;
    char *Ask(size_t bytes)
    {
        const int at = out.size();
        out.resize(at + int(bytes));
        return out.data() + at;
    }
    void Done(char *end) { out.resize(int(end - out.data())); }
};

} // namespace

void AppendLogLineBytes(QByteArray &out, const QString &line)
{
    ByteArrayRoom room{out};
    EncodeInPieces(line, room);
}

char *CQueuedLogWriter::LineBytes::Ask(size_t most)
{
    if (bytes.size() < used + most)
        bytes.resize(qMax(used + most, 2 * bytes.size()));
    return bytes.data() + used;
}

void CQueuedLogWriter::LineBytes::Done(char *end)
{
    used = size_t(end - bytes.data());
}

void CQueuedLogWriter::LineBytes::AppendLine(const QString &line)
{
    EncodeInPieces(line, *this);
    char *d = Ask(2);
    *d++ = '\r';
    *d++ = '\n';
    Done(d);
}

void CQueuedLogWriter::LineBytes::Append(const char *data, size_t size)
{
    std::memcpy(Ask(size), data, size);
    used += size;
}

// ---------------------------------------------------------------- the queue

void CQueuedLogWriter::LineQueue::Block::Add(const QString &text, const QString &key, RepeatKey keyKind,
                                             bool kept)
{
    new (m_texts + size_t(count) * sizeof(QString)) QString(text);
    if (keyKind == RepeatKey::Given)
        new (m_keys + size_t(count) * sizeof(QString)) QString(key);
    m_marks[count] = quint8(keyKind) | (kept ? kKeptMark : 0);
    ++count;
}

void CQueuedLogWriter::LineQueue::Block::Release(int i)
{
    std::launder(reinterpret_cast<QString *>(m_texts) + i)->~QString();
    if (KeyOf(i) == RepeatKey::Given)
        std::launder(reinterpret_cast<QString *>(m_keys) + i)->~QString();
}

QString CQueuedLogWriter::LineQueue::Block::TakeFirst()
{
    QString text = Text(first);
    Release(first++);
    return text;
}

void CQueuedLogWriter::LineQueue::Block::Empty()
{
    for (int i = first; i < count; ++i)
        Release(i);
    first = count = 0;
}

void CQueuedLogWriter::LineQueue::Push(const QString &text, const QString &key, RepeatKey keyKind, bool kept)
{
    if (m_blocks.empty() || m_blocks.back()->count == kBlockLines) {
        if (m_spare.empty()) {
            // Default-initialised: its room is not cleared first.
            m_blocks.push_back(std::unique_ptr<Block>(new Block));
        } else {
            m_blocks.push_back(std::move(m_spare.back()));
            m_spare.pop_back();
        }
    }
    m_blocks.back()->Add(text, key, keyKind, kept);
    ++m_size;
}

bool CQueuedLogWriter::LineQueue::TakeFirst(QString &text)
{
    if (m_blocks.empty())
        return false;
    Block &block = *m_blocks.front();
    text = block.TakeFirst();
    --m_size;
    if (block.first == block.count) {
        block.first = block.count = 0;
        if (m_spare.size() < size_t(kSpareBlocks))
            m_spare.push_back(std::move(m_blocks.front()));
        m_blocks.erase(m_blocks.begin());
    }
    return true;
}

void CQueuedLogWriter::LineQueue::TakeAll(Blocks &blocks)
{
    blocks.swap(m_blocks);
    m_size = 0;
}

void CQueuedLogWriter::LineQueue::PutBack(Blocks &blocks)
{
    m_blocks.insert(m_blocks.begin(), std::make_move_iterator(blocks.begin()),
                    std::make_move_iterator(blocks.end()));
    blocks.clear();
    m_size = 0;
    for (const std::unique_ptr<Block> &block : m_blocks)
        m_size += block->count - block->first;
}

void CQueuedLogWriter::LineQueue::GiveBack(Blocks &blocks)
{
    for (std::unique_ptr<Block> &block : blocks)
        if (m_spare.size() < size_t(kSpareBlocks))
            m_spare.push_back(std::move(block));
    blocks.clear();
}

void CQueuedLogWriter::LineQueue::Clear()
{
    for (std::unique_ptr<Block> &block : m_blocks)
        block->Empty();
    GiveBack(m_blocks);
    m_size = 0;
}

// ---------------------------------------------------------------- the writer

CQueuedLogWriter::CQueuedLogWriter(const QString &logFolder, LogLineFormat format)
    : m_logFolder(logFolder), m_format(std::move(format))
{
    m_thread.Start();
    m_thread.Resume();
}

CQueuedLogWriter::~CQueuedLogWriter()
{
    // Withdraw ourselves if the program has not done so, before anything is torn down.
    if (LogPublication *publication = m_publishedIn.load())
        publication->Withdraw(this);
    Flush(m_drainTimeoutMs.load()); // let the writer finish its queue at its own pace
    m_thread.StopAndWait();         // Run() writes out what came in meanwhile before it returns
    // A stop that came before the thread ever entered Run() leaves the queue
    // to us; the writer thread is gone, so the files are ours now.
    DrainQueue();
}

void CQueuedLogWriter::AddLog(const QString &line)
{
    QueueLine(line, QString(), RepeatKey::OwnText, false);
}

void CQueuedLogWriter::AddLog(const QString &line, const QString &repeatKey, bool kept)
{
    QueueLine(line, repeatKey, repeatKey.isEmpty() ? RepeatKey::None : RepeatKey::Given, kept);
}

// A logging thread only appends: the repeats are looked for, and the bytes
// made, on the writer thread.
void CQueuedLogWriter::QueueLine(const QString &line, const QString &key, RepeatKey keyKind, bool kept)
{
    if (line.isEmpty())
        return;
    bool wake = false;
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        // A writer that has not taken the queue since it was last empty was
        // woken then already: one wake-up per batch, not per line.
        wake = m_queue.IsEmpty();
        m_queue.Push(line, key, keyKind, kept);
        ++m_unfinished;
    }
    if (wake)
        m_thread.NotifyWork();
}

void CQueuedLogWriter::SetLimits(const LogWriterLimits &limits)
{
    m_dailyBytes.store(qMax<qint64>(0, limits.dailyBytes));
    m_reserveBytes.store(qMax<qint64>(0, limits.reserveBytes));
}

bool CQueuedLogWriter::TakeFirstLog(QString &line)
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    if (!m_queue.TakeFirst(line))
        return false;
    --m_unfinished;
    m_doneCond.notify_all();
    return true;
}

bool CQueuedLogWriter::IsQueueEmpty() const
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    return m_queue.IsEmpty();
}

void CQueuedLogWriter::ClearLog()
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    m_unfinished -= m_queue.Size();
    m_queue.Clear();
    m_doneCond.notify_all();
}

bool CQueuedLogWriter::Flush(int timeoutMs)
{
    const int state = m_thread.GetState();
    std::unique_lock<std::mutex> lock(m_queueMutex);
    // No thread takes lines any more (stopped, or never made): nothing to wait for.
    if (state == CBaseThread::StateStopped || state == CBaseThread::StateStopRequested ||
        state == CBaseThread::StateCreateFailed)
        return m_unfinished <= 0;
    const quint64 ticket = ++m_flushRequests;
    lock.unlock();
    m_thread.NotifyWork();
    lock.lock();
    return m_doneCond.wait_for(lock, std::chrono::milliseconds(qMax(0, timeoutMs)),
                               [this, ticket] { return m_unfinished <= 0 && m_flushesDone >= ticket; });
}

void CQueuedLogWriter::SetClock(Clock clock)
{
    std::lock_guard<std::mutex> lock(m_clockMutex);
    m_clock = std::move(clock);
}

QDateTime CQueuedLogWriter::Now() const
{
    std::lock_guard<std::mutex> lock(m_clockMutex);
    return m_clock ? m_clock() : QDateTime::currentDateTime();
}

QString CQueuedLogWriter::LogFilePath(const QDate &date) const
{
    return m_logFolder + QDir::separator() + m_format.filePrefix +
           date.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".log");
}

void CQueuedLogWriter::SetDrainTimeoutMs(int ms)
{
    m_drainTimeoutMs.store(qMax(0, ms));
}

void CQueuedLogWriter::TakeAll(Batch &batch, quint64 &flushes)
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    m_queue.TakeAll(batch);
    flushes = m_flushRequests;
}

void CQueuedLogWriter::BatchDone(Batch &batch, qint64 lines, quint64 flushes, Batch *next,
                                 quint64 *nextFlushes)
{
    // The lines' texts are let go here, off the loggers' threads and the lock.
    for (std::unique_ptr<LineQueue::Block> &block : batch)
        block->Empty();
    std::lock_guard<std::mutex> lock(m_queueMutex);
    m_queue.GiveBack(batch);
    m_unfinished -= lines;
    m_flushesDone = qMax(m_flushesDone, flushes);
    m_doneCond.notify_all();
    // Taking the next batch under the same lock: the loggers take it for every line.
    if (next) {
        m_queue.TakeAll(*next);
        *nextFlushes = m_flushRequests;
    }
}

int CQueuedLogWriter::Run()
{
    Batch batch;
    Batch next;
    quint64 flushes = 0;
    quint64 flushesAnswered = 0;
    TakeAll(batch, flushes);
    while (!m_thread.IsStopping()) {
        if (batch.empty() && flushes == flushesAnswered) {
            // Closed while idle, so a folder removed meanwhile is seen at the next line.
            CloseFile();
            m_thread.WaitForWork(kIdleWaitMs);
            TakeAll(batch, flushes);
            continue;
        }
        const qint64 lines = WriteLog(batch, -1);
        if (flushes != flushesAnswered)
            WriteRepeatCounts();
        WriteBuffer();
        quint64 nextFlushes = 0;
        BatchDone(batch, lines, flushes, &next, &nextFlushes);
        flushesAnswered = flushes;
        batch.swap(next);
        flushes = nextFlushes;
    }
    // Lines taken but not written go back to the front of the queue for the drain.
    if (!batch.empty()) {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        m_queue.PutBack(batch);
    }

    DrainQueue();
    return 0;
}

// Stopping: what was queued before the stop still goes to the file, within
// the drain bound.
void CQueuedLogWriter::DrainQueue()
{
    QElapsedTimer clock;
    clock.start();
    const qint64 deadline = m_drainTimeoutMs.load();
    qint64 lost = 0;
    Batch batch;
    quint64 flushes = 0;
    for (;;) {
        TakeAll(batch, flushes);
        if (batch.empty())
            break;
        qint64 queued = 0;
        for (const std::unique_ptr<LineQueue::Block> &block : batch)
            queued += block->count - block->first;
        const qint64 written = WriteLog(batch, qMax<qint64>(0, deadline - clock.elapsed()));
        BatchDone(batch, queued, flushes, nullptr, nullptr);
        if (written < queued) {
            lost += queued - written;
            std::lock_guard<std::mutex> lock(m_queueMutex);
            lost += m_queue.Size();
            m_unfinished -= m_queue.Size();
            m_queue.Clear();
            break;
        }
    }
    WriteRepeatCounts();
    CloseFile();
    {
        // Every flush, even one asked while this drain ran, has its answer now.
        std::lock_guard<std::mutex> lock(m_queueMutex);
        m_flushesDone = std::numeric_limits<quint64>::max();
        m_doneCond.notify_all();
    }
    if (lost > 0)
        std::fprintf(stderr, "%s log writer: %lld queued lines not written before stop\n",
                     qPrintable(m_format.filePrefix), static_cast<long long>(lost));
}

// Writes the lines of @p batch in order; returns how many were handled
// (written, counted as repeats or dropped). A non-negative @p budgetMs bounds
// the time.
qint64 CQueuedLogWriter::WriteLog(const Batch &batch, qint64 budgetMs)
{
    constexpr int kPrefetchAhead = 8;
    QElapsedTimer clock;
    if (budgetMs >= 0)
        clock.start();
    qint64 handled = 0;
    for (const std::unique_ptr<LineQueue::Block> &block : batch) {
        for (int i = block->first; i < block->count; ++i) {
            if (budgetMs >= 0 && clock.elapsed() > budgetMs)
                return handled;
            ++handled;
            if (i + kPrefetchAhead < block->count)
                PrefetchText(block->Text(i + kPrefetchAhead));
            if (CountedAsRepeat(*block, i))
                continue;
            WriteLine(block->Text(i), block->Kept(i));
        }
    }
    return handled;
}

// A flood of one message (a server repeating a bad frame) would otherwise
// write the same line thousands of times a second.
bool CQueuedLogWriter::CountedAsRepeat(const LineQueue::Block &block, int i)
{
    if (block.KeyOf(i) == RepeatKey::None) {
        WriteRepeatCounts();
        return false;
    }
    const QString &key = block.Key(i);
    const uint keyHash = KeyHash(key);
    for (int r = 0; r < m_recentCount; ++r) {
        RecentLine &recent = m_recent[size_t(r)];
        if (recent.keyHash == keyHash && recent.SameKey(key)) {
            ++recent.repeats;
            recent.latest = block.Text(i);
            m_repeatsPending = true;
            return true;
        }
    }
    WriteRepeatCounts();
    RecentLine *slot = nullptr;
    if (m_recentCount < kRepeatWindow) {
        slot = &m_recent[size_t(m_recentCount++)];
    } else {
        slot = &m_recent[size_t(m_recentOldest)];
        m_recentOldest = (m_recentOldest + 1) % kRepeatWindow;
    }
    // Its latest text is set by its first repeat: only a repeat reads it.
    slot->keyHash = keyHash;
    slot->SetKey(key);
    slot->repeats = 0;
    slot->kept = block.Kept(i);
    return false;
}

// A copy into the slot's own room: no shared string is touched, and the
// room is reused line after line.
void CQueuedLogWriter::RecentLine::SetKey(const QString &text)
{
    constexpr size_t kKeptRoom = 4096;
    const ushort *units = text.utf16();
    key.assign(units, units + text.size());
    if (key.capacity() > kKeptRoom && key.size() <= kKeptRoom / 4)
        key.shrink_to_fit(); // after a very long line
}

bool CQueuedLogWriter::RecentLine::SameKey(const QString &text) const
{
    return key.size() == size_t(text.size()) &&
           std::memcmp(key.data(), text.utf16(), key.size() * sizeof(ushort)) == 0;
}

// The count follows as a line of the log's own format: the latest repeat
// (its time, level, place and text) and the number of repeats after it.
void CQueuedLogWriter::WriteRepeatCounts()
{
    if (!m_repeatsPending)
        return;
    m_repeatsPending = false;
    for (int i = 0; i < m_recentCount; ++i) {
        RecentLine &recent = m_recent[size_t((m_recentOldest + i) % kRepeatWindow)];
        if (recent.repeats <= 0)
            continue;
        WriteLine(recent.latest + QStringLiteral(" (repeated %1 more times)").arg(recent.repeats),
                  recent.kept);
        recent.repeats = 0;
        recent.latest = QString();
    }
}

void CQueuedLogWriter::WriteLine(const QString &text, bool kept)
{
    // Large batches go out in pieces of this size.
    constexpr size_t kWriteBytes = 256 * 1024;
    // The date is looked up once a second within a batch, and the time once
    // every so many lines: the local time is costly, and a batch is written
    // within moments.
    constexpr int kLinesPerClockLook = 256;
    if (!m_pathDue && ++m_linesSincePathLook >= kLinesPerClockLook) {
        m_linesSincePathLook = 0;
        m_pathDue = m_pathTakenAt.elapsed() >= kDateCheckMs;
    }
    if (m_pathDue) {
        const QString path = LogFilePath(Now().date());
        m_pathTakenAt.start();
        m_linesSincePathLook = 0;
        m_pathDue = false;
        if ((!m_file.isOpen() || m_file.fileName() != path) && !OpenFile(path)) {
            m_pathDue = true; // this line is dropped; the next one tries again
            return;
        }
    }
    const size_t start = m_buffer.used;
    m_buffer.AppendLine(text);
    KeepWithinDailyBound(start, kept);
    if (m_buffer.used >= kWriteBytes)
        WriteBuffer();
}

void CQueuedLogWriter::CheckLogDir()
{
    if (!m_folderPending)
        return;
    QDir().mkpath(m_logFolder);
    m_folderPending = false;
}

bool CQueuedLogWriter::OpenFile(const QString &path)
{
    CloseFile();
    CheckLogDir();
    m_file.setFileName(path);
    // Unbuffered: lines are collected in m_buffer and written in one call.
    const QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered;
    if (!m_file.open(mode)) {
        // The folder may have been removed under us: make it again and retry once.
        m_folderPending = true;
        CheckLogDir();
        if (!m_file.open(mode)) {
            m_folderPending = true;
            return false;
        }
    }
    if (path != m_dayPath) {
        // Counted from the file's size, so a restart on the same day keeps to the same bound.
        m_dayPath = path;
        m_dayWritten = m_file.size();
        m_dayFull = false;
    }
    return true;
}

void CQueuedLogWriter::WriteBuffer()
{
    // Room a very long line left behind is given back.
    constexpr size_t kKeptRoom = 1 << 20;
    if (m_buffer.used == 0)
        return;
    const qint64 bytes = qint64(m_buffer.used);
    m_buffer.used = 0;
    if (m_file.isOpen() && m_file.write(m_buffer.bytes.data(), bytes) != bytes) {
        m_file.close();
        m_folderPending = true;
        m_pathDue = true;
    }
    if (m_buffer.bytes.size() > kKeptRoom)
        std::vector<char>().swap(m_buffer.bytes);
}

void CQueuedLogWriter::CloseFile()
{
    WriteBuffer();
    m_file.close();
    m_pathDue = true;
}

// A flood of log lines must not fill the disk: the day's file stops at its
// bound with one line saying so. Errors and the login still get a bounded
// reserve beyond it, so that a flood cannot hide them.
void CQueuedLogWriter::KeepWithinDailyBound(size_t start, bool kept)
{
    const qint64 bytes = qint64(m_buffer.used - start);
    const qint64 bound = m_dailyBytes.load();
    if (!m_dayFull && m_dayWritten + bytes <= bound) {
        m_dayWritten += bytes;
        return;
    }
    const qint64 room = bound + m_reserveBytes.load();
    if (m_dayFull) {
        if (kept && m_dayWritten + bytes <= room)
            m_dayWritten += bytes;
        else
            m_buffer.used = start;
        return;
    }
    // Reached now, once a day: the final line goes before a kept line.
    m_dayFull = true;
    const std::string line(m_buffer.bytes.data() + start, m_buffer.used - start);
    m_buffer.used = start;
    if (m_dayWritten < bound) {
        const QMessageLogContext here(__FILE__, __LINE__, nullptr, "default");
        m_buffer.AppendLine(m_format.Format(
            QtWarningMsg, here,
            QStringLiteral("log file reached its daily bound of %1 bytes; further lines of this "
                           "day are dropped, except errors and login lines within %2 more bytes")
                .arg(bound)
                .arg(room - bound),
            Now()));
        m_dayWritten += qint64(m_buffer.used - start);
    }
    if (kept && m_dayWritten + bytes <= room) {
        m_buffer.Append(line.data(), line.size());
        m_dayWritten += bytes;
    }
}

// ---------------------------------------------------------------- publication

CQueuedLogWriter *LogPublication::Get() const
{
    std::shared_lock<std::shared_mutex> guard(m_guard);
    return m_writer;
}

void LogPublication::Set(CQueuedLogWriter *writer)
{
    std::unique_lock<std::shared_mutex> guard(m_guard);
    if (m_writer && m_writer != writer)
        m_writer->m_publishedIn.store(nullptr);
    m_writer = writer;
    if (writer)
        writer->m_publishedIn.store(this);
}

void LogPublication::Withdraw(CQueuedLogWriter *writer)
{
    std::unique_lock<std::shared_mutex> guard(m_guard);
    if (m_writer == writer)
        m_writer = nullptr;
    writer->m_publishedIn.store(nullptr);
}

void LogPublication::Handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (m_format.IsNoise(message))
        return;
    std::shared_lock<std::shared_mutex> guard(m_guard);
    CQueuedLogWriter *writer = m_writer;
    const QString line =
        m_format.Format(type, context, message, writer ? writer->Now() : QDateTime::currentDateTime());
    if (!writer) {
        QByteArray bytes;
        AppendLogLineBytes(bytes, line);
        bytes.append('\n');
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
        return;
    }
    const bool kept = type == QtCriticalMsg || type == QtFatalMsg ||
                      (context.category && std::strcmp(context.category, lcLogin().categoryName()) == 0);
    // The same record from the same place again is only counted.
    writer->AddLog(line,
                   QString::number(int(type)) % QLatin1Char('|') %
                       QString::fromUtf8(context.file ? context.file : "") % QLatin1Char('|') %
                       QString::number(context.line) % QLatin1Char('|') % message,
                   kept);
    if (type == QtFatalMsg)
        writer->Flush(CQueuedLogWriter::kFatalFlushMs); // Qt aborts right after we return
}

void LogPublication::Install(QtMessageHandler handler)
{
    QtMessageHandler previous = qInstallMessageHandler(handler);
    if (!m_installed) {
        m_previous = previous;
        m_installed = true;
    }
}

void LogPublication::Remove()
{
    if (!m_installed)
        return;
    qInstallMessageHandler(m_previous);
    m_previous = nullptr;
    m_installed = false;
}
