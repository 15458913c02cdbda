// The small labels and the advertisement web view: check codes, clicks of
// LabelContent and which links it opens, the two drawing modes of the head
// picture, and the web view's zoom and links.

#include "headpiclabel.h"
#include "iwidgetkitowner.h"
#include "labelcontent.h"
#include "mylabel.h"
#include "mywebview.h"

#include "platform/desktop/recordingdesktopplatform.h"

#include <QSignalSpy>
#include <QWebFrame>
#include <QtTest>

class TestLabels : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { WidgetKit::InitResources(); }
    void init() { DesktopPlatform::SetCurrent(&m_desktop); }
    void cleanup()
    {
        DesktopPlatform::SetCurrent(nullptr);
        m_desktop.calls.clear();
    }

    void checkCode_fourCharactersReadBackInLowerCase();
    void labelContent_clicksByType_data();
    void labelContent_clicksByType();
    void labelContent_opensOnlyWebLinks_data();
    void labelContent_opensOnlyWebLinks();
    void headPic_roundedScaledOrStretched();
    void headPic_leftPressEmits();
    void webView_zoomOnlyAfterGoodLoadOfType1();
    void webView_opensOnlyWebLinks();

private:
    RecordingDesktopPlatform m_desktop;
};

void TestLabels::checkCode_fourCharactersReadBackInLowerCase()
{
    MyLabel label;
    label.setFixedSize(100, 40);
    const QString alphabet = QString::fromLatin1(MyLabel::kAlphabet).toLower();
    QSet<QString> codes;
    for (int i = 0; i < 50; ++i) {
        label.CreateCheckCodeImage(10, 20);
        const QString code = label.GetCheckCode();
        QCOMPARE(code.size(), 4);
        QCOMPARE(code, code.toLower());
        for (const QChar c : code)
            QVERIFY2(alphabet.contains(c), qPrintable(code));
        QCOMPARE(label.GetCheckCode(), code); // reading again changes nothing
        codes.insert(code);
    }
    QVERIFY(codes.size() > 40); // new and random every time
    QCOMPARE(label.Image().size(), QSize(100, 40));
    QSignalSpy clicked(&label, &MyLabel::clicked);
    QTest::mouseClick(&label, Qt::RightButton);
    QCOMPARE(clicked.count(), 1);
}

void TestLabels::labelContent_clicksByType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("leftClicks");
    QTest::newRow("0 link text") << 0 << 0;
    QTest::newRow("2 hover colour") << 2 << 1;
    QTest::newRow("3 hover underline") << 3 << 1;
}

void TestLabels::labelContent_clicksByType()
{
    QFETCH(int, type);
    QFETCH(int, leftClicks);

    LabelContent label(type, QStringLiteral("查看详情"), QString());
    QCOMPARE(label.text(), QStringLiteral("查看详情"));
    QSignalSpy clicked(&label, &LabelContent::LabClick);
    QTest::mouseClick(&label, Qt::RightButton);
    QCOMPARE(clicked.count(), 0);
    QTest::mouseClick(&label, Qt::LeftButton);
    QCOMPARE(clicked.count(), leftClicks);
    if (type == 3)
        QCOMPARE(label.font().pixelSize(), 13);
}

void TestLabels::labelContent_opensOnlyWebLinks_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("opened");
    QTest::newRow("https") << "https://www.example.com/a?b=1" << true;
    QTest::newRow("http") << "http://www.example.com/" << true;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    QTest::newRow("javascript") << "javascript:alert(1)" << false;
    QTest::newRow("program") << "/usr/bin/xterm" << false;
}

void TestLabels::labelContent_opensOnlyWebLinks()
{
    QFETCH(QString, link);
    QFETCH(bool, opened);

    LabelContent label(0, QStringLiteral("广告"), link);
    if (!opened)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^link not opened")));
    QTest::mouseClick(&label, Qt::LeftButton);
    QCOMPARE(m_desktop.CallsStartingWith(QStringLiteral("open")),
             opened ? QStringList{QStringLiteral("open ") + link} : QStringList{});
    // The right button opens nothing.
    m_desktop.calls.clear();
    QTest::mouseClick(&label, Qt::RightButton);
    QVERIFY(m_desktop.calls.isEmpty());
}

void TestLabels::headPic_roundedScaledOrStretched()
{
    // Top half red, bottom half blue, twice as wide as high.
    QImage source(40, 20, QImage::Format_ARGB32);
    source.fill(Qt::red);
    for (int y = 10; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            source.setPixelColor(x, y, Qt::blue);
    HeadPicLabel label(20, 20);
    QCOMPARE(label.size(), QSize(20, 20));

    label.setHeadPic(QPixmap::fromImage(source));
    QCOMPARE(label.DrawingMode(), 0);
    QImage rounded = label.grab().toImage();
    // Scaled to 20 x 10 with its aspect kept: blue already at y = 7.
    QCOMPARE(rounded.pixelColor(10, 2), QColor(Qt::red));
    QCOMPARE(rounded.pixelColor(10, 7), QColor(Qt::blue));
    // Rounded corners leave the corner pixel unpainted.
    QVERIFY(rounded.pixelColor(0, 0) != QColor(Qt::red));

    label.setHeadPic(QPixmap::fromImage(source), 1);
    QImage stretched = label.grab().toImage();
    QCOMPARE(stretched.pixelColor(10, 7), QColor(Qt::red));
    QCOMPARE(stretched.pixelColor(10, 12), QColor(Qt::blue));
    QCOMPARE(stretched.pixelColor(0, 0), QColor(Qt::red));
    // The picture is kept whole for later paints.
    QCOMPARE(label.HeadPic().size(), QSize(40, 20));
}

void TestLabels::headPic_leftPressEmits()
{
    HeadPicLabel label(24, 24);
    label.setBorderColor(QColor(QStringLiteral("#ffffff")), 2);
    QCOMPARE(label.BorderValue(), 2);
    QSignalSpy clicked(&label, &HeadPicLabel::CLickLab);
    QTest::mouseClick(&label, Qt::RightButton);
    QTest::mouseClick(&label, Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);
}

void TestLabels::webView_zoomOnlyAfterGoodLoadOfType1()
{
    MyWebView view;
    QCOMPARE(view.contextMenuPolicy(), Qt::NoContextMenu);
    QCOMPARE(view.page()->mainFrame()->scrollBarPolicy(Qt::Vertical), Qt::ScrollBarAlwaysOff);
    view.setWebViewType(1);
    view.webLoadOk(false);
    QCOMPARE(view.page()->mainFrame()->zoomFactor(), 1.0);
    view.webLoadOk(true);
    QVERIFY(qAbs(view.page()->mainFrame()->zoomFactor() - 1.1) < 1e-6);

    MyWebView plain;
    plain.webLoadOk(true);
    QCOMPARE(plain.page()->mainFrame()->zoomFactor(), 1.0);
    // An empty address loads nothing.
    plain.updateAdvertiseUrl();
    QVERIFY(plain.url().isEmpty());
}

void TestLabels::webView_opensOnlyWebLinks()
{
    MyWebView view;
    view.openUserLink(QUrl(QStringLiteral("https://ad.example.com/x")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^link not opened")));
    view.openUserLink(QUrl(QStringLiteral("file:///home")));
    QCOMPARE(m_desktop.CallsStartingWith(QStringLiteral("open")),
             QStringList{QStringLiteral("open https://ad.example.com/x")});
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^advertisement not loaded")));
    view.updateAdvertiseUrl(QUrl(QStringLiteral("file:///etc/passwd")));
    QVERIFY(view.url().isEmpty());
}

QTEST_MAIN(TestLabels)
#include "tst_labels.moc"
