// What the room client's windows look like where their colours are the style
// sheets' own: every text stands out from what it is drawn on (a contrast of
// at least 4.5 to 1, measured on the window's picture), the Flash choice
// dialog's buttons say what they do, and the application centre opens on the
// screen wherever the room window stands. With ZQ_SCREENSHOT_DIR set the
// windows' pictures are saved there.
#include "plancentre/plancentreroom.h"

#include "ui/cchangeroompicdlg.h"
#include "ui/cflashwinvideosetdlg.h"
#include "ui/cmainbottomwidget.h"
#include "ui/cmylistwidgetitem.h"
#include "ui/cpersonalmsgdlg.h"
#include "ui/cplancenterwidgetNew.h"
#include "ui/croommanagerteamwidget.h"
#include "ui/csetroominfodlg.h"
#include "ui/csetroommanagerlimitsdlg.h"
#include "ui/ctopmanagerplaindlg.h"
#include "ui/cviprecommendappwidget.h"
#include "ui/ipromptrunner.h"
#include "ui/mainwindow.h"

#include "core/croommanagerteambll.h"

#include "capturedlog.h"
#include "roomwindowfixture.h"
#include "testscreens.h"
#include "udtroompeer.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include <cmath>
#include <memory>

namespace {

const QString kOwn = QStringLiteral("100200300");

class Runner : public IPromptRunner
{
public:
    int ShowPrompt(const QString &, const QString &, int) override { return 1; }
    int RunDialog(QDialog &) override { return 0; }
};

/** The host's room window over a recording link, with a manager and members. */
struct Room
{
    Runner runner;
    RoomWindowFixture base{kOwn, 8001};
    ZqRoomBaseInfo &info = base.info;
    ZqBrimle::MainWindow *window = nullptr;

    Room()
    {
        info.SetUserRole(0);
        info.SetRoleTypeLimits(0, RoleLimits{0, 0});
        base.Start(runner);
        window = base.window.get();
        Add(kOwn, 0, QStringLiteral("群主小明"));
        Add(QStringLiteral("100200301"), 1, QStringLiteral("管理员阿强"));
        for (int i = 0; i < 6; ++i)
            Add(QStringLiteral("20000%1").arg(i), 2, QStringLiteral("成员%1").arg(i));
    }
    void Add(const QString &id, int role, const QString &nick)
    {
        CRoomUserBaseInfo member = CRoomUserBaseInfo::Of(id);
        member.nickName = nick;
        member.role = role;
        window->SaveRoomUserInfoToMainHash(id, member, true);
    }
};

// WCAG's relative luminance and contrast ratio.
double Luminance(const QColor &c)
{
    const auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

double Contrast(const QColor &a, const QColor &b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

/** @brief The colour most of @p area of @p picture shows: what a text there stands on. */
QColor Ground(const QImage &picture, const QRect &area)
{
    QHash<QRgb, int> counts;
    const QRect inside = area.intersected(picture.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[picture.pixel(x, y) | 0xff000000u];
    QRgb best = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            best = it.key();
        }
    return QColor(best);
}

/** @brief The colour @p text is drawn in: what its style sheet gives the role it paints its text with. */
QColor Ink(QWidget *text)
{
    text->ensurePolished();
    if (qobject_cast<QAbstractButton *>(text))
        return text->palette().color(QPalette::ButtonText);
    return text->palette().color(text->foregroundRole());
}

/** @brief @p window's picture, saved as @p name in ZQ_SCREENSHOT_DIR when that is set. */
QImage Picture(QWidget *window, const char *name)
{
    QApplication::processEvents();
    const QImage shot = window->grab().toImage();
    const QString shots = qEnvironmentVariable("ZQ_SCREENSHOT_DIR");
    if (!shots.isEmpty())
        shot.save(QDir(shots).filePath(QLatin1String(name)));
    return shot;
}

/**
 * @brief Fails for every widget of @p texts whose text colour reaches less
 * than 4.5:1 against the ground its area shows in @p window's picture, and
 * when Qt could not read a style sheet on the way there.
 */
void ExpectReadable(QWidget *window, const QList<QWidget *> &texts, const char *picture)
{
    const QImage shot = Picture(window, picture);
    QVERIFY2(!CapturedLog::Text().contains(QLatin1String("QCssParser")), qPrintable(CapturedLog::Text()));
    QVERIFY(!texts.isEmpty());
    for (QWidget *text : texts) {
        const QRect area(text->mapTo(window, QPoint(0, 0)), text->size());
        const QColor ink = Ink(text);
        const QColor ground = Ground(shot, area);
        const double ratio = Contrast(ink, ground);
        QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1 \"%2\": %3 on %4 is %5:1")
                                              .arg(text->objectName(), text->property("text").toString(),
                                                   ink.name(), ground.name())
                                              .arg(ratio, 0, 'f', 2)));
    }
}

template <typename W> QList<QWidget *> Visible(QWidget *parent, const QString &name)
{
    QList<QWidget *> out;
    for (W *w : parent->findChildren<W *>(name))
        if (w->isVisibleTo(parent) && !w->property("text").toString().isEmpty())
            out << w;
    return out;
}

} // namespace

class TestReadableWindows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { CapturedLog::Install(); }
    void cleanupTestCase() { CapturedLog::Uninstall(); }
    void init() { CapturedLog::Clear(); }

    void bottomBarButtonsReadOnTheBar()
    {
        Room room;
        room.window->resize(1022, 700);
        room.window->show();
        CMainBottomWidget *bar = room.window->BottomBar();
        const QList<QWidget *> buttons{bar->TipsAirButton(), bar->PersonalMsgButton(),
                                       bar->RoomPubTalkButton(), bar->PlanManagerButton()};
        for (QWidget *button : buttons)
            QVERIFY(!button->isHidden());
        ExpectReadable(room.window, buttons, "room-bottom-bar.png");
    }

    // The rows' names are dark on the dialogs' white lists and stay light on the window's dark team panel.
    void teamNamesStayLightOnTheDarkPanel()
    {
        Room room;
        room.window->resize(1022, 700);
        room.window->show();
        CRoomManagerTeamWidget *team = room.window->ManagerTeam();
        CRoomManagerTeamBll *bll = team->GetBll();
        bll->HandleBllEvent(
            RoomAnswer(4148, 0,
                       UdtRoomPeer::ManagerInfoAnswer(8001, kOwn.toUtf8(),
                                                      {{kOwn.toUtf8(), 0, "群主小明", "", 1, ""},
                                                       {"100200301", 1, "管理员阿强", "", 1, ""}})));
        QTRY_COMPARE_WITH_TIMEOUT(bll->QueuedCount(), 0, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(team->Row(kOwn), 5000);
        QList<QWidget *> names;
        for (const QString &id : {kOwn, QStringLiteral("100200301")})
            names += Visible<QLabel>(team->Row(id), QStringLiteral("pLabName"));
        QCOMPARE(names.size(), 2);
        QVERIFY(Luminance(Ink(names.first())) > 0.5);
        ExpectReadable(room.window, names, "room-team.png");
    }

    void roomInformationHomeNamesRead()
    {
        Room room;
        CSetRoomInfoDlg dialog(0);
        dialog.show();
        dialog.GotoHomePage();
        const QList<QWidget *> names = Visible<QLabel>(&dialog, QStringLiteral("pLabName"));
        QCOMPARE(names.size(), 2); // the host and the manager
        ExpectReadable(&dialog,
                       names + Visible<QLabel>(&dialog, QStringLiteral("labMaster")) +
                           Visible<QLabel>(&dialog, QStringLiteral("labAdmin")),
                       "room-info-home.png");
    }

    void massMessageListsRead()
    {
        Room room;
        CPersonalMsgDlg dialog(room.info, room.runner, nullptr, {}, 5);
        dialog.show();
        QListWidget *left = dialog.LeftList();
        QTRY_VERIFY_WITH_TIMEOUT(left->count() > 3, 5000);
        // Two members chosen: both lists hold rows.
        for (int chosen = 0; chosen < 2; ++chosen) {
            QTest::mouseClick(left->viewport(), Qt::LeftButton, {},
                              left->visualItemRect(left->item(chosen)).center());
            QTest::mouseClick(dialog.HornButton(), Qt::LeftButton);
        }
        QCOMPARE(dialog.RightList()->count(), 2);
        QList<QWidget *> texts;
        for (QListWidget *list : {left, dialog.RightList()})
            for (const char *name : {"pLabName", "pLabUserId"})
                texts += Visible<QLabel>(list->viewport(), QLatin1String(name));
        QVERIFY(texts.size() >= 8);
        // The captions and hints beside them.
        for (const char *name :
             {"labSelectMember", "labOldSelectMember", "labDate", "labProText", "labPersonMsgNum"})
            texts += Visible<QLabel>(&dialog, QLatin1String(name));
        ExpectReadable(&dialog, texts, "room-mass-message.png");
    }

    void flashChoiceButtonsSayWhatTheyDo()
    {
        Room room;
        CFlashWinVideoSetDlg dialog(room.info, room.window);
        dialog.show();
        auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("btnOk"));
        auto *cancel = dialog.findChild<QPushButton *>(QStringLiteral("btnCancle"));
        QVERIFY(ok && ok->isVisible() && cancel && cancel->isVisible());
        Picture(&dialog, "flash-choice.png");
        ok->ensurePolished();
        cancel->ensurePolished();
        QCOMPARE(ok->text(), QStringLiteral("确定"));
        QCOMPARE(cancel->text(), QStringLiteral("取消"));
        ExpectReadable(&dialog, {ok, cancel}, "flash-choice.png");
    }

    // The room picture and the permissions dialogs of the host: their OK
    // buttons are plain blue without a picture of a word.
    void okButtonsOfTheHostsDialogsSayWhatTheyDo_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::newRow("room picture") << QStringLiteral("room-picture.png");
        QTest::newRow("permissions") << QStringLiteral("room-permissions.png");
    }
    void okButtonsOfTheHostsDialogsSayWhatTheyDo()
    {
        QFETCH(QString, dialog);
        Room room;
        std::unique_ptr<QDialog> shown;
        if (dialog == QLatin1String("room-picture.png"))
            shown = std::make_unique<CChangeRoomPicDlg>(room.info, nullptr, QDir::tempPath());
        else
            shown = std::make_unique<CSetRoomManagerLimitsDlg>(room.info, room.runner);
        shown->setAttribute(Qt::WA_DeleteOnClose, false);
        shown->show();
        auto *ok = shown->findChild<QPushButton *>(QStringLiteral("btnOk"));
        QVERIFY(ok && ok->isVisible());
        ok->ensurePolished();
        QCOMPARE(ok->text(), QStringLiteral("确定"));
        ExpectReadable(shown.get(), {ok}, qPrintable(dialog));
    }

    void appManagerNamesRead()
    {
        PlanCentreTest::Room room(0);
        for (quint32 id : {1, 2, 20})
            room.f.Icon(int(id));
        room.Catalogue(PlanCentreTest::Plans({1, 2}) + PlanCentreTest::Plans({20}, 2));
        room.Vip(PlanCentreTest::Plans({1}));
        room.Panel().OnBtnAdd();
        CTopManagerPlainDlg *manager = room.Panel().ManagerDlg();
        QVERIFY(manager);
        QTRY_VERIFY_WITH_TIMEOUT(!manager->SectionTiles(0).isEmpty(), 5000);
        // The section tiles' names as the manager opens.
        QList<QWidget *> texts;
        for (int type : {0, 1, 2}) {
            for (CVipRecommendAppWidget *tile : manager->SectionTiles(type))
                texts += Visible<QLabel>(tile, QString());
        }
        QVERIFY(texts.size() >= 5);
        ExpectReadable(manager, texts, "app-manager.png");
    }

    // The centre stands above the room window's foot, left of it, or right of
    // it near the screen's left edge; wherever that is, it opens on the screen.
    void appCentreOpensOnTheScreen_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QPoint>("panelAt");
        QTest::newRow("foot at 91: the rule gives x -33") << QRect(0, 0, 1280, 1024) << QPoint(91, 200);
        QTest::newRow("foot between 50 and 123") << QRect(0, 0, 1280, 1024) << QPoint(60, 200);
        QTest::newRow("task bar at the left") << QRect(60, 0, 1220, 1024) << QPoint(150, 200);
        QTest::newRow("window low on the screen") << QRect(0, 0, 1280, 1024) << QPoint(300, 500);
        QTest::newRow("right edge branch") << QRect(0, 0, 1280, 1024) << QPoint(10, 100);
    }
    void appCentreOpensOnTheScreen()
    {
        QFETCH(QRect, available);
        QFETCH(QPoint, panelAt);
        TestScreens screens({TestScreens::Screen(QRect(0, 0, 1280, 1024), available)});
        PlanCentreTest::Room room(0);
        CRecommendPlainWidget &panel = room.Panel();
        panel.move(panelAt);
        const QRect window(0, 0, 1022, 760);
        const QSize size(CPlanCenterAppDlg::kWidth, CPlanCenterAppDlg::kHeight);
        const QRect placed(panel.CentreDlgPosition(window, size), size);
        QVERIFY2(available.contains(placed),
                 qPrintable(QStringLiteral("%1,%2").arg(placed.x()).arg(placed.y())));
    }
};

QTEST_MAIN(TestReadableWindows)
#include "tst_readablewindows.moc"
