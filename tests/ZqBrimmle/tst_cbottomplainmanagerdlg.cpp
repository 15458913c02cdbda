// The plan-manager page: the address built from "CREATE/PlanUrl" (template,
// placeholder and bare forms), the parameters percent-encoded from UTF-8 and
// signed over their GBK bytes, refused schemes, one request on the HTTP peer
// equal to the built address, the overlay ending on a failed load, the exit
// that makes the room reload, and the signing value kept out of the log.
#include "ui/cbottomplainmanagerdlg.h"
#include "ui/cmainbottomwidget.h"
#include "ui/ipromptrunner.h"

#include "core/zqroombaseinfo.h"

#include "capturedlog.h"
#include "httppeer.h"
#include "programfolder.h"
#include "roomwindowfixture.h"

#include <QCryptographicHash>
#include <QLabel>
#include <QMovie>
#include <QPushButton>
#include <QSettings>
#include <QTextCodec>
#include <QWebView>
#include <QtTest>

namespace {

constexpr int kWait = 15000;
const QString kKey = QStringLiteral("Tq7#kLm2x");

// The site's side: the RFC 3986 encoding of the parameter text's UTF-8 bytes.
QByteArray Encoded(const QString &text)
{
    QByteArray out;
    for (const char c : text.toUtf8()) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || byte == '-' || byte == '.' || byte == '_' || byte == '~')
            out += char(byte);
        else
            out += '%' + QByteArray::number(byte, 16).rightJustified(2, '0').toUpper();
    }
    return out;
}

// The site's side: MD5 of the GBK bytes of the text followed by the shared value.
QByteArray Signature(const QString &text, const QString &key)
{
    const QByteArray gbk = QTextCodec::codecForName("GBK")->fromUnicode(text);
    return QCryptographicHash::hash(gbk + key.toLatin1(), QCryptographicHash::Md5).toHex().toUpper();
}

struct OkPrompts : IPromptRunner
{
    int ShowPrompt(const QString &, const QString &, int) override { return 1; }
};

int Notices(const RecordingBrimleLink *link)
{
    int n = 0;
    for (const RoomMessageView &request : link->Requests())
        n += request.MsgId() == 82 ? 1 : 0;
    return n;
}

struct Page
{
    ProgramFolder folder;
    ZqRoomBaseInfo info;
    Page(const QString &planUrl, const QString &nick, const QString &key = kKey)
    {
        QSettings ini(folder.FilePath(QStringLiteral("Brimle.ini")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("CREATE/PlanUrl"), planUrl);
        if (!key.isEmpty())
            ini.setValue(QStringLiteral("CREATE/PlanSignKey"), key);
        ini.sync();
        info.SetRoomId(1234);
        info.SetUserZqId(QStringLiteral("10001"));
        info.SetUserNickName(nick);
    }
};

} // namespace

class TestBottomPlainManagerDlg : public QObject
{
    Q_OBJECT

private slots:
    void theAddressCarriesTheSignedParameters_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("nick");
        QTest::addColumn<QString>("before"); // what precedes the parameters ("" when none are placed)
        QTest::addColumn<QString>("after");  // what follows them, before the signature
        QTest::newRow("placeholder") << "http://plans.example/m?p=@@@@&s="
                                     << "abc"
                                     << "http://plans.example/m?p="
                                     << "&s=";
        QTest::newRow("template") << "https://plans.example/m?p=g=%1|a=%2|n=%3&s="
                                  << "abc"
                                  << "https://plans.example/m?p="
                                  << "&s=";
        QTest::newRow("no placeholder") << "http://plans.example/m?s="
                                        << "abc" << QString() << "http://plans.example/m?s=";
        QTest::newRow("chinese nick") << "http://plans.example/m?p=@@@@&s="
                                      << "张三丰"
                                      << "http://plans.example/m?p="
                                      << "&s=";
        QTest::newRow("url characters") << "http://plans.example/m?p=@@@@&s="
                                        << "a%b#c?d&e"
                                        << "http://plans.example/m?p="
                                        << "&s=";
    }
    void theAddressCarriesTheSignedParameters()
    {
        QFETCH(QString, base);
        QFETCH(QString, nick);
        QFETCH(QString, before);
        QFETCH(QString, after);
        Page page(base, nick);
        CBottomPlainManagerDlg dialog(nullptr, &page.info);
        const QString params = QStringLiteral("g=1234|a=10001|n=") + nick;
        const QString placed =
            before.isNull() ? after : before + QString::fromLatin1(Encoded(params)) + after;
        QCOMPARE(dialog.PlanUrl(), placed + QString::fromLatin1(Signature(params, kKey)));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("计划管理"));
        QCOMPARE(dialog.size(), QSize(780, 585));
    }

    void otherSchemesLoadNothing_data()
    {
        QTest::addColumn<QString>("base");
        QTest::newRow("file") << "file:///etc/passwd?p=@@@@&s=";
        QTest::newRow("ftp") << "ftp://127.0.0.1/plan?p=@@@@&s=";
        QTest::newRow("javascript") << "javascript:alert(1)//";
        QTest::newRow("bare host") << "127.0.0.1/plan?p=@@@@&s=";
    }
    void otherSchemesLoadNothing()
    {
        QFETCH(QString, base);
        Page page(base, QStringLiteral("abc"));
        CapturedLog::Scope log;
        CBottomPlainManagerDlg dialog(nullptr, &page.info);
        QVERIFY(dialog.PlanUrl().isEmpty());
        QCOMPARE(dialog.WebView()->url(), QUrl(QStringLiteral("about:blank")));
        QVERIFY(dialog.LoadingLabel()->isHidden());
        QVERIFY(dialog.LoadingMovie()->state() != QMovie::Running);
        QVERIFY(log.Contains(QStringLiteral("Plan page not loaded")));
    }

    // The form shows its own empty page until a plan page loads: no navigation to refuse.
    void theEmptyPageIsNotRefused()
    {
        Page page(QStringLiteral("file:///etc/passwd?p=@@@@&s="), QStringLiteral("abc"));
        CapturedLog::Scope log;
        CBottomPlainManagerDlg dialog(nullptr, &page.info);
        QCOMPARE(dialog.WebView()->url(), QUrl(QStringLiteral("about:blank")));
        QVERIFY(log.Contains(QStringLiteral("Plan page not loaded")));
        QVERIFY2(!log.Contains(QStringLiteral("navigation refused")), qPrintable(CapturedLog::Text()));
    }

    void thePeerGetsExactlyTheSignedAddress()
    {
        HttpPeer peer;
        QVERIFY(peer.Start());
        peer.SetPage("/plan", "<html><body>plans</body></html>");
        const QString nick = QStringLiteral("a%b#c?d 张");
        Page page(QString::fromLatin1(peer.BaseUrl()) + QStringLiteral("/plan?p=@@@@&s="), nick);
        CapturedLog::Scope log;
        CBottomPlainManagerDlg dialog(nullptr, &page.info);
        QVERIFY(!dialog.LoadingLabel()->isHidden());
        QTRY_VERIFY_WITH_TIMEOUT(dialog.LoadingLabel()->isHidden(), kWait);
        QCOMPARE(peer.Paths().size(), 1);
        const QByteArray target = peer.Paths().first();
        QCOMPARE(QString::fromLatin1(peer.BaseUrl() + target), dialog.PlanUrl());
        // The site decodes the parameter and checks the signature over what it read.
        const QByteArray query = target.mid(target.indexOf("?p=") + 3);
        const QByteArray sent = query.left(query.indexOf("&s="));
        const QString params = QString::fromUtf8(QByteArray::fromPercentEncoding(sent));
        QCOMPARE(params, QStringLiteral("g=1234|a=10001|n=") + nick);
        QCOMPARE(query.mid(query.indexOf("&s=") + 3), Signature(params, kKey));
        QVERIFY(!log.Contains(kKey));
    }

    void aFailedLoadEndsTheOverlay()
    {
        HttpPeer peer;
        QVERIFY(peer.Start());
        peer.SetMode(HttpPeer::Mode::Error);
        Page page(QString::fromLatin1(peer.BaseUrl()) + QStringLiteral("/plan?p=@@@@&s="),
                  QStringLiteral("abc"));
        CBottomPlainManagerDlg dialog(nullptr, &page.info);
        QCOMPARE(dialog.LoadingMovie()->state(), QMovie::Running);
        QTRY_VERIFY_WITH_TIMEOUT(dialog.LoadingLabel()->isHidden(), kWait);
        QVERIFY(dialog.LoadingMovie()->state() != QMovie::Running);
        QCOMPARE(peer.Paths().size(), 1);
    }

    void onlyTheExitButtonMakesTheRoomReload()
    {
        RoomWindowFixture room(QStringLiteral("10001"), 1234);
        OkPrompts prompts;
        room.Start(prompts);
        QTest::qWait(200);
        const int before = Notices(room.link);
        {
            CBottomPlainManagerDlg dialog(nullptr, &room.info);
            dialog.show();
            dialog.close();
        }
        QTest::qWait(300);
        QCOMPARE(Notices(room.link), before);
        CapturedLog::Scope log;
        CBottomPlainManagerDlg dialog(nullptr, &room.info);
        dialog.show();
        dialog.ExitButton()->click();
        QVERIFY(!dialog.isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(Notices(room.link) > before, kWait);
        QVERIFY(!log.Contains(QString::fromLatin1(CBottomPlainManagerDlg::kDefaultSignKey)));
    }
};

QTEST_MAIN(TestBottomPlainManagerDlg)
#include "tst_cbottomplainmanagerdlg.moc"
