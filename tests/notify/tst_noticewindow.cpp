// ZqNotify's window offscreen: the form, the notice page, the placement and
// the slide-in, auto-close and close-click lifecycle, driven through the
// animation's clock and the timer's slot instead of waiting.
#include "mainwindow.h"
#include "noticestartup.h"

#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTimer>
#include <QWebElement>
#include <QWebFrame>
#include <QWebPage>
#include <QWebView>
#include <QtTest>

#include <memory>

namespace {

// Stands in for the real screen so that positions are the same on every machine. Its bottom() is
// 599, not 600, because QRect counts the last row inside.
const QRect kScreen(0, 0, 800, 600);

// Turns a UTF-8 literal into the bytes a program receives in argv under the local 8-bit encoding,
// which ReadArguments has to decode again.
QByteArray Local8Bit(const char *utf8)
{
    return QString::fromUtf8(utf8).toLocal8Bit();
}

// Counts how often the window's quit handler ran. The handler holds a plain pointer to it, so
// tests declare it before the window and it outlives the window.
struct Ended
{
    int count = 0;
};

} // namespace

// There are no shared members: a test that needs a window makes its own, with its own area and
// counter, so no position, timer or page carries over to the next test.
class TestNoticeWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<MainWindow> NewWindow(Ended *ended, const QRect &area = kScreen)
    {
        // The area is captured by copy, because the window may ask for it long after the caller's
        // rectangle is gone.
        auto w = std::make_unique<MainWindow>(QSize(Notice::kWidth, Notice::kHeight), nullptr,
                                              [area]() { return area; });
        // Replaces the quit action, so the end of the slide-out raises a count and the test
        // program keeps running.
        w->SetQuitHandler([ended]() { ++ended->count; });
        return w;
    }

    // Finds the view by its object name in the form. Renaming it there makes this return null, and
    // the callers use the result unchecked.
    static QWebView *View(MainWindow &w) { return w.findChild<QWebView *>(QStringLiteral("webView")); }

    // Runs @p load with the window shown and waits for the page to finish
    // loading; a connection to the listener ends the wait at once (a listener
    // that never answers would hold the load open).
    template <typename Load>
    static void ShowAndWaitForLoadOrConnection(MainWindow &w, QTcpServer &listener, Load load)
    {
        // The spy must exist before load runs, or a page that finishes at once would be missed.
        // Whether the load succeeded is not looked at here, since blocked content may make it
        // fail.
        QSignalSpy loaded(View(w), &QWebView::loadFinished);
        w.show();
        load();
        QTRY_VERIFY_WITH_TIMEOUT(loaded.count() > 0 || listener.hasPendingConnections(), 20000);
    }

    // Shows a real notice and returns once its page has loaded successfully, so that the text and
    // elements can be read from the frame.
    static void ShowAndWaitForPage(MainWindow &w, const QString &user, const QString &group)
    {
        QSignalSpy loaded(View(w), &QWebView::loadFinished);
        w.showMessage(user, group);
        w.show();
        // The signal may already have come during showMessage or show. Calling wait() alone would
        // then look for another one and time out.
        QVERIFY(loaded.count() > 0 || loaded.wait(10000));
        // The argument of loadFinished is the success flag; the last signal is the one that counts
        // if there were several.
        QVERIFY(loaded.last().at(0).toBool());
    }

private slots:
    // Registers the compiled-in resources before a window is built. Qt needs this call when they
    // sit in a static library, where they are not registered by themselves.
    void initTestCase() { Q_INIT_RESOURCE(notify); }

    // Covers the number of arguments, blanks and encoding. Tabs and newlines count as blank,
    // trimming applies to both ends only, and one blank argument is enough to refuse the pair.
    void readsExactlyTwoNonBlankArguments_data()
    {
        QTest::addColumn<QList<QByteArray>>("args");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("group");
        QTest::newRow("none") << QList<QByteArray>{} << false << QString() << QString();
        QTest::newRow("one") << QList<QByteArray>{"demo"} << false << QString() << QString();
        QTest::newRow("three") << QList<QByteArray>{"a", "b", "c"} << false << QString() << QString();
        QTest::newRow("blank name") << QList<QByteArray>{"   ", "g(1)"} << false << QString() << QString();
        QTest::newRow("blank group") << QList<QByteArray>{"demo", "\t \n"} << false << QString() << QString();
        QTest::newRow("empty name") << QList<QByteArray>{"", "g(1)"} << false << QString() << QString();
        QTest::newRow("trimmed") << QList<QByteArray>{"  demo ", "\tg(1)\n"} << true << QStringLiteral("demo")
                                 << QStringLiteral("g(1)");
        QTest::newRow("chinese") << QList<QByteArray>{Local8Bit("演示用户"), Local8Bit(" 群7(7) ")} << true
                                 << QStringLiteral("演示用户") << QStringLiteral("群7(7)");
        QTest::newRow("inner blanks kept")
            << QList<QByteArray>{"a  b", "x y"} << true << QStringLiteral("a  b") << QStringLiteral("x y");
    }

    void readsExactlyTwoNonBlankArguments()
    {
        QFETCH(QList<QByteArray>, args);
        QFETCH(bool, accepted);
        // The first entry is the program name, so an accepted call has an argument count of 3, not
        // 2.
        std::vector<const char *> argv{"ZqNotify"};
        // The loop takes references, so the pointers stored in argv belong to args itself and stay
        // valid through the call. A copy per round would leave them dangling.
        for (const QByteArray &a : args)
            argv.push_back(a.constData());
        Notice::Texts texts;
        // A marker value: after a refusal it must still be there, which shows that the output is
        // written only when both arguments are good.
        texts.userName = QStringLiteral("untouched");
        QCOMPARE(Notice::ReadArguments(int(argv.size()), argv.data(), &texts), accepted);
        if (accepted) {
            // QTEST compares with the column of that name in the current data row.
            QTEST(texts.userName, "user");
            QTEST(texts.groupText, "group");
        } else {
            QCOMPARE(texts.userName, QStringLiteral("untouched"));
        }
    }

    void pageTemplateKeepsItsGapsAndPlaceholders()
    {
        const QString page = Notice::PageTemplate();
        QVERIFY(page.startsWith(QStringLiteral("<html>")));
        QVERIFY(page.endsWith(QStringLiteral("</html>")));
        // Every gap between two tags is nine blanks, and there are six of them.
        const QRegularExpression gap(QStringLiteral(">(\\s*)<"));
        // The pattern also matches tags with nothing between them. Such a pair would capture an
        // empty string and fail the comparison, so a lost gap is noticed as well as a shortened
        // one.
        int gaps = 0;
        for (auto it = gap.globalMatch(page); it.hasNext(); ++gaps)
            QCOMPARE(it.next().captured(1), QString(9, QLatin1Char(' ')));
        QCOMPARE(gaps, 6);
        // The two blanks before %1 are part of the template. HTML shows them as one, which is why
        // namesShowAsWritten looks for a single blank.
        QVERIFY(page.contains(QStringLiteral(">亲爱的  %1:</div>")));
        QVERIFY(page.contains(QStringLiteral(">您的群 %2 已成功升级为Brimle。</div>")));
        QVERIFY(page.contains(QStringLiteral(">Brimle升级成功</div>")));
    }

    // The name is filled in first and the group second, both already escaped. The rows with
    // placeholders pin down that order, because QString::arg replaces the lowest-numbered marker
    // it finds in the text so far.
    void pageFillsNameThenGroup_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("greeting");
        QTest::addColumn<QString>("message");
        QTest::newRow("plain") << QStringLiteral("演示用户") << QStringLiteral("群7(7)")
                               << QStringLiteral("亲爱的  演示用户:")
                               << QStringLiteral("您的群 群7(7) 已成功");
        QTest::newRow("markup is escaped") << QStringLiteral("<b>bold</b>") << QStringLiteral("<i>g</i>(3)")
                                           << QStringLiteral("亲爱的  &lt;b&gt;bold&lt;/b&gt;:")
                                           << QStringLiteral("您的群 &lt;i&gt;g&lt;/i&gt;(3) 已成功");
        // The single quote must become &#39; too, which QString::toHtmlEscaped does not do in Qt
        // 5.
        QTest::newRow("quotes and ampersands are escaped")
            << QStringLiteral("a&b") << QStringLiteral("'x\"y'(3)") << QStringLiteral("亲爱的  a&amp;b:")
            << QStringLiteral("您的群 &#39;x&quot;y&#39;(3) 已成功");
        // The name's own %1 is the lowest placeholder left for the second
        // substitution, so the group lands there and the template's %2 stays.
        QTest::newRow("placeholder in the name")
            << QStringLiteral("x%1y") << QStringLiteral("G") << QStringLiteral("亲爱的  xGy:")
            << QStringLiteral("您的群 %2 已成功");
        // Nothing is substituted after the group, so a marker inside it stays as typed.
        QTest::newRow("placeholder in the group")
            << QStringLiteral("N") << QStringLiteral("%1") << QStringLiteral("亲爱的  N:")
            << QStringLiteral("您的群 %1 已成功");
    }

    void pageFillsNameThenGroup()
    {
        QFETCH(QString, user);
        QFETCH(QString, group);
        const QString page = Notice::PageHtml(user, group);
        QFETCH(QString, greeting);
        QFETCH(QString, message);
        // On failure the whole page is printed, as the row name alone would not show what was
        // produced instead.
        QVERIFY2(page.contains(greeting), qPrintable(page));
        QVERIFY2(page.contains(message), qPrintable(page));
    }

    // Pins the values set in the form and the constructor, then the geometry the layout makes of
    // them.
    void formAsDesigned()
    {
        Ended ended;
        auto w = NewWindow(&ended);
        QCOMPARE(w->objectName(), QStringLiteral("MainWindow"));
        QCOMPARE(w->windowTitle(), QStringLiteral("MainWindow"));
        // Compared as one number, so an additional flag fails as surely as a missing one.
        QCOMPARE(int(w->windowFlags()), 0x4080B);
        QVERIFY(w->testAttribute(Qt::WA_TranslucentBackground));
        // Equal minimum and maximum sizes fix the window at 340 by 240. The placement tests rely
        // on that height: 599 - 240 = 359.
        QCOMPARE(w->minimumSize(), QSize(340, 240));
        QCOMPARE(w->maximumSize(), QSize(340, 240));

        QFile sheet(QStringLiteral(":/ZqNotify.qss"));
        QVERIFY(sheet.open(QIODevice::ReadOnly));
        // The window must carry the complete style sheet from the resources, not merely some of
        // its rules.
        QCOMPARE(w->styleSheet(), QString::fromUtf8(sheet.readAll()));
        QVERIFY(w->styleSheet().contains(QStringLiteral("#pushButton_2:hover")));

        QCOMPARE(w->findChild<QLabel *>(QStringLiteral("label_2"))->text(), QStringLiteral("系统消息"));
        auto *bottom = w->findChild<QPushButton *>(QStringLiteral("pushButton_2"));
        QCOMPARE(bottom->text(), QStringLiteral("关闭"));
        QVERIFY(bottom->styleSheet().contains(QStringLiteral("color: #606366;")));
        QVERIFY(w->findChild<QPushButton *>(QStringLiteral("pushButton"))->text().isEmpty());

        QWebView *view = View(*w);
        QCOMPARE(view->minimumHeight(), 170);
        QCOMPARE(view->maximumHeight(), 170);
        QCOMPARE(view->contextMenuPolicy(), Qt::NoContextMenu);
        QVERIFY(!view->acceptDrops());
        // Links that lead outside are reported by a signal instead of being opened in the view, so
        // a click cannot replace the notice.
        QCOMPARE(view->page()->linkDelegationPolicy(), QWebPage::DelegateExternalLinks);
        QVERIFY(!view->page()->isContentEditable());
        QCOMPARE(view->page()->mainFrame()->scrollBarPolicy(Qt::Vertical), Qt::ScrollBarAlwaysOff);
        QCOMPARE(view->page()->mainFrame()->scrollBarPolicy(Qt::Horizontal), Qt::ScrollBarAlwaysOff);

        // Laid out: header row 30 high, then the page, then the 40-high bottom bar.
        w->show();
        // The three parts fill the window exactly: 30 + 170 + 40 = 240.
        QCOMPARE(view->geometry(), QRect(0, 30, 340, 170));
        QCOMPARE(w->findChild<QWidget *>(QStringLiteral("widget"))->geometry(), QRect(0, 200, 340, 40));
        QCOMPARE(bottom->geometry().size(), QSize(70, 27));
        // QRect::right() is left + width - 1, so 329 means a margin of 10 pixels to the window's
        // right edge.
        QCOMPARE(bottom->geometry().right(), 340 - 10 - 1);
    }

    // The x position leaves 15 pixels to the right of the window: 800 - 340 - 15 = 445. Vertically
    // the window starts on the area's last row (599), is shown one window height above it (359)
    // and is gone one row below the area (600).
    void placesRelativeToTheAvailableArea_data()
    {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QPoint>("start");
        QTest::addColumn<QPoint>("shown");
        QTest::addColumn<QPoint>("gone");
        QTest::newRow("whole screen")
            << QRect(0, 0, 800, 600) << QPoint(445, 599) << QPoint(445, 359) << QPoint(445, 600);
        QTest::newRow("task bar below")
            << QRect(0, 0, 1280, 984) << QPoint(925, 983) << QPoint(925, 743) << QPoint(925, 984);
        // An area that does not begin at 0,0. Its right edge is 60 + 1220 = 1280, so x is 925 as
        // in the row before, and its last row is 30 + 994 - 1 = 1023. Code that used only width
        // and height would fail here.
        QTest::newRow("task bars left and top")
            << QRect(60, 30, 1220, 994) << QPoint(925, 1023) << QPoint(925, 783) << QPoint(925, 1024);
    }

    void placesRelativeToTheAvailableArea()
    {
        QFETCH(QRect, area);
        QFETCH(QPoint, start);
        QFETCH(QPoint, shown);
        QFETCH(QPoint, gone);
        Ended ended;
        auto w = NewWindow(&ended, area);
        // The window already stands at its start position before any message is shown.
        QCOMPARE(w->pos(), start);

        w->showMessage(QStringLiteral("u"), QStringLiteral("g(1)"));
        QPropertyAnimation *slide = w->Animation();
        QVERIFY(slide);
        QCOMPARE(slide->targetObject(), w.get());
        QCOMPARE(slide->propertyName(), QByteArray("pos"));
        QCOMPARE(slide->duration(), 500);
        QCOMPARE(slide->startValue().toPoint(), start);
        QCOMPARE(slide->endValue().toPoint(), shown);
        // Moving the animation's clock to its end finishes the slide at once, without waiting half
        // a second.
        slide->setCurrentTime(slide->duration());
        QCOMPARE(w->pos(), shown);

        // Closing reuses the same animation object with new end points, so slide is still valid
        // here.
        w->closeAnimation();
        QCOMPARE(slide->startValue().toPoint(), shown);
        QCOMPARE(slide->endValue().toPoint(), gone);
        // Finishing the slide-out ends the notice. The window drops its animation then, so slide
        // must not be used after this line.
        slide->setCurrentTime(slide->duration());
        QCOMPARE(w->pos(), gone);
        QCOMPARE(ended.count, 1);
    }

    // The room's name comes from the server and the user's name from the
    // profile: both show as written, and nothing in them becomes an element.
    void namesShowAsWritten_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("element"); // what the markup would have made
        // A script that replaces the whole body. If it ran, the notice text would be gone and the
        // text checks would fail too.
        const QString rewrite = QStringLiteral("document.body.innerHTML='SCRIPT-RAN'");
        // The markup in each row carries the id "bad", and the last column is the selector that
        // would find the element if the markup had been parsed.
        QTest::newRow("bold name") << QStringLiteral("<b id=\"bad\">演示用户</b>") << QStringLiteral("群7(7)")
                                   << "b#bad";
        QTest::newRow("image error handler")
            << QStringLiteral("u") << QStringLiteral("<img id=\"bad\" src=x onerror=\"%1\">(7)").arg(rewrite)
            << "img#bad";
        QTest::newRow("script element")
            << QStringLiteral("u")
            << QStringLiteral("<span id=\"bad\">x</span><script>%1</script>(7)").arg(rewrite) << "span#bad";
        // Single quotes around the attributes, so escaping double quotes alone is not what this
        // row relies on.
        QTest::newRow("attribute in single quotes")
            << QStringLiteral("u") << QStringLiteral("<p id='bad' title='a'>g</p>(7)") << "p#bad";
        QTest::newRow("refresh") << QStringLiteral("u")
                                 << QStringLiteral(
                                        "<meta id=bad http-equiv=refresh content=\"0;url=about:blank\">(7)")
                                 << "meta#bad";
    }
    void namesShowAsWritten()
    {
        QFETCH(QString, user);
        QFETCH(QString, group);
        QFETCH(QString, element);
        Ended ended;
        auto w = NewWindow(&ended);
        // The load ends after the page's pictures have loaded or failed and their handlers were due.
        ShowAndWaitForPage(*w, user, group);
        const QWebFrame *frame = View(*w)->page()->mainFrame();
        const QString text = frame->toPlainText();
        QVERIFY2(text.contains(QStringLiteral("Brimle升级成功")), qPrintable(text));
        // The plain text must hold the name with its angle brackets and quotes intact. That tells
        // escaping apart from stripping, which would also leave no element behind.
        QVERIFY2(text.contains(QStringLiteral("亲爱的 %1:").arg(user)), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("您的群 %1 已成功升级为Brimle。").arg(group)),
                 qPrintable(text));
        QVERIFY(frame->findFirstElement(element).isNull());
    }

    // A room name that names a host: while the notice is shown and its page
    // loaded, a listener on loopback sees no connection.
    void roomNameReachesNoHost_data()
    {
        // These elements fetch their address while the page loads, with no click needed. The %1
        // takes the listener's port.
        QTest::addColumn<QString>("group");
        QTest::newRow("picture") << QStringLiteral("<img src=http://127.0.0.1:%1/x>");
        QTest::newRow("style sheet") << QStringLiteral(
            "<link rel=stylesheet href=http://127.0.0.1:%1/s.css>");
        QTest::newRow("frame") << QStringLiteral("<iframe src=http://127.0.0.1:%1/f></iframe>");
    }
    void roomNameReachesNoHost()
    {
        QFETCH(QString, group);
        QTcpServer listener;
        // With no port given, the system picks a free one, which is then written into the group
        // name.
        QVERIFY(listener.listen(QHostAddress::LocalHost));
        group = group.arg(listener.serverPort());
        Ended ended;
        auto w = NewWindow(&ended);
        // Loading is passed in as a function so that the helper can set up its spy and show the
        // window first.
        ShowAndWaitForLoadOrConnection(*w, listener, [&]() { w->showMessage(QStringLiteral("u"), group); });
        QVERIFY2(!listener.hasPendingConnections(), qPrintable(group));
        // The address must be visible as text, so the missing connection is not merely the result
        // of an empty page or a dropped name.
        QVERIFY(View(*w)->page()->mainFrame()->toPlainText().contains(group));
    }

    // The page itself loads nothing from the network, whatever markup it holds.
    void pageLoadsNothingFromTheNetwork_data()
    {
        // These pages go straight into the view and skip the escaping in PageHtml. What keeps them
        // off the network must therefore be the view's own page, a second barrier behind the
        // escaping.
        QTest::addColumn<QString>("html");
        QTest::newRow("picture") << QStringLiteral(
            "<html><body><img src=http://127.0.0.1:%1/x></body></html>");
        QTest::newRow("style sheet") << QStringLiteral(
            "<html><head><link rel=stylesheet href=http://127.0.0.1:%1/s.css></head></html>");
        QTest::newRow("frame") << QStringLiteral(
            "<html><body><iframe src=http://127.0.0.1:%1/f></iframe></body></html>");
        // A picture requested by CSS and not by an element of its own.
        QTest::newRow("background") << QStringLiteral(
            "<html><body style=\"background:url(http://127.0.0.1:%1/b.png)\">x</body></html>");
    }
    void pageLoadsNothingFromTheNetwork()
    {
        QFETCH(QString, html);
        QTcpServer listener;
        QVERIFY(listener.listen(QHostAddress::LocalHost));
        html = html.arg(listener.serverPort());
        Ended ended;
        auto w = NewWindow(&ended);
        // The empty base URL gives the page no location of its own; the addresses in the rows are
        // absolute and do not depend on it.
        ShowAndWaitForLoadOrConnection(*w, listener, [&]() { View(*w)->setHtml(html, QUrl()); });
        QVERIFY2(!listener.hasPendingConnections(), qPrintable(html));
    }

    void endsByItselfAfterTheTimer()
    {
        Ended ended;
        auto w = NewWindow(&ended);
        w->showMessage(QStringLiteral("u"), QStringLiteral("g(1)"));
        w->show();
        QTimer *timer = w->Timer();
        QVERIFY(timer);
        // showMessage has started the timer together with the slide-in.
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), 10000);
        QPropertyAnimation *slide = w->Animation();
        slide->setCurrentTime(slide->duration());
        QCOMPARE(slide->state(), QAbstractAnimation::Stopped);
        QCOMPARE(w->pos(), w->ShownPosition());
        // The end of the slide-in must not count as the end of the notice; only the slide-out
        // reports it.
        QCOMPARE(ended.count, 0);

        // The timeout itself, emitted at once.
        QVERIFY(QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection));
        // Emitting the signal by hand does not stop a QTimer, so the window itself stopped it, and
        // it cannot fire again during the slide-out.
        QVERIFY(!timer->isActive());
        QCOMPARE(slide->state(), QAbstractAnimation::Running);
        QCOMPARE(slide->startValue().toPoint(), w->ShownPosition());
        QCOMPARE(slide->endValue().toPoint(), w->GonePosition());
        // The timeout only begins the slide-out; the quit handler has to wait until the window has
        // left the area.
        QCOMPARE(ended.count, 0);

        slide->setCurrentTime(slide->duration());
        QCOMPARE(ended.count, 1);
        // Once the notice has ended, the window holds neither animation nor timer, so the two
        // local pointers must not be used any more.
        QVERIFY(!w->Animation());
        QVERIFY(!w->Timer());
    }

    // Both buttons must act alike: the one in the header row and the labelled one in the bottom
    // bar.
    void closeClickDuringTheSlideInTurnsItDown_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("header button") << QStringLiteral("pushButton");
        QTest::newRow("bottom button") << QStringLiteral("pushButton_2");
    }

    void closeClickDuringTheSlideInTurnsItDown()
    {
        QFETCH(QString, button);
        Ended ended;
        auto w = NewWindow(&ended);
        w->showMessage(QStringLiteral("u"), QStringLiteral("g(1)"));
        w->show();
        QPropertyAnimation *slide = w->Animation();
        QTimer *timer = w->Timer();
        // 200 of 500 ms puts the window partway up. The check below makes sure it is at neither
        // end, otherwise a wrong new start value could go unnoticed.
        slide->setCurrentTime(200);
        const QPoint midway = w->pos();
        QVERIFY(midway != w->StartPosition() && midway != w->ShownPosition());

        auto *close = w->findChild<QPushButton *>(button);
        close->click();
        // The same run goes on with new values: no restart, no new object.
        QCOMPARE(w->Animation(), slide);
        QCOMPARE(slide->state(), QAbstractAnimation::Running);
        // The clock keeps its 200 ms, so the way down takes the remaining 300 ms and not a full
        // 500.
        QCOMPARE(slide->currentTime(), 200);
        QCOMPARE(slide->startValue().toPoint(), midway);
        QCOMPARE(slide->endValue().toPoint(), w->GonePosition());
        // The click has also cancelled the automatic close, which would otherwise begin a second
        // one.
        QVERIFY(!timer->isActive());

        // A late timeout finds nothing connected: the start value stays.
        slide->setCurrentTime(300);
        const QPoint later = w->pos();
        // The window must have moved since the click. Only then can the next check tell an
        // untouched start value from one taken again.
        QVERIFY(later != midway);
        QVERIFY(QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection));
        QCOMPARE(slide->startValue().toPoint(), midway);
        // A second click only takes the current position as the new start.
        close->click();
        QCOMPARE(slide->state(), QAbstractAnimation::Running);
        // The second click does not touch the clock either, so repeated clicking cannot hold the
        // window on screen.
        QCOMPARE(slide->currentTime(), 300);
        QCOMPARE(slide->startValue().toPoint(), later);
        QCOMPARE(slide->endValue().toPoint(), w->GonePosition());

        slide->setCurrentTime(slide->duration());
        QCOMPARE(w->pos(), w->GonePosition());
        // Two clicks and a late timeout still end the notice exactly once.
        QCOMPARE(ended.count, 1);
        QVERIFY(!w->Animation());
    }

    void paintsABlueFrameBelowATransparentTopRow()
    {
        Ended ended;
        auto w = NewWindow(&ended);
        w->show();
        // grab() renders the window into a pixmap together with its children, so no real screen
        // content is read and the transparency of unpainted pixels is kept.
        const QImage picture = w->grab().toImage();
        // The image size is in device pixels, so this and the coordinates below hold at a scale
        // factor of 1. Row 15 is the middle of the 30-pixel header.
        QCOMPARE(picture.size(), QSize(340, 240));
        // The header's empty middle shows the painted frame colour.
        QCOMPARE(picture.pixelColor(200, 15).rgb(), QColor(0x2e, 0x81, 0xc1).rgb());
        // The frame starts one row down, so the top row is at most touched by its edge.
        QVERIFY(picture.pixelColor(200, 0).alpha() < 255);
        // The rounded corner leaves the very corner clear.
        QVERIFY(picture.pixelColor(0, 1).alpha() < 255);
    }
};

// Widgets and the web view need a full QApplication, so the variant without a GUI would not do
// here.
QTEST_MAIN(TestNoticeWindow)
#include "tst_noticewindow.moc"
