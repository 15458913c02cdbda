// The Flash control host and the player's start command: the host's calls in
// order on one control, the install hint where the control is missing, and
// the command's bytes against golden text, also for values that must be
// escaped.
#include "ui/cmyfalshwidget.h"

#include "core/flashinfo.h"

#include "flashcontrol.h"

#include <QDomDocument>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QtTest>

namespace {

// A valid record for the tests to change one field at a time. The port and both ids are texts
// here, although the command carries them as bare numbers. The prefix is a parameter so that
// awkwardFolderStillParses() can pass a folder name full of special characters.
FlashInfo Record(const QString &prefix = QStringLiteral("/opt/zq/resource/"))
{
    FlashInfo info;
    info.ResPrefix = prefix;
    info.Name = QStringLiteral("player.swf");
    info.IP = QStringLiteral("10.0.0.7");
    info.PORT = QStringLiteral("9200");
    info.LotteryId = QStringLiteral("100");
    info.MediaId = QStringLiteral("3");
    return info;
}

} // namespace

class TestCMyFalshWidget : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each test function and each data row. The installed flag is static and so shared
    // by all tests. Resetting it here also covers a test that returns early at a failed check,
    // which would otherwise leave the control missing for the next one.
    void cleanup() { FlashControl::SetInstalled(true); }

    void loadTwiceLeavesOneControlWithItsCallsInOrder()
    {
        CMyFalshWidget host;
        QVERIFY(host.LoadFlash("/a/", "one.swf", "first"));
        QPointer<FlashControl> first = host.Control();
        QVERIFY(host.LoadFlash("/base/", "player.swf", "{\"x\":1}"));
        // QPointer turns null when its object is destroyed, so this shows that the second load has
        // deleted the first control by the time it returns, with no event loop run in between.
        QVERIFY(!first);
        QCOMPARE(host.findChildren<FlashControl *>().size(), 1);
        FlashControl *control = host.Control();
        QCOMPARE(control->geometry(), QRect(0, 0, 566, 378));
        // isHidden() asks only for the control's own flag. isVisible() would be false here in any
        // case, because the host itself has not been shown.
        QVERIFY(!control->isHidden());
        QCOMPARE(host.Command(), QStringLiteral("{\"x\":1}"));
        QStringList seen;
        // Flattens each call to "kind|name|arguments", with the arguments joined by commas: 0 and
        // "/base/player.swf" give "2|LoadMovie(long,string)|0,/base/player.swf". A call without
        // arguments ends in a bare "|".
        for (const FlashControl::Call &call : control->Calls()) {
            QStringList values;
            for (const QVariant &value : call.args)
                values << value.toString();
            seen << QStringLiteral("%1|%2|%3").arg(call.kind).arg(call.name, values.join(QLatin1Char(',')));
        }
        // The whole list is compared, so an extra, missing or moved call fails. The class id comes
        // first, Base precedes LoadMovie, and the start command goes last. Nothing of the first
        // load appears, because the list belongs to the new control. The space in "SAlign " is
        // part of the expected name. The outer parentheses keep the macro from splitting the list
        // at its commas.
        QCOMPARE(seen, (QStringList{
                           "0|{d27cdb6e-ae6d-11cf-96b8-444553540000}|",
                           "1|Base|/base/",
                           "2|LoadMovie(long,string)|0,/base/player.swf",
                           "1|WMode|Opaque",
                           "1|SAlign |LT",
                           "1|ScaleMode|2",
                           "2|CallFunction(string)|" + FlashStartCommand::Invoke("{\"x\":1}"),
                       }));
    }

    void movieCallsComeBackToTheHostOnly()
    {
        CMyFalshWidget host;
        host.LoadFlash("/a/", "one.swf", "first");
        QPointer<FlashControl> first = host.Control();
        host.LoadFlash("/base/", "player.swf", "c");
        FlashControl *control = host.Control();
        // Taken before the emit, so that the later comparison shows whether the host answered the
        // movie with a call of its own.
        const int calls = control->Calls().size();
        // A call of the movie reaches the host, which ignores it: nothing
        // changes and nothing goes back to the movie.
        emit control->FlashCall("<invoke name=\"x\"/>");
        QCOMPARE(host.Control(), control);
        QCOMPARE(host.Command(), QStringLiteral("c"));
        QCOMPARE(control->Calls().size(), calls);
        QVERIFY(!first);
        // The host's slot is the one receiver of the calls: removing that
        // connection finds it, and no other is left.
        QVERIFY(QObject::disconnect(control, &FlashControl::FlashCall, &host, &CMyFalshWidget::sendToCPP));
        // With a null receiver and method this matches a connection to any receiver and returns
        // false when there is none. It has to follow the specific disconnect: run first, it would
        // find and remove the host's own connection.
        QVERIFY(!QObject::disconnect(control, SIGNAL(FlashCall(QString)), nullptr, nullptr));
    }

    void missingControlShowsTheInstallHint()
    {
        FlashControl::SetInstalled(false);
        QWidget panel;
        panel.resize(593, 377);
        auto *host = new CMyFalshWidget(&panel);
        // The host's place in the panel matters for the hint: with the host at (16, 7) the text is
        // expected from 16 + 50 = 66 on, although the grabbed image starts at the host's own
        // corner.
        host->move(16, 7);
        host->LoadFlash("/base/", "player.swf", "c");
        // grab() paints the host into a pixmap, so the panel need not be shown on a screen.
        const QImage image = host->grab().toImage();
        // The point (20, 20) lies left of the text, which starts at x = 66, and so shows the plain
        // background.
        QCOMPARE(image.pixel(20, 20), qRgb(0xf4, 0xf4, 0xf4));
        // The hint's text sits right of x + 50 with its baseline at y + height / 2, in the host's own pixels.
        const int left = 16 + 50;
        const int baseline = 7 + CMyFalshWidget::kHeight / 2;
        int red = 0;
        int stray = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c(image.pixel(x, y));
                // Counts a pixel as hint text only if it is clearly red. The background (244, 244,
                // 244) drops out by its green of 244, and so do pale edge pixels blended with it.
                if (c.red() < 200 || c.green() > 120 || c.blue() > 120)
                    continue;
                // Glyphs stand mostly above the baseline and reach a little below it, hence 40
                // pixels up and 6 down. There is no bound on the right, as the text's width
                // depends on the font.
                if (x >= left && y <= baseline + 6 && y >= baseline - 40)
                    ++red;
                else
                    ++stray;
            }
        // A loose lower bound keeps the check independent of the font, while the stray count of 0
        // pins the place. On failure the message gives the number found.
        QVERIFY2(red > 100, qPrintable(QString::number(red)));
        QCOMPARE(stray, 0);
    }

    void startCommandGolden()
    {
        const QString command = FlashStartCommand::Build(Record());
        // Compared as text, so the order of the members counts too. The port and the ids appear
        // without quotes, the IP with them, and SecurityPath is put together from the IP and the
        // port. LogEnabled is 0 because Record() leaves it at its default.
        QCOMPARE(command, QStringLiteral(
                              "{\"Head\":{\"AsCmd\":4014},\"Body\":{\"ResPrefix\":\"/opt/zq/resource/\","
                              "\"SecurityPath\":\"http://10.0.0.7:9200/crossdomain.xml\",\"IP\":\"10.0.0.7\","
                              "\"PORT\":9200,\"LogEnabled\":0,\"MediaCache\":100,\"SessionKey\":0,"
                              "\"LotteryId\":100,\"MediaId\":3}}"));
        // The command's quotes stay as they are inside the string element, since XML text does not
        // need them escaped. awkwardFolderStillParses() covers characters that do need it.
        QCOMPARE(FlashStartCommand::Invoke(command),
                 "<invoke name=\"sendToActionScript\" returntype=\"xml\"><arguments><string>" + command +
                     "</string></arguments></invoke>");
        FlashInfo logging = Record();
        logging.LogEnabled = true;
        // The comma in the searched text makes sure that the value is exactly 1 and not the start
        // of a longer number.
        QVERIFY(FlashStartCommand::Build(logging).contains("\"LogEnabled\":1,"));
    }

    void numbersComeFromTheParsedTexts_data()
    {
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("lottery");
        QTest::addColumn<QString>("tail");
        QTest::newRow("plain") << "21"
                               << "101"
                               << "\"PORT\":21,";
        QTest::newRow("empty port") << ""
                                    << "101"
                                    << "\"PORT\":0,";
        // The whole text has to be a number: "9a" gives 0, not 9.
        QTest::newRow("text port") << "9a"
                                   << "101"
                                   << "\"PORT\":0,";
        QTest::newRow("text lottery") << "21"
                                      << "x"
                                      << "\"LotteryId\":0,";
        // Pasted in unchanged, this text would add a second MediaId of 9 to the body. Read as a
        // number it fails as a whole and gives 0.
        QTest::newRow("injected lottery") << "21"
                                          << "1,\"MediaId\":9"
                                          << "\"LotteryId\":0,";
    }
    void numbersComeFromTheParsedTexts()
    {
        QFETCH(QString, port);
        QFETCH(QString, lottery);
        QFETCH(QString, tail);
        FlashInfo info = Record();
        info.PORT = port;
        info.LotteryId = lottery;
        const QString command = FlashStartCommand::Build(info);
        QVERIFY2(command.contains(tail), qPrintable(command));
        QVERIFY(!QJsonDocument::fromJson(command.toUtf8()).isNull());
        // Record() sets MediaId to 3. Finding it as the very end of the command shows that the
        // lottery text could not add or shift a member.
        QVERIFY(command.endsWith("\"MediaId\":3}}"));
    }

    void awkwardFolderStillParses()
    {
        // The quote, the backslash and the line break need escaping in JSON, while "<", "&" and
        // "]]>" matter to XML. The Chinese folder name checks that other characters survive both.
        const QString prefix = QStringLiteral("/home/a\"b<c&d\\e]]>f\n/程序/resource/");
        FlashInfo info = Record(prefix);
        info.IP = QStringLiteral("h\"ost");
        const QString command = FlashStartCommand::Build(info);
        QJsonParseError error;
        const QJsonDocument json = QJsonDocument::fromJson(command.toUtf8(), &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        const QJsonObject body = json.object().value("Body").toObject();
        QCOMPARE(body.value("ResPrefix").toString(), prefix);
        QCOMPARE(body.value("IP").toString(), info.IP);
        // The host's quote comes back here as well, so the composed address is escaped like the
        // plain IP field.
        QCOMPARE(body.value("SecurityPath").toString(), QStringLiteral("http://h\"ost:9200/crossdomain.xml"));
        QCOMPARE(body.value("MediaId").toInt(), 3);

        QDomDocument xml;
        QString message;
        QVERIFY2(xml.setContent(FlashStartCommand::Invoke(command), &message), qPrintable(message));
        QCOMPARE(xml.documentElement().attribute("name"), QStringLiteral("sendToActionScript"));
        // Reading undoes the layers from the outside in: the XML parser has to return the command
        // character for character, because only then does the JSON checked above reach the movie
        // unchanged.
        QCOMPARE(xml.documentElement().firstChildElement("arguments").firstChildElement("string").text(),
                 command);
    }
};

// The generated main creates the QApplication that widgets need. The moc include below it is
// required because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestCMyFalshWidget)
#include "tst_cmyfalshwidget.moc"
