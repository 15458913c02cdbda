// The clickable label: which signal each type emits on a press of any
// button, and the cursor and underline it shows while hovered and after.
#include "ui/cmylabeltype.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// sendEvent() delivers at once, so callers can check the label directly afterwards. It does not
// take ownership, which is why the event may live on the stack.
void Send(QWidget &w, QEvent::Type type)
{
    QEvent event(type);
    QApplication::sendEvent(&w, &event);
}

} // namespace

class TestCMyLabelType : public QObject
{
    Q_OBJECT

private slots:
    void pressesAndHover_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("labClicks");
        QTest::addColumn<int>("hostClicks");
        QTest::addColumn<bool>("handWhileHovered");
        QTest::addColumn<bool>("underlinedWhileHovered");
        QTest::addColumn<bool>("underlinedAfter");
        QTest::newRow("plain") << 0 << 0 << 0 << false << false << false;
        // The test clicks twice, left and right, so 2 means one signal for each click. A release
        // that emitted as well would give 4.
        QTest::newRow("clickable") << 1 << 2 << 0 << true << false << false;
        QTest::newRow("hover underline") << 2 << 2 << 0 << true << true << false;
        // This type uses the other signal and emits no LabClick. It is also the one that stays
        // underlined after the pointer has left.
        QTest::newRow("contact link") << 3 << 0 << 2 << true << true << true;
        // A type outside the known ones behaves like the plain label 0.
        QTest::newRow("unknown type") << 9 << 0 << 0 << false << false << false;
    }
    void pressesAndHover()
    {
        QFETCH(int, type);
        QFETCH(int, labClicks);
        QFETCH(int, hostClicks);
        QFETCH(bool, handWhileHovered);
        QFETCH(bool, underlinedWhileHovered);
        QFETCH(bool, underlinedAfter);
        CMyLabelType label(type);
        label.setText(QStringLiteral("群主"));
        QSignalSpy lab(&label, &CMyLabelType::LabClick);
        QSignalSpy host(&label, &CMyLabelType::ConnectHostLabClick);

        // Any button counts, the right one too.
        QTest::mouseClick(&label, Qt::LeftButton);
        QTest::mouseClick(&label, Qt::RightButton);
        QCOMPARE(lab.count(), labClicks);
        QCOMPARE(host.count(), hostClicks);

        Send(label, QEvent::Enter);
        QCOMPARE(label.cursor().shape(), handWhileHovered ? Qt::PointingHandCursor : Qt::ArrowCursor);
        QCOMPARE(label.font().underline(), underlinedWhileHovered);
        // Leave has to follow Enter on the same label, since the last column is about what the
        // hover leaves behind.
        Send(label, QEvent::Leave);
        QCOMPARE(label.cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(label.font().underline(), underlinedAfter);
    }

    void typeChangesTakeEffectAtTheNextPress()
    {
        CMyLabelType label(0);
        QSignalSpy host(&label, &CMyLabelType::ConnectHostLabClick);
        QTest::mouseClick(&label, Qt::LeftButton);
        label.SetLabType(3);
        QTest::mouseClick(&label, Qt::LeftButton);
        // Two clicks but one signal: the first came while the type was still 0, and the change to
        // 3 neither repeats it nor emits by itself.
        QCOMPARE(host.count(), 1);
    }

    void hoverAppliesTheLabelsOwnFont()
    {
        CMyLabelType label(2);
        QFont big = label.font();
        // Any size other than the default would do; it only has to tell the two fonts apart.
        big.setPointSize(big.pointSize() + 9);
        label.setFont(big); // set from outside, not through the own font
        Send(label, QEvent::Enter);
        QVERIFY(label.font().underline());
        // On hover the label replaces the font set from outside by its own, which still has the
        // application's default size, so the 9 extra points are gone.
        QCOMPARE(label.font().pointSize(), QFont().pointSize());
        // Takes effect at once, without a Leave event.
        label.SetUnderline(false);
        QVERIFY(!label.font().underline());
    }
};

QTEST_MAIN(TestCMyLabelType)
#include "tst_cmylabeltype.moc"
