// The public notice strip: which notices stand still and which scroll, the
// passes of the scroll, stopping and restarting, and plain one-line text.
#include "ui/cshowpubtalk.h"

#include <QLabel>
#include <QPropertyAnimation>
#include <QtTest>

namespace {

// Every text measures ten pixels per character.
int Measure(const QString &text)
{
    return text.size() * 10;
}

QString OfWidth(int pixels)
{
    return QString(pixels / 10, QLatin1Char('w'));
}

} // namespace

class TestCShowPubTalk : public QObject
{
    Q_OBJECT

private slots:
    void scrollsOnlyWhenWiderThanTheStrip_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("538 stands still") << 538 << false;
        QTest::newRow("539 scrolls") << 539 << true;
        QTest::newRow("empty") << 0 << false;
    }
    void scrollsOnlyWhenWiderThanTheStrip()
    {
        QFETCH(int, width);
        QFETCH(bool, scrolls);
        CShowPubTalk strip;
        strip.SetWidthMeasure([width](const QString &) { return width; });
        strip.SetPubTalkText(QStringLiteral("notice"));
        QCOMPARE(strip.TextWidth(), width);
        QCOMPARE(strip.Label()->width(), width + 100);
        QCOMPARE(strip.Label()->pos(), QPoint(0, 0));
        const bool running =
            strip.ScrollAnimation() && strip.ScrollAnimation()->state() == QAbstractAnimation::Running;
        QCOMPARE(running, scrolls);
        strip.StartPubTalkSollIfLong();
        const bool runningAfter =
            strip.ScrollAnimation() && strip.ScrollAnimation()->state() == QAbstractAnimation::Running;
        QCOMPARE(runningAfter, scrolls);
    }

    void passesRunFromTheEdgeThenFromTheTextsWidth()
    {
        CShowPubTalk strip;
        strip.SetWidthMeasure(Measure);
        strip.SetPubTalkText(OfWidth(700));
        QPropertyAnimation *scroll = strip.ScrollAnimation();
        QVERIFY(scroll);
        QCOMPARE(scroll->targetObject(), strip.Label());
        QCOMPARE(scroll->propertyName(), QByteArray("geometry"));
        QCOMPARE(scroll->duration(), 50000);
        QCOMPARE(scroll->startValue().toRect(), QRect(0, 0, 700, 18));
        QCOMPARE(scroll->endValue().toRect(), QRect(-700, 0, 700, 18));
        // The end of a pass starts the next one, from x = the text's width.
        scroll->setCurrentTime(scroll->duration());
        QCOMPARE(scroll->state(), QAbstractAnimation::Running);
        QCOMPARE(scroll->startValue().toRect(), QRect(700, 0, 700, 18));
        QCOMPARE(scroll->endValue().toRect(), QRect(-700, 0, 700, 18));
        QCOMPARE(scroll->currentTime(), 0);
    }

    void aNewTextResetsAndScrollsOnlyWhenWide()
    {
        CShowPubTalk strip;
        strip.SetWidthMeasure(Measure);
        strip.SetPubTalkText(OfWidth(800));
        QPropertyAnimation *scroll = strip.ScrollAnimation();
        scroll->setCurrentTime(20000);
        QVERIFY(strip.Label()->x() < 0);
        strip.SetPubTalkText(QStringLiteral("short"));
        QCOMPARE(scroll->state(), QAbstractAnimation::Stopped);
        QCOMPARE(strip.Label()->pos(), QPoint(0, 0));
        QCOMPARE(strip.Label()->width(), 150);
        // A wide one starts over at the edge.
        strip.SetPubTalkText(OfWidth(600));
        QCOMPARE(scroll->state(), QAbstractAnimation::Running);
        QCOMPARE(scroll->startValue().toRect(), QRect(0, 0, 600, 18));
    }

    void afterAStopOnlyAStartOrANewTextScrollsAgain()
    {
        CShowPubTalk strip;
        strip.SetWidthMeasure(Measure);
        strip.SetPubTalkText(OfWidth(900));
        QPropertyAnimation *scroll = strip.ScrollAnimation();
        scroll->setCurrentTime(10000);
        strip.StopPubTalkSoll();
        QCOMPARE(scroll->state(), QAbstractAnimation::Stopped);
        QCOMPARE(strip.Label()->pos(), QPoint(0, 0));
        QTest::qWait(50);
        QCOMPARE(scroll->state(), QAbstractAnimation::Stopped);
        strip.StartPubTalkSollIfLong();
        QCOMPARE(scroll->state(), QAbstractAnimation::Running);
        QCOMPARE(scroll->startValue().toRect(), QRect(0, 0, 900, 18));
        strip.StopPubTalkSoll();
        strip.SetPubTalkText(OfWidth(900));
        QCOMPARE(scroll->state(), QAbstractAnimation::Running);
    }

    void stopWithoutAScrollChangesNothing()
    {
        CShowPubTalk strip;
        strip.SetWidthMeasure(Measure);
        strip.SetPubTalkText(QStringLiteral("abc"));
        strip.StopPubTalkSoll();
        strip.SetPubTalkSollAnimation();
        QVERIFY(!strip.ScrollAnimation());
        QCOMPARE(strip.Label()->pos(), QPoint(0, 0));
    }

    void textIsPlainAndOnOneLine()
    {
        CShowPubTalk strip;
        strip.SetWidthMeasure(Measure);
        strip.SetPubTalkText(QStringLiteral("  <b>x</b>\n\n  second   line "));
        QCOMPARE(strip.GetPubTalkText(), QStringLiteral("<b>x</b> second line"));
        QCOMPARE(strip.Label()->text(), QStringLiteral("<b>x</b> second line"));
        QCOMPARE(strip.Label()->textFormat(), Qt::PlainText);
        QCOMPARE(strip.TextWidth(), Measure(strip.GetPubTalkText()));
    }

    void theDefaultMeasureIsTheFontsMetrics()
    {
        CShowPubTalk strip;
        const QString text = QStringLiteral("群主很懒，什么都没留下！");
        strip.SetPubTalkText(text);
        QCOMPARE(strip.TextWidth(), CShowPubTalk::FontWidth(text));
        QVERIFY(strip.TextWidth() > 0);
    }
};

QTEST_MAIN(TestCShowPubTalk)
#include "tst_cshowpubtalk.moc"
