#include "lanaddress.h"

#include <QtTest>

#include <arpa/inet.h>

class TestLanAddress : public QObject
{
    Q_OBJECT
private slots:
    void defaultRouteFromTable_data();
    void defaultRouteFromTable();
    void machineAdapterIsNotLoopback();
    void fixedSourceForTests();
};

void TestLanAddress::defaultRouteFromTable_data()
{
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QString>("iface");
    QTest::addColumn<quint32>("gateway");
    const QByteArray head =
        "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
    QTest::newRow("default route on eth1")
        << head + "eth0\t0010A8C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n"
                  "eth1\t00000000\t0101A8C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n"
        << QStringLiteral("eth1") << quint32(inet_addr("192.168.1.1"));
    QTest::newRow("no default route") << head + "eth0\t0010A8C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n"
                                      << QString() << 0u;
    QTest::newRow("default route down")
        << head + "eth1\t00000000\t0101A8C0\t0002\t0\t0\t0\t00000000\t0\t0\t0\n"
        << QString() << 0u;
    QTest::newRow("garbage") << QByteArray("x\ny z\n\n") << QString() << 0u;
}

void TestLanAddress::defaultRouteFromTable()
{
    QFETCH(QByteArray, table);
    QFETCH(QString, iface);
    QFETCH(quint32, gateway);
    quint32 gw = 0;
    QCOMPARE(LinuxLanAddressSource::DefaultRouteInterface(table, &gw), iface);
    QCOMPARE(gw, gateway);
}

void TestLanAddress::machineAdapterIsNotLoopback()
{
    const LanAdapterInfo info = LinuxLanAddressSource().FirstLanAdapter();
    if (!info.IsValid())
        QSKIP("no IPv4 adapter other than loopback is up here");
    QVERIFY((ntohl(info.address) >> 24) != 127);
    QVERIFY(info.mask != 0);
}

void TestLanAddress::fixedSourceForTests()
{
    const LanAdapterInfo info = FixedLanAddressSource(FixedLanAddressSource::Loopback()).FirstLanAdapter();
    QCOMPARE(info.address, quint32(inet_addr("127.0.0.1")));
    QCOMPARE(info.Broadcast(), quint32(inet_addr("127.255.255.255")));
}

QTEST_GUILESS_MAIN(TestLanAddress)
#include "tst_lanaddress.moc"
