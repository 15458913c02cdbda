// Unknown ids logged as summaries: the first of an interval at once, the
// rest as one line when the interval ends.
#include "BaseClass/unknownidlog.h"

#include <QStringList>
#include <QtTest>

namespace {

QStringList g_lines;

void Capture(QtMsgType, const QMessageLogContext &, const QString &message)
{
    g_lines << message;
}

} // namespace

class TestUnknownIdLog : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        g_lines.clear();
        qInstallMessageHandler(&Capture);
    }
    void cleanup() { qInstallMessageHandler(nullptr); }

    void lonelyIdsKeepTheirOwnLine();
    void floodOfVariedIdsIsOneSummary();
    void intervalEndsByItself();
    void openIntervalIsWrittenAtTheEnd();
};

// An id alone in its interval reads as the line always read, and no summary follows.
void TestUnknownIdLog::lonelyIdsKeepTheirOwnLine()
{
    UnknownIdLog log(QStringLiteral("MsgId error: %1"), 3600 * 1000);
    log.Note(4999);
    log.Flush();
    log.Note(5000);
    log.Flush();
    QCOMPARE(g_lines,
             (QStringList{QStringLiteral("MsgId error: 4999"), QStringLiteral("MsgId error: 5000")}));
}

// A flood of different ids, as a hostile server sends them, used to write a
// line each and fill the day's log in a second.
void TestUnknownIdLog::floodOfVariedIdsIsOneSummary()
{
    constexpr int kFlood = 100000;
    UnknownIdLog log(QStringLiteral("Lottery Resp MsgId[%1] is Wrong"), 3600 * 1000);
    for (int i = 0; i < kFlood; ++i)
        log.Note(quint32(70000 + i % 5000));
    QCOMPARE(g_lines, QStringList{QStringLiteral("Lottery Resp MsgId[70000] is Wrong")});
    log.Flush();
    QCOMPARE(g_lines.size(), 2);
    QVERIFY2(g_lines.last().startsWith(
                 QStringLiteral("Lottery Resp MsgId[70001, 70002, 70003, 70004, 70005, 70006, "
                                "70007, 70008, ...] is Wrong (99999 more messages of unknown ids in ")),
             qPrintable(g_lines.last()));
    // A new interval starts with a line of its own.
    log.Note(7);
    QCOMPARE(g_lines.last(), QStringLiteral("Lottery Resp MsgId[7] is Wrong"));
}

// Without a further id the summary still comes, when the interval is over.
void TestUnknownIdLog::intervalEndsByItself()
{
    UnknownIdLog log(QStringLiteral("MsgId error: %1"), 50);
    for (quint32 id : {1u, 2u, 2u, 3u})
        log.Note(id);
    QCOMPARE(g_lines.size(), 1);
    QTRY_COMPARE(g_lines.size(), 2);
    QVERIFY2(
        g_lines.last().startsWith(QStringLiteral("MsgId error: 2, 3 (3 more messages of unknown ids in ")),
        qPrintable(g_lines.last()));
}

void TestUnknownIdLog::openIntervalIsWrittenAtTheEnd()
{
    {
        UnknownIdLog log(QStringLiteral("MsgId error: %1"), 3600 * 1000);
        log.Note(1);
        log.Note(1);
    }
    QCOMPARE(g_lines.size(), 2);
    QVERIFY(g_lines.last().startsWith(QStringLiteral("MsgId error: 1 (1 more messages of unknown ids in ")));
}

QTEST_GUILESS_MAIN(TestUnknownIdLog)

#include "tst_unknownidlog.moc"
