// The win prompt: where it slides to, its timed close, the look button and
// the check box that writes the kind's two switches.
#include "lotterytreefixture.h"

#include "lottery/lotterywinprompt.h"

#include "WidgetKit/labelcontent.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace lotterytest;

// Each test builds its own prompt as a local, so the prompt is destroyed when the test function
// returns, before cleanup() drops the world its link callback writes to.
class TestLotteryWinPrompt : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void slidesToSixPixelsAboveTheBottom();
    void timerClosesWithItsIdOnce();
    void lookButtonOpensTheLink();
    void emptyLinkHidesTheLookButton();
    void checkBoxWritesBothSwitches();

private:
    std::unique_ptr<LotteryWinPrompt> Prompt(const QString &link, int closeAfterMs = 3600 * 1000);
    std::unique_ptr<LotteryWorld> m_world;
};

void TestLotteryWinPrompt::init()
{
    m_world = std::make_unique<LotteryWorld>();
}

void TestLotteryWinPrompt::cleanup()
{
    m_world.reset();
}

std::unique_ptr<LotteryWinPrompt> TestLotteryWinPrompt::Prompt(const QString &link, int closeAfterMs)
{
    // The default delay of an hour keeps the timed close out of the tests that pass none, and the
    // 20 ms slide ends well within the time QTRY_COMPARE waits.
    LotteryWinPromptTiming timing;
    timing.closeAfterMs = closeAfterMs;
    timing.slideMs = 20;
    // The work area comes from a lambda, so the expected positions do not depend on the real
    // screen, and links land in m_world->opened instead of a browser.
    return std::make_unique<LotteryWinPrompt>(
        101, QStringLiteral("晨光球开奖啦"), link, nullptr, timing, [] { return QRect(100, 50, 1280, 900); },
        [this](const QUrl &url) { m_world->opened << url; });
}

void TestLotteryWinPrompt::slidesToSixPixelsAboveTheBottom()
{
    auto prompt = Prompt(QString());
    // It starts on the work area's last row, 15 pixels in from its right edge.
    QCOMPARE(prompt->pos(), QPoint(100 + 1280 - 360 - 15, 50 + 900 - 1));
    prompt->show();
    // The form is 360 x 219; its bottom ends 6 pixels above the work area's.
    const QPoint target(100 + 1280 - 360 - 15, 50 + 900 - 219 - 6);
    // The target is (1005, 725) and the start was (1005, 949), so only the y coordinate moves.
    QCOMPARE(prompt->SlideInTarget(), target);
    QTRY_COMPARE(prompt->pos(), target);
    // The painted band of 6 pixels is added around the form.
    QCOMPARE(prompt->size(), QSize(372, 231));
    QCOMPARE(prompt->ContentLabel()->text(), QStringLiteral("晨光球开奖啦"));
    QCOMPARE(prompt->ContentLabel()->geometry(), QRect(170, 101, 200, 25));
}

void TestLotteryWinPrompt::timerClosesWithItsIdOnce()
{
    auto prompt = Prompt(QString(), 30);
    prompt->show();
    // The spy is in place before wait() runs the event loop in which the 30 ms timer fires.
    QSignalSpy closed(prompt.get(), &LotteryWinPrompt::CloseLotteryWinPrompt);
    QVERIFY(closed.wait(5000));
    QCOMPARE(closed.first().first().toInt(), 101);
    QVERIFY(!prompt->isVisible());
    // The button after the timer: no second report.
    QTest::mouseClick(prompt->CloseButton(), Qt::LeftButton);
    // A second report could also come from the event loop, so this waits twice the close delay
    // before counting.
    QTest::qWait(60);
    QCOMPARE(closed.count(), 1);
}

void TestLotteryWinPrompt::lookButtonOpensTheLink()
{
    auto prompt = Prompt(QStringLiteral("https://lottery.example.org/video?id=106"));
    prompt->show();
    QVERIFY(!prompt->LookButton()->isHidden());
    QSignalSpy closed(prompt.get(), &LotteryWinPrompt::CloseLotteryWinPrompt);
    QTest::mouseClick(prompt->LookButton(), Qt::LeftButton);
    QCOMPARE(m_world->opened, QList<QUrl>{QUrl(QStringLiteral("https://lottery.example.org/video?id=106"))});
    // Opening the link is no close: the prompt stays up and reports nothing.
    QVERIFY(prompt->isVisible());
    QCOMPARE(closed.count(), 0);
}

void TestLotteryWinPrompt::emptyLinkHidesTheLookButton()
{
    auto prompt = Prompt(QString());
    prompt->show();
    QVERIFY(prompt->LookButton()->isHidden());
    // The slot is called directly because a hidden button takes no user clicks; it has to check
    // for the empty link itself.
    prompt->onpushButton_look();
    QVERIFY(m_world->opened.isEmpty());
    QSignalSpy closed(prompt.get(), &LotteryWinPrompt::CloseLotteryWinPrompt);
    QTest::mouseClick(prompt->CloseButton(), Qt::LeftButton);
    QCOMPARE(closed.count(), 1);
}

void TestLotteryWinPrompt::checkBoxWritesBothSwitches()
{
    // Both switches start at 1, so the 0 written by the first click is a visible change.
    m_world->db->InitLotterySet(101, 1, 1);
    QVERIFY(m_world->db->Flush());
    auto prompt = Prompt(QString());
    prompt->show();
    // A check box reacts only on its indicator and label, which may not reach its centre, so the
    // click goes 5 pixels from the left edge.
    QTest::mouseClick(prompt->CheckBox(), Qt::LeftButton, {}, QPoint(5, prompt->CheckBox()->height() / 2));
    QVERIFY(prompt->CheckBox()->isChecked());
    QVERIFY(m_world->db->Flush());
    // The box works inverted: checked stores 0 in both switches, unchecked stores 1.
    QCOMPARE(m_world->db->GetLotteryPop(101), 0);
    QCOMPARE(m_world->db->GetLotterySound(101), 0);
    QTest::mouseClick(prompt->CheckBox(), Qt::LeftButton, {}, QPoint(5, prompt->CheckBox()->height() / 2));
    QVERIFY(m_world->db->Flush());
    QCOMPARE(m_world->db->GetLotteryPop(101), 1);
    QCOMPARE(m_world->db->GetLotterySound(101), 1);
    QVERIFY(prompt->isVisible());
}

QTEST_MAIN(TestLotteryWinPrompt)
#include "tst_lotterywinprompt.moc"
