// The engine's stores, the order and form of a run's result, the big-base
// list check, the display words and the permutations.
#include "filterengine.h"

#include <QtTest>

// Uses fixed examples and no reference filter, because it covers what the filter comparison does
// not: what is stored, what is cleared, and the exact text handed back.
class TestFilterEngine : public QObject
{
    Q_OBJECT
private slots:
    void digitStore();
    void enumerationOrder_data();
    void enumerationOrder();
    void bigBase_data();
    void bigBase();
    void bigBaseEntriesUnicodeSpace();
    void invalidBigBaseKeepsStoredResult();
    void resultsPerPlayAndMode();
    void conditionStore();
    void displayText_data();
    void displayText();
    void captionsAndWords();
    void errorKinds();
    void permutations_data();
    void permutations();
    void resetAndPlaySwitch();
};

// Shows that digits are kept once each and in the order chosen, which later fixes the order of a
// run's numbers.
void TestFilterEngine::digitStore()
{
    FilterEngine e;
    QVERIFY(e.IsPositionEmpty(2));
    e.AddDigit(2, 5);
    // The second 5 is ignored, and so is not written twice in the "53" checked below.
    e.AddDigit(2, 5);
    e.AddDigit(2, 3);
    QCOMPARE(e.GetDigits(2), QByteArray("53"));
    e.RemoveDigit(2, 7); // not chosen: unchanged
    QCOMPARE(e.GetDigits(2), QByteArray("53"));
    e.RemoveDigit(2, 5);
    e.RemoveDigit(2, 3);
    QVERIFY(e.IsPositionEmpty(2));

    // A cleared position keeps its key: the run then has an empty position.
    for (int p = 0; p < 3; ++p)
        e.AddDigit(p, 1);
    e.ClearPosition(1);
    QVERIFY(e.IsPositionEmpty(1));
    QVERIFY(e.GetDigits(1).isEmpty());
    e.Collate();
    // Starts with a marker, so that the empty text can only come from GetResult overwriting it.
    QString out = QStringLiteral("x");
    e.GetResult(0, out);
    QCOMPARE(out, QString());
    // Removing from an emptied position drops the key, which changes nothing visible.
    e.RemoveDigit(1, 4);
    QVERIFY(e.IsPositionEmpty(1));

    // Out-of-range positions and digits are dropped, never stored as odd characters.
    e.AddDigit(5, 1);
    // 10 would become the character after '9' if it were stored; the last check shows position 0
    // still holds only its "1".
    e.AddDigit(0, 10);
    e.AddDigit(-1, 3);
    QVERIFY(e.IsPositionEmpty(5));
    QCOMPARE(e.GetDigits(0), QByteArray("1"));
}

// Position 0 is the units, so the digit lists read from right to left of the number. The highest
// place varies slowest and the units fastest.
void TestFilterEngine::enumerationOrder_data()
{
    QTest::addColumn<int>("play");
    QTest::addColumn<QStringList>("digits"); // per position, units first, in the order chosen
    QTest::addColumn<QString>("expected");

    // Units 2, tens 0, hundreds 3 then 1: the hundreds keep the chosen order, so 302 comes before
    // 102.
    QTest::newRow("chosen order kept") << 0 << QStringList{"2", "0", "31"} << QStringLiteral("302 102 ");
    QTest::newRow("ones and twos") << 0 << QStringList{"12", "12", "12"}
                                   << QStringLiteral("111 112 121 122 211 212 221 222 ");
    // One empty place means no number at all; it is not filled with 0.
    QTest::newRow("units and tens only") << 0 << QStringList{"12", "3", ""} << QString();
    QTest::newRow("no digits") << 0 << QStringList{"", "", ""} << QString();
    // The units "90" give 9 before 0 within each leading pair, and the leading digit 5 comes
    // before 4: 53219, 53210, then 43219, 43210.
    QTest::newRow("five-star") << 1 << QStringList{"90", "1", "2", "3", "54"}
                               << QStringLiteral("53219 53210 43219 43210 ");
    QTest::newRow("five-star with a gap") << 1 << QStringList{"1", "1", "", "1", "1"} << QString();
}

void TestFilterEngine::enumerationOrder()
{
    QFETCH(int, play);
    QFETCH(QStringList, digits);
    QFETCH(QString, expected);
    FilterEngine e;
    e.SetPlay(play);
    // The index in the row is used directly as the position, so the row's order has to be units
    // first.
    for (int p = 0; p < digits.size(); ++p)
        for (QChar c : digits[p])
            e.AddDigit(p, c.digitValue());
    // False means that nothing was refused. A run with an empty place also counts as accepted,
    // merely with an empty result.
    QCOMPARE(e.Collate(), false);
    QString out;
    e.GetResult(play, out);
    QCOMPARE(out, expected);
}

// The check demands the play's exact number of ASCII digits per entry, and one bad entry refuses
// the whole list. Duplicates and the order of entries are left as they are.
void TestFilterEngine::bigBase_data()
{
    QTest::addColumn<int>("play");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("invalid");
    QTest::addColumn<QString>("expected");

    // Several blanks count as one separator and blanks at the ends are dropped; the result is
    // written anew with one blank after each number.
    QTest::newRow("blank runs") << 0 << QStringLiteral("  123   456 ") << false << QStringLiteral("123 456 ");
    QTest::newRow("three digits under five-star") << 1 << QStringLiteral("  123   456 ") << true << QString();
    QTest::newRow("line break") << 0 << QStringLiteral("123\n456") << true << QString();
    QTest::newRow("tab") << 0 << QStringLiteral("123\t456") << true << QString();
    // The blank does not rescue the line break: splitting at the blank leaves "123" with the line
    // break still attached, which is not three digits.
    QTest::newRow("line break then blank") << 0 << QStringLiteral("123\n 456") << true << QString();
    QTest::newRow("two blanks") << 0 << QStringLiteral("123  456") << false << QStringLiteral("123 456 ");
    QTest::newRow("duplicates kept") << 0 << QStringLiteral("123 123") << false << QStringLiteral("123 123 ");
    // A list with no entries is accepted, with an empty result, rather than refused.
    QTest::newRow("empty") << 0 << QString() << false << QString();
    QTest::newRow("blanks only") << 0 << QStringLiteral("   ") << false << QString();
    QTest::newRow("letter") << 0 << QStringLiteral("123 12a") << true << QString();
    // A full-width digit counts as a digit in Unicode, but the check accepts only 0 to 9.
    QTest::newRow("full-width digit") << 0 << QStringLiteral("123 12\uFF13") << true << QString();
    QTest::newRow("four digits") << 0 << QStringLiteral("123 1234") << true << QString();
    QTest::newRow("five-star") << 1 << QStringLiteral("12345 00000") << false
                               << QStringLiteral("12345 00000 ");
    // An unknown play has no valid entry length, so even a well-formed list is refused.
    QTest::newRow("unknown play") << 2 << QStringLiteral("123") << true << QString();
    // The check splits at blanks only; Unicode white space at the ends is trimmed.
    QTest::newRow("U+3000 between") << 0 << QStringLiteral("123\u3000456") << true << QString();
    QTest::newRow("U+3000 and U+2003 at the ends")
        << 0 << QStringLiteral("\u3000123 456\u2003") << false << QStringLiteral("123 456 ");
    QTest::newRow("U+00A0 at the end")
        << 0 << QStringLiteral("123 456\u00a0") << false << QStringLiteral("123 456 ");
}

void TestFilterEngine::bigBase()
{
    QFETCH(int, play);
    QFETCH(QString, text);
    QFETCH(bool, invalid);
    QFETCH(QString, expected);
    FilterEngine e;
    e.SetPlay(play);
    e.SetMode(1);
    e.SetBigBaseText(text);
    QCOMPARE(e.Collate(), invalid);
    // The marker shows that GetResult writes its output in each case: a refused list in a new
    // engine yields an empty text, as no result was stored before.
    QString out = QStringLiteral("untouched");
    e.GetResult(play, out);
    QCOMPARE(out, invalid ? QString() : expected);
}

void TestFilterEngine::bigBaseEntriesUnicodeSpace()
{
    FilterEngine e;
    e.SetPlay(0);
    e.SetCondition(INDEX_INTERSECTION, QStringLiteral("123\u3000789"));
    // U+3000 and U+00A0 separate here, unlike in the checked list. The two spaces at the end add
    // no empty entry, and 456 goes because the intersection does not list it.
    QCOMPARE(e.FilterBigBaseEntries(QStringLiteral("123\u3000456\u00a0789\u2003\u2003")),
             QStringLiteral("123 789 "));
}

// The first run stores a result and the second is refused at its line break. The old result must
// still be there afterwards.
void TestFilterEngine::invalidBigBaseKeepsStoredResult()
{
    FilterEngine e;
    e.SetMode(1);
    e.SetBigBaseText(QStringLiteral("123 456"));
    e.AddCondition(INDEX_SUM, QStringLiteral("6"));
    // 123 has the sum 6 and goes, 456 has 15 and stays.
    QVERIFY(!e.Collate());
    QString out;
    e.GetResult(0, out);
    QCOMPARE(out, QStringLiteral("456 "));
    e.SetBigBaseText(QStringLiteral("789\n012"));
    QVERIFY(e.Collate());
    e.GetResult(0, out);
    QCOMPARE(out, QStringLiteral("456 "));
    // The survivor list itself treats any white space as a separator.
    QCOMPARE(e.FilterBigBaseEntries(QStringLiteral(" 789\n012\t\t 123 ")), QStringLiteral("789 012 "));
}

// Results are stored per play, so asking for the other play gives its own, still empty, result.
void TestFilterEngine::resultsPerPlayAndMode()
{
    FilterEngine e;
    e.AddDigit(0, 1);
    e.AddDigit(1, 2);
    e.AddDigit(2, 3);
    e.Collate();
    e.SetPlay(1); // results survive the switch until a reset
    QString out;
    e.GetResult(0, out);
    // Position 0 holds 1, position 1 holds 2 and position 2 holds 3, and the number is written
    // from the highest place down: 321.
    QCOMPARE(out, QStringLiteral("321 "));
    e.GetResult(1, out);
    QCOMPARE(out, QString());

    // An unknown mode does nothing.
    e.SetPlay(0);
    e.SetMode(2);
    // The digits chosen earlier were cleared by the switch of play. With mode 2 no run takes
    // place, so 999 never replaces the stored 321 and the answer is false as for an accepted run.
    e.AddDigit(0, 9);
    e.AddDigit(1, 9);
    e.AddDigit(2, 9);
    QCOMPARE(e.Collate(), false);
    e.GetResult(0, out);
    QCOMPARE(out, QStringLiteral("321 "));
}

void TestFilterEngine::conditionStore()
{
    FilterEngine e;
    e.AddCondition(INDEX_SUM, QStringLiteral("7"));
    e.AddCondition(INDEX_SUM, QStringLiteral("8"));
    e.AddCondition(INDEX_SUM, QStringLiteral("7"));
    // The repeated 7 is not stored again, and entries are returned in the order added, joined by
    // semicolons.
    QCOMPARE(e.GetConditionText(INDEX_SUM), QStringLiteral("7;8"));
    e.RemoveCondition(INDEX_SUM, QStringLiteral("7"));
    QCOMPARE(e.GetConditionText(INDEX_SUM), QStringLiteral("8"));
    // 0 + 1 + 7 = 8 matches the entry that is left, so removing one entry does not disturb the
    // others of its kind.
    QVERIFY(e.IsExcluded(QStringLiteral("017")));
    e.RemoveCondition(INDEX_SUM, QString()); // the empty entry drops the whole kind
    QCOMPARE(e.GetConditionText(INDEX_SUM), QString());
    QVERIFY(!e.IsExcluded(QStringLiteral("017")));

    // An empty only entry is stored but leaves the kind inactive.
    e.AddCondition(INDEX_INTERSECTION, QString());
    // An intersection with no items would otherwise drop every number; here 123 is kept because
    // the kind counts as inactive.
    QCOMPARE(e.GetConditionText(INDEX_INTERSECTION), QString());
    QVERIFY(!e.IsExcluded(QStringLiteral("123")));

    e.SetCondition(INDEX_INTERSECTION, QStringLiteral("789"));
    e.SetCondition(INDEX_INTERSECTION, QStringLiteral("123 456"));
    QCOMPARE(e.GetConditionText(INDEX_INTERSECTION), QStringLiteral("123 456"));
    // 789 was allowed by the first list. It is dropped now, so the second SetCondition replaced
    // that list instead of extending it.
    QVERIFY(e.IsExcluded(QStringLiteral("789")));
    QVERIFY(!e.IsExcluded(QStringLiteral("456")));
}

// Codes are turned into words and entries joined with commas. For the pattern kinds each character
// is a code of its own; for the types, runs and spans the whole entry is one code.
void TestFilterEngine::displayText_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("expected");
    QTest::newRow("big-small") << int(INDEX_BIG_SMALL) << QStringList{"011", "100"}
                               << QStringLiteral("大小小,小大大");
    QTest::newRow("types") << int(INDEX_NUM_TYPE) << QStringList{"6", "8"} << QStringLiteral("豹子,组六");
    QTest::newRow("consecutive") << int(INDEX_CONSECUTIVE) << QStringList{"10"} << QStringLiteral("二连");
    // All kinds share one table of words, so the codes 0, 1 and 2 read here as 大, 小 and 偶, as they
    // do for the other kinds.
    QTest::newRow("roads") << int(INDEX_ROAD_012) << QStringList{"012"} << QStringLiteral("大小偶");
    // The x reads as code 0, giving 大 between the words for 2 and 3.
    QTest::newRow("non-digit is code 0")
        << int(INDEX_ODD_EVEN) << QStringList{"2x3"} << QStringLiteral("偶大奇");
    // 17 lies past the table's last word and gives an empty one. Its comma remains, so the text
    // begins with a comma.
    QTest::newRow("unknown code") << int(INDEX_SPAN) << QStringList{"17", "5"} << QStringLiteral(",合");
    QTest::newRow("no entries") << int(INDEX_SPAN) << QStringList() << QString();
}

void TestFilterEngine::displayText()
{
    QFETCH(int, kind);
    QFETCH(QStringList, entries);
    QFETCH(QString, expected);
    FilterEngine e;
    for (const QString &entry : entries)
        e.AddCondition(INDEX_TYPE(kind), entry);
    QCOMPARE(e.GetConditionDisplayText(INDEX_TYPE(kind)), expected);
}

void TestFilterEngine::captionsAndWords()
{
    FilterEngine e;
    QCOMPARE(e.GetIndexName(INDEX_MATCH_FILTER), QStringLiteral("匹配过滤"));
    QCOMPARE(e.GetIndexName(INDEX_ROAD_012), QStringLiteral("排除012路"));
    QCOMPARE(e.GetIndexName(INDEX_POS_KILL_TWO), QStringLiteral("定位杀2码"));
    QCOMPARE(e.GetIndexName(INDEX_AC), QStringLiteral("排除AC"));
    // A kind past the last caption gives an empty text.
    QCOMPARE(e.GetIndexName(INDEX_TYPE(20)), QString());
    QCOMPARE(e.GetCodeName(0), QStringLiteral("大"));
    QCOMPARE(e.GetCodeName(7), QStringLiteral("组三"));
    QCOMPARE(e.GetCodeName(13), QStringLiteral("五连"));
    // The table ends at 16, and the code after it yields an empty text.
    QCOMPARE(e.GetCodeName(16), QStringLiteral("2"));
    QCOMPARE(e.GetCodeName(17), QString());
}

// Error marks are collected as a list and not as a set: the same kind can be marked twice.
void TestFilterEngine::errorKinds()
{
    FilterEngine e;
    QVERIFY(e.AllConditionsValid());
    e.AddErrorKind(INDEX_KILL_STRAIGHT);
    e.AddErrorKind(INDEX_KILL_STRAIGHT);
    e.AddErrorKind(INDEX_SUM);
    QVERIFY(!e.AllConditionsValid());
    // Removal takes out both marks at once and returns how many there were; marks of other kinds
    // stay.
    QCOMPARE(e.RemoveErrorKind(INDEX_KILL_STRAIGHT), 2);
    QVERIFY(!e.HasErrorKind(INDEX_KILL_STRAIGHT));
    QVERIFY(e.HasErrorKind(INDEX_SUM));
    QCOMPARE(e.RemoveErrorKind(INDEX_SUM), 1);
    QVERIFY(e.AllConditionsValid());
}

void TestFilterEngine::permutations_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QStringList>("expected");
    // The order is that of swapping each digit to the front in turn and arranging the rest: 1
    // first, then 2, and with 3 swapped to the front the rest reads 2, 1, so 321 precedes 312.
    QTest::newRow("123") << QStringLiteral("123") << QStringList{"123", "132", "213", "231", "321", "312"};
    // Equal digits are treated as different ones, so three digits yield six entries, with repeats.
    QTest::newRow("112") << QStringLiteral("112") << QStringList{"112", "121", "112", "121", "211", "211"};
    QTest::newRow("111") << QStringLiteral("111") << QStringList{"111", "111", "111", "111", "111", "111"};
    // An empty number has one arrangement, the empty text, rather than none.
    QTest::newRow("empty") << QString() << QStringList{QString()};
    // The letter is turned into 0 before arranging, so it does not come back in the output.
    QTest::newRow("non-digit") << QStringLiteral("a1") << QStringList{"01", "10"};
}

void TestFilterEngine::permutations()
{
    QFETCH(QString, number);
    QFETCH(QStringList, expected);
    FilterEngine e;
    // The list starts with one item to show that the permutations are appended and the caller's
    // content is kept.
    QStringList out{QStringLiteral("kept")};
    e.GetPermutations(number, out);
    QCOMPARE(out, QStringList{QStringLiteral("kept")} + expected);
}

// Sets up a bit of everything, then switches the play and resets, to fix which parts each of the
// two clears.
void TestFilterEngine::resetAndPlaySwitch()
{
    FilterEngine e;
    e.SetMode(1);
    e.SetBigBaseText(QStringLiteral("123"));
    e.Collate();
    e.AddDigit(0, 1);
    e.AddCondition(INDEX_SUM, QStringLiteral("6"));
    e.AddErrorKind(INDEX_SUM);

    // The switch clears the chosen digits, the conditions and the error marks, but keeps the
    // big-base text and the mode.
    e.SetPlay(1);
    QCOMPARE(e.GetPlay(), 1);
    QVERIFY(e.IsPositionEmpty(0));
    QCOMPARE(e.GetConditionText(INDEX_SUM), QString());
    QVERIFY(e.AllConditionsValid());
    QCOMPARE(e.GetBigBaseText(), QStringLiteral("123"));
    QCOMPARE(e.GetMode(), 1);

    // Reset also clears the stored results and the big-base text. The play and the mode stay as
    // they were, and so do the captions.
    e.Reset();
    QString out;
    e.GetResult(0, out);
    QCOMPARE(out, QString());
    QCOMPARE(e.GetBigBaseText(), QString());
    QCOMPARE(e.GetPlay(), 1);
    QCOMPARE(e.GetMode(), 1);
    QCOMPARE(e.GetIndexName(INDEX_SUM), QStringLiteral("排除和值"));
}

QTEST_GUILESS_MAIN(TestFilterEngine)
#include "tst_filterengine.moc"
