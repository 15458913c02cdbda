// UdtDefaultCC against libudt's own default congestion control, event by
// event. The shared libudt does not export that class, so this program links
// libudt statically and runs both side by side.
#include "udtdefaultcc.h"

#include <QtTest>

#include <udt/ccc.h>

#include <chrono>
#include <cmath>
#include <thread>

namespace {

/** What libudt's socket tells its control before each event. */
struct Link
{
    int rcvRate = 0;   // packets per second the peer receives
    int rtt = 0;       // microseconds
    int bandwidth = 0; // packets per second
    double maxWindow = 0;
    int mss = 1500;
    int32_t sndSeq = 0;
};

template <typename Base> class Driven : public Base
{
public:
    void Set(const Link &l)
    {
        this->m_iRcvRate = l.rcvRate;
        this->m_iRTT = l.rtt;
        this->m_iBandwidth = l.bandwidth;
        this->m_dMaxCWndSize = l.maxWindow;
        this->m_iMSS = l.mss;
        this->m_iSndCurrSeqNo = l.sndSeq;
    }
    double Period() const { return this->m_dPktSndPeriod; }
    double Window() const { return this->m_dCWndSize; }
};

} // namespace

class CheckUdtDefaultCC : public QObject
{
    Q_OBJECT
private slots:
    void sameStepsAsLibudt_data();
    void sameStepsAsLibudt();
};

void CheckUdtDefaultCC::sameStepsAsLibudt_data()
{
    // Events: "i" init, "aN" acknowledgement of sequence N, "lN" loss report
    // starting at N, "t" time-out, "sN" our highest sequence sent becomes N,
    // "rN" the peer's receive rate becomes N.
    QTest::addColumn<QStringList>("events");
    QTest::newRow("slow start, then paced by the receive rate, then increases")
        << QStringList{"s1000", "r5000", "i", "a1020", "a1060", "a1130", "a1200", "a1300", "a1400", "a1500"};
    QTest::newRow("slow start left without a receive rate")
        << QStringList{"s10", "r0", "i", "a40", "a100", "a200", "r8000", "a300", "a400"};
    QTest::newRow("losses: a new congestion period, then more in the same") << QStringList{
        "s500", "r4000", "i",    "a520", "s700",  "l600",  "s800",  "l650",  "l660",  "l670",  "l680",
        "l690", "l695",  "a700", "a750", "s2000", "l1500", "l1550", "l1560", "l1570", "a1600", "a1700"};
    QTest::newRow("loss in slow start without a receive rate")
        << QStringList{"s100", "r0", "i", "a110", "s200", "l150", "a160", "a170"};
    QTest::newRow("time-out in slow start, then after it")
        << QStringList{"s50", "r3000", "i", "a60", "t", "a80", "t", "a100"};
    QTest::newRow("time-out without a receive rate") << QStringList{"s50", "r0", "i", "a55", "t", "a90"};
    QTest::newRow("sequence numbers wrap")
        << QStringList{"s2147483600", "r6000", "i", "a2147483640", "a20", "a400", "s600", "l500", "a550"};
}

void CheckUdtDefaultCC::sameStepsAsLibudt()
{
    QFETCH(QStringList, events);
    Driven<CUDTCC> theirs;
    Driven<UdtDefaultCC> ours;
    Link link;
    link.rtt = 20000;
    link.bandwidth = 20000;
    link.maxWindow = 100;
    for (const QString &event : events) {
        const int32_t n = static_cast<int32_t>(event.mid(1).toLongLong());
        switch (event.at(0).toLatin1()) {
        case 's':
            link.sndSeq = n;
            continue;
        case 'r':
            link.rcvRate = n;
            continue;
        default:
            break;
        }
        // Both sides see well over the 10 ms rate-control interval since the
        // last event, so the clock of neither decides differently.
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
        theirs.Set(link);
        ours.Set(link);
        switch (event.at(0).toLatin1()) {
        case 'i':
            theirs.init();
            ours.init();
            break;
        case 'a':
            theirs.onACK(n);
            ours.onACK(n);
            break;
        case 'l': {
            const int32_t losses[1] = {n};
            theirs.onLoss(losses, 1);
            ours.onLoss(losses, 1);
            break;
        }
        case 't':
            theirs.onTimeout();
            ours.onTimeout();
            break;
        default:
            QFAIL(qPrintable("unknown event " + event));
        }
        QVERIFY2(qFuzzyCompare(ours.Period(), theirs.Period()),
                 qPrintable(QStringLiteral("%1: period %2, libudt %3")
                                .arg(event)
                                .arg(ours.Period())
                                .arg(theirs.Period())));
        QVERIFY2(qFuzzyCompare(ours.Window(), theirs.Window()),
                 qPrintable(QStringLiteral("%1: window %2, libudt %3")
                                .arg(event)
                                .arg(ours.Window())
                                .arg(theirs.Window())));
    }
}

QTEST_GUILESS_MAIN(CheckUdtDefaultCC)
#include "check_udtdefaultcc.moc"
