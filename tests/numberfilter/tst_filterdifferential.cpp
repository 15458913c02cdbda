// The compiled engine against the literal reference filter: every three-digit
// number and a sweep of the five-digit numbers under many seeded random
// condition sets, malformed entries included, and the big-base list paths.
#include "filterengine.h"
#include "literalfilter.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

// Source of random but repeatable conditions. Each instance is built from a fixed seed, so a
// failing set can be run again by its number. Each draw moves the generator on, so adding or
// removing one changes everything drawn after it from the same seed.
class ConditionMaker
{
public:
    explicit ConditionMaker(quint32 seed) : rng(seed) {}

    // Gives 0 to n - 1. The bound is converted to unsigned, so a negative n would turn into a huge
    // one; callers pass at least 1.
    int below(int n) { return int(rng.bounded(quint32(n))); }
    bool chance(int percent) { return below(100) < percent; }
    // Picks with equal chance per list item, so an item written several times comes up more often.
    template <typename T> T pick(std::initializer_list<T> items)
    {
        return items.begin()[below(int(items.size()))];
    }

    QString digits(int count)
    {
        QString s;
        for (int i = 0; i < count; ++i)
            s += QChar('0' + below(10));
        return s;
    }
    QString separator()
    {
        // The single blank is listed three times among the 17 choices to stay the commonest. The
        // rest are doubled blanks, line breaks, tabs and Unicode spaces, all of which must
        // separate items alike.
        return QString::fromUtf8(
            pick<const char *>({" ", " ", " ", "  ", "\n", "\t", " \n", "\r\n", "\v", "\u00a0", "\u3000",
                                "\u2003", "\u3000\u3000", " \u2002", "\u0085", "\u2028", "\u205f"}));
    }
    // Calls the generator anew for each item, so the items differ. At least one item is made, even
    // for a count of 0.
    QString listOf(int items, const std::function<QString()> &item)
    {
        QString s = item();
        for (int i = 1; i < items; ++i)
            s += separator() + item();
        return s;
    }
    // Makes digit groups joined by asterisks, such as "12*405*7". Some results have a doubled
    // asterisk, an empty group or a leading asterisk, so the number of groups found on reading can
    // differ from count.
    QString groups(int count)
    {
        QString s;
        for (int i = 0; i < count; ++i) {
            if (i)
                s += chance(85) ? QStringLiteral("*") : QStringLiteral("**");
            s += chance(5) ? QString() : digits(1 + below(5));
        }
        return chance(5) ? QStringLiteral("*") + s : s;
    }
    // 千位 is the thousands place, which a three-digit number does not have, so some formulas name a
    // place that cannot be found.
    QString position() { return QString::fromUtf8(pick<const char *>({"百位", "十位", "个位", "千位"})); }
    QString words(const QStringList &w)
    {
        QStringList parts = w;
        // One time in ten the tail of the entry is cut off, leaving between no word and all but
        // one. This reaches the rules for missing words.
        if (chance(10))
            parts = parts.mid(0, below(parts.size()));
        QString s = parts.join(chance(80) ? QStringLiteral(" ") : separator());
        return chance(5) ? separator() + s : s;
    }

    // One entry of a kind for numbers of n digits; malformed forms included.
    QString entry(INDEX_TYPE kind, int n)
    {
        // Length for the kinds that describe a number place by place: right in 85 of 100 draws,
        // otherwise one too short, one too long, or 1.
        const int m = chance(85) ? n : pick({n - 1, n + 1, 1});
        switch (kind) {
        case INDEX_MATCH_FILTER: {
            QString counts = QString::number(below(4));
            // Adds up to two more counts after the first, so "2,0,4" is possible, and so are
            // repeated counts.
            for (int i = below(3); i > 0; --i)
                counts += QStringLiteral(",") + QString::number(below(5));
            // Leaves out the second token, a form that has to exclude nothing.
            if (chance(10))
                return QStringLiteral("号码:") + digits(1 + below(4));
            return QStringLiteral("号码:") + digits(1 + below(5)) + separator() + QStringLiteral("出数:") +
                   counts;
        }
        case INDEX_SUM_RANGE:
            // Fixed odd forms: a single part, no number, three parts, a missing lower bound, an
            // empty entry, a leading blank.
            if (chance(30))
                return QString::fromUtf8(pick<const char *>({"5", "x", "abc-3", "1-2-3", "-5", "", " 7-9"}));
            // 45 is the largest sum of five digits (5 * 9). The two bounds are drawn
            // independently, so reversed ranges occur regularly.
            return QString::number(below(46)) + QStringLiteral("-") + QString::number(below(46));
        case INDEX_SUM:
            return chance(10) ? QStringLiteral("07") : QString::number(below(46));
        case INDEX_POS_KILL:
            // Doubled asterisks are reduced in one pass. An empty group can vanish with them:
            // "12**789" becomes "12*789", with two groups instead of three.
            return groups(m).replace(QStringLiteral("**"), QStringLiteral("*"));
        case INDEX_POS_FORMULA:
            return words(
                {position(), QString::fromUtf8(pick<const char *>({"加", "减", "乘", "除", "模"})),
                 position(),
                 QString::fromUtf8(pick<const char *>({"等于", "大于", "小于", "小于等于", "大于等于"})),
                 chance(90) ? QString::number(below(25) - 3) : QStringLiteral("abc")});
        // The same place may be drawn on both sides, which makes the comparison hold for all
        // numbers or for none.
        case INDEX_POS_SIZE:
            return words(
                {position(),
                 QString::fromUtf8(pick<const char *>({"等于", "大于", "小于", "小于等于", "大于等于"})),
                 position()});
        case INDEX_SUM_TAIL:
            // One time in ten the tail has two digits, which a single last digit cannot equal.
            return digits(1 + (chance(10) ? 1 : 0));
        case INDEX_SPAN:
            // A span is never negative, so "-1" has to drop nothing.
            return chance(10) ? QStringLiteral("-1") : QString::number(below(10));
        case INDEX_ODD_EVEN:
        case INDEX_PRIME_COMPOSITE:
        case INDEX_BIG_SMALL:
        case INDEX_ROAD_012: {
            // The code characters of each kind: odd-even, prime-composite and big-small have two
            // codes, the remainders by 3 have three. The size below must match the length of the
            // string chosen here.
            const char *alphabet = kind == INDEX_ODD_EVEN          ? "23"
                                   : kind == INDEX_PRIME_COMPOSITE ? "45"
                                   : kind == INDEX_BIG_SMALL       ? "01"
                                                                   : "012";
            const int size = kind == INDEX_ROAD_012 ? 3 : 2;
            QString s;
            for (int i = 0; i < m; ++i)
                s += QLatin1Char(alphabet[below(size)]);
            return s;
        }
        case INDEX_CONSECUTIVE:
            return QString::number(9 + below(5));
        case INDEX_NUM_TYPE:
            return QString::number(6 + below(3));
        case INDEX_INTERSECTION:
            return listOf(1 + below(30),
                          [&] { return chance(95) ? digits(n) : digits(n - 1) + QStringLiteral("a"); });
        case INDEX_KILL_STRAIGHT:
            // Item lengths run from 1 to n + 3. Items shorter than the number cannot contain it;
            // longer ones contain several numbers as pieces.
            return listOf(1 + below(20), [&] { return digits(1 + below(n + 3)); });
        case INDEX_RUBBISH_COMPOUND:
            return listOf(1 + below(4), [&] { return groups(chance(90) ? n : pick({n - 1, n + 1})); });
        case INDEX_KILL_TWO:
            return listOf(1 + below(5), [&] { return digits(chance(85) ? 2 : pick({1, 3})); });
        case INDEX_POS_KILL_TWO:
            return listOf(1 + below(3), [&] {
                QString p;
                // A pattern of the wrong length turns up one time in ten, since it changes the
                // outcome for the whole kind and not just for itself.
                const int len = chance(90) ? n : pick({n - 1, n + 1});
                for (int i = 0; i < len; ++i)
                    p += chance(40) ? QStringLiteral("*") : digits(1);
                return p;
            });
        case INDEX_AC:
            // Runs from -2 to 6. For three digits the lowest AC is -1, so some entries match no
            // number at all.
            return QString::number(below(9) - 2);
        }
        return QString();
    }

    // Even sets hold one kind alone, in turn; odd sets a few random kinds together.
    void makeSet(int set, int n, FilterEngine &engine, LiteralFilter &oracle, QString *description)
    {
        const bool single = set % 2 == 0;
        // Sets 0, 2 and 4 take the kinds 0, 1 and 2, and so on, starting over after the last. A
        // caller needs twice as many sets as there are kinds to see each one alone.
        const int only = (set / 2) % INDEX_TYPE_COUNT;
        for (int k = 0; k < INDEX_TYPE_COUNT; ++k) {
            // In an odd set each kind has a 15 percent chance, so a set may also end up with no
            // condition.
            if (single ? k != only : !chance(15))
                continue;
            const INDEX_TYPE kind = INDEX_TYPE(k);
            const bool whole = kind >= INDEX_INTERSECTION && kind <= INDEX_POS_KILL_TWO;
            // A kind stored whole gets one entry, as a second would only replace the first. The
            // others get one to three, which may repeat.
            for (int e = whole ? 1 : 1 + below(3); e > 0; --e) {
                const QString text = entry(kind, n);
                if (whole) {
                    engine.SetCondition(kind, text);
                    oracle.SetCondition(kind, text);
                } else {
                    engine.AddCondition(kind, text);
                    oracle.AddCondition(kind, text);
                }
            }
            *description += QStringLiteral("[%1] %2\n").arg(k).arg(engine.GetConditionText(kind));
        }
    }

    QRandomGenerator rng;
};

// Pads with zeros on the left, so 7 becomes "007" for n = 3; the leading zeros are real digits to
// the conditions.
QString numberText(int value, int n)
{
    return QStringLiteral("%1").arg(value, n, 10, QLatin1Char('0'));
}

// Shuffles the ten digits by swapping from the end, then cuts off the first count of them. The
// result has no repeated digit, in a random order, as a user's clicks could give.
QByteArray shuffledDigits(ConditionMaker &maker, int count)
{
    QByteArray all("0123456789");
    for (int i = 9; i > 0; --i) {
        const int j = maker.below(i + 1);
        const char c = all[i];
        all[i] = all[j];
        all[j] = c;
    }
    return all.left(count);
}

} // namespace

// Each slot builds both filters from the same seeded conditions and compares their answers. The
// slots use separate seed ranges, so none repeats another's sets.
class TestFilterDifferential : public QObject
{
    Q_OBJECT
private slots:
    void allThreeDigitNumbers();
    void fiveDigitSweep();
    void unusualCandidates();
    void conditionChangesBetweenRuns();
    void bigBaseLists();
};

void TestFilterDifferential::allThreeDigitNumbers()
{
    for (int set = 0; set < 120; ++set) {
        ConditionMaker maker(1000 + quint32(set));
        FilterEngine engine;
        LiteralFilter oracle;
        QString description;
        maker.makeSet(set, 3, engine, oracle, &description);
        for (int v = 0; v < 1000; ++v) {
            const QString number = numberText(v, 3);
            // The first disagreement ends the test, naming the set, the number and the stored
            // conditions, which is enough to replay the case.
            if (engine.IsExcluded(number) != oracle.IsExcluded(LiteralFilter::CandidateOf(number)))
                QFAIL(qPrintable(QStringLiteral("set %1, number %2:\n%3").arg(set).arg(number, description)));
        }
        // A run over digits picked in a random order gives the same text.
        const QByteArray p0 = shuffledDigits(maker, 1 + maker.below(10));
        const QByteArray p1 = shuffledDigits(maker, 1 + maker.below(10));
        const QByteArray p2 = shuffledDigits(maker, 1 + maker.below(10));
        // Compares whole texts, so the order of the numbers and the blanks after them must agree
        // as well, not just which numbers survive.
        QCOMPARE(engine.EnumerateThree(p0, p1, p2), oracle.EnumerateThree(p0, p1, p2));
    }
}

void TestFilterDifferential::fiveDigitSweep()
{
    // Every set sees a different stride of the 100,000 numbers; the first sees them all.
    for (int set = 0; set < 60; ++set) {
        ConditionMaker maker(5000 + quint32(set));
        FilterEngine engine;
        // The play comes first: switching it later would wipe the engine's conditions but not the
        // reference's.
        engine.SetPlay(1);
        LiteralFilter oracle;
        oracle.play = 1;
        QString description;
        maker.makeSet(set, 5, engine, oracle, &description);
        // Strides run from 37 to 56 with a random start below the stride, so a set tests roughly
        // 1800 to 2700 numbers. With stride 1 the start can only be 0.
        const int stride = set == 0 ? 1 : 37 + maker.below(20);
        for (int v = maker.below(stride); v < 100000; v += stride) {
            const QString number = numberText(v, 5);
            if (engine.IsExcluded(number) != oracle.IsExcluded(LiteralFilter::CandidateOf(number)))
                QFAIL(qPrintable(QStringLiteral("set %1, number %2:\n%3").arg(set).arg(number, description)));
        }
        QByteArray p[5];
        // At most four digits per place keeps a run to 4^5 = 1024 numbers.
        for (QByteArray &digits : p)
            digits = shuffledDigits(maker, 1 + maker.below(4));
        QCOMPARE(engine.EnumerateFive(p[0], p[1], p[2], p[3], p[4]),
                 oracle.EnumerateFive(p[0], p[1], p[2], p[3], p[4]));
    }
}

void TestFilterDifferential::unusualCandidates()
{
    // Candidates no run builds but the exclusion test accepts: other lengths,
    // letters, asterisks, full-width digits, blanks.
    const QString alphabet = QString::fromUtf8("0123456789012345a*\uFF15 x");
    for (int set = 0; set < 200; ++set) {
        ConditionMaker maker(9000 + quint32(set));
        // Sets 0 to 39 use three-star, 40 to 79 five-star, and so on in turn.
        const int play = (set / 40) % 2; // each kind alone under both plays
        FilterEngine engine;
        engine.SetPlay(play);
        LiteralFilter oracle;
        oracle.play = play;
        QString description;
        maker.makeSet(set, play == 1 ? 5 : 3, engine, oracle, &description);
        for (int i = 0; i < 200; ++i) {
            QString candidate;
            // Lengths run from 0 to 7, so the empty candidate is tested too.
            for (int len = maker.below(8); len > 0; --len)
                candidate += alphabet[maker.below(alphabet.size())];
            if (engine.IsExcluded(candidate) != oracle.IsExcluded(LiteralFilter::CandidateOf(candidate)))
                QFAIL(qPrintable(
                    QStringLiteral("set %1, candidate '%2':\n%3").arg(set).arg(candidate, description)));
        }
        // Plain numbers of both lengths, the play's own and the other one, asked repeatedly.
        for (int i = 0; i < 400; ++i) {
            const QString number = maker.digits(i % 2 ? 5 : 3);
            // Asks twice in a row, so an answer remembered from the first question has to equal a
            // freshly worked out one.
            for (int again = 0; again < 2; ++again)
                if (engine.IsExcluded(number) != oracle.IsExcluded(LiteralFilter::CandidateOf(number)))
                    QFAIL(qPrintable(
                        QStringLiteral("set %1, number '%2':\n%3").arg(set).arg(number, description)));
        }
    }
}

void TestFilterDifferential::conditionChangesBetweenRuns()
{
    // One engine through a session: runs between added, replaced and removed
    // conditions, so that no answer of an earlier set outlives it.
    for (int session = 0; session < 40; ++session) {
        ConditionMaker maker(30000 + quint32(session));
        const int play = session % 2;
        const int n = play == 1 ? 5 : 3;
        FilterEngine engine;
        engine.SetPlay(play);
        LiteralFilter oracle;
        oracle.play = play;
        QByteArray p[5];
        // Three-star runs cover all 1000 numbers in a shuffled order; five-star runs stay at 1024
        // numbers or fewer because twelve steps are run per session.
        for (QByteArray &digits : p)
            digits = shuffledDigits(maker, play == 1 ? 1 + maker.below(4) : 10);
        QString history;
        for (int step = 0; step < 12; ++step) {
            const INDEX_TYPE kind = INDEX_TYPE(maker.below(INDEX_TYPE_COUNT));
            const QString current = engine.GetConditionText(kind);
            const QString text = maker.entry(kind, n);
            const int action = maker.below(3);
            // A removal needs something to remove. With no text stored for the kind, the step
            // falls through to the last branch and adds the new entry.
            if (action == 0 && !current.isEmpty()) {
                // Stored entries are joined with semicolons and none of the generated ones
                // contains a semicolon, so the first piece is the first entry. If that piece is
                // empty, the removal drops the whole kind.
                const QString entry = current.split(QLatin1Char(';')).first();
                engine.RemoveCondition(kind, entry);
                // The reference is not asked to remove an entry: it is emptied and filled again
                // from the engine's remaining text. Kinds without text are skipped, as an empty
                // entry leaves a kind inactive.
                oracle.ClearConditions();
                for (int k = 0; k < INDEX_TYPE_COUNT; ++k)
                    if (!engine.GetConditionText(INDEX_TYPE(k)).isEmpty())
                        oracle.SetCondition(INDEX_TYPE(k), engine.GetConditionText(INDEX_TYPE(k)));
            } else if (action == 1) {
                engine.SetCondition(kind, text);
                oracle.SetCondition(kind, text);
            } else {
                engine.AddCondition(kind, text);
                oracle.AddCondition(kind, text);
            }
            history += QStringLiteral("step %1 [%2] %3\n")
                           .arg(step)
                           .arg(int(kind))
                           .arg(engine.GetConditionText(kind));
            // Runs after each step on the same digits, so a result that changes can only come from
            // the changed conditions.
            const QString got = play == 1 ? engine.EnumerateFive(p[0], p[1], p[2], p[3], p[4])
                                          : engine.EnumerateThree(p[0], p[1], p[2]);
            const QString expected = play == 1 ? oracle.EnumerateFive(p[0], p[1], p[2], p[3], p[4])
                                               : oracle.EnumerateThree(p[0], p[1], p[2]);
            if (got != expected)
                QFAIL(qPrintable(QStringLiteral("session %1:\n%2").arg(session).arg(history)));
        }
    }
}

void TestFilterDifferential::bigBaseLists()
{
    for (int set = 0; set < 300; ++set) {
        ConditionMaker maker(20000 + quint32(set));
        // Every third set is five-star, the others three-star.
        const int play = set % 3 == 2 ? 1 : 0;
        const int n = play == 1 ? 5 : 3;
        FilterEngine engine;
        engine.SetPlay(play);
        engine.SetMode(1);
        LiteralFilter oracle;
        oracle.play = play;
        QString description;
        // Nearly a third of the sets have no conditions, so the list's form and its order are also
        // tested without any filtering.
        if (maker.chance(70))
            maker.makeSet(set, n, engine, oracle, &description);

        // Mostly well-formed lists; a few break the form in one entry or separator.
        QString text = maker.chance(20) ? maker.separator() : QString();
        // Makes 1 to 40 entries. Three in a hundred are broken, with 0 to 6 digits followed by a
        // letter, and one separator in ten may be a line break or a Unicode space.
        for (int i = 1 + maker.below(40); i > 0; --i) {
            text += maker.chance(97) ? maker.digits(n) : maker.digits(maker.below(7)) + QStringLiteral("b");
            text += maker.chance(90) ? QString(1 + maker.below(3), QLatin1Char(' ')) : maker.separator();
        }
        engine.SetBigBaseText(text);
        QString expected;
        const bool expectedInvalid = oracle.FilterBigBase(text, play, &expected);
        // Collate answers true for a list it refuses. The result is read only for an accepted
        // list, since a refused one leaves the stored result alone.
        QCOMPARE(engine.Collate(), expectedInvalid);
        if (!expectedInvalid) {
            QString out;
            engine.GetResult(play, out);
            QCOMPARE(out, expected);
        }
        // Compared for refused lists too: this function does not check the list's form and splits
        // at any white space.
        QCOMPARE(engine.FilterBigBaseEntries(text), oracle.FilterBigBaseEntries(text));
    }
}

QTEST_GUILESS_MAIN(TestFilterDifferential)
#include "tst_filterdifferential.moc"
