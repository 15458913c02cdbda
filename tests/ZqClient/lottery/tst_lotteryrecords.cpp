// The readers of the lottery mailbox against bodies written field by field.
#include "core/lotteryrecords.h"

#include "lewriter.h"

#include <QtTest>

namespace {

// Gives one name field at its full width, so that the next group in a body starts at a fixed
// offset: id 4 bytes plus name 32, hence 36 bytes from one group to the next.
QByteArray Name(const QString &text, int width)
{
    return LeWriter().text(text, width).data();
}

// Writes one followed-kind record without gaps: 4 + 4 + 1 + 32 + 128 + 20 + 20 = 209 bytes. The
// single video byte puts the name at 9, the red numbers at 41, the blue at 169 and the issue at
// 189, so a struct with natural alignment would not match.
QByteArray ItemRecord(quint32 id, quint32 group, quint8 video, const QString &name, const QString &red,
                      const QString &blue, const QString &issue)
{
    return LeWriter()
        .u32(id)
        .u32(group)
        .u8(video)
        .text(name, 32)
        .text(red, 128)
        .text(blue, 20)
        .text(issue, 20)
        .data();
}

// Twelve bytes the readers skip, the result at 12 and the count at 16, so records start at 20. The
// count is signed here because some tests claim a negative one.
QByteArray ListHead(quint32 result, qint32 count)
{
    return LeWriter().zeros(12).u32(result).i32(count).data();
}

} // namespace

// The bodies are built field by field with LeWriter and not by copying the record structs. A
// changed field width or order in a struct therefore fails here instead of agreeing with itself.
// Qt Test runs the slot with the _data suffix first and then its partner once per row.
class TestLotteryRecords : public QObject
{
    Q_OBJECT

private slots:
    void followedRecordFieldsLandWhereWritten();
    void kindRecordHotValueIsUnalignedAtNine();
    void drawRecordsOfPushAndAnswer();
    void countsClampedToWholeRecords_data();
    void countsClampedToWholeRecords();
    void shortBodiesRefused_data();
    void shortBodiesRefused();
    void groupAnswerReadsOnlyTheFirstGroupWithinTheBody();
    void groupOperationAnswerOfTheLinkAndFullWidth();
    void omittedNumbersEntriesArePackedSixBytes();
    void utf8FieldCutAtCharacterBoundary();
};

// Two records in one body: the second checks the stride, since with a wrong record size its id 115
// would be read from the middle of a field. Its empty name also proves that an empty text still
// takes its 32 bytes.
void TestLotteryRecords::followedRecordFieldsLandWhereWritten()
{
    const QByteArray body = ListHead(0, 2) +
                            ItemRecord(113, 7, 1, QStringLiteral("满天星"), "01,02", "09", "2026001") +
                            ItemRecord(115, 7, 0, QString(), "613,712", QString(), QString());
    LotteryReplies::ItemListReply reply;
    QVERIFY(LotteryReplies::ReadItemList(body, reply));
    QCOMPARE(reply.items.size(), 2);
    const LotteryItemRecord &first = reply.items.at(0);
    QCOMPARE(first.LotteryId, 113u);
    QCOMPARE(first.GroupId, 7u);
    QCOMPARE(first.ExitVideo, quint8(1));
    QCOMPARE(fixedfield::Utf8(first.LotteryName), QStringLiteral("满天星"));
    QCOMPARE(fixedfield::Utf8(first.RedBoll), QStringLiteral("01,02"));
    QCOMPARE(fixedfield::Utf8(first.BlueBoll), QStringLiteral("09"));
    QCOMPARE(fixedfield::Utf8(first.TimeIssue), QStringLiteral("2026001"));
    QCOMPARE(reply.items.at(1).LotteryId, 115u);
    QCOMPARE(fixedfield::Utf8(reply.items.at(1).RedBoll), QStringLiteral("613,712"));
}

// The four bytes 01 02 03 04 all differ, so a hot value read one byte off or in the wrong byte
// order gives another number. With padding after the video byte the field would sit at 12 instead
// of 9.
void TestLotteryRecords::kindRecordHotValueIsUnalignedAtNine()
{
    const QByteArray record = LeWriter()
                                  .u32(106)        // 0 id
                                  .u32(3)          // 4 type
                                  .u8(1)           // 8 video
                                  .u32(0x01020304) // 9 hot value
                                  .text(QStringLiteral("翠微彩"), 32)
                                  .text(QStringLiteral("k106"), 32)
                                  .text(QStringLiteral("https://example.org/106"), 256)
                                  .data();
    // 4 + 4 + 1 + 4 + 32 + 32 + 256 = 333. This checks the test's own writing before the reader is
    // judged by it.
    QCOMPARE(record.size(), 333);
    LotteryReplies::ClassListReply list;
    QVERIFY(LotteryReplies::ReadClassList(ListHead(0, 1) + record, list));
    QCOMPARE(list.items.size(), 1);
    const LotteryClassRecord &kind = list.items.first();
    QCOMPARE(kind.LotteryType, 3u);
    QCOMPARE(kind.ExitVideo, quint8(1));
    QCOMPARE(kind.HotValue, 0x01020304u);
    QCOMPARE(fixedfield::Utf8(kind.LotteryName), QStringLiteral("翠微彩"));
    QCOMPARE(fixedfield::Utf8(kind.LotteryQueryKey), QStringLiteral("k106"));
    QCOMPARE(fixedfield::Utf8(kind.LotteryPlayExplain), QStringLiteral("https://example.org/106"));

    // The play-explanation answer carries the same record at 16.
    LotteryClassRecord explained;
    QVERIFY(LotteryReplies::ReadPlayExplain(LeWriter().zeros(16).data() + record, explained));
    QCOMPARE(explained.HotValue, 0x01020304u);
}

// The same 172-byte draw (4 + 20 + 128 + 20) follows a bare count in 181 and a 12-byte head plus
// count in 4276, so the message id decides where the records begin: at 4 or at 16.
void TestLotteryRecords::drawRecordsOfPushAndAnswer()
{
    const QByteArray draw = LeWriter().u32(101).text("2026145", 20).text("03,11", 128).text("07", 20).data();
    QVector<LotteryDrawRecord> draws;
    QVERIFY(LotteryReplies::ReadDraws(181, LeWriter().u32(1).data() + draw, draws));
    QCOMPARE(draws.size(), 1);
    QCOMPARE(fixedfield::Utf8(draws.first().TimeIssue), QStringLiteral("2026145"));
    QCOMPARE(fixedfield::Utf8(draws.first().BlueBoll), QStringLiteral("07"));

    // The vector still holds the draw of the push. A size of 1 afterwards shows that the reader
    // replaces the content and does not append to it.
    QVERIFY(LotteryReplies::ReadDraws(4276, LeWriter().zeros(12).u32(1).data() + draw, draws));
    QCOMPARE(draws.size(), 1);
    QCOMPARE(draws.first().LotteryId, 101u);
    QCOMPARE(fixedfield::Utf8(draws.first().RedBoll), QStringLiteral("03,11"));
    // Only the two draw messages have draws.
    QVERIFY(!LotteryReplies::ReadDraws(4258, LeWriter().zeros(40).data(), draws));
}

// The expected number is the smaller of the claimed count and the whole records present, and 0 for
// a negative claim. For "4258 beyond" the head claims 5, two records of 209 bytes and 100 loose
// bytes follow, and 2 are read.
void TestLotteryRecords::countsClampedToWholeRecords_data()
{
    QTest::addColumn<int>("msgId");
    QTest::addColumn<qint32>("claimed");
    QTest::addColumn<int>("present");
    QTest::addColumn<int>("expected");
    QTest::newRow("4258 beyond") << 4258 << 5 << 2 << 2;
    QTest::newRow("4258 negative") << 4258 << -1 << 2 << 0;
    QTest::newRow("4263 fewer") << 4263 << 1 << 2 << 1;
    QTest::newRow("4269 beyond") << 4269 << 9 << 1 << 1;
    QTest::newRow("4276 beyond") << 4276 << 3 << 1 << 1;
    QTest::newRow("181 none") << 181 << 0 << 1 << 0;
    // The largest signed count: multiplied by 172 it does not fit 32 bits, so a length check done
    // that way would go wrong. Dividing the bytes left by the record size gives 2.
    QTest::newRow("181 huge") << 181 << 0x7fffffff << 2 << 2;
    QTest::newRow("4278 beyond") << 4278 << 9 << 4 << 4;
    QTest::newRow("4278 negative") << 4278 << -5 << 4 << 0;
}

void TestLotteryRecords::countsClampedToWholeRecords()
{
    QFETCH(int, msgId);
    QFETCH(qint32, claimed);
    QFETCH(int, present);
    QFETCH(int, expected);
    // No row expects -1, so a message id without a case below fails the final comparison instead
    // of passing unnoticed.
    int got = -1;
    switch (msgId) {
    case 4258:
    case 4263: {
        QByteArray body = ListHead(0, claimed);
        for (int i = 0; i < present; ++i)
            body += ItemRecord(quint32(200 + i), 1, 0, "x", "1", "2", "3");
        body += QByteArray(100, 'z'); // part of a further record
        LotteryReplies::ItemListReply reply;
        QVERIFY(LotteryReplies::ReadItemList(body, reply));
        got = reply.items.size();
        break;
    }
    case 4269: {
        // The tail is 332 bytes, one less than a record, which is the longest rest that must not
        // be counted. The draws below use 171 of 172 and the omitted numbers 5 of 6 in the same
        // way.
        QByteArray body = ListHead(0, claimed) + QByteArray(333 * present + 332, '\1');
        LotteryReplies::ClassListReply reply;
        QVERIFY(LotteryReplies::ReadClassList(body, reply));
        got = reply.items.size();
        break;
    }
    case 4276:
    case 181: {
        QByteArray body =
            msgId == 181 ? LeWriter().i32(claimed).data() : LeWriter().zeros(12).i32(claimed).data();
        body += QByteArray(172 * present + 171, '\2');
        QVector<LotteryDrawRecord> draws;
        QVERIFY(LotteryReplies::ReadDraws(quint32(msgId), body, draws));
        got = draws.size();
        break;
    }
    case 4278: {
        // The count of this answer is the last field of a 212-byte head, behind 208 bytes of other
        // fields, and the entries follow it directly.
        QByteArray body = LeWriter().zeros(208).i32(claimed).data() + QByteArray(6 * present + 5, '\3');
        LotteryReplies::OmitNumsReply reply;
        QVERIFY(LotteryReplies::ReadOmitNums(body, reply));
        got = reply.items.size();
        // The count in the head is corrected along with the list, so code that loops up to
        // head.Count stays within items: a claim of 9 with 4 entries present leaves 4 in both.
        QCOMPARE(reply.head.Count, expected);
        break;
    }
    }
    QCOMPARE(got, expected);
}

// The minimum covers the fixed part up to and including the count, not the records: 12 + 4 + 4 =
// 20 for the lists. 4267 has no count but one whole record at 16, hence 16 + 333 = 349. For 4257
// it ends after the first group's id at 24, because the name may be cut short.
void TestLotteryRecords::shortBodiesRefused_data()
{
    QTest::addColumn<int>("msgId");
    QTest::addColumn<int>("minimum");
    QTest::newRow("4256") << 4256 << 32;
    QTest::newRow("4257") << 4257 << 24;
    QTest::newRow("4258") << 4258 << 20;
    QTest::newRow("4263") << 4263 << 20;
    QTest::newRow("4260") << 4260 << 24;
    QTest::newRow("4264") << 4264 << 20;
    QTest::newRow("4266") << 4266 << 24;
    QTest::newRow("4267") << 4267 << 349;
    QTest::newRow("4269") << 4269 << 20;
    QTest::newRow("4275") << 4275 << 20;
    QTest::newRow("4276") << 4276 << 16;
    QTest::newRow("181") << 181 << 4;
    QTest::newRow("4278") << 4278 << 212;
}

void TestLotteryRecords::shortBodiesRefused()
{
    QFETCH(int, msgId);
    QFETCH(int, minimum);
    QCOMPARE(LotteryReplies::MinBodySize(quint32(msgId)), minimum);
    // Maps a message id to its reader and drops what was read, since just the verdict matters
    // here. The replies are made anew for each call, so the second read finds nothing left from
    // the first.
    auto read = [msgId](const QByteArray &body) {
        LotteryReplies::ConnectReply c;
        LotteryReplies::GroupReply g;
        LotteryReplies::ItemListReply i;
        LotteryReplies::ClassListReply k;
        LotteryReplies::ResultIdReply r;
        LotteryReplies::OmitNumsReply o;
        ZqLottery::_STRUCT_TICKETGROUPOPER_RESP op;
        LotteryClassRecord kind;
        QVector<LotteryDrawRecord> d;
        switch (msgId) {
        case 4256:
            return LotteryReplies::ReadConnect(body, c);
        case 4257:
            return LotteryReplies::ReadGroup(body, g);
        case 4258:
        case 4263:
            return LotteryReplies::ReadItemList(body, i);
        case 4260:
            return LotteryReplies::ReadGroupOper(body, op);
        case 4264:
            return LotteryReplies::ReadDelete(body, r);
        case 4266:
            return LotteryReplies::ReadMove(body, r);
        case 4267:
            return LotteryReplies::ReadPlayExplain(body, kind);
        case 4269:
            return LotteryReplies::ReadClassList(body, k);
        case 4275:
            return LotteryReplies::ReadClassVer(body, r);
        case 4276:
        case 181:
            return LotteryReplies::ReadDraws(quint32(msgId), body, d);
        case 4278:
            return LotteryReplies::ReadOmitNums(body, o);
        }
        return false;
    };
    // Both sides of the limit: one byte less is refused, the exact size is accepted. The zero
    // bytes also mean count 0, so an answer without records is a valid one.
    QVERIFY(!read(QByteArray(minimum - 1, '\0')));
    QVERIFY(read(QByteArray(minimum, '\0')));
}

// The count is reported as sent, 3, although one group is taken. The name runs to its terminator,
// to 32 bytes or to the end of the body, whichever comes first; in the last case the eight X
// behind the full field must not leak into it.
void TestLotteryRecords::groupAnswerReadsOnlyTheFirstGroupWithinTheBody()
{
    // Three groups: the first counts.
    const QByteArray body = LeWriter().zeros(12).u32(0).u32(3).data() + LeWriter().u32(9).data() +
                            Name(QStringLiteral("我的彩票"), 32) + LeWriter().u32(10).data() + Name("b", 32);
    LotteryReplies::GroupReply reply;
    QVERIFY(LotteryReplies::ReadGroup(body, reply));
    QCOMPARE(reply.count, 3);
    QCOMPARE(reply.groupId, 9u);
    QCOMPARE(reply.groupName, QStringLiteral("我的彩票"));

    // A name without a terminator that the body cuts short, and one that fills its 32 bytes.
    QVERIFY(LotteryReplies::ReadGroup(LeWriter().zeros(12).u32(0).u32(1).u32(4).data() + "abcde", reply));
    QCOMPARE(reply.groupName, QStringLiteral("abcde"));
    QVERIFY(LotteryReplies::ReadGroup(
        LeWriter().zeros(12).u32(0).u32(1).u32(4).data() + QByteArray(32, 'n') + QByteArray(8, 'X'), reply));
    QCOMPARE(reply.groupName, QString(32, QLatin1Char('n')));
}

// The fixed numbers end at 24. A 20-byte name makes 44 bytes and a full one 56, and both must be
// read by the same call; bytes after the 32nd of the name, here "tail", are ignored.
void TestLotteryRecords::groupOperationAnswerOfTheLinkAndFullWidth()
{
    // The link hands over 44 bytes: operation, group, result, then a 20-byte name.
    const QByteArray fromLink =
        LeWriter().zeros(12).u32(2).u32(5).u32(17).text(QStringLiteral("新组"), 20).data();
    ZqLottery::_STRUCT_TICKETGROUPOPER_RESP reply;
    QVERIFY(LotteryReplies::ReadGroupOper(fromLink, reply));
    QCOMPARE(reply.Operation, 2u);
    QCOMPARE(reply.GroupId, 5u);
    QCOMPARE(reply.Result, 17u);
    QCOMPARE(fixedfield::Utf8(reply.GroupName), QStringLiteral("新组"));
    const QByteArray full = LeWriter().zeros(12).u32(0).u32(6).u32(0).data() + QByteArray(32, 'g');
    QVERIFY(LotteryReplies::ReadGroupOper(full + "tail", reply));
    QCOMPARE(fixedfield::Utf8(reply.GroupName), QString(32, QLatin1Char('g')));
}

// An entry is type, number and a 4-byte value without padding. The first stands at 212 to 217 and
// the second at 218; a struct padded to 8 bytes would look for the second at 220 and miss the type
// 51.
void TestLotteryRecords::omittedNumbersEntriesArePackedSixBytes()
{
    const QByteArray body = LeWriter()
                                .zeros(12)
                                .u32(0)
                                .u32(103)
                                .text("2026340", 20)
                                .text("4,7,1", 128)
                                .text("", 40)
                                .u32(2)
                                .u8(8)
                                .u8(5)
                                .u32(0x00010203)
                                .u8(51)
                                .u8(9)
                                .u32(0)
                                .data();
    LotteryReplies::OmitNumsReply reply;
    QVERIFY(LotteryReplies::ReadOmitNums(body, reply));
    QCOMPARE(reply.head.LotteryId, 103u);
    QCOMPARE(fixedfield::Utf8(reply.head.TimeIssue), QStringLiteral("2026340"));
    QCOMPARE(fixedfield::Utf8(reply.head.RedBoll), QStringLiteral("4,7,1"));
    QCOMPARE(reply.items.size(), 2);
    QCOMPARE(reply.items.at(0).OmitType, quint8(8));
    QCOMPARE(reply.items.at(0).Number, quint8(5));
    QCOMPARE(reply.items.at(0).OmitValue, 0x00010203u);
    QCOMPARE(reply.items.at(1).OmitType, quint8(51));
}

void TestLotteryRecords::utf8FieldCutAtCharacterBoundary()
{
    char field[20];
    // Seven three-byte characters are 21 bytes: six fit, no half character is left.
    SetUtf8Field(field, QStringLiteral("一二三四五六七"));
    QCOMPARE(fixedfield::Utf8(field), QStringLiteral("一二三四五六"));
    QCOMPARE(fixedfield::Length(field), 18);
    // Twenty bytes fill the field to the end and leave no room for a terminator, so a reader must
    // go by the width and not by a zero.
    SetUtf8Field(field, QString(20, QLatin1Char('a')));
    QCOMPARE(fixedfield::Length(field), 20);
    // The field still holds twenty letters from the step before. The whole rest has to be zeroed,
    // or the old text would show behind the new one.
    SetUtf8Field(field, QStringLiteral("x"));
    QCOMPARE(QByteArray(field, 20), QByteArray("x") + QByteArray(19, '\0'));
}

// The readers need no window system, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(TestLotteryRecords)
#include "tst_lotteryrecords.moc"
