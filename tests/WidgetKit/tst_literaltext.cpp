// Names and texts from outside as the kit's widgets show them: the escaping
// and literal-text helpers, and every kit widget that shows such a text, fed
// markup that names a picture on this disk: the text shows as written and the
// picture is never opened.
#include "headpiclabel.h"
#include "iwidgetkitowner.h"
#include "labelcontent.h"
#include "literaltext.h"
#include "lotteryticketlabel.h"
#include "mylistviewitem.h"
#include "newnoticedlg.h"
#include "noticedialog.h"

#include "dialogwatch.h"
#include "window/markupbait.h"

#include <QLabel>
#include <QSignalSpy>
#include <QWebElement>
#include <QWebFrame>
#include <QWebPage>
#include <QtTest>

#include <functional>
#include <memory>

using MakeWidget = std::function<QWidget *(const QString &text)>;
Q_DECLARE_METATYPE(MakeWidget)

class TestLiteralText : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        WidgetKit::InitResources();
        WidgetKit::SetOwner(&m_owner);
    }
    void cleanup() { WidgetKit::SetOwner(nullptr); }

    void escapeHtml_everyMarkupCharacter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("escaped");
        QTest::newRow("plain") << QStringLiteral("演示 user") << QStringLiteral("演示 user");
        QTest::newRow("tag") << QStringLiteral("<b>x</b>") << QStringLiteral("&lt;b&gt;x&lt;/b&gt;");
        QTest::newRow("ampersand first") << QStringLiteral("&lt;") << QStringLiteral("&amp;lt;");
        QTest::newRow("both quotes") << QStringLiteral("a' b=\"c\"")
                                     << QStringLiteral("a&#39; b=&quot;c&quot;");
        QTest::newRow("empty") << QString() << QString();
    }
    void escapeHtml_everyMarkupCharacter()
    {
        QFETCH(QString, text);
        QTEST(WidgetKit::EscapeHtml(text), "escaped");
    }

    // Put into an attribute in single or double quotes, an escaped name stays that one value.
    void escapeHtml_keepsAnAttributeClosed_data()
    {
        QTest::addColumn<QString>("page");
        QTest::newRow("single quotes") << QStringLiteral("<a id=a title='%1'>t</a>");
        QTest::newRow("double quotes") << QStringLiteral("<a id=a title=\"%1\">t</a>");
    }
    void escapeHtml_keepsAnAttributeClosed()
    {
        QFETCH(QString, page);
        const QString name = QStringLiteral("x' onclick='y\" onclick=\"z");
        QWebPage web;
        QSignalSpy loaded(web.mainFrame(), &QWebFrame::loadFinished);
        web.mainFrame()->setHtml(page.arg(WidgetKit::EscapeHtml(name)));
        QVERIFY(loaded.count() > 0 || loaded.wait(10000));
        const QWebElement anchor = web.mainFrame()->findFirstElement(QStringLiteral("a#a"));
        QCOMPARE(anchor.attribute(QStringLiteral("title")), name);
        QVERIFY(!anchor.hasAttribute(QStringLiteral("onclick")));
    }

    void literalText_showsAsWritten_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("unchanged"); // plain text that Qt shows as it is
        QTest::newRow("plain") << QStringLiteral("张三") << true;
        QTest::newRow("ampersand") << QStringLiteral("Tom & Jerry") << true;
        QTest::newRow("empty") << QString() << true;
        QTest::newRow("tag") << QStringLiteral("<b>x</b>") << false;
        QTest::newRow("tag after text") << QStringLiteral("Hello! <img src=x>") << false;
        QTest::newRow("entity") << QStringLiteral("a &lt;b&gt;") << false;
        QTest::newRow("blanks kept") << QStringLiteral("<i>a  b</i>") << false;
    }
    void literalText_showsAsWritten()
    {
        QFETCH(QString, text);
        QFETCH(bool, unchanged);
        const QString shown = WidgetKit::LiteralText(text);
        QCOMPARE(shown == text, unchanged);
        QCOMPARE(ShownText(shown), text);
    }

    // Each widget of the kit that shows a name or text from outside.
    void widgets_showTheTextAsWrittenAndOpenNothing_data()
    {
        QTest::addColumn<MakeWidget>("make");
        for (int type : {0, 2, 3})
            QTest::newRow(qPrintable(QStringLiteral("content label %1").arg(type)))
                << MakeWidget([type](const QString &t) { return new LabelContent(type, t, QString()); });
        QTest::newRow("tree row name") << MakeWidget([](const QString &t) {
            auto *row = new LotteryTicketLabel(new HeadPicLabel(22, 22), 1, 30, 0);
            row->SetNameText(t);
            return row;
        });
        QTest::newRow("session name") << MakeWidget([](const QString &t) {
            auto *row = new MyListViewItem(QStringLiteral("s"));
            row->SetAliasText(t, 100);
            return row;
        });
        QTest::newRow("session line") << MakeWidget([](const QString &t) {
            auto *row = new MyListViewItem(QStringLiteral("s"));
            row->SetSessionContent(1, QStringLiteral("<p>%1</p>").arg(t.toHtmlEscaped()),
                                   QStringLiteral("n"));
            return row;
        });
        QTest::newRow("compact member")
            << MakeWidget([](const QString &t) { return new MyListViewItem(0, t); });
        QTest::newRow("blocked user") << MakeWidget([](const QString &t) {
            auto *row = new MyListViewItem;
            row->InitShieldUserItem(0, t, t, 0);
            return row;
        });
        QTest::newRow("remembered account") << MakeWidget([](const QString &t) {
            auto *row = new MyListViewItem(1);
            row->SetAccountText(t);
            return row;
        });
        QTest::newRow("notice") << MakeWidget([](const QString &t) {
            auto *box = new NoticeDialog(1, 1);
            box->SetTitle(t);
            box->SetContent(t);
            return box;
        });
        QTest::newRow("question") << MakeWidget([](const QString &t) {
            auto *box = new NewNoticeDlg;
            box->SetTitle(t);
            box->SetContent(t);
            return box;
        });
    }
    void widgets_showTheTextAsWrittenAndOpenNothing()
    {
        QFETCH(MakeWidget, make);
        MarkupBait bait;
        QVERIFY(bait.IsReady());
        std::unique_ptr<QWidget> widget(make(bait.Text()));
        widget->show();
        QList<QWidget *> all = widget->findChildren<QWidget *>();
        all << widget.get();
        MarkupBait::Look(widget.get());
        QVERIFY(!bait.Opened());
        // Where the text shows (whole or elided), its markup shows as written.
        const QString start = bait.Text().left(8);
        int seen = 0;
        for (QWidget *w : qAsConst(all)) {
            auto *label = qobject_cast<QLabel *>(w);
            if (label && label->text().contains(start)) {
                QVERIFY2(label->textFormat() == Qt::PlainText, qPrintable(label->objectName()));
                ++seen;
            }
        }
        for (QWidget *w : qAsConst(all)) {
            if (w->toolTip().contains(QLatin1String("img"))) {
                QVERIFY2(ShownText(w->toolTip()).contains(start), qPrintable(w->toolTip()));
                ++seen;
            }
        }
        QVERIFY(seen > 0);
    }

private:
    RecordingOwner m_owner;
};

QTEST_MAIN(TestLiteralText)
#include "tst_literaltext.moc"
