// The room window inside the outer window, over recording room links: its
// layout, title, system menu by role, speaking bans, public notices, help
// hint, leave flow and the operations the room's parts call on it.
#include "ui/cexitroomdlg.h"
#include "ui/cflashwinvideowidget.h"
#include "ui/cheadpiclabel.h"
#include "ui/cmagicfacewidget.h"
#include "ui/cmylabeltype.h"
#include "ui/cmylistwidgetitem.h"
#include "ui/crecommendplainwidget.h"
#include "ui/croomchatwidget.h"
#include "textgif.h"
#include "ui/croommanagerteamwidget.h"
#include "ui/croomuserslistwidget.h"
#include "ui/csetroominfodlg.h"
#include "ui/czqbrimle.h"
#include "ui/ipromptrunner.h"
#include "ui/mainwindow.h"
#include "ui/uipointers.h"

#include "core/croommanagerteambll.h"
#include "core/zqroombaseinfo.h"

#include "BrimleServerMsg.pro.pb.h"
#include "capturedlog.h"
#include "mymenu.h"
#include "recordingdesktopplatform.h"
#include "recordingroomlink.h"
#include "recordingwinmsgendpoint.h"
#include "udtroompeer.h"
#include "utility.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidgetItem>
#include <QDir>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

using ZqBrimle::MainWindow;

namespace {

const QString kOwn = QStringLiteral("100200300");
constexpr quint32 kRoom = 8001;
const QString kHelpUrl = QStringLiteral("http://www.zqclient.example/NewsDetails/Index?i=24");

QStringList StartArguments(const QString &notice)
{
    return {kOwn, "8001", "10.0.0.5", "9000", "彩票之家", "7",        notice, "2",        "0",    "0", "0",
            "12", "小明", "0",        "3",    "0",        "10.0.0.6", "9100", "10.0.0.7", "9200", "0"};
}

/** Answers prompts with a chosen result and records the dialogs and menus it is asked to run. */
class ScriptedRunner : public IPromptRunner
{
public:
    int answer = 1;
    QStringList prompts;
    QStringList dialogs;
    std::function<void(QDialog &)> onDialog;
    QList<QPoint> menusAt;

    int ShowPrompt(const QString &title, const QString &text, int kind) override
    {
        prompts << QStringLiteral("%1|%2|%3").arg(title, text).arg(kind);
        return answer;
    }
    int RunDialog(QDialog &dialog) override
    {
        QString line = dialog.objectName();
        if (auto *info = qobject_cast<CSetRoomInfoDlg *>(&dialog))
            line += QStringLiteral(" mode %1 page %2").arg(info->Mode()).arg(info->CurrentPage());
        dialogs << line;
        if (onDialog)
            onDialog(dialog);
        return 0;
    }
    QAction *RunMenu(QMenu &menu, const QPoint &at) override
    {
        Q_UNUSED(menu)
        menusAt << at;
        return nullptr;
    }
};

/** The Brimle requests of one message id the recording link got. */
QList<RoomMessageView> RequestsOf(RecordingBrimleLink *link, quint32 msgId)
{
    QList<RoomMessageView> out;
    if (!link)
        return out;
    for (const RoomMessageView &r : link->Requests())
        if (r.MsgId() == msgId)
            out << r;
    return out;
}

QStringList Texts(const QMenu &menu)
{
    QStringList out;
    for (QAction *a : menu.actions())
        out << (a->menu() ? QStringLiteral("[%1]").arg(a->menu()->title()) : a->text());
    return out;
}

} // namespace

/** One room client: the outer window with its room window, over recording links and a documents folder. */
class Room
{
public:
    explicit Room(bool helpSeen = true, const QString &notice = QStringLiteral("公告"), int role = 2)
    {
        m_desktop.calls.clear();
        DesktopPlatform::SetCurrent(&m_desktop);
        const QString docs = m_docs.path();
        Utility::SetDocumentsLocationsForTest([docs] { return QStringList{docs}; });
        QDir().mkpath(UserFolder());
        if (helpSeen)
            MarkHelpSeen();
        BrimleBllLinks links;
        links.tarnel = RecordingTarnelLink::Factory(&tarnel);
        links.brimle = RecordingBrimleLink::Factory(&brimle);
        links.clientEndpoint = &endpoint;
        outer = std::make_unique<CZqBrimle>(StartArguments(notice), info, runner, links);
        info.SetUserRole(role);
        window = outer->GetMainWindow();
    }
    ~Room()
    {
        outer.reset();
        Utility::SetDocumentsLocationsForTest({});
        DesktopPlatform::SetCurrent(nullptr);
    }
    QString UserFolder() const { return m_docs.path() + QStringLiteral("/ZqClient Files/") + kOwn; }
    void MarkHelpSeen()
    {
        QFile marker(UserFolder() + QStringLiteral("/RoomHelp.txt"));
        QVERIFY(marker.open(QIODevice::WriteOnly));
    }
    template <typename T> T *Child(const QString &name) const { return window->findChild<T *>(name); }

    QTemporaryDir m_docs;
    RecordingDesktopPlatform m_desktop;
    RecordingTarnelLink *tarnel = nullptr;
    RecordingBrimleLink *brimle = nullptr;
    RecordingWinMsgEndpoint endpoint;
    ZqRoomBaseInfo info;
    ScriptedRunner runner;
    std::unique_ptr<CZqBrimle> outer;
    MainWindow *window = nullptr;
};

class TestRoomWindow : public QObject
{
    Q_OBJECT

private slots:
    void membersInTheirPlacesAndSizes()
    {
        Room room;
        room.outer->show();
        QVERIFY(QTest::qWaitForWindowExposed(room.outer.get()));
        MainWindow *w = room.window;
        QCOMPARE(w->size(), QSize(1100, 760));
        QCOMPARE(w->maximumSize(), QSize(1100, 760));

        struct Expect
        {
            const char *name;
            QRect geometry; // in the room window; width or height -1: not fixed
        };
        const QList<Expect> expected{
            {"topWidget", {0, 0, 1100, 46}},
            {"plabBrimmleIcon", {5, 5, 36, 36}},
            {"BrimmlePubTalk", {307, 14, 538, 18}},
            {"labPubTalkIcon", {282, 16, 14, 14}},
            {"btnHelp", {1027, 16, 8, 14}},
            {"btnMin", {1042, 0, 29, 45}},
            {"btnClose", {1071, 0, 29, 45}},
            {"CRecommendPlainWidget", {1, 46, 250, 495}},
            {"RoomInfoWidget", {850, 46, 213, 94}},
            {"CRoomManagerTeamWidget", {850, 140, 249, 133}},
            {"hLine", {866, 283, 216, 1}},
            {"RoomUsersListWidget", {850, 289, 249, 405}},
            {"BottomWid", {0, 714, 1100, 46}},
            {"btnSysMenu", {0, 714, 52, 46}},
            {"pMainBottomWidget", {52, 714, 1048, 46}},
        };
        for (const Expect &e : expected) {
            auto *child = w->findChild<QWidget *>(QLatin1String(e.name));
            QVERIFY2(child, e.name);
            const QRect actual(child->mapTo(w, QPoint(0, 0)), child->size());
            QVERIFY2(actual == e.geometry, qPrintable(QStringLiteral("%1 at %2,%3 %4x%5")
                                                          .arg(QLatin1String(e.name))
                                                          .arg(actual.x())
                                                          .arg(actual.y())
                                                          .arg(actual.width())
                                                          .arg(actual.height())));
        }
        // The left column is 3 pixels taller than the row: the faces keep their size above the bottom bar.
        auto *faces = room.Child<QWidget>(QStringLiteral("CMagicFaceWidget"));
        QCOMPARE(faces->size(), QSize(250, 176));
        QCOMPARE(faces->mapTo(w, QPoint(0, 0)).x(), 1);
        QVERIFY(faces->mapTo(w, QPoint(0, 0)).y() + 176 <= 714);
        // The centre column takes what the side columns leave.
        auto *mid = room.Child<QWidget>(QStringLiteral("pMidVWidget"));
        QCOMPARE(QRect(mid->mapTo(w, QPoint(0, 0)), mid->size()), QRect(251, 46, 599, 668));
        QCOMPARE(room.Child<QPushButton>(QStringLiteral("btnSysMenu"))->focusPolicy(), Qt::NoFocus);
        QCOMPARE(room.Child<QWidget>(QStringLiteral("btnHelp"))->toolTip(), QStringLiteral("帮助"));
        QCOMPARE(room.Child<QLabel>(QStringLiteral("labHelp"))->size(), QSize(138, 53));
        QVERIFY(!room.Child<QLabel>(QStringLiteral("labHelp"))->isVisible());
    }

    void minimiseButton()
    {
        Room room;
        room.outer->show();
        QVERIFY(QTest::qWaitForWindowExposed(room.outer.get()));
        QTest::mouseClick(room.Child<QPushButton>(QStringLiteral("btnMin")), Qt::LeftButton);
        QTRY_VERIFY(room.outer->windowState() & Qt::WindowMinimized);
        QVERIFY(RequestsOf(room.brimle, 77).isEmpty());
    }

    void closeButtonEndsTheProgram()
    {
        Room room;
        room.outer->show();
        QVERIFY(QTest::qWaitForWindowExposed(room.outer.get()));

        // Close takes the program's exit path: offline, hidden, the event loop ends.
        QTimer::singleShot(0, [&room] {
            QTest::mouseClick(room.Child<QPushButton>(QStringLiteral("btnClose")), Qt::LeftButton);
        });
        QTimer::singleShot(5000, [] { QCoreApplication::exit(7); }); // never hang
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(!room.outer->isVisible());
        QCOMPARE(RequestsOf(room.brimle, 77).size(), 1);
    }

    void titleText_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("elided");
        QTest::newRow("short, whole") << QStringLiteral("彩票之家") << false;
        QTest::newRow("wide, elided") << QStringLiteral("一个名字很长很长很长很长很长很长的彩票群") << true;
    }
    void titleText()
    {
        QFETCH(QString, name);
        QFETCH(bool, elided);
        Room room;
        room.info.SetRoomName(name);
        room.window->RoomNameChanged();
        auto *title = room.Child<CMyLabelType>(QStringLiteral("labBrimmleTitle"));
        QCOMPARE(title->LabType(), int(CMyLabelType::kHoverUnderline));
        QCOMPARE(title->textFormat(), Qt::PlainText);
        QVERIFY(QFontMetrics(title->font()).horizontalAdvance(title->text()) <= 115);
        QCOMPARE(title->text() != name, elided);
        QCOMPARE(title->toolTip(), elided ? name : QString());
        if (elided)
            QVERIFY(title->text().endsWith(QChar(0x2026)));
    }

    void levelPictureAfterTheBaseInformation()
    {
        Room room;
        auto *level = room.Child<QLabel>(QStringLiteral("labBrimmleLevel"));
        QVERIFY(level->pixmap() == nullptr || level->pixmap()->isNull());
        room.info.SetRoomLevel(3);
        room.window->RoomInfoChanged();
        QVERIFY(level->pixmap());
        QCOMPARE(level->pixmap()->toImage(), QImage(QStringLiteral(":/image/PublicImage/lv3.png"))
                                                 .convertToFormat(level->pixmap()->toImage().format()));
        QCOMPARE(level->width(), 17);
    }

    void pictureAndTitleOpenTheInformationDialog_data()
    {
        QTest::addColumn<QString>("clicked");
        QTest::newRow("picture") << QStringLiteral("plabBrimmleIcon");
        QTest::newRow("title") << QStringLiteral("labBrimmleTitle");
    }
    void pictureAndTitleOpenTheInformationDialog()
    {
        QFETCH(QString, clicked);
        Room room;
        room.outer->show();
        QWidget *open = nullptr;
        room.runner.onDialog = [&](QDialog &d) {
            open = room.window->OpenDlg(MainWindow::kDlgRoomInfo) == &d ? &d : nullptr;
        };
        QTest::mouseClick(room.Child<QWidget>(clicked), Qt::LeftButton);
        QCOMPARE(room.runner.dialogs, QStringList{"CSetRoomInfoDlg mode 2 page 0"});
        QVERIFY(open);                                            // recorded as kind 0 while it ran
        QVERIFY(!room.window->OpenDlg(MainWindow::kDlgRoomInfo)); // gone after the run
    }

    void systemMenuByRole_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<int>("level");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("top");
        QTest::addColumn<QString>("border");
        const QStringList member{"查看/修改群资料", "修改自己的群名片", "邀请好友加群", "退出该群"};
        const QStringList host{"查看/修改群资料", "修改自己的群名片", "修改群图标", "邀请好友加群",
                               "[禁言]",          "成员管理",         "转让该群",   "退出该群"};
        const QStringList other{"查看/修改群资料", "修改自己的群名片", "修改群图标", "邀请好友加群",
                                "[禁言]",          "成员管理",         "退出该群"};
        QTest::newRow("member") << 2 << 1 << member << QSize(160, 140) << 10 << "member.png";
        QTest::newRow("host") << 0 << 1 << host << QSize(160, 261) << 10 << "master.png";
        QTest::newRow("host of a level-5 room") << 0 << 5 << host << QSize(160, 261) << 10 << "master.png";
        QTest::newRow("manager") << 1 << 1 << other << QSize(160, 230) << 9 << "admin.png";
        QTest::newRow("planner") << 3 << 1 << other << QSize(160, 230) << 9 << "admin.png";
        QTest::newRow("promoter") << 4 << 5 << other << QSize(160, 230) << 9 << "admin.png";
    }
    void systemMenuByRole()
    {
        QFETCH(int, role);
        QFETCH(int, level);
        QFETCH(QStringList, entries);
        QFETCH(QSize, size);
        QFETCH(int, top);
        QFETCH(QString, border);
        Room room(true, QStringLiteral("公告"), role);
        room.info.SetRoomLevel(level);
        std::unique_ptr<MyMenu> menu(room.window->BuildSysMainMenu());
        QCOMPARE(menu->objectName(), QStringLiteral("SyMenu"));
        QCOMPARE(Texts(*menu), entries);
        QVERIFY(!Texts(*menu).contains(QStringLiteral("升级该群")));
        QCOMPARE(menu->minimumSize(), size);
        QCOMPARE(menu->maximumSize(), size);
        QCOMPARE(menu->contentsMargins(), QMargins(0, top, 0, 0));
        QVERIFY(menu->styleSheet().contains(QStringLiteral(":/image/MyMenuImage/") + border));
        QVERIFY(!room.window->MenuAction(MainWindow::kUpgradeRoom)->isVisible());
        if (role == 2)
            return;
        auto *ban = menu->findChild<QMenu *>(QStringLiteral("ProhibitMenu"));
        QVERIFY(ban);
        QCOMPARE(ban->width(), 140);
        QCOMPARE(Texts(*ban),
                 (QStringList{"禁言所有人", "禁言群员", "禁言计划员", "禁言推广员", "禁言管理员"}));
        QCOMPARE(room.window->MenuAction(MainWindow::kBanAll)->isEnabled(), role == 0);
    }

    void banSubmenuByPermissions_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<int>("ownWord");
        QTest::addColumn<int>("managerWord");
        QTest::addColumn<int>("plannerWord");
        QTest::addColumn<bool>("submenu");
        // enabled: members, planners, promoters, managers
        QTest::addColumn<QList<bool>>("enabled");
        QTest::newRow("manager") << 1 << 4 << 4 << 0 << true << QList<bool>{true, true, true, false};
        QTest::newRow("manager without bit 2")
            << 1 << 3 << 3 << 0 << false << QList<bool>{true, true, true, false};
        QTest::newRow("planner, managers may ban")
            << 3 << 4 << 4 << 4 << true << QList<bool>{true, false, true, false};
        QTest::newRow("planner, managers may not")
            << 3 << 4 << 0 << 4 << true << QList<bool>{true, false, true, true};
        QTest::newRow("planner without bit 2")
            << 3 << 0xFB << 0 << 0xFB << false << QList<bool>{true, false, true, true};
        QTest::newRow("promoter, planners may ban")
            << 4 << 4 << 0 << 4 << true << QList<bool>{true, false, false, true};
        QTest::newRow("promoter, managers may ban")
            << 4 << 4 << 4 << 0 << true << QList<bool>{true, true, false, false};
    }
    void banSubmenuByPermissions()
    {
        QFETCH(int, role);
        QFETCH(int, ownWord);
        QFETCH(int, managerWord);
        QFETCH(int, plannerWord);
        QFETCH(bool, submenu);
        QFETCH(QList<bool>, enabled);
        Room room(true, QStringLiteral("公告"), role);
        room.info.SetRoleTypeLimits(1, RoleLimits{1, quint32(managerWord)});
        room.info.SetRoleTypeLimits(3, RoleLimits{3, quint32(plannerWord)});
        room.info.SetRoleTypeLimits(role, RoleLimits{role, quint32(ownWord)});
        std::unique_ptr<MyMenu> menu(room.window->BuildSysMainMenu());
        QCOMPARE(menu->findChild<QMenu *>(QStringLiteral("ProhibitMenu"))->isEnabled(), submenu);
        QList<bool> actual;
        for (auto e : {MainWindow::kBanMembers, MainWindow::kBanPlanners, MainWindow::kBanPromoters,
                       MainWindow::kBanManagers})
            actual << room.window->MenuAction(e)->isEnabled();
        QCOMPARE(actual, enabled);
        QVERIFY(!room.window->MenuAction(MainWindow::kBanAll)->isEnabled());
    }

    void menuOpensRightAboveItsButton()
    {
        Room room;
        room.outer->show();
        QVERIFY(QTest::qWaitForWindowExposed(room.outer.get()));
        auto *button = room.Child<QPushButton>(QStringLiteral("btnSysMenu"));
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(room.runner.menusAt, QList<QPoint>{button->mapToGlobal(QPoint(0, 0)) - QPoint(0, 140)});
    }

    void roleSpeakStateEntries_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("state");
        // texts of: all, members, planners, promoters, managers
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<bool>("perRoleEnabled");
        const QStringList ban{"禁言所有人", "禁言群员", "禁言计划员", "禁言推广员", "禁言管理员"};
        QTest::newRow("all banned") << 0 << 0
                                    << QStringList{"解禁所有人", "解禁群员", "解禁计划员", "解禁推广员",
                                                   "解禁管理员"}
                                    << false;
        QTest::newRow("all allowed") << 0 << 1 << ban << true;
        QTest::newRow("managers") << 1 << 0
                                  << QStringList{"禁言所有人", "禁言群员", "禁言计划员", "禁言推广员",
                                                 "解禁管理员"}
                                  << true;
        QTest::newRow("members") << 2 << 0
                                 << QStringList{"禁言所有人", "解禁群员", "禁言计划员", "禁言推广员",
                                                "禁言管理员"}
                                 << true;
        QTest::newRow("planners") << 3 << 0
                                  << QStringList{"禁言所有人", "禁言群员", "解禁计划员", "禁言推广员",
                                                 "禁言管理员"}
                                  << true;
        QTest::newRow("promoters") << 4 << 0
                                   << QStringList{"禁言所有人", "禁言群员", "禁言计划员", "解禁推广员",
                                                  "禁言管理员"}
                                   << true;
        QTest::newRow("unknown kind") << 7 << 0 << ban << true;
    }
    void roleSpeakStateEntries()
    {
        QFETCH(int, kind);
        QFETCH(int, state);
        QFETCH(QStringList, texts);
        QFETCH(bool, perRoleEnabled);
        Room room(true, QStringLiteral("公告"), 0);
        if (kind == 0 && state == 1)
            room.window->ApplyRoleSpeakState(0, 0); // from banned back to allowed
        room.window->ApplyRoleSpeakState(kind, state);
        QStringList actual;
        QList<bool> enabled;
        for (auto e : {MainWindow::kBanAll, MainWindow::kBanMembers, MainWindow::kBanPlanners,
                       MainWindow::kBanPromoters, MainWindow::kBanManagers}) {
            actual << room.window->MenuAction(e)->text();
            if (e != MainWindow::kBanAll)
                enabled << room.window->MenuAction(e)->isEnabled();
        }
        QCOMPARE(actual, texts);
        QCOMPARE(enabled, (QList<bool>{perRoleEnabled, perRoleEnabled, perRoleEnabled, perRoleEnabled}));
        bool banned = !(state == 0);
        QVERIFY(room.window->UsersList()->GetRoleSpeakState(kind, banned));
        QCOMPARE(banned, state == 0);
        QVERIFY(room.window->GetRoleSpeakState(kind == 7 ? 0 : kind, banned) || kind == 7);
    }

    void pushedBanReachesTheRightInputs_data()
    {
        QTest::addColumn<int>("ownRole");
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("muted");
        QTest::newRow("planners, a planner") << 3 << QString() << 3 << true;
        QTest::newRow("planners, a manager") << 1 << QString() << 3 << false;
        QTest::newRow("everyone, a member") << 2 << QString() << 0 << true;
        QTest::newRow("everyone, a manager") << 1 << QString() << 0 << true;
        QTest::newRow("everyone, the host") << 0 << QString() << 0 << false;
        QTest::newRow("the user, by id") << 2 << kOwn << 2 << true;
        QTest::newRow("another member") << 1 << QStringLiteral("777") << 2 << false;
    }
    void pushedBanReachesTheRightInputs()
    {
        QFETCH(int, ownRole);
        QFETCH(QString, target);
        QFETCH(int, kind);
        QFETCH(bool, muted);
        Room room(true, QStringLiteral("公告"), ownRole);
        // Rows to show where the notice arrived: the user's (a member's notice is about the user) and
        // the target's; a role-wide one changes the ban menu's entry of the role.
        CRoomUsersListWidget *list = room.window->UsersList();
        for (const QString &id : {kOwn, target})
            if (!id.isEmpty())
                room.window->AddRoomUser(CRoomUserBaseInfo::Of(id));
        const auto banShown = [&] {
            if (ownRole == 2)
                return list->GetUserBanned(kOwn);
            if (!target.isEmpty())
                return list->GetUserBanned(target);
            const auto entry = kind == 0 ? CRoomUsersListWidget::kBanAll : CRoomUsersListWidget::kBanPlanners;
            return list->Action(entry)->text().startsWith(QStringLiteral("解禁"));
        };
        const QByteArray body = UdtRoomPeer::SpeakNotice(kRoom, "555", target.toUtf8(), 0, quint32(kind));
        room.brimle->Deliver(0, RoomAnswer(65593, 0, body));
        QTRY_VERIFY(banShown());
        QCOMPARE(room.window->RoomChat()->InputForbidden(), muted);
        QCOMPARE(room.window->MagicFace()->MagicFaceForbidden(), muted);
        // A role-wide ban also tells the user why the input went quiet.
        QCOMPARE(room.window->RoomChat()->PublicBox()->toPlainText().contains(
                     CRoomChatWidget::SpeakStateText(true, kind)),
                 muted && target.isEmpty());
        // Lifting it gives the input back.
        room.brimle->Deliver(
            0,
            RoomAnswer(65593, 0, UdtRoomPeer::SpeakNotice(kRoom, "555", target.toUtf8(), 1, quint32(kind))));
        QTRY_VERIFY(!banShown());
        QVERIFY(!room.window->RoomChat()->InputForbidden());
    }

    void noStoredNoticeShowsTheEmptyText()
    {
        Room room(true, QString());
        QCOMPARE(room.window->PubTalk().GetPubTalkText(), QStringLiteral("群主很懒，什么都没留下！"));
        QVERIFY(!room.window->PubTalkTimer()->isActive());
    }

    void lastThreeNoticesRotateFromTheNewest()
    {
        Room room;
        MainWindow *w = room.window;
        for (const char *t : {"a", "b", "c", "d"})
            w->OnPubTalkNotify(QString::fromLatin1(t));
        QCOMPARE(w->PubTalkList(), (QStringList{"b", "c", "d"}));
        QCOMPARE(w->PubTalk().GetPubTalkText(), QStringLiteral("d"));
        QCOMPARE(w->PubTalk().toolTip(), QStringLiteral("d"));
        QVERIFY(w->PubTalkTimer()->isActive());
        QCOMPARE(w->PubTalkTimer()->interval(), 10000);
        QStringList shown;
        for (int i = 0; i < 4; ++i) {
            w->ShowPubTalk(); // a tick
            shown << w->PubTalk().GetPubTalkText();
        }
        QCOMPARE(shown, (QStringList{"b", "c", "d", "b"}));
    }

    void rotationRunsOnItsTimer()
    {
        Room room;
        MainWindow *w = room.window;
        ZqBrimle::MainWindowTimings fast;
        fast.pubTalkRotateMs = 20;
        w->SetTimings(fast);
        w->PubTalkSaveMsg({"x", "y"});
        QCOMPARE(w->PubTalk().GetPubTalkText(), QStringLiteral("x"));
        QTRY_COMPARE(w->PubTalk().GetPubTalkText(), QStringLiteral("y"));
        QTRY_COMPARE(w->PubTalk().GetPubTalkText(), QStringLiteral("x"));
    }

    void savedNoticeLists_data()
    {
        QTest::addColumn<QStringList>("talks");
        QTest::addColumn<QStringList>("kept");
        QTest::addColumn<bool>("rotating");
        QTest::newRow("one stops the rotation") << QStringList{"x"} << QStringList{"x"} << false;
        QTest::newRow("five keep the newest three")
            << QStringList{"1", "2", "3", "4", "5"} << QStringList{"1", "2", "3"} << true;
        QTest::newRow("none changes nothing") << QStringList() << QStringList{"b", "c"} << true;
    }
    void savedNoticeLists()
    {
        QFETCH(QStringList, talks);
        QFETCH(QStringList, kept);
        QFETCH(bool, rotating);
        Room room;
        MainWindow *w = room.window;
        w->OnPubTalkNotify(QStringLiteral("b"));
        w->OnPubTalkNotify(QStringLiteral("c"));
        w->PubTalkSaveMsg(talks);
        QCOMPARE(w->PubTalkList(), kept);
        QCOMPARE(w->PubTalkTimer()->isActive(), rotating);
        if (!talks.isEmpty()) {
            QCOMPARE(room.info.GetNoticeText(), talks.first());
            QVERIFY(kept.contains(w->PubTalk().GetPubTalkText()));
        }
    }

    void shrunkenListStartsOverAtTheFirst()
    {
        Room room;
        MainWindow *w = room.window;
        w->PubTalkSaveMsg({"p", "q", "r"});
        w->ShowPubTalk();
        w->ShowPubTalk(); // the index now names the third
        w->PubTalkSaveMsg({"s", "t"});
        QCOMPARE(w->PubTalk().GetPubTalkText(), QStringLiteral("s"));
        w->ShowPubTalk();
        QCOMPARE(w->PubTalk().GetPubTalkText(), QStringLiteral("t"));
    }

    void noticeDropsInThenScrollsWhenLong()
    {
        Room room;
        MainWindow *w = room.window;
        room.outer->show();
        // "q" measures wider than the strip.
        w->PubTalk().SetWidthMeasure([](const QString &t) { return t == QStringLiteral("q") ? 600 : 10; });
        w->PubTalkSaveMsg({"p", "q"});
        w->ShowPubTalk();
        QPropertyAnimation *drop = w->PubTalkAnimation();
        QVERIFY(drop);
        QCOMPARE(drop->targetObject(), &w->PubTalk());
        QCOMPARE(drop->propertyName(), QByteArray("geometry"));
        QCOMPARE(drop->duration(), 500);
        const int x = w->PubTalk().x();
        QCOMPARE(drop->startValue().toRect(), QRect(QPoint(x, -20), QPoint(x - 1, -21)));
        QCOMPARE(drop->endValue().toRect(), QRect(QPoint(x, 12), QPoint(x - 1, 11)));
        QCOMPARE(w->PubTalk().GetPubTalkText(), QStringLiteral("q"));
        // The drop-in holds the strip still ...
        QVERIFY(w->PubTalk().ScrollAnimation());
        QCOMPARE(w->PubTalk().ScrollAnimation()->state(), QAbstractAnimation::Stopped);
        QCOMPARE(w->PubTalk().Label()->x(), 0);
        // ... and at its end the strip scrolls, since the notice is too wide for it.
        QTRY_COMPARE_WITH_TIMEOUT(w->PubTalk().ScrollAnimation()->state(), QAbstractAnimation::Running,
                                  10000);
        QCOMPARE(drop->state(), QAbstractAnimation::Stopped);
        QCOMPARE(w->PubTalk().ScrollAnimation()->startValue().toRect(), QRect(0, 0, 600, 18));
    }

    void helpHintOnTheFirstStartOnly()
    {
        Room first(false);
        first.outer->show();
        QVERIFY(QTest::qWaitForWindowExposed(first.outer.get()));
        QLabel *bubble = first.window->HelpLabel();
        QVERIFY(bubble->isVisible());
        QCOMPARE(bubble->pos(), QPoint(963, 33));
        QTest::mouseClick(first.Child<QWidget>(QStringLiteral("labHelpLink")), Qt::LeftButton);
        QVERIFY(!bubble->isVisible());
        QFile marker(first.UserFolder() + QStringLiteral("/RoomHelp.txt"));
        QVERIFY(marker.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(marker.readAll()),
                 QStringLiteral("有关使用Brimle技巧，请访问：") + kHelpUrl);
        QCOMPARE(first.m_desktop.CallsStartingWith(QStringLiteral("open")), QStringList{"open " + kHelpUrl});
    }

    void helpButtonTogglesTheBubble()
    {
        Room room; // the hint was seen before
        room.outer->show();
        QVERIFY(QTest::qWaitForWindowExposed(room.outer.get()));
        QLabel *bubble = room.window->HelpLabel();
        QVERIFY(!bubble->isVisible());
        auto *button = room.Child<QWidget>(QStringLiteral("btnHelp"));
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(bubble->isVisible());
        QCOMPARE(bubble->pos(), QPoint(963, 33));
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(!bubble->isVisible());
        QVERIFY(room.m_desktop.CallsStartingWith(QStringLiteral("open")).isEmpty());
    }

    void unwritableFolderOpensNothing()
    {
        Room room(false);
        // The user folder's place is taken by a file: the marker cannot be created.
        QVERIFY(QDir(room.UserFolder()).removeRecursively());
        QFile blocker(room.UserFolder());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        room.window->HideLabHelp();
        QVERIFY(room.m_desktop.CallsStartingWith(QStringLiteral("open")).isEmpty());
        QVERIFY(!room.window->HelpLabel()->isVisible());
    }

    void memberLeavesOnlyWhenConfirmed_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("requests");
        QTest::newRow("OK") << 1 << 1;
        QTest::newRow("Cancel") << 0 << 0;
    }
    void memberLeavesOnlyWhenConfirmed()
    {
        QFETCH(int, answer);
        QFETCH(int, requests);
        Room room;
        room.runner.answer = answer;
        room.window->MenuAction(MainWindow::kExitRoom)->trigger();
        QCOMPARE(room.runner.prompts, QStringList{"提示|您确定退出当前群！|0"});
        QTRY_COMPARE(RequestsOf(room.brimle, 68).size(), requests);
        QCOMPARE(RequestsOf(room.brimle, 68).size(), requests);
        QVERIFY(!room.window->ExitRoomDlg());
    }

    void hostGetsTheExitDialogOnce()
    {
        Room room(true, QStringLiteral("公告"), 0);
        room.window->ExitRoom();
        QCOMPARE(room.runner.prompts,
                 QStringList{"提示|您当前无法退出群，如需退出，请转让当前群,然后退出本群！|0"});
        QPointer<CExitRoomDlg> dialog = room.window->ExitRoomDlg();
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QVERIFY(!dialog->parent());
        dialog->hide();
        room.window->ExitRoom(); // confirmed again: the same dialog comes back
        QCOMPARE(room.window->ExitRoomDlg(), dialog.data());
        QVERIFY(dialog->isVisible());
        QCOMPARE(room.window->findChildren<CExitRoomDlg *>().size(), 0);
        QVERIFY(RequestsOf(room.brimle, 68).isEmpty());

        emit dialog->DissMyRoom(int(kRoom));
        QTRY_COMPARE(RequestsOf(room.brimle, 76).size(), 1);
        BMQ_CommonReq_PRO_MSG dissolve;
        const QByteArray body = RequestsOf(room.brimle, 76).first().Body();
        QVERIFY(dissolve.ParseFromArray(body.constData(), body.size()));
        QCOMPARE(dissolve.roomid(), kRoom);
        QCOMPARE(QString::fromStdString(dissolve.zqid()), kOwn);

        emit dialog->CloseDlg();
        QVERIFY(!room.window->ExitRoomDlg());
        QTRY_VERIFY(!dialog);    // deleted once, after its own signal returned
        room.window->ExitRoom(); // a fresh one after the old went
        QVERIFY(room.window->ExitRoomDlg());
    }

    void hostHandsOverThroughTheInformationDialog()
    {
        Room room(true, QStringLiteral("公告"), 0);
        room.window->ExitRoom();
        emit room.window->ExitRoomDlg()->AssignmentMyRoom(int(kRoom));
        room.window->MenuAction(MainWindow::kTranRoom)->trigger();
        QCOMPARE(room.runner.dialogs,
                 (QStringList{"CSetRoomInfoDlg mode 1 page 1", "CSetRoomInfoDlg mode 1 page 1"}));
    }

    void unknownMemberHasDefaultRecord()
    {
        Room room;
        const CRoomUserBaseInfo user = room.window->GetRoomUserInfo(QStringLiteral("424242"));
        QVERIFY(user.userId.isEmpty() && user.roomCard.isEmpty());
        QCOMPARE(user.role, 2);
        QCOMPARE(user.onlineState, 2);
        QCOMPARE(user.cardModCond, 2);
        QCOMPARE(user.spareNumber2, 2);
    }

    void withoutTheLogicObjectTheMemberDataIsEmpty()
    {
        Room room;
        MainWindow *w = room.window;
        CRoomUserBaseInfo user = CRoomUserBaseInfo::Of(QStringLiteral("555"));
        user.onlineState = 0;
        w->SaveRoomUserIdToMainHash(user, true);
        w->AddRoomUser(user);
        QCOMPARE(w->GetOnlineUserNum(), 1);
        QCOMPARE(w->GetAllUserNum(), 1);

        CRoomUserBaseInfo manager = user;
        manager.role = 1;
        w->ManagerTeam()->GetBll()->AddTeamUser(QStringLiteral("555"), manager);
        w->ManagerTeam()->LoadTeamListToUI();
        delete w->GetBll(); // as when the window's children are deleted, the logic object first
        QCOMPARE(w->GetOnlineUserNum(), 0);
        QCOMPARE(w->GetAllUserNum(), 0);
        QVERIFY(w->GetRoomUserHash()->isEmpty());
        QCOMPARE(w->GetRoomUserInfo(QStringLiteral("555")).role, 2);
        w->RefreshMemberPanels();
        // A state change still reaches both panels; the counter reads the empty counts.
        w->UpdateUserState(QStringLiteral("555"), 2);
        QCOMPARE(w->ManagerTeam()->GetBll()->GetTeamUser(QStringLiteral("555")).onlineState, 2);
        QCOMPARE(
            w->UsersList()->RowItem(QStringLiteral("555"))->data(CRoomUsersListWidget::kStateRole).toInt(),
            2);
        QCOMPARE(w->UsersList()->CounterText(), QStringLiteral("(0/1)"));
    }

    void roleChangeOfAnotherKeepsOwnManagerSend_data()
    {
        QTest::addColumn<int>("ownRole");
        QTest::addColumn<bool>("managerSend");
        QTest::newRow("manager") << 1 << true;
        QTest::newRow("member") << 2 << false;
    }
    void roleChangeOfAnotherKeepsOwnManagerSend()
    {
        QFETCH(int, ownRole);
        QFETCH(bool, managerSend);
        Room room;
        room.window->SetOwnRole(ownRole);
        QCOMPARE(room.window->RoomChat()->ManagerSendVisible(), managerSend);
        // The video panel's set buttons follow the own role, which another's change leaves.
        room.window->FlashVideo()->PlayCurFlash();
        room.window->UpdateUserRoleUI(QStringLiteral("777"), ownRole == 2 ? 1 : 2);
        QCOMPARE(room.window->RoomChat()->ManagerSendVisible(), managerSend);
        QCOMPARE(room.window->FlashVideo()->findChild<QPushButton *>("pBtnSetFlash")->isHidden(),
                 !managerSend);
    }

    void ownRoleLearnedAfterTheVideoStartedSetsItsButtons_data()
    {
        QTest::addColumn<int>("startRole");
        QTest::addColumn<int>("ownRole");
        QTest::addColumn<bool>("setButtons");
        QTest::newRow("member, then host") << 2 << 0 << true;
        QTest::newRow("host, then member") << 0 << 2 << false;
    }
    void ownRoleLearnedAfterTheVideoStartedSetsItsButtons()
    {
        QFETCH(int, startRole);
        QFETCH(int, ownRole);
        QFETCH(bool, setButtons);
        // The room's video may start before the team list tells the own role.
        Room room(true, QStringLiteral("公告"), startRole);
        room.window->FlashVideo()->PlayCurFlash();
        auto *setFlash = room.window->FlashVideo()->findChild<QPushButton *>("pBtnSetFlash");
        QVERIFY(setFlash);
        QCOMPARE(setFlash->isHidden(), setButtons);
        room.window->SetOwnRole(ownRole);
        QCOMPARE(setFlash->isHidden(), !setButtons);
    }

    void removedMemberLeavesEveryPanel()
    {
        Room room;
        MainWindow *w = room.window;
        CRoomUserBaseInfo user = CRoomUserBaseInfo::Of(QStringLiteral("555"));
        user.onlineState = 0;
        w->SaveRoomUserIdToMainHash(user, true);
        w->AddRoomUser(user);
        QCOMPARE(w->GetOnlineUserNum(), 1);
        QCOMPARE(w->UsersList()->RowIds(), QStringList{"555"});
        CRoomUserBaseInfo manager = user;
        manager.role = 1;
        w->ManagerTeam()->GetBll()->AddTeamUser(QStringLiteral("555"), manager);
        w->ManagerTeam()->LoadTeamListToUI();
        QCOMPARE(w->ManagerTeam()->RowIds(), QStringList{"555"});
        {
            CapturedLog::Scope log;
            w->RemoveCurUserFromUI(QStringLiteral("555"));
            QVERIFY(log.Contains(QStringLiteral("CModRoomInfoDlg prt is null")));
        }
        QVERIFY(w->GetRoomUserInfo(QStringLiteral("555")).userId.isEmpty());
        QCOMPARE(w->GetOnlineUserNum(), 0);
        QCOMPARE(w->GetAllUserNum(), 0);
        QVERIFY(w->UsersList()->RowIds().isEmpty());
        QVERIFY(w->ManagerTeam()->RowIds().isEmpty());
        QCOMPARE(w->UsersList()->CounterText(), QStringLiteral("(0/1)"));
    }

    void openDialogsAreReachedWhileTheyLive()
    {
        Room room;
        MainWindow *w = room.window;
        for (const char *id : {"555", "556"})
            w->SaveRoomUserInfoToMainHash(QLatin1String(id), CRoomUserBaseInfo::Of(QLatin1String(id)), true);
        auto *dialog = new CSetRoomInfoDlg(2); // opens on its member page with both rows
        w->InsertOpenDlg(MainWindow::kDlgRoomInfo, dialog);
        QCOMPARE(dialog->MemberItems().size(), 2);
        w->RemoveCurUserFromUI(QStringLiteral("555"));
        w->AlterRoomUserCardResp(QStringLiteral("556"), QStringLiteral("老王"), QString());
        QCOMPARE(dialog->MemberItems().keys(), QStringList{"556"});
        QCOMPARE(dialog->MemberRows().value(QStringLiteral("556"))->findChild<QLabel *>("pLabCard")->text(),
                 QStringLiteral("老王"));
        delete dialog; // gone: it takes itself out of the window's table
        CapturedLog::Scope log;
        w->RemoveCurUserFromUI(QStringLiteral("555"));
        w->AlterRoomUserCardResp(QStringLiteral("556"), QStringLiteral("老王"), QString());
        w->HostTransferred(kOwn, QStringLiteral("556"));
        QVERIFY(log.Contains(QStringLiteral("CModRoomInfoDlg prt is null")));
        QVERIFY(log.Contains(QStringLiteral("CSetRoomInfoDlg prt is null")));
        QVERIFY(!w->OpenDlg(MainWindow::kDlgRoomInfo));
    }

    void registersItsPanelsForTheRest()
    {
        Room room;
        QCOMPARE(g_UiPointers.pMainWindow, room.window);
        QCOMPARE(g_UiPointers.pRoomChatWidget, room.window->RoomChat());
        QCOMPARE(g_UiPointers.pMagicFaceWidget, room.window->MagicFace());
        QCOMPARE(g_UiPointers.pZqBrimle, room.outer.get());
        room.outer.reset();
        QVERIFY(!g_UiPointers.pMainWindow && !g_UiPointers.pRoomChatWidget && !g_UiPointers.pZqBrimle);
    }
};

QTEST_MAIN(TestRoomWindow)
#include "tst_roomwindow.moc"
