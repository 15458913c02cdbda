#include "udtcall.h"
#include "loopbackaddress.h"

#include <QtTest>

#include <udt/udt.h>

#include <arpa/inet.h>
#include <dlfcn.h>

#include <atomic>
#include <cstring>

namespace {

std::atomic<int> g_accepts{0};
std::atomic<bool> g_breakInWindow{false};
std::atomic<int> g_goneLookedUp{0};

quint16 PortOf(UDTSOCKET s)
{
    sockaddr_in bound;
    int length = sizeof bound;
    if (UDT::getsockname(s, reinterpret_cast<sockaddr *>(&bound), &length) == UDT::ERROR)
        return 0;
    return ntohs(bound.sin_port);
}

} // namespace

// libudt's accept as the link library meets it, with the race libudt has
// played out on demand: the new link may break after the listener has let it
// go and before an address asked for is copied. libudt then looks the socket
// up again, finds nothing and reads through a null pointer; here that look-up
// is counted instead.
UDTSOCKET UDT::accept(UDTSOCKET u, sockaddr *addr, int *addrlen)
{
    using Accept = UDTSOCKET (*)(UDTSOCKET, sockaddr *, int *);
    static const auto real = reinterpret_cast<Accept>(dlsym(RTLD_NEXT, "_ZN3UDT6acceptEiP8sockaddrPi"));
    ++g_accepts;
    const UDTSOCKET s = real(u, nullptr, nullptr);
    if (s == UDT::INVALID_SOCK)
        return s;
    if (g_breakInWindow)
        UDT::close(s);
    if (addr != nullptr && addrlen != nullptr) {
        if (UDT::getsockstate(s) != CONNECTED) {
            ++g_goneLookedUp;
            return s;
        }
        UDT::getpeername(s, addr, addrlen);
    }
    return s;
}

class tst_udtcall : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(UDT::startup() != UDT::ERROR); }
    void cleanupTestCase() { UDT::cleanup(); }
    void acceptGivesTheAddressWithoutLibudtsLookUp_data();
    void acceptGivesTheAddressWithoutLibudtsLookUp();
};

void tst_udtcall::acceptGivesTheAddressWithoutLibudtsLookUp_data()
{
    QTest::addColumn<bool>("breaks");
    QTest::newRow("link stays") << false;
    QTest::newRow("link breaks while accepted") << true;
}

void tst_udtcall::acceptGivesTheAddressWithoutLibudtsLookUp()
{
    QFETCH(bool, breaks);
    const UDTSOCKET listener = UDT::socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in any = LoopbackAddress(0);
    QVERIFY(UDT::bind(listener, reinterpret_cast<const sockaddr *>(&any), sizeof any) != UDT::ERROR);
    QVERIFY(UDT::listen(listener, 4) != UDT::ERROR);
    const UDTSOCKET client = UDT::socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in to = LoopbackAddress(PortOf(listener));
    QVERIFY2(UDT::connect(client, reinterpret_cast<const sockaddr *>(&to), sizeof to) != UDT::ERROR,
             UDT::getlasterror().getErrorMessage());

    g_accepts = 0;
    g_goneLookedUp = 0;
    g_breakInWindow = breaks;
    sockaddr_in peer;
    std::memset(&peer, 0xff, sizeof peer);
    int length = sizeof peer;
    const UDTSOCKET s = UdtCall::accept(listener, reinterpret_cast<sockaddr *>(&peer), &length);
    g_breakInWindow = false;

    QCOMPARE(g_accepts.load(), 1); // libudt's accept was the one above
    QVERIFY(s != UDT::INVALID_SOCK);
    QCOMPARE(g_goneLookedUp.load(), 0);
    if (breaks) {
        QCOMPARE(length, 0);
        QCOMPARE(peer.sin_port, quint16(0));
    } else {
        QCOMPARE(length, int(sizeof peer));
        QCOMPARE(ntohs(peer.sin_port), PortOf(client));
        QCOMPARE(peer.sin_addr.s_addr, htonl(INADDR_LOOPBACK));
        UDT::close(s);
    }
    UDT::close(client);
    UDT::close(listener);
}

QTEST_GUILESS_MAIN(tst_udtcall)
#include "tst_udtcall.moc"
