// The lottery page window and the kind manager as the client drives them:
// page addresses from the client's address table (served by the HTTP peer),
// the hidden selector, the loading label, the maximise strip, and the add
// mode of the kind manager with its result.
#include "capturedlog.h"
#include "httppeer.h"

#include "BaseClass/utility.h"
#include "LotteryWindows/lotterydialog.h"
#include "LotteryWindows/lotterymanagedlg.h"
#include "LotteryWindows/lotterytypewidget.h"

#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QWebView>
#include <QtTest>

namespace {

LotteryClassRecord Kind(int id, const QString &name, int hot = 0)
{
    LotteryClassRecord kind;
    kind.LotteryId = quint32(id);
    kind.HotValue = quint32(hot);
    SetUtf8Field(kind.LotteryName, name);
    return kind;
}

LotteryMapEntry Followed(int id, const QString &name, int group = 1)
{
    LotteryMapEntry entry;
    entry.Record.LotteryId = quint32(id);
    entry.Record.GroupId = quint32(group);
    SetUtf8Field(entry.Record.LotteryName, name);
    SetUtf8Field(entry.Record.RedBoll, QStringLiteral("1,2,3"));
    return entry;
}

QMap<int, LotteryClassRecord> FourKinds()
{
    return {{101, Kind(101, QStringLiteral("晨光球"), 1)},
            {102, Kind(102, QStringLiteral("云海乐"), 2)},
            {103, Kind(103, QStringLiteral("星河码"), 3)},
            {104, Kind(104, QStringLiteral("青竹码"), 0)}};
}

LotteryTypeWidget *TileOf(const LotteryManageDlg &dialog, int lotteryId)
{
    for (LotteryTypeWidget *tile : dialog.Tiles())
        if (tile->LotteryId() == lotteryId)
            return tile;
    return nullptr;
}

void ClickTile(LotteryTypeWidget *tile)
{
    QVERIFY(tile);
    QTest::mouseClick(tile->findChild<QPushButton *>(QStringLiteral("btnLottery")), Qt::LeftButton);
}

/** @brief Counts the show and hide events of a widget. */
class ShowCounter : public QObject
{
public:
    int shows = 0;
    int hides = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            ++shows;
        else if (event->type() == QEvent::Hide)
            ++hides;
        return false;
    }
};

} // namespace

class TestLotteryClientWindows : public QObject
{
    Q_OBJECT

    HttpPeer m_http;
    QMap<int, QString> m_urls;

    QString Base() const { return QString::fromLatin1(m_http.BaseUrl()); }

private slots:
    void initTestCase();
    void init();
    void pages_typeChoosesTemplateViewAndPage_data();
    void pages_typeChoosesTemplateViewAndPage();
    void emptyTemplate_leavesAboutBlank();
    void selector_neverShows();
    void comboWithoutKinds_placeholderAndGreyButton();
    void doubleClickStrip_endsBeforeTheButtons_data();
    void doubleClickStrip_endsBeforeTheButtons();
    void loadingLabel_shownAndHiddenOncePerLoad();
    void addMode_look();
    void addMode_tilesForNewKindsWithBadges();
    void addMode_okResult_data();
    void addMode_okResult();
    void addMode_uncheckedFollowedKindLeavesTheResult();
    void addMode_nothingNew_noticeAndCloseOnly();
    void addMode_escapeAndReturnDoNotClose_data();
    void addMode_escapeAndReturnDoNotClose();
};

void TestLotteryClientWindows::initTestCase()
{
    QVERIFY(m_http.Start());
    for (const char *kind : {"trend", "history"})
        for (int id : {23, 108})
            m_http.SetPage(QByteArray("/") + kind + "/" + QByteArray::number(id),
                           QByteArray("<html><body>") + kind + " " + QByteArray::number(id) +
                               "</body></html>");
    Utility::SetLotteryUrlProvider([this](int id) { return m_urls.value(id); });
}

void TestLotteryClientWindows::init()
{
    m_urls = {{6, Base() + QStringLiteral("/trend/%1")}, {7, Base() + QStringLiteral("/history/%1")}};
}

void TestLotteryClientWindows::pages_typeChoosesTemplateViewAndPage_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("title");
    QTest::newRow("trend") << 3 << "/trend/23" << 0 << QStringLiteral("走势图");
    QTest::newRow("history") << 4 << "/history/23" << 1 << QStringLiteral("历史奖号");
}

void TestLotteryClientWindows::pages_typeChoosesTemplateViewAndPage()
{
    QFETCH(int, type);
    QFETCH(QString, path);
    QFETCH(int, page);
    QFETCH(QString, title);
    LotteryDialog window(0, type);
    window.SetGroupAndLottery(1, 23);
    if (type == 3)
        window.ShowTrendPage();
    else
        window.ShowHistoryPage();
    QWebView *view = type == 3 ? window.TrendView() : window.HistoryView();
    QWebView *other = type == 3 ? window.HistoryView() : window.TrendView();
    const QUrl expected(Base() + path);
    QCOMPARE(window.LoadedUrl(), expected);
    QCOMPARE(window.CurrentPage(), page);
    QCOMPARE(window.windowTitle(), title);
    QTRY_COMPARE_WITH_TIMEOUT(view->url(), expected, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(m_http.Paths().contains(path.toLatin1()), 20000);
    QCOMPARE(other->url(), QUrl(QStringLiteral("about:blank")));
}

void TestLotteryClientWindows::emptyTemplate_leavesAboutBlank()
{
    m_urls.clear();
    LotteryDialog window(0, 3);
    window.SetGroupAndLottery(1, 23);
    window.ShowTrendPage();
    QVERIFY(window.LoadedUrl().isEmpty());
    QCOMPARE(window.TrendView()->url(), QUrl(QStringLiteral("about:blank")));
    QCOMPARE(window.CurrentPage(), 0);
}

void TestLotteryClientWindows::selector_neverShows()
{
    LotteryDialog window(0, 4);
    window.SetGroupAndLottery(1, 108);
    window.ShowHistoryPage();
    window.EnableSelect();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *selector = window.findChild<QWidget *>(QStringLiteral("gAndcWid"));
    QVERIFY(selector);
    QVERIFY(!selector->isVisible());
    QVERIFY(window.findChild<QPushButton *>(QStringLiteral("btnLook"))->isEnabled());
}

void TestLotteryClientWindows::comboWithoutKinds_placeholderAndGreyButton()
{
    LotteryDialog window(0, 3);
    window.setComBoxLottery(0);
    auto *combo = window.findChild<QComboBox *>(QStringLiteral("comBoxClass"));
    auto *look = window.findChild<QPushButton *>(QStringLiteral("btnLook"));
    QVERIFY(combo && look);
    QCOMPARE(combo->count(), 1);
    QCOMPARE(combo->currentText(), QStringLiteral("请选择彩种"));
    QVERIFY(!combo->isEnabled());
    QVERIFY(!look->isEnabled());
    QVERIFY(look->styleSheet().contains(QStringLiteral("rgb(180, 180, 180)")));
    // The look button with the placeholder loads nothing.
    window.showSelData();
    QVERIFY(window.LoadedUrl().isEmpty());
}

void TestLotteryClientWindows::doubleClickStrip_endsBeforeTheButtons_data()
{
    QTest::addColumn<int>("fromRight"); // distance of the click from the right edge
    QTest::addColumn<int>("y");
    QTest::addColumn<bool>("maximises");
    QTest::newRow("at the strip's end") << 108 << 20 << true;
    QTest::newRow("over the buttons") << 107 << 20 << false;
    QTest::newRow("strip's last row") << 300 << 39 << true;
    QTest::newRow("below the strip") << 300 << 40 << false;
}

void TestLotteryClientWindows::doubleClickStrip_endsBeforeTheButtons()
{
    QFETCH(int, fromRight);
    QFETCH(int, y);
    QFETCH(bool, maximises);
    LotteryDialog window(0, 3);
    window.setGeometry(20, 20, 961, 694);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QRect before = window.geometry();
    const QPoint global(before.right() - fromRight, before.top() + y);
    const QPoint local = window.mapFromGlobal(global);
    QMouseEvent event(QEvent::MouseButtonDblClick, local, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&window, &event);
    QCOMPARE(window.geometry() != before, maximises);
}

void TestLotteryClientWindows::loadingLabel_shownAndHiddenOncePerLoad()
{
    LotteryDialog window(0, 3);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *loading = window.findChild<QLabel *>(QStringLiteral("labLoading"));
    QVERIFY(loading);
    // Before any load the label covers the pages.
    QVERIFY(loading->isVisible());
    auto *pages = window.findChild<QStackedWidget *>(QStringLiteral("stackedWidget"));
    QVERIFY(pages);
    QCOMPARE(loading->geometry(), pages->geometry());
    window.closeLoadFalsh(true);
    QVERIFY(!loading->isVisible());
    ShowCounter counter;
    loading->installEventFilter(&counter);
    window.SetGroupAndLottery(1, 23);
    window.ShowTrendPage();
    QTRY_COMPARE_WITH_TIMEOUT(counter.hides, 1, 20000);
    QCOMPARE(counter.shows, 1);
    window.SetGroupAndLottery(1, 108);
    window.ShowTrendPage();
    QTRY_COMPARE_WITH_TIMEOUT(counter.hides, 2, 20000);
    QCOMPARE(counter.shows, 2);
    QVERIFY(!loading->isVisible());
}

void TestLotteryClientWindows::addMode_look()
{
    LotteryManageDlg dialog(0);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("添加彩种"));
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("labTitle"))->text(), QStringLiteral("添加彩种"));
    // 760 x 740 and the 6-pixel frame band on every side.
    QCOMPARE(dialog.size(), QSize(760 + 12, 740 + 12));
    QCOMPARE(dialog.findChild<QPushButton *>(QStringLiteral("btnOk"))->text(), QStringLiteral("确 定"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(dialog.findChild<QWidget *>(QStringLiteral("bottomWid"))->isVisible());
    QVERIFY(!dialog.findChild<QPushButton *>(QStringLiteral("btnClose"))->isVisible());
}

void TestLotteryClientWindows::addMode_tilesForNewKindsWithBadges()
{
    LotteryManageDlg dialog(0);
    dialog.SetLotteryClassMap(FourKinds());
    dialog.SetCurrentGroup(7, 0);
    dialog.SetLotteryMap({{102, Followed(102, QStringLiteral("云海乐"))}});
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.CurrentGroup(), 7);
    QCOMPARE(dialog.Tiles().size(), 3);
    QVERIFY(!TileOf(dialog, 102)); // followed: no tile
    const struct
    {
        int id;
        const char *badge; // empty: hidden
    } expected[] = {{101, "reco.png"}, {103, "new.png"}, {104, ""}};
    for (const auto &e : expected) {
        LotteryTypeWidget *tile = TileOf(dialog, e.id);
        QVERIFY(tile);
        QWidget *badge = tile->findChild<QWidget *>(QStringLiteral("labLotteryMark"));
        QVERIFY2(badge, "the tile's badge");
        QCOMPARE(badge->isVisible(), *e.badge != 0);
        if (*e.badge) {
            QVERIFY2(badge->styleSheet().contains(QLatin1String(e.badge)), qPrintable(badge->styleSheet()));
            // The picture the style names is there to be drawn.
            QVERIFY(!QPixmap(QStringLiteral(":/images/LotterImages/") + QLatin1String(e.badge)).isNull());
        }
        QVERIFY(tile->findChild<QWidget *>(QStringLiteral("ckLottery"))->isVisible());
    }
    // HotValue 2 is the hot badge: shown once 102 is not followed.
    LotteryManageDlg other(0);
    other.SetLotteryClassMap(FourKinds());
    other.SetLotteryMap({});
    QVERIFY(TileOf(other, 102)
                ->findChild<QWidget *>(QStringLiteral("labLotteryMark"))
                ->styleSheet()
                .contains(QLatin1String("hot.png")));
}

void TestLotteryClientWindows::addMode_okResult_data()
{
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<QList<int>>("result");
    QTest::newRow("none checked: the followed kinds") << QList<int>{} << QList<int>{102};
    QTest::newRow("clicked twice: unchecked") << QList<int>{101, 101} << QList<int>{102};
    QTest::newRow("two checked") << QList<int>{101, 104} << QList<int>{101, 102, 104};
}

void TestLotteryClientWindows::addMode_okResult()
{
    QFETCH(QList<int>, clicks);
    QFETCH(QList<int>, result);
    LotteryManageDlg dialog(0);
    dialog.SetLotteryClassMap(FourKinds());
    const LotteryMapEntry followed = Followed(102, QStringLiteral("云海乐"), 1);
    dialog.SetLotteryMap({{102, followed}});
    dialog.show();
    for (int id : clicks)
        ClickTile(TileOf(dialog, id));
    dialog.findChild<QPushButton *>(QStringLiteral("btnOk"))->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QMap<int, LotteryItemRecord> chosen;
    dialog.GetSelectedMap(chosen);
    QCOMPARE(chosen.keys(), result);
    // The followed kind's record comes back unchanged.
    QCOMPARE(QByteArray(chosen[102].RedBoll), QByteArray("1,2,3"));
    QCOMPARE(chosen[102].GroupId, 1u);
    for (int id : result) {
        if (id == 102)
            continue;
        // A new kind carries only its id and its name.
        LotteryItemRecord expected;
        expected.LotteryId = quint32(id);
        fixedfield::CopyText(expected.LotteryName, FourKinds()[id].LotteryName);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(&chosen[id]), sizeof(LotteryItemRecord)),
                 QByteArray(reinterpret_cast<const char *>(&expected), sizeof(LotteryItemRecord)));
    }
}

void TestLotteryClientWindows::addMode_uncheckedFollowedKindLeavesTheResult()
{
    LotteryManageDlg dialog(0);
    dialog.SetLotteryClassMap(FourKinds());
    // Tiles laid out before the kind was known as followed: its tile stays unchecked.
    dialog.SetLotteryMap({});
    dialog.SetLotteryMap(
        {{101, Followed(101, QStringLiteral("晨光球"))}, {102, Followed(102, QStringLiteral("云海乐"))}});
    ClickTile(TileOf(dialog, 102));
    dialog.on_btnOK_clicked();
    QMap<int, LotteryItemRecord> chosen;
    dialog.GetSelectedMap(chosen);
    QCOMPARE(chosen.keys(), (QList<int>{102}));
}

void TestLotteryClientWindows::addMode_nothingNew_noticeAndCloseOnly()
{
    LotteryManageDlg dialog(0);
    dialog.SetLotteryClassMap({{101, Kind(101, QStringLiteral("晨光球"))}});
    dialog.SetLotteryMap(
        {{101, Followed(101, QStringLiteral("晨光球"))}, {102, Followed(102, QStringLiteral("云海乐"))}});
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(dialog.Tiles().isEmpty());
    auto *text = dialog.findChild<QLabel *>(QStringLiteral("labNoLotteryText"));
    QVERIFY(text && text->isVisible());
    QCOMPARE(text->text(), QStringLiteral("暂时没新彩种可添加"));
    QVERIFY(dialog.findChild<QLabel *>(QStringLiteral("labNoLotteryIcon"))->isVisible());
    QVERIFY(!dialog.findChild<QPushButton *>(QStringLiteral("btnOk"))->isVisible());
    auto *close = dialog.findChild<QPushButton *>(QStringLiteral("btnClose"));
    QVERIFY(close->isVisible());
    close->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

void TestLotteryClientWindows::addMode_escapeAndReturnDoNotClose_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Escape") << int(Qt::Key_Escape);
    QTest::newRow("Return") << int(Qt::Key_Return);
}

void TestLotteryClientWindows::addMode_escapeAndReturnDoNotClose()
{
    QFETCH(int, key);
    LotteryManageDlg dialog(0);
    dialog.SetLotteryClassMap(FourKinds());
    dialog.SetLotteryMap({});
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::keyClick(&dialog, Qt::Key(key));
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.result(), 0);
}

QTEST_MAIN(TestLotteryClientWindows)
#include "tst_lotteryclientwindows.moc"
