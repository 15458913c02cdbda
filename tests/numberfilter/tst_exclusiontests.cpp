// Each kind of condition against the examples of its rule: the engine and the
// literal reference must both drop and keep the same numbers.
#include "filterengine.h"
#include "literalfilter.h"

#include <QtTest>

namespace {

// "<kind>|<entry>"; kinds 14 to 18 are stored whole, as the panel does.
void applyConditions(const QStringList &conditions, FilterEngine &engine, LiteralFilter &oracle)
{
    // Conditions go into the engine and the reference in the order they are listed. Rows such as
    // "range then malformed" and "malformed range stops the kind" depend on that order.
    for (const QString &c : conditions) {
        const int bar = c.indexOf(QLatin1Char('|'));
        const INDEX_TYPE kind = INDEX_TYPE(c.left(bar).toInt());
        const QString entry = c.mid(bar + 1);
        // The range test needs the five whole-text kinds to stay consecutive in the enum.
        // SetCondition replaces the earlier text, so a row that wants several items of such a kind
        // writes them into one entry, as in "17|12\n34".
        if (kind >= INDEX_INTERSECTION && kind <= INDEX_POS_KILL_TWO) {
            engine.SetCondition(kind, entry);
            oracle.SetCondition(kind, entry);
        } else {
            engine.AddCondition(kind, entry);
            oracle.AddCondition(kind, entry);
        }
    }
}

// Chooses all ten digits at each position, so the run starts from all 1000 three-digit or 100,000
// five-digit numbers. A result holds one blank after each number ("302 102 " has two), so counting
// blanks counts the survivors. The conditions must already be in the engine.
int survivorsOfFullRun(FilterEngine &engine)
{
    const int positions = engine.GetPlay() == 1 ? 5 : 3;
    for (int p = 0; p < positions; ++p)
        for (int d = 0; d < 10; ++d)
            engine.AddDigit(p, d);
    // Mode 0 builds the numbers from the chosen digits; mode 1 would read the big-base text
    // instead.
    engine.SetMode(0);
    engine.Collate();
    QString result;
    engine.GetResult(engine.GetPlay(), result);
    return result.count(QLatin1Char(' '));
}

} // namespace

// kinds() is driven by the table in kinds_data(). The other two slots call single engine functions
// directly, to pin down details that a plain keep-or-drop answer would hide.
class TestExclusionTests : public QObject
{
    Q_OBJECT
private slots:
    void kinds_data();
    void kinds();
    void predicatesReadTheirOwnKind();
    void helpers();
};

// A row gives the play (0 three digits, 1 five), the conditions, samples that must go, samples
// that must stay, and the size of a full run. The kept samples sit mostly just outside the rule,
// so a limit that is off by one shows up.
void TestExclusionTests::kinds_data()
{
    QTest::addColumn<int>("play");
    QTest::addColumn<QStringList>("conditions");
    QTest::addColumn<QStringList>("excluded");
    QTest::addColumn<QStringList>("kept");
    QTest::addColumn<int>("survivors"); // of all numbers of the play; -1 unchecked

    // Shortens the rows. The conversion from UTF-8 is needed because many entries hold Chinese
    // words or escaped Unicode blanks.
    const auto L = [](std::initializer_list<const char *> items) {
        QStringList l;
        for (const char *s : items)
            l << QString::fromUtf8(s);
        return l;
    };

    QTest::newRow("no conditions") << 0 << QStringList() << QStringList() << L({"123", "000"}) << 1000;
    QTest::newRow("sum 7") << 0 << L({"2|7"}) << L({"007", "016", "250"}) << L({"008", "000"}) << -1;
    // The entry is compared as text with the digit sum, which has no leading zero: 007 gives "7",
    // which never equals "07", so nothing is dropped.
    QTest::newRow("sum 07 is no sum") << 0 << L({"2|07"}) << QStringList() << L({"007"}) << 1000;
    QTest::newRow("range of one part") << 0 << L({"1|5"}) << QStringList() << L({"005"}) << 1000;
    QTest::newRow("range 5-5") << 0 << L({"1|5-5"}) << L({"005", "050", "113"}) << L({"006", "004"}) << -1;
    // A bound that is no number reads as 0, so this is the range 0 to 3: 012 with sum 3 goes, 004
    // stays.
    QTest::newRow("range abc-3") << 0 << L({"1|abc-3"}) << L({"000", "003", "012"}) << L({"004"}) << -1;
    // Bounds in the wrong order are swapped and both count as inside. 019 (10) and 299 (20) go;
    // 009 (9) and 399 (21) stay.
    QTest::newRow("range reversed") << 0 << L({"1|20-10"}) << L({"019", "299"}) << L({"009", "399"}) << -1;
    QTest::newRow("range then malformed")
        << 0 << L({"1|10-12", "1|x"}) << L({"055", "147"}) << L({"139", "009"}) << -1;
    // The malformed entry ends the reading of its kind, so the valid range after it has no effect
    // and 055 with sum 10 stays. In the row above, the valid range comes first and still works.
    QTest::newRow("malformed range stops the kind")
        << 0 << L({"1|x", "1|10-12"}) << QStringList() << L({"055"}) << 1000;
    QTest::newRow("tail 0") << 0 << L({"6|0"}) << L({"000", "019", "299"}) << L({"001"}) << -1;
    QTest::newRow("tails 3 and 5") << 0 << L({"6|3", "6|5"}) << L({"003", "005", "094", "078", "599", "799"})
                                   << L({"004"}) << -1;
    // Span is the largest digit minus the smallest. It is 0 only for the ten numbers of three
    // equal digits, hence 990 left.
    QTest::newRow("span 0") << 0 << L({"7|0"}) << L({"000", "555", "999"}) << L({"001"}) << 990;
    // Code 0 stands for the digits 5 to 9 and code 1 for 0 to 4, one code per place. 5 * 5 * 5 =
    // 125 numbers go, leaving 875; 456 stays because of its 4.
    QTest::newRow("big-small 000") << 0 << L({"10|000"}) << L({"555", "789"}) << L({"456"}) << 875;
    QTest::newRow("big-small 011 100")
        << 0 << L({"10|011", "10|100"}) << L({"500", "099"}) << L({"000", "555", "050"}) << -1;
    // Code 3 is odd and 2 is even, read from the left: 538 is odd, odd, even and matches, while
    // 238 begins with an even digit.
    QTest::newRow("odd-even 332") << 0 << L({"8|332"}) << L({"538"}) << L({"238"}) << -1;
    QTest::newRow("prime-composite 445") << 0 << L({"9|445"}) << L({"538"}) << L({"438"}) << -1;
    // The code of a digit is its remainder by 3: 5, 3, 8 give 2, 0, 2. In 537 the last remainder
    // is 1, so it stays.
    QTest::newRow("road 202") << 0 << L({"11|202"}) << L({"538"}) << L({"537"}) << -1;
    QTest::newRow("consecutive 9") << 0 << L({"12|9"}) << L({"135", "000", "159"}) << L({"123", "112"}) << -1;
    // Code 10 means a run of exactly two neighbouring digits. The order of the digits does not
    // matter and a repeated digit adds nothing: 112 has the run 1-2, while 132 counts as the run
    // 1-2-3 and belongs to code 11.
    QTest::newRow("consecutive 10") << 0 << L({"12|10"}) << L({"112", "124"}) << L({"135", "132"}) << -1;
    QTest::newRow("consecutive 11") << 0 << L({"12|11"}) << L({"132"}) << L({"112"}) << -1;
    QTest::newRow("five in a row") << 1 << L({"12|13"}) << L({"01234", "43210"}) << L({"01235"}) << -1;
    QTest::newRow("all types three-star")
        << 0 << L({"13|6", "13|7", "13|8"}) << L({"111", "112", "123"}) << QStringList() << 0;
    QTest::newRow("type 7") << 0 << L({"13|7"}) << L({"112", "211"}) << L({"123", "111"}) << -1;
    // Under five-star only the ten numbers of five equal digits are dropped; the pair and
    // all-different types match nothing there, so 11223 and 12345 stay.
    QTest::newRow("all types five-star") << 1 << L({"13|6", "13|7", "13|8"}) << L({"00000", "99999"})
                                         << L({"00001", "12345", "11223"}) << 99990;
    QTest::newRow("intersection") << 0 << L({"14|123 456"}) << L({"124", "000"}) << L({"123", "456"}) << 2;
    // Items typed on several lines are still separate items.
    QTest::newRow("intersection on two lines")
        << 0 << L({"14|123\n456"}) << L({"124"}) << L({"123", "456"}) << 2;
    // A number goes when it stands in the item as an unbroken piece: 234 does, 135 skips digits,
    // and 451 would have to wrap around the end.
    QTest::newRow("kill straight substring")
        << 0 << L({"15|12345"}) << L({"123", "234", "345"}) << L({"135", "451"}) << -1;
    // One digit group per place, from the left, and a number goes when each digit is in its group.
    // 137 fits 123, 3457 and 789; 187 stays because 8 is not in the second group.
    QTest::newRow("rubbish compound") << 0 << L({"16|123*3457*789"}) << L({"137", "347"}) << L({"187"}) << -1;
    // A compound whose group count differs from the number's length drops everything. The kind
    // "pos kill" differs: there a wrong group count drops nothing.
    QTest::newRow("rubbish of wrong shape") << 0 << L({"16|12*34"}) << L({"123"}) << QStringList() << 0;
    QTest::newRow("rubbish five-star")
        << 1 << L({"16|123*3457*789*54*1"}) << L({"13751"}) << L({"13752"}) << -1;
    QTest::newRow("three groups under five-star")
        << 1 << L({"16|123*3457*789"}) << QStringList() << QStringList() << 0;
    QTest::newRow("rubbish on two lines")
        << 0 << L({"16|123*3457*789\n45*12*5"}) << L({"137", "415"}) << L({"187"}) << -1;
    QTest::newRow("asterisk runs") << 0 << L({"16|1**2*3"}) << L({"123"}) << L({"124"}) << -1;
    QTest::newRow("kill two") << 0 << L({"17|12"}) << L({"123", "521"}) << L({"135"}) << -1;
    QTest::newRow("kill two on two lines") << 0 << L({"17|12\n34"}) << L({"123", "345"}) << L({"135"}) << -1;
    QTest::newRow("kill two of one char") << 0 << L({"17|1"}) << QStringList() << L({"123"}) << 1000;
    // A single 1 is enough for the pair 11, so 100 goes as well; the pair does not ask for two of
    // them.
    QTest::newRow("kill two 11") << 0 << L({"17|11"}) << L({"100", "211"}) << L({"234"}) << -1;
    QTest::newRow("pos kill two") << 0 << L({"18|1*3"}) << L({"103", "123", "193"}) << L({"104", "203"})
                                  << -1;
    // Exactly two places must agree. 124, 153 and 923 each agree with 123 in two, but 123 itself
    // agrees in three and stays. An asterisk agrees with nothing, which is why 1*3 does drop 123.
    QTest::newRow("pos kill two exact") << 0 << L({"18|123"}) << L({"124", "153", "923"}) << L({"123"}) << -1;
    QTest::newRow("pos kill two wrong length")
        << 0 << L({"18|1*3 1234"}) << QStringList() << QStringList() << 0;
    QTest::newRow("pos kill two lines") << 0 << L({"18|1*3\n*34"}) << L({"103", "034"}) << L({"104"}) << -1;
    // For three digits, AC is the number of different pairwise differences minus 2. Equal digits
    // have only the difference 0, so 1 - 2 = -1, and ten numbers go.
    QTest::newRow("ac -1") << 0 << L({"19|-1"}) << L({"000", "777"}) << L({"001", "012"}) << 990;
    QTest::newRow("ac 1") << 0 << L({"19|1"}) << L({"013", "124"}) << L({"012", "000"}) << -1;
    // Five-star AC subtracts 5: 00000 has the one difference 0, AC -3; 01234 four differences, AC 0.
    QTest::newRow("ac five-star") << 1 << L({"19|-3", "19|0"}) << L({"00000", "01234"}) << L({"00001"}) << -1;
    QTest::newRow("ac 0") << 0 << L({"19|0"}) << L({"012", "001"}) << L({"013"}) << -1;
    // This kind keeps the numbers whose hit count is listed. Hits are counted over the set, not
    // over the number's places: 105 has the hits 0 and 1, and 111 counts one hit, not three.
    QTest::newRow("match 1,2") << 0 << L({"0|号码:0123 出数:1,2"}) << L({"456"}) << L({"105", "111"}) << -1;
    QTest::newRow("match 0") << 0 << L({"0|号码:0123 出数:0"}) << L({"105", "301"}) << L({"456", "789"})
                             << -1;
    // A digit repeated in the set counts twice, so a number with a 1 has two hits and the others
    // none. The count 1 is never reached and nothing survives.
    QTest::newRow("match repeated set digit")
        << 0 << L({"0|号码:11 出数:1"}) << L({"123"}) << QStringList() << 0;
    QTest::newRow("match of one token") << 0 << L({"0|号码:0123"}) << QStringList() << L({"456"}) << 1000;
    QTest::newRow("pos kill") << 0 << L({"3|12*0*789"}) << L({"107", "209", "108"}) << L({"117"}) << -1;
    QTest::newRow("pos kill wrong groups") << 0 << L({"3|12*0"}) << QStringList() << L({"107"}) << 1000;
    QTest::newRow("formula sum") << 0 << L({"4|百位 加 十位 大于 9"}) << L({"550", "919"}) << L({"450"})
                                 << -1;
    // The division is whole-number: 521 gives 5 / 2 = 2 and goes. 401 would divide by zero, which
    // counts as not fulfilled, so it stays.
    QTest::newRow("formula quotient")
        << 0 << L({"4|百位 除 十位 等于 2"}) << L({"420", "521", "631"}) << L({"401", "411"}) << -1;
    // Missing words read as empty: units, "at least", value 0, so the sum always holds.
    QTest::newRow("formula short entry") << 0 << L({"4|百位 加"}) << L({"000", "100"}) << QStringList() << 0;
    QTest::newRow("formula short value") << 0 << L({"4|百位 加 十位 大于"}) << L({"100"}) << L({"000"}) << -1;
    QTest::newRow("size") << 0 << L({"5|百位 大于 个位"}) << L({"301"}) << L({"103", "303"}) << -1;
    // Unicode white space (a Chinese input method's full-width U+3000, the
    // no-break U+00A0, the em space U+2003) separates like a blank.
    QTest::newRow("intersection U+3000")
        << 0 << L({"14|123\u3000456"}) << L({"124", "000"}) << L({"123", "456"}) << 2;
    QTest::newRow("intersection U+00A0")
        << 0 << L({"14|123\u00a0456"}) << L({"124", "000"}) << L({"123", "456"}) << 2;
    QTest::newRow("rubbish U+3000") << 0 << L({"16|123*3457*789\u3000555*555*555"})
                                    << L({"137", "347", "555"}) << L({"187"}) << -1;
    QTest::newRow("kill two U+2003") << 0 << L({"17|12\u200334"}) << L({"123", "345"}) << L({"135"}) << -1;
    QTest::newRow("pos kill two U+3000")
        << 0 << L({"18|1*3\u3000*34"}) << L({"103", "034"}) << L({"104"}) << -1;
    QTest::newRow("match U+3000") << 0 << L({"0|号码:0123\u3000出数:1,2"}) << L({"456"}) << L({"105", "111"})
                                  << -1;
    QTest::newRow("formula U+2003") << 0 << L({"4|百位\u2003加\u2003十位\u2003大于\u20039"})
                                    << L({"550", "919"}) << L({"450"}) << -1;
    QTest::newRow("size U+00A0") << 0 << L({"5|百位\u00a0大于\u00a0个位"}) << L({"301"}) << L({"103", "303"})
                                 << -1;
    // Several of these entries would drop every number under three-star, such as the comparison of
    // 百位 with itself. A full 100,000 survivors shows that none of them is applied.
    QTest::newRow("three-star kinds ignored under five-star")
        << 1
        << L({"0|号码:11 出数:1", "3|12*0*789*1*1", "4|百位 加 十位 大于 -1", "5|百位 等于 百位", "17|11",
              "18|1*3 1234"})
        << QStringList() << L({"12345", "11111"}) << 100000;
}

void TestExclusionTests::kinds()
{
    QFETCH(int, play);
    QFETCH(QStringList, conditions);
    QFETCH(QStringList, excluded);
    QFETCH(QStringList, kept);
    QFETCH(int, survivors);

    FilterEngine engine;
    // The play has to be set before the conditions, because switching it clears them.
    engine.SetPlay(play);
    LiteralFilter oracle;
    oracle.play = play;
    applyConditions(conditions, engine, oracle);

    // Both filters are held to the written expectation, so a mistake they share is caught too,
    // which a mere comparison of the two would miss.
    for (const QString &number : excluded) {
        QVERIFY2(engine.IsExcluded(number), qPrintable(number));
        QVERIFY2(oracle.IsExcluded(LiteralFilter::CandidateOf(number)), qPrintable(number));
    }
    for (const QString &number : kept) {
        QVERIFY2(!engine.IsExcluded(number), qPrintable(number));
        QVERIFY2(!oracle.IsExcluded(LiteralFilter::CandidateOf(number)), qPrintable(number));
    }
    if (survivors >= 0)
        QCOMPARE(survivorsOfFullRun(engine), survivors);
}

// Fills three kinds and asks the engine's single predicates, so that an answer drawn from a
// neighbouring kind's entries would be noticed.
void TestExclusionTests::predicatesReadTheirOwnKind()
{
    FilterEngine engine;
    engine.AddCondition(INDEX_SUM, QStringLiteral("6"));
    engine.AddCondition(INDEX_SUM_TAIL, QStringLiteral("3"));
    engine.SetCondition(INDEX_KILL_STRAIGHT, QStringLiteral("999"));
    // The sum kinds are asked with the digit-sum text.
    QVERIFY(engine.ExcludeBySum(QStringLiteral("6")));
    QVERIFY(!engine.ExcludeBySum(QStringLiteral("06")));
    QVERIFY(engine.ExcludeBySumTail(QStringLiteral("13")));
    // The sum 6 is stored as a plain sum, not as a range, so the range predicate has nothing to
    // match.
    QVERIFY(!engine.ExcludeBySumRange(QStringLiteral("6")));
    QVERIFY(engine.ExcludeByKillStraight(QStringLiteral("999")));
    QVERIFY(!engine.ExcludeByKillStraight(QStringLiteral("123")));
    // 999 has span 0 but no span entry exists yet; the same question is answered with yes once "0"
    // is added below.
    QVERIFY(!engine.ExcludeBySpan(QStringLiteral("999")));
    // A change of the entries takes effect at the next question.
    engine.RemoveCondition(INDEX_SUM, QString());
    QVERIFY(!engine.ExcludeBySum(QStringLiteral("6")));
    // 015 has the sum 6, whose entry is gone. Its tail is 6, not 3, and it is no piece of 999, so
    // no other kind drops it either.
    QVERIFY(!engine.IsExcluded(QStringLiteral("015")));
    engine.AddCondition(INDEX_SPAN, QStringLiteral("0"));
    QVERIFY(engine.ExcludeBySpan(QStringLiteral("999")));
}

void TestExclusionTests::helpers()
{
    FilterEngine engine;
    QCOMPARE(engine.DigitSumText(QStringLiteral("000")), QStringLiteral("0"));
    // A character that is no digit adds 0: 9 + 0 + 9 = 18.
    QCOMPARE(engine.DigitSumText(QStringLiteral("9a9")), QStringLiteral("18"));
    // The second 2 does not lengthen the run 1-2-3. Without two neighbouring digits the count is
    // 0, not 1, as the next check shows.
    QCOMPARE(engine.CountConsecutive(QStringLiteral("1232")), 3);
    QCOMPARE(engine.CountConsecutive(QStringLiteral("135")), 0);
    // Differences are listed in the order the pairs meet them: 0 and 1 give 1, 0 and 3 give 3, 1
    // and 3 give 2.
    QCOMPARE(engine.DistinctDifferences(QStringLiteral("013")),
             (QStringList{QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("2")}));
    QCOMPARE(engine.DistinctDifferences(QStringLiteral("000")), QStringList{QStringLiteral("0")});
    // The Eval functions answer true when the number is kept, the reverse of the ExcludeBy
    // functions. 5 + 5 = 10 is above 9, so the formula holds and the answer is false.
    QVERIFY(!engine.EvalPosFormula(QStringLiteral("百位 加 十位 大于 9"), QStringLiteral("550")));
    QVERIFY(engine.EvalPosFormula(QStringLiteral("百位 加 十位 大于 9"), QStringLiteral("450")));
    QVERIFY(engine.EvalPosFormula(QStringLiteral("百位 除 十位 等于 0"), QStringLiteral("401")));
    // The formula would hold for any pair of digits, yet a two-digit number is kept: a number of
    // the wrong length is not judged.
    QVERIFY(engine.EvalPosFormula(QStringLiteral("百位 加 十位 大于 -1"), QStringLiteral("55")));
    QVERIFY(!engine.EvalPosSize(QStringLiteral("百位 大于 个位"), QStringLiteral("301")));
    QVERIFY(engine.EvalPosSize(QStringLiteral("百位 大于 个位"), QStringLiteral("303")));
}

QTEST_GUILESS_MAIN(TestExclusionTests)
#include "tst_exclusiontests.moc"
