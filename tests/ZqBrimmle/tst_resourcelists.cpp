/*
 * Feeds small XML files to ParseFlashListXml and ApplyXmlParser and compares what they store with
 * tables of expected strings. Each row's file lives in a temporary folder, and the resulting map
 * is flattened to one string per record, so keys, values and order are checked together. Malformed
 * input is covered too and must not leave half-read records behind.
 */
#include "core/applyxmlparser.h"
#include "core/parseflashlistxml.h"

#include "BaseClass/bytereader.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Returns an empty path when the file cannot be opened or written in full, which the table tests
// check before parsing. The QFile closes on return, so the bytes are written out when a parser
// opens the path.
QString WriteFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

// Takes the array by reference so that its size N stays part of the type; a plain pointer would
// lose the field's limit.
template <size_t N> QString Field(const char (&text)[N])
{
    return fixedfield::Utf8(text);
}

} // namespace

class TestResourceLists : public QObject
{
    Q_OBJECT

private slots:
    void flashList_data();
    void flashList();
    void flashListCutsAtCharacterBoundary();
    void applyList_data();
    void applyList();
};

// Each row: manifest body (inside <list>), expected sum, expected "key=checksum/size" records.
void TestResourceLists::flashList_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<bool>("wellFormed");
    QTest::addColumn<quint32>("sum");
    QTest::addColumn<QStringList>("records");

    QTest::newRow("prefix cut")
        << QByteArray(
               R"(<f path="resource/a/b.swf" checksum="abc" size="10" time="2020-01-02 03:04:05" version="3"/>)")
        << true << 10u << QStringList{"a/b.swf=abc/10"};
    // The prefix to cut, resource/, has 9 characters and this path only 8, so the key becomes
    // empty; the record is still stored and its size counted.
    QTest::newRow("short path empty")
        << QByteArray(R"(<f path="resource" checksum="c1" size="4"/>)") << true << 4u << QStringList{"=c1/4"};
    // 5 + 7 = 12: the sum counts both elements although the map keeps only the later one under the
    // shared key.
    QTest::newRow("duplicate kept last, sizes summed")
        << QByteArray(
               R"(<f path="resource/x.swf" checksum="one" size="5"/><f path="resource/x.swf" checksum="two" size="7"/>)")
        << true << 12u << QStringList{"x.swf=two/7"};
    // 4294967296 is 2^32, one more than a quint32 holds, and counts as 0 in both the record and
    // the sum.
    QTest::newRow("size over 32 bits")
        << QByteArray(R"(<f path="resource/big" checksum="c" size="4294967296"/>)") << true << 0u
        << QStringList{"big=c/0"};
    QTest::newRow("text and comments skipped")
        << QByteArray(R"(text<!-- note --><f path="resource/k" checksum="c" size="1"/>)") << true << 1u
        << QStringList{"k=c/1"};
    // All attributes are readable and only the end tags are missing, yet the sum stays 0 and no
    // record is stored.
    QTest::newRow("broken") << QByteArray(R"(<f path="resource/k" checksum="c" size="1">)") << false << 0u
                            << QStringList{};
}

void TestResourceLists::flashList()
{
    QFETCH(QByteArray, xml);
    QFETCH(bool, wellFormed);
    QFETCH(quint32, sum);
    QFETCH(QStringList, records);
    QTemporaryDir dir;
    const QString path =
        WriteFile(dir, QStringLiteral("Flash1.xml"), "<list>" + xml + (wellFormed ? "</list>" : ""));
    QVERIFY(!path.isEmpty());

    QMap<QString, FlashFileRecord> map;
    QCOMPARE(ParseFlashListXml(path, map), sum);
    QStringList got;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        got << it.key() + "=" + Field(it.value().checksum) + "/" + QString::number(it.value().size);
        QCOMPARE(it.value().reserved, 0u);
    }
    QCOMPARE(got, records);
    // contains() guards the lookups, because operator[] on a QMap would insert an empty record for
    // rows without this key.
    if (map.contains("a/b.swf")) {
        QCOMPARE(Field(map["a/b.swf"].time), QStringLiteral("2020-01-02 03:04:05"));
        QCOMPARE(Field(map["a/b.swf"].version), QStringLiteral("3"));
    }
}

void TestResourceLists::flashListCutsAtCharacterBoundary()
{
    // 9 prefix characters, then 254 ASCII bytes and a three-byte character: 257 bytes do not fit 255.
    const QString name = QString(254, QLatin1Char('n')) + QChar(0x4E2D);
    QTemporaryDir dir;
    const QString path =
        WriteFile(dir, QStringLiteral("Flash2.xml"),
                  "<list><f path=\"resource/" + name.toUtf8() + "\" checksum=\"c\" size=\"1\"/></list>");
    QMap<QString, FlashFileRecord> map;
    QCOMPARE(ParseFlashListXml(path, map), 1u);
    QCOMPARE(map.size(), 1);
    // Only one byte is left after the 254 letters, so the three-byte character is dropped whole
    // instead of being cut; the size still counts.
    QCOMPARE(map.firstKey(), QString(254, QLatin1Char('n')));

    QCOMPARE(ParseFlashListXml(dir.filePath("missing.xml"), map), 0u);
    QCOMPARE(ParseFlashListXml(QString(), map), 0u);
    QCOMPARE(map.size(), 1); // untouched by the failures
}

void TestResourceLists::applyList_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QStringList>("entries"); // "group|checksum|fileId,filename,path,time,checksum,size"

    // The file has tools first but games is expected first, as the result is walked by group key.
    // The version attribute does not appear among the stored fields.
    QTest::newRow("two groups")
        << QByteArray(
               R"(<apply><tools><i fileId="1" filename="a.zip" path="t/a.zip" version="2" time="T1" checksum="c1" size="10"/></tools>)"
               R"(<games><i fileId="2" filename="b.zip" path="g/b.zip" time="T2" checksum="c2" size="20"/></games></apply>)")
        << QStringList{"games|c2|2,b.zip,g/b.zip,T2,c2,20", "tools|c1|1,a.zip,t/a.zip,T1,c1,10"};
    // Absent attributes become empty fields, which keeps the list at six entries and the checksum
    // in fifth place.
    QTest::newRow("empty group not stored")
        << QByteArray(R"(<apply><empty/><tools><i fileId="1" checksum="c1"/></tools></apply>)")
        << QStringList{"tools|c1|1,,,,c1,"};
    QTest::newRow("later equal checksum kept")
        << QByteArray(
               R"(<apply><tools><i fileId="1" checksum="same"/><i fileId="2" checksum="same"/></tools></apply>)")
        << QStringList{"tools|same|2,,,,same,"};
    QTest::newRow("non-group text skipped")
        << QByteArray(R"(<apply>words<tools><i fileId="3" checksum="c"/></tools></apply>)")
        << QStringList{"tools|c|3,,,,c,"};
    QTest::newRow("broken") << QByteArray(R"(<apply><tools><i fileId="1" checksum="c"/></apply>)")
                            << QStringList{};
    // Empty bytes mean that no file is written at all, so the parser gets a path that does not
    // exist.
    QTest::newRow("missing") << QByteArray() << QStringList{};
}

void TestResourceLists::applyList()
{
    QFETCH(QByteArray, xml);
    QFETCH(QStringList, entries);
    QTemporaryDir dir;
    const QString path =
        xml.isEmpty() ? dir.filePath("apply.xml") : WriteFile(dir, QStringLiteral("apply.xml"), xml);
    QVERIFY(!path.isEmpty());

    ApplyXmlParser parser;
    // A stale map from an earlier load must not survive a failed one.
    const QString stale =
        WriteFile(dir, QStringLiteral("stale.xml"), R"(<apply><old><i checksum="s"/></old></apply>)");
    parser.LoadFile(stale);
    // Proves that the first load stored something; without it, an empty map after a failed load
    // would show nothing.
    QCOMPARE(parser.GetAppMap().size(), 1);

    parser.LoadFile(path);
    QStringList got;
    const ApplyXmlParser::AppMap map = parser.GetAppMap();
    for (auto group = map.cbegin(); group != map.cend(); ++group) {
        for (auto item = group.value().cbegin(); item != group.value().cend(); ++item)
            got << group.key() + "|" + item.key() + "|" + item.value().join(',');
    }
    QCOMPARE(got, entries);
}

QTEST_GUILESS_MAIN(TestResourceLists)
#include "tst_resourcelists.moc"
