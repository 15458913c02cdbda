// The lottery chooser and page window as the lottery data programs use them:
// kinds read from the account's lottery database, the page address built
// from the program's template row, and a bad or missing database logged.
#include "capturedlog.h"
#include "httppeer.h"
#include "lotterydbfixture.h"
#include "window/markupbait.h"

#include "BaseClass/utility.h"
#include "LotteryWindows/cdblotteryoper.h"
#include "LotteryWindows/lotterydialog.h"
#include "LotteryWindows/lotterymanagedlg.h"
#include "LotteryWindows/lotterytypewidget.h"
#include "recordingdesktopplatform.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QWebView>
#include <QtTest>

#include <algorithm>
#include <memory>

// Lets LotteryProgram travel in a QVariant, which addColumn<LotteryProgram>() and QFETCH need for
// the data rows below. The macro has to stand at global scope and before its first use.
Q_DECLARE_METATYPE(LotteryProgram)

namespace {

// The account that MakeDb() writes for by default. Tests sharing it share one database path, so
// each that depends on the contents writes its own first.
const QString kId = QStringLiteral("100200300");

// Returns nullptr when no tile carries the id. Tests that use the result unchecked ask only for
// ids they have just written to the database and listed with ShowLotteryTypes().
LotteryTypeWidget *TileOf(const LotteryManageDlg &chooser, int lotteryId)
{
    for (LotteryTypeWidget *tile : chooser.Tiles())
        if (tile->LotteryId() == lotteryId)
            return tile;
    return nullptr;
}

// Presses the tile's inner button with a simulated mouse click, so the signal path from tile to
// chooser is exercised too. A failed QVERIFY here records the failure but returns only from this
// helper; the calling test goes on to its next line.
void ClickTile(LotteryTypeWidget *tile)
{
    QVERIFY(tile);
    auto *button = tile->findChild<QPushButton *>(QStringLiteral("btnLottery"));
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

// Delivers one event synchronously, without moving the real pointer. The local position is worked
// out from where the widget is now, so after a drag step the same global point maps to another
// local one. The local point also serves as the window position, which is right because the
// callers pass top-level windows. `buttons` is the state after the event: a release passes
// NoButton.
void SendMouse(QWidget *widget, QEvent::Type type, const QPoint &global, Qt::MouseButtons buttons)
{
    const QPoint local = widget->mapFromGlobal(global);
    QMouseEvent event(type, local, local, global, Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

} // namespace

// QtTest calls initTestCase() once and then the other slots in order, running each test once per
// row of its _data slot. The temporary directory and the HTTP peer are shared by all tests. A
// typical test writes a database with MakeDb(), builds a chooser over it, fills it with
// ShowLotteryTypes() and then clicks a tile or calls a page link directly.
class TestLotteryWindows : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    HttpPeer m_http;

    QString Docs() const { return m_dir.filePath(QStringLiteral("docs")); }
    // Gives the path only; MakeDb() or the test creates the folder. It has to match the layout the
    // programs look for under the documents folder that initTestCase() sets.
    QString DbPath(const QString &id) const
    {
        return Docs() + QStringLiteral("/ZqClient Files/%1/data/DBLottery.db").arg(id);
    }
    /** @brief A page of the HTTP peer for the templates below, so that the web view really loads it. */
    QString PageTemplate(const QString &kind) const
    {
        // Joined with + because the "%1" must survive for the program to fill in; arg() would use
        // it up here. For "trend" the result ends in "/trend-%1.html".
        return QString::fromLatin1(m_http.BaseUrl()) + QStringLiteral("/") + kind +
               QStringLiteral("-%1.html");
    }
    // The address expected once the template is filled: "trend" and 103 end in "/trend-103.html".
    // The file name pattern must stay the same here, in PageTemplate() and in the pages set up by
    // initTestCase().
    QUrl PageUrl(const QString &kind, int lottery) const
    {
        return QUrl(QString::fromLatin1(m_http.BaseUrl()) +
                    QStringLiteral("/%1-%2.html").arg(kind).arg(lottery));
    }
    // Deletes an earlier file before writing, so no rows from a previous test remain. The result
    // of the removal is ignored, since on first use there is nothing to remove.
    bool MakeDb(const QList<LotteryDbFixture::Kind> &kinds, const QList<QPair<int, QString>> &urls,
                const QString &id = kId)
    {
        QDir().mkpath(QFileInfo(DbPath(id)).path());
        QFile::remove(DbPath(id));
        return LotteryDbFixture::Write(DbPath(id), kinds, urls);
    }
    QList<QPair<int, QString>> BothTemplates() const
    {
        // Row 6 holds the template Mervix reads and row 7 the one Nolvex reads;
        // missingTemplateRow_leavesThePageBlank() depends on the same two numbers.
        return {{6, PageTemplate(QStringLiteral("trend"))}, {7, PageTemplate(QStringLiteral("history"))}};
    }

private slots:
    void initTestCase();
    void chooser_listsKindsFiveToARowInIdOrder_data();
    void chooser_listsKindsFiveToARowInIdOrder();
    void parse_data();
    void parse();
    void click_opensTheProgramsPage_data();
    void click_opensTheProgramsPage();
    void missingTemplateRow_leavesThePageBlank_data();
    void missingTemplateRow_leavesThePageBlank();
    void badDatabase_noTilesAndALogLine_data();
    void badDatabase_noTilesAndALogLine();
    void emptyAccountId_pageLinkLogs();
    void tilePicture_fileOrBuiltIn();
    void tileName_showsAsWrittenAndOpensNoFile();
    void keys_escapeAndReturnDoNotClose_data();
    void keys_escapeAndReturnDoNotClose();
    void drag_movesTheChooser();
    void frame_theKitsFrameAsEachProgramTakesIt_data();
    void frame_theKitsFrameAsEachProgramTakesIt();
    void pageAddress_fillsTheTemplate_data();
    void pageAddress_fillsTheTemplate();
    void scriptAddress_isNotLoaded_data();
    void scriptAddress_isNotLoaded();
};

void TestLotteryWindows::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QString docs = Docs();
    // Points the document lookup at the temporary folder, so the tests work on their own databases
    // rather than on the user's. The lambda captures the path by value because it is called long
    // after this function has returned.
    Utility::SetDocumentsLocationsForTest([docs]() { return QStringList{docs}; });
    Utility::SetAppDirPathForTest(m_dir.filePath(QStringLiteral("app")));
    QVERIFY(m_http.Start());
    // Serves four pages, one for each kind with lotteries 103 and 108. Tests that wait for a page
    // to load must keep to these ids or add their own page.
    for (const QString &kind : {QStringLiteral("trend"), QStringLiteral("history")})
        for (int lottery : {103, 108})
            m_http.SetPage(QStringLiteral("/%1-%2.html").arg(kind).arg(lottery).toLatin1(),
                           QStringLiteral("<html><body>%1 %2</body></html>").arg(kind).arg(lottery).toUtf8());
}

void TestLotteryWindows::chooser_listsKindsFiveToARowInIdOrder_data()
{
    QTest::addColumn<LotteryProgram>("program");
    QTest::addColumn<QString>("title");
    QTest::newRow("trend charts") << LotteryProgram::Mervix << QStringLiteral("走势图");
    QTest::newRow("past numbers") << LotteryProgram::Nolvex << QStringLiteral("历史奖号");
}

void TestLotteryWindows::chooser_listsKindsFiveToARowInIdOrder()
{
    QFETCH(LotteryProgram, program);
    QFETCH(QString, title);
    // Twelve kinds, stored out of order and with gaps between the ids.
    const QList<int> ids{215, 101, 130, 102, 999, 117, 140, 103, 150, 160, 111, 7};
    QList<LotteryDbFixture::Kind> kinds;
    for (int id : ids)
        kinds << LotteryDbFixture::Kind{id, QStringLiteral("彩种%1").arg(id)};
    QVERIFY(MakeDb(kinds, BothTemplates()));

    // Nothing is listed until ShowLotteryTypes() reads the database, so it has to follow both
    // MakeDb() and the constructor.
    LotteryManageDlg chooser(kId, LotteryPrograms::ChooserType(program), program);
    chooser.ShowLotteryTypes();
    QCOMPARE(chooser.windowTitle(), title);
    const QList<LotteryTypeWidget *> tiles = chooser.Tiles();
    QCOMPARE(tiles.size(), ids.size());

    QList<int> sorted = ids;
    std::sort(sorted.begin(), sorted.end());
    QList<int> rowSizes;
    // Starting at -1 makes the first tile pass through the new-row branch, which then requires it
    // to sit in row 0, column 0.
    int lastRow = -1, lastColumn = -1;
    for (int i = 0; i < tiles.size(); ++i) {
        QCOMPARE(tiles.at(i)->LotteryId(), sorted.at(i));
        int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
        const int at = chooser.TileGrid()->indexOf(tiles.at(i));
        QVERIFY(at >= 0);
        chooser.TileGrid()->getItemPosition(at, &row, &column, &rowSpan, &columnSpan);
        QCOMPARE(rowSpan, 1);
        QCOMPARE(columnSpan, 1);
        // A new row must be the very next one and start at column 0; inside a row each column must
        // follow the last. Together these catch holes in the grid as well as wrong order. In
        // sorted order 7, 101, 102, 103 and 111 fill row 0, and 117 at index 5 opens row 1.
        if (row != lastRow) {
            QCOMPARE(row, lastRow + 1);
            QCOMPARE(column, 0);
            rowSizes << 0;
        } else {
            QCOMPARE(column, lastColumn + 1);
        }
        ++rowSizes.last();
        lastRow = row;
        lastColumn = column;
    }
    QCOMPARE(rowSizes, QList<int>({5, 5, 2}));
}

void TestLotteryWindows::parse_data()
{
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("explainBytes");
    QTest::addColumn<int>("video");
    QTest::addColumn<int>("kinds");

    // Builds a full six-column row in the order the parser expects. The second and third columns
    // are fixed because no check here looks at them.
    const auto row = [](const QString &id, const QString &name, const QString &explain,
                        const QString &video) {
        return QStringList{id, QStringLiteral("1"), QStringLiteral("2"), name, explain, video};
    };
    const QString elevenChars = QString(11, QChar(0x5F69)); // 33 UTF-8 bytes
    // The explanation is measured in UTF-8 bytes, not characters: two Chinese characters at 3
    // bytes each give 6.
    QTest::newRow("plain") << QList<QStringList>{row("101", "晨光球", "玩法", "1")} << 101 << "晨光球" << 6
                           << 1 << 1;
    // Both rows have id 5, so the map ends with one entry holding the later name. The video value
    // is reduced to a flag: "3" is expected as 1.
    QTest::newRow("same id twice: the later row")
        << QList<QStringList>{row("5", "早", "", "0"), row("5", "晚", "", "3")} << 5 << "晚" << 0 << 1 << 1;
    // Ten characters take 30 bytes and fit, while the eleventh would bring it to 33. The name must
    // end after the tenth, not in the middle of the eleventh character's bytes.
    QTest::newRow("name over its field: whole characters only")
        << QList<QStringList>{row("9", elevenChars, "", "0")} << 9 << elevenChars.left(10) << 0 << 0 << 1;
    // 300 one-byte characters are cut to the 256 bytes the field holds. A negative video value
    // counts as 0.
    QTest::newRow("explanation over its field")
        << QList<QStringList>{row("9", "x", QString(300, 'e'), "-1")} << 9 << "x" << 256 << 0 << 1;
    // Text that is no number reads as 0 in both the id and the video column. The row is still
    // kept, as kind 0.
    QTest::newRow("id not a number") << QList<QStringList>{row("abc", "y", "", "video")} << 0 << "y" << 0 << 0
                                     << 1;
    // A row with only two columns yields no entry and does not stop the parser: the full row after
    // it is still read, so one kind remains.
    QTest::newRow("short row skipped")
        << QList<QStringList>{QStringList{"7", "1"}, row("8", "z", "", "0")} << 8 << "z" << 0 << 0 << 1;
}

void TestLotteryWindows::parse()
{
    QFETCH(QList<QStringList>, rows);
    QFETCH(int, id);
    QFETCH(QString, name);
    QFETCH(int, explainBytes);
    QFETCH(int, video);
    QFETCH(int, kinds);
    // The parser is called without a chooser or a database, so these cases test the row conversion
    // alone.
    const QMap<int, LotteryClassRecord> parsed = LotteryManageDlg::ParseLotteryClasses(rows);
    QCOMPARE(parsed.size(), kinds);
    // Needs to come before value(), which would hand back a default record for a missing id and so
    // blur the cause of a failure.
    QVERIFY(parsed.contains(id));
    const LotteryClassRecord &record = parsed.value(id);
    QCOMPARE(int(record.LotteryId), id);
    QCOMPARE(fixedfield::Utf8(record.LotteryName), name);
    QCOMPARE(fixedfield::Length(record.LotteryPlayExplain), explainBytes);
    QCOMPARE(int(record.ExitVideo), video);
    // The rows carry nothing for this field, so it must stay empty rather than hold leftover
    // bytes.
    QCOMPARE(fixedfield::Length(record.LotteryQueryKey), 0);
}

void TestLotteryWindows::click_opensTheProgramsPage_data()
{
    QTest::addColumn<LotteryProgram>("program");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("windowType");
    // Each program is tied to a page index and a window type: the trend charts to page 0 and type
    // 3, the past numbers to page 1 and type 4.
    QTest::newRow("trend charts") << LotteryProgram::Mervix << QStringLiteral("trend") << 0 << 3;
    QTest::newRow("past numbers") << LotteryProgram::Nolvex << QStringLiteral("history") << 1 << 4;
}

void TestLotteryWindows::click_opensTheProgramsPage()
{
    QFETCH(LotteryProgram, program);
    QFETCH(QString, kind);
    QFETCH(int, page);
    QFETCH(int, windowType);
    QVERIFY(MakeDb({{103, QStringLiteral("星河码")}, {108, QStringLiteral("锦鲤七乐")}}, BothTemplates()));

    // Declared outside the chooser's block so that it outlives the chooser. QPointer turns null
    // when the window is destroyed, which is what the last check of the test reads.
    QPointer<LotteryDialog> window;
    {
        LotteryManageDlg chooser(kId, LotteryPrograms::ChooserType(program), program);
        chooser.ShowLotteryTypes();
        chooser.show();
        ClickTile(TileOf(chooser, 103));
        const bool history = program == LotteryProgram::Nolvex;
        window = history ? chooser.HistoryWindow() : chooser.TrendWindow();
        QVERIFY(window);
        // Each program opens only its own kind of page window.
        QVERIFY(!(history ? chooser.TrendWindow() : chooser.HistoryWindow()));
        QCOMPARE(window->Type(), windowType);
        QCOMPARE(window->CurrentPage(), page);
        QCOMPARE(window->windowTitle(), page == 0 ? QStringLiteral("走势图") : QStringLiteral("历史奖号"));
        // Only the trend program makes the chooser the window's parent. In the other program the
        // window has no such parent, yet it must still be gone once the chooser is destroyed, as
        // checked at the end.
        QCOMPARE(window->parent() == &chooser, program == LotteryProgram::Mervix);
        QVERIFY(window->isVisible());

        QWebView *view = history ? window->HistoryView() : window->TrendView();
        QWebView *other = history ? window->TrendView() : window->HistoryView();
        const QUrl first = PageUrl(kind, 103);
        QCOMPARE(window->LoadedUrl(), first);
        // LoadedUrl() is set as soon as the click is handled, but the view loads in the
        // background. The macro keeps the event loop running until the address arrives or 20
        // seconds have passed.
        QTRY_COMPARE_WITH_TIMEOUT(view->url(), first, 20000);
        QCOMPARE(other->url(), QUrl(QStringLiteral("about:blank")));

        // Another kind reloads the same window, back from minimised.
        window->showMinimized();
        ClickTile(TileOf(chooser, 108));
        // The same pointer as before proves that the window is reused for the second lottery and
        // not created anew.
        QCOMPARE(history ? chooser.HistoryWindow() : chooser.TrendWindow(), window.data());
        QCOMPARE(window->Lottery(), 108);
        QCOMPARE(window->LoadedUrl(), PageUrl(kind, 108));
        QVERIFY(!window->isMinimized());

        // Its close button only hides it; the next click shows it again.
        window->findChild<QPushButton *>(QStringLiteral("btnExit"))->click();
        QVERIFY(window);
        QVERIFY(!window->isVisible());
        ClickTile(TileOf(chooser, 103));
        QCOMPARE(history ? chooser.HistoryWindow() : chooser.TrendWindow(), window.data());
        QVERIFY(window->isVisible());
    }
    // The page window goes with the chooser in both programs.
    QVERIFY(window.isNull());
}

void TestLotteryWindows::missingTemplateRow_leavesThePageBlank_data()
{
    QTest::addColumn<LotteryProgram>("program");
    QTest::addColumn<int>("otherRow");
    // Each database holds only the other program's row.
    QTest::newRow("trend charts") << LotteryProgram::Mervix << 7;
    QTest::newRow("past numbers") << LotteryProgram::Nolvex << 6;
}

void TestLotteryWindows::missingTemplateRow_leavesThePageBlank()
{
    QFETCH(LotteryProgram, program);
    QFETCH(int, otherRow);
    // The template text is the trend one for both programs; what matters is the row number, which
    // is the one the program under test does not read. The window must still open, with both views
    // left blank.
    QVERIFY(MakeDb({{103, QStringLiteral("星河码")}}, {{otherRow, PageTemplate(QStringLiteral("trend"))}}));
    LotteryManageDlg chooser(kId, LotteryPrograms::ChooserType(program), program);
    chooser.ShowLotteryTypes();
    ClickTile(TileOf(chooser, 103));
    LotteryDialog *window =
        program == LotteryProgram::Nolvex ? chooser.HistoryWindow() : chooser.TrendWindow();
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QVERIFY(window->LoadedUrl().isEmpty());
    QCOMPARE(window->TrendView()->url(), QUrl(QStringLiteral("about:blank")));
    QCOMPARE(window->HistoryView()->url(), QUrl(QStringLiteral("about:blank")));
}

void TestLotteryWindows::badDatabase_noTilesAndALogLine_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: no file at all
    QTest::addColumn<QString>("logLine");
    QTest::newRow("missing") << QByteArray() << QStringLiteral("Lottery DB Open fail;");
    // SQLite does not read the file's header until the first statement, so opening this file
    // succeeds and the error shows up only when the query runs. That is why the log line differs
    // from the one for a missing file.
    QTest::newRow("not a database") << QByteArray(4096, 'z') << QStringLiteral("Exec Error:");
    // The single "-" is never written to disk. It tells the test to make a valid database and then
    // drop its tables.
    QTest::newRow("no tables") << QByteArray("-") << QStringLiteral("Exec Error:");
}

void TestLotteryWindows::badDatabase_noTilesAndALogLine()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, logLine);
    const QString id = QStringLiteral("555");
    QDir().mkpath(QFileInfo(DbPath(id)).path());
    QFile::remove(DbPath(id));
    if (content == "-") {
        QVERIFY(LotteryDbFixture::Write(DbPath(id), {}, {}));
        // A connection name of its own keeps this setup apart from any connection the programs
        // open on the same file.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("drop"));
        db.setDatabaseName(DbPath(id));
        QVERIFY(db.open());
        QVERIFY(QSqlQuery(db).exec(QStringLiteral("DROP TABLE LotteryClass")));
        QVERIFY(QSqlQuery(db).exec(QStringLiteral("DROP TABLE ClientUrls")));
        db.close();
        // The handle has to let go of the connection before removeDatabase(), or Qt warns that the
        // connection is still in use. The queries above are temporaries and are already gone.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("drop"));
    } else if (!content.isEmpty()) {
        // The file is closed, and so flushed, when this block ends, before the chooser opens it.
        QFile file(DbPath(id));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // Opened after the setup and before the chooser exists, so the lines searched below come from
    // the chooser's own work.
    CapturedLog::Scope log;
    LotteryManageDlg chooser(id, 2, LotteryProgram::Mervix);
    chooser.ShowLotteryTypes();
    QVERIFY(chooser.Tiles().isEmpty());
    QVERIFY2(log.Contains(logLine), qPrintable(CapturedLog::Text()));
    // A page window over the same database shows nothing either.
    chooser.LotteryShowLeaveoutNum(101);
    QVERIFY(chooser.TrendWindow());
    QVERIFY(chooser.TrendWindow()->LoadedUrl().isEmpty());
    // The programs only read: a missing database is not made.
    QCOMPARE(QFile::exists(DbPath(id)), !content.isEmpty());
}

void TestLotteryWindows::emptyAccountId_pageLinkLogs()
{
    CapturedLog::Scope log;
    // With no account id, listing fails like a missing database does, while following a page link
    // logs a line of its own. Both are checked because they come from separate steps.
    LotteryManageDlg chooser(QString(), 1, LotteryProgram::Nolvex);
    chooser.ShowLotteryTypes();
    QVERIFY(chooser.Tiles().isEmpty());
    QVERIFY(log.Contains(QStringLiteral("Lottery DB Open fail;")));
    chooser.LotteryShowHistoryNum(103);
    QVERIFY(log.Contains(QStringLiteral("link lottery DB failed and ZQID is NULL!")));
    QVERIFY(chooser.HistoryWindow()->LoadedUrl().isEmpty());
}

void TestLotteryWindows::tilePicture_fileOrBuiltIn()
{
    const QString pictures = Utility::GetImagesPath() + QStringLiteral("/lotteryPic");
    QVERIFY(QDir().mkpath(pictures));
    // An empty file is enough: the tile picks its picture by whether "<id>.png" exists, not by
    // what is in it. Kind 102 has no such file and falls back to the built-in picture.
    QFile picture(pictures + QStringLiteral("/101.png"));
    QVERIFY(picture.open(QIODevice::WriteOnly));
    picture.close();
    QVERIFY(MakeDb({{101, QStringLiteral("有图")}, {102, QStringLiteral("无图")}}, {}));
    LotteryManageDlg chooser(kId, 2, LotteryProgram::Mervix);
    chooser.ShowLotteryTypes();
    QCOMPARE(TileOf(chooser, 101)->PicturePath(), picture.fileName());
    QCOMPARE(TileOf(chooser, 102)->PicturePath(), QStringLiteral(":/images/Tricker.png"));
    // A path starting with ":/" names a compiled-in resource, so this shows that the fallback
    // picture is really part of the program.
    QVERIFY(QFile::exists(TileOf(chooser, 102)->PicturePath()));
}

// A kind's name comes from the lottery server: markup in it naming a local
// picture is shown as written, and the picture is never opened.
void TestLotteryWindows::tileName_showsAsWrittenAndOpensNoFile()
{
    MarkupBait bait;
    QVERIFY(bait.IsReady());
    // The name field is of limited size, as parse() shows. A bait that got cut would no longer be
    // whole markup, and the comparison of the text below would fail.
    QVERIFY(bait.Text().toUtf8().size() < 32);
    QVERIFY(MakeDb({{101, bait.Text()}, {102, QStringLiteral("无图")}}, {}));
    LotteryManageDlg chooser(kId, 2, LotteryProgram::Mervix);
    chooser.ShowLotteryTypes();
    auto *name = TileOf(chooser, 101)->findChild<QLabel *>(QStringLiteral("labLotteryName"));
    QVERIFY(name);
    chooser.show();
    MarkupBait::Look(&chooser);
    QVERIFY(!bait.Opened());
    QCOMPARE(name->text(), bait.Text());
    QCOMPARE(name->textFormat(), Qt::PlainText);
}

void TestLotteryWindows::keys_escapeAndReturnDoNotClose_data()
{
    QTest::addColumn<LotteryProgram>("program");
    QTest::addColumn<int>("key");
    // Two programs and three keys give six rows. The key goes into the row name in hexadecimal, so
    // Return for the trend program is "trend key 1000004".
    for (LotteryProgram program : {LotteryProgram::Mervix, LotteryProgram::Nolvex})
        for (int key : {int(Qt::Key_Escape), int(Qt::Key_Return), int(Qt::Key_Enter)})
            QTest::addRow("%s key %x", program == LotteryProgram::Mervix ? "trend" : "history", key)
                << program << key;
}

void TestLotteryWindows::keys_escapeAndReturnDoNotClose()
{
    QFETCH(LotteryProgram, program);
    QFETCH(int, key);
    QVERIFY(MakeDb({{101, QStringLiteral("晨光球")}}, BothTemplates()));
    LotteryManageDlg chooser(kId, LotteryPrograms::ChooserType(program), program);
    chooser.ShowLotteryTypes();
    chooser.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chooser));
    QTest::keyClick(&chooser, Qt::Key(key));
    QVERIFY(chooser.isVisible());
    // Visibility is what catches Escape, since a rejected dialog also has result 0. An accepted
    // one would have 1.
    QCOMPARE(chooser.result(), 0);
    // The close button does close it.
    chooser.findChild<QPushButton *>(QStringLiteral("btnExit"))->click();
    QVERIFY(!chooser.isVisible());
}

void TestLotteryWindows::drag_movesTheChooser()
{
    LotteryManageDlg chooser(kId, 2, LotteryProgram::Mervix);
    chooser.move(100, 100);
    chooser.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chooser));
    const QPoint start = chooser.pos();
    // The grip is taken in global coordinates once, before the window moves, so every later point
    // is an offset from the same place.
    const QPoint grip = chooser.mapToGlobal(QPoint(300, 15));
    SendMouse(&chooser, QEvent::MouseButtonPress, grip, Qt::LeftButton);
    SendMouse(&chooser, QEvent::MouseMove, grip + QPoint(30, 20), Qt::LeftButton);
    // The second move is also measured from the press. The window must end 45 right and 50 down,
    // not at the sum of both moves, which would be 75 and 70.
    SendMouse(&chooser, QEvent::MouseMove, grip + QPoint(45, 50), Qt::LeftButton);
    SendMouse(&chooser, QEvent::MouseButtonRelease, grip + QPoint(45, 50), Qt::NoButton);
    QCOMPARE(chooser.pos(), start + QPoint(45, 50));
    // Without the button held the window stays.
    SendMouse(&chooser, QEvent::MouseMove, grip + QPoint(90, 90), Qt::NoButton);
    QCOMPARE(chooser.pos(), start + QPoint(45, 50));
}

void TestLotteryWindows::frame_theKitsFrameAsEachProgramTakesIt_data()
{
    QTest::addColumn<LotteryProgram>("program");
    QTest::addColumn<bool>("resizes");   // the client's page window, from its edges
    QTest::addColumn<bool>("snapsBack"); // dropped off the desktop
    QTest::addColumn<bool>("dropsBackspace");
    QTest::addColumn<bool>("quitsWithLastWindow");
    // The three rows differ in more than one column, so no single switch covers them: the two
    // chart programs share all but the Backspace handling.
    QTest::newRow("client") << LotteryProgram::ZqClient << true << true << false << false;
    QTest::newRow("trend charts") << LotteryProgram::Mervix << false << false << true << true;
    QTest::newRow("past numbers") << LotteryProgram::Nolvex << false << false << false << true;
}

void TestLotteryWindows::frame_theKitsFrameAsEachProgramTakesIt()
{
    QFETCH(LotteryProgram, program);
    QFETCH(bool, resizes);
    QFETCH(bool, snapsBack);
    QFETCH(bool, dropsBackspace);
    QFETCH(bool, quitsWithLastWindow);
    QVERIFY(MakeDb({{103, QStringLiteral("星河码")}}, BothTemplates()));
    const QRect desk = QGuiApplication::primaryScreen()->availableGeometry();
    // Set to the opposite of what is expected, so the check after the constructor passes only if
    // the constructor itself changed the setting.
    QApplication::setQuitOnLastWindowClosed(!quitsWithLastWindow);
    // The client's window is built from two numbers, without an account id or program; the other
    // two programs use the longer constructor.
    std::unique_ptr<LotteryDialog> page = program == LotteryProgram::ZqClient
                                              ? std::make_unique<LotteryDialog>(0, 3)
                                              : std::make_unique<LotteryDialog>(kId, 3, program);
    QCOMPARE(QApplication::quitOnLastWindowClosed(), quitsWithLastWindow);
    page->move(desk.topLeft() + QPoint(20, 20));
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));

    // The right edge, 1 pixel in, pulled 40 pixels outwards.
    const QRect start = page->geometry();
    // The last pixel column is width() - 1, so width() - 2 lies one pixel inside the edge.
    const QPoint edge = page->mapToGlobal(QPoint(page->width() - 2, page->height() / 2));
    SendMouse(page.get(), QEvent::MouseButtonPress, edge, Qt::LeftButton);
    SendMouse(page.get(), QEvent::MouseMove, edge + QPoint(40, 0), Qt::LeftButton);
    SendMouse(page.get(), QEvent::MouseButtonRelease, edge + QPoint(40, 0), Qt::NoButton);
    if (resizes) {
        // Only the right side moves: the left and top stay and the width grows by 40.
        QCOMPARE(page->geometry(), start.adjusted(0, 0, 40, 0));
    } else {
        // Only the size is compared, because a press there may drag the window instead. Moving it
        // back gives the next step the same starting place in either case.
        QCOMPARE(page->size(), start.size());
        page->move(start.topLeft());
    }

    // Dragged by its title bar until it hangs off the desktop's right side.
    const QRect before = page->geometry();
    const QPoint grip = page->mapToGlobal(QPoint(200, 15));
    // Puts the window's left side 5 pixels short of the desktop's right end. With a desktop ending
    // at 1919 and the window at 20, the distance is 1919 - 5 - 20 = 1894, and the left side lands
    // at 1914.
    const QPoint far(desk.right() - 5 - (before.left() - 0), 0);
    SendMouse(page.get(), QEvent::MouseButtonPress, grip, Qt::LeftButton);
    SendMouse(page.get(), QEvent::MouseMove, grip + far, Qt::LeftButton);
    SendMouse(page.get(), QEvent::MouseButtonRelease, grip + far, Qt::NoButton);
    QCOMPARE(page->geometry(), snapsBack ? before : before.translated(far));

    QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QApplication::sendEvent(page.get(), &backspace);
    // An event still accepted after delivery was consumed by the window; one the window does not
    // handle comes back ignored.
    QCOMPARE(backspace.isAccepted(), dropsBackspace);

    // Without a compositor the rim paints opaque, as every window of the kit's frame does.
    RecordingDesktopPlatform desktop;
    for (bool compositing : {true, false}) {
        desktop.compositing = compositing;
        DesktopPlatform::SetCurrent(&desktop);
        const QImage drawn = page->grab().toImage();
        // A point 2 pixels in from the left at half height lies on the rim, away from the corners
        // and the title bar.
        const int alpha = qAlpha(drawn.pixel(2, drawn.height() / 2));
        // Must come before the check: QVERIFY2 returns from the function on failure, and `desktop`
        // is a local that would then be destroyed while still set as current.
        DesktopPlatform::SetCurrent(nullptr);
        QVERIFY2(compositing ? alpha < 255 : alpha == 255, qPrintable(QString::number(alpha)));
    }
}

void TestLotteryWindows::pageAddress_fillsTheTemplate_data()
{
    QTest::addColumn<QString>("pageTemplate");
    QTest::addColumn<int>("lottery");
    QTest::addColumn<QString>("address");
    QTest::newRow("marker in the path")
        << "http://lottery.example.org/trend/%1.html" << 103 << "http://lottery.example.org/trend/103.html";
    QTest::newRow("marker in the query") << "http://h/p?id=%1&w=2" << 7 << "http://h/p?id=7&w=2";
    QTest::newRow("no marker: unchanged") << "http://h/static.html" << 9 << "http://h/static.html";
    QTest::newRow("query id") << "http://h/t?i=%1" << 23 << "http://h/t?i=23";
    // Only "%1" is the marker: an escape of the address is not a place marker.
    QTest::newRow("escape stays") << "http://h/a%20b" << 23 << "http://h/a%20b";
    QTest::newRow("escape and marker") << "http://h/a%20b?i=%1" << 5 << "http://h/a%20b?i=5";
}

void TestLotteryWindows::pageAddress_fillsTheTemplate()
{
    QFETCH(QString, pageTemplate);
    QFETCH(int, lottery);
    QFETCH(QString, address);
    QCOMPARE(LotteryDialog::PageAddress(pageTemplate, lottery), address);
}

void TestLotteryWindows::scriptAddress_isNotLoaded_data()
{
    QTest::addColumn<QString>("pageTemplate");
    QTest::newRow("script") << QStringLiteral("javascript:load(%1)");
    // A local page the server named would run inside the web view.
    QTest::newRow("local file") << QStringLiteral("file:///x/%1");
    QTest::newRow("data") << QStringLiteral("data:text/html,%1");
}

void TestLotteryWindows::scriptAddress_isNotLoaded()
{
    // The template comes from a file another program writes: only web pages open.
    QFETCH(QString, pageTemplate);
    // The template goes into row 6, the one the trend program reads. In any other row it would
    // never be looked at and the page would be blank for the wrong reason.
    QVERIFY(MakeDb({{103, QStringLiteral("星河码")}}, {{6, pageTemplate}}));
    CapturedLog::Scope log;
    LotteryManageDlg chooser(kId, 2, LotteryProgram::Mervix);
    // Called without ShowLotteryTypes(): the page link looks up its template by itself and needs
    // no tiles.
    chooser.LotteryShowLeaveoutNum(103);
    QVERIFY(chooser.TrendWindow());
    QVERIFY(chooser.TrendWindow()->LoadedUrl().isEmpty());
    QCOMPARE(chooser.TrendWindow()->TrendView()->url(), QUrl(QStringLiteral("about:blank")));
    // A missing template row leaves the page blank as well, so only this line shows that the
    // address was found and turned down.
    QVERIFY(log.Contains(QStringLiteral("lottery page address refused")));
}

// Creates the application object the widgets need and runs the slots. The moc file is included
// below it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestLotteryWindows)
#include "tst_lotterywindows.moc"
