#include "ui/cflashwinvideowidget.h"
#include "ui/czqbrimle.h"
#include "ui/ipromptrunner.h"
#include "ui/cmylabeltype.h"
#include "ui/cmylistwidgetitem.h"
#include "ui/croominfowidget.h"
#include "ui/croommanagerteamwidget.h"
#include "ui/mainwindow.h"
#include "ui/uipointers.h"

#include "core/cflashwinvideobll.h"
#include "core/czqbrimlebll.h"
#include "core/zqroombaseinfo.h"

#include "BrimleServerMsg.pro.pb.h"
#include "recordingdesktopplatform.h"
#include "recordingroomlink.h"
#include "recordingwinmsgendpoint.h"

#include <QApplication>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QListWidgetItem>
#include <QtTest>

#include <memory>

namespace {

// Gives the 21 start strings in the order the window expects them. The tests rely on the own id
// 100200300 at the first place, the room id 8001 at the second and the room name at the fifth.
QStringList StartArguments(const QString &roomName)
{
    return {"100200300", "8001", "10.0.0.5", "9000", roomName,   "7",    "公告",
            "2",         "0",    "0",        "0",    "12",       "小明", "0",
            "3",         "0",    "10.0.0.6", "9100", "10.0.0.7", "9200", "0"};
}

// Answers each prompt at once with 1, so no modal dialog holds up a test. Each prompt is kept as
// title|text|kind, for instance "提示|您已被老王设置为管理员|6".
class RecordingPrompts : public IPromptRunner
{
public:
    QStringList shown;
    int ShowPrompt(const QString &title, const QString &text, int kind) override
    {
        shown << QStringLiteral("%1|%2|%3").arg(title, text).arg(kind);
        return 1;
    }
};

/** The room logic's links as recording stand-ins, so no window test reaches a network. */
struct RecordingLinks
{
    // Not owned here. Both pointers are filled through the addresses handed to the factories in
    // Links(), so they stay null until then.
    RecordingTarnelLink *tarnel = nullptr;
    RecordingBrimleLink *brimle = nullptr;
    RecordingWinMsgEndpoint endpoint;

    BrimleBllLinks Links()
    {
        BrimleBllLinks links;
        links.tarnel = RecordingTarnelLink::Factory(&tarnel);
        links.brimle = RecordingBrimleLink::Factory(&brimle);
        // The endpoint is passed by address, so this object has to outlive the window that uses
        // it.
        links.clientEndpoint = &endpoint;
        return links;
    }

    /** The states of the user-state requests (77) the Brimle link got. */
    QList<int> UserStates() const
    {
        QList<int> states;
        // Without a link there were no requests, so the answer is an empty list rather than a null
        // access.
        if (!brimle)
            return states;
        for (const RoomMessageView &request : brimle->Requests()) {
            BMQ_ChangeUserStatusReq_PRO_MSG body;
            // Kept in a local so that the pointer and the size given to the parser belong to one
            // living array.
            const QByteArray bytes = request.Body();
            if (request.MsgId() == 77 && body.ParseFromArray(bytes.constData(), bytes.size()))
                states << int(body.stauts());
        }
        return states;
    }
};

} // namespace

class TestCZqBrimle : public QObject
{
    Q_OBJECT
private:
    // One recorder serves all tests of the class, which is why init() empties its call list;
    // attentionOnlyWhenInactive counts from zero.
    RecordingDesktopPlatform m_desktop;
    std::unique_ptr<RecordingLinks> m_links;

private slots:
    void init()
    {
        m_desktop.calls.clear();
        DesktopPlatform::SetCurrent(&m_desktop);
        m_links = std::make_unique<RecordingLinks>();
    }
    void cleanup()
    {
        // The test's local window has been destroyed by now, so the links and the endpoint it
        // pointed to can be dropped.
        DesktopPlatform::SetCurrent(nullptr);
        m_links.reset();
    }

    // The rows show two rules for the title: "b0" in a room name is displayed as a quote mark, and
    // an empty name is replaced by the room id 8001.
    void titledFixedWindow_data()
    {
        QTest::addColumn<QString>("roomName");
        QTest::addColumn<QString>("title");
        QTest::newRow("name") << "彩票之家"
                              << "彩票之家";
        QTest::newRow("quote") << "我的b0群b0"
                               << "我的\"群\"";
        QTest::newRow("empty name gives the id") << ""
                                                 << "8001";
    }
    void titledFixedWindow()
    {
        QFETCH(QString, roomName);
        QFETCH(QString, title);
        // Declared before the window, as info and prompts are in the other tests, so that they are
        // destroyed after the window that refers to them.
        ZqRoomBaseInfo info;
        RecordingPrompts prompts;
        CZqBrimle window(StartArguments(roomName), info, prompts, m_links->Links());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.size(), QSize(1100, 760));
        // Equal minimum and maximum sizes are what keep the user from resizing the window.
        QCOMPARE(window.minimumSize(), QSize(1100, 760));
        QCOMPARE(window.maximumSize(), QSize(1100, 760));
        QCOMPARE(window.windowTitle(), title);
        QCOMPARE(window.windowIconText(), title);
        QVERIFY(window.GetMainWindow());
        QCOMPARE(window.GetMainWindow()->parentWidget(), &window);
        // The global pointers have to name this very window and its child, since other widgets can
        // reach them through g_UiPointers.
        QCOMPARE(g_UiPointers.pMainWindow, window.GetMainWindow());
        QCOMPARE(g_UiPointers.pZqBrimle, &window);
        QCOMPARE(info.GetRoomId(), 8001);
        QCOMPARE(window.GetMainWindow()->geometry(), QRect(0, 0, 1100, 760)); // the room window fills it
    }

    // Delivers a base-info answer (4146) as the server would and follows it to the title, the icon
    // and the name label's tooltip. The start name "a" makes sure the new title can come from the
    // answer alone.
    void baseInfoNamesAndIconsTheWindow()
    {
        ZqRoomBaseInfo info;
        RecordingPrompts prompts;
        CZqBrimle window(StartArguments(QStringLiteral("a")), info, prompts, m_links->Links());
        BMQ_GetBrimleBaseInfoResp_PRO_MSG answer;
        answer.set_result(E_OPER_SUCCESS_PRO);
        answer.mutable_info()->set_roomid(8001);
        answer.mutable_info()->set_name("新的群名");
        answer.mutable_info()->set_picture_id(3);
        const std::string bytes = answer.SerializeAsString();
        m_links->brimle->Deliver(0, RoomAnswer(4146, 0, QByteArray::fromStdString(bytes)));
        // The message is handled through the event loop, so the title is polled; once it is there
        // the remaining values are compared directly.
        QTRY_COMPARE(window.windowTitle(), QStringLiteral("新的群名"));
        QCOMPARE(window.windowIconText(), QStringLiteral("新的群名"));
        QCOMPARE(window.windowIcon().availableSizes(), QList<QSize>{QSize(36, 36)});
        QCOMPARE(window.GetMainWindow()->RoomInfo()->NameLabel()->toolTip(), QStringLiteral("新的群名"));
        // The icon is the room picture inside a white border of 2 pixels.
        const QImage icon = window.windowIcon().pixmap(36, 36).toImage();
        // Row 1 at mid-width lies in the two border rows 0 and 1, hence white. Pixel (0, 0) is
        // transparent, so the border leaves the corner free.
        QCOMPARE(icon.pixelColor(18, 1), QColor(Qt::white));
        QCOMPARE(icon.pixelColor(0, 0).alpha(), 0);
    }

    // A QDialog normally rejects on Escape and lets Enter press a default button. Here neither may
    // close the room, and the empty state list shows that no offline request went out either.
    void escapeAndEnterDoNothing()
    {
        ZqRoomBaseInfo info;
        RecordingPrompts prompts;
        CZqBrimle window(StartArguments(QStringLiteral("a")), info, prompts, m_links->Links());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy rejected(&window, &QDialog::rejected);
        QSignalSpy accepted(&window, &QDialog::accepted);
        for (int key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter})
            QTest::keyClick(&window, Qt::Key(key));
        QVERIFY(window.isVisible());
        QCOMPARE(rejected.count(), 0);
        QCOMPARE(accepted.count(), 0);
        QVERIFY(m_links->UserStates().isEmpty());
    }

    // Alt+O switches the video log on and Alt+P switches it off. With Ctrl held as well, Alt+O has
    // no effect, and a plain O leaves a running log on.
    void altKeysGoToTheVideoPanel()
    {
        ZqRoomBaseInfo info;
        RecordingPrompts prompts;
        CZqBrimle window(StartArguments(QStringLiteral("a")), info, prompts, m_links->Links());
        window.show();
        auto press = [&window](int key, Qt::KeyboardModifiers modifiers) {
            QKeyEvent event(QEvent::KeyPress, key, modifiers);
            // Sent straight to the window and handled before the call returns, so neither keyboard
            // focus nor an exposed window is needed.
            QApplication::sendEvent(&window, &event);
        };
        auto logging = [&window] {
            return window.GetMainWindow()->FlashVideo()->GetBll()->GetFlashInfo().LogEnabled;
        };
        press(Qt::Key_O, Qt::AltModifier);
        QVERIFY(logging());
        press(Qt::Key_P, Qt::AltModifier);
        QVERIFY(!logging());
        press(Qt::Key_O, Qt::AltModifier | Qt::ControlModifier);
        QVERIFY(!logging());
        press(Qt::Key_O, Qt::AltModifier);
        press(Qt::Key_O, Qt::NoModifier);
        QVERIFY(logging());
    }

    void minimiseAndRestore()
    {
        ZqRoomBaseInfo info;
        RecordingPrompts prompts;
        CZqBrimle window(StartArguments(QStringLiteral("a")), info, prompts, m_links->Links());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Emitted from outside in place of a click on the main window's minimise button; the top
        // window has to be connected to it.
        emit window.GetMainWindow()->MinClient();
        QTRY_VERIFY(window.windowState() & Qt::WindowMinimized);
        // The taskbar restores the window by changing its state back.
        window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
        QTRY_VERIFY(!(window.windowState() & Qt::WindowMinimized));
        QVERIFY(window.isVisible());
        QCOMPARE(window.size(), QSize(1100, 760));
    }

    // The taskbar may flash once the user is looking at another window, but not while this one is
    // active. The count therefore goes from 0 to 1 over two equal calls.
    void attentionOnlyWhenInactive()
    {
        ZqRoomBaseInfo info;
        RecordingPrompts prompts;
        CZqBrimle window(StartArguments(QStringLiteral("a")), info, prompts, m_links->Links());
        window.show();
        QApplication::setActiveWindow(&window);
        QTRY_VERIFY(window.isActiveWindow());
        window.FlashTaskBar();
        QCOMPARE(m_desktop.CallsStartingWith(QStringLiteral("flash")).size(), 0);

        QWidget other;
        other.show();
        // A second top-level window takes the activation away, which leaves the tested one visible
        // but inactive.
        QApplication::setActiveWindow(&other);
        QTRY_VERIFY(!window.isActiveWindow());
        window.FlashTaskBar();
        QCOMPARE(m_desktop.CallsStartingWith(QStringLiteral("flash")).size(), 1);
    }

    void closeGoesOfflineAndEndsTheLoop()
    {
        ZqRoomBaseInfo info;
        RecordingPrompts prompts;
        CZqBrimle window(StartArguments(QStringLiteral("a")), info, prompts, m_links->Links());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The close button of the main window ends the running event loop.
        QTimer::singleShot(0, window.GetMainWindow(), &ZqBrimle::MainWindow::CloseClient);
        // If the close does not end the loop, exec() returns 7 after five seconds and the
        // comparison with 0 fails.
        QTimer::singleShot(5000, [] { QCoreApplication::exit(7); }); // never hang
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(!window.isVisible());
        // Exactly one state request with value 2 went out; a second one from another close handler
        // would make the list longer.
        QCOMPARE(m_links->UserStates(), QList<int>{2});
    }

    // Closing through the window itself has to do the same as the close button: hide the window
    // and send the offline state 2 once.
    void windowCloseTakesTheExitPath()
    {
        ZqRoomBaseInfo info;
        RecordingPrompts prompts;
        CZqBrimle window(StartArguments(QStringLiteral("a")), info, prompts, m_links->Links());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.close();
        QVERIFY(!window.isVisible());
        QCOMPARE(m_links->UserStates(), QList<int>{2});
    }

    // A prompt is expected when the target is exactly the own id 100200300. Its text names the
    // acting user by card, or by id 555 when the card is empty, and the room by name, or by 8001
    // when that is empty. The last row's target has a trailing space and so counts as another
    // user. The team row is expected in each case.
    void roleNotices_data()
    {
        QTest::addColumn<QString>("roomName");
        QTest::addColumn<QString>("card");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QStringList>("prompts");
        QTest::addColumn<QString>("teamRow"); // the id the manager team shows with the role
        QTest::newRow("made host") << "彩票之家"
                                   << "老王" << 0 << "100200300"
                                   << QStringList{"提示|老王已将群彩票之家(8001)转让给您！|6"} << "100200300";
        QTest::newRow("made host, no room name")
            << ""
            << "" << 0 << "100200300" << QStringList{"提示|555已将群8001(8001)转让给您！|6"} << "100200300";
        QTest::newRow("made manager")
            << "彩票之家"
            << "老王" << 1 << "100200300" << QStringList{"提示|您已被老王设置为管理员|6"} << "100200300";
        QTest::newRow("someone else") << "彩票之家"
                                      << "老王" << 1 << "777" << QStringList() << "777";
        QTest::newRow("case matters") << "彩票之家"
                                      << "老王" << 0 << "100200300 " << QStringList() << "100200300 ";
    }
    void roleNotices()
    {
        QFETCH(QString, roomName);
        QFETCH(QString, card);
        QFETCH(int, role);
        QFETCH(QString, target);
        QFETCH(QStringList, prompts);
        QFETCH(QString, teamRow);
        ZqRoomBaseInfo info;
        RecordingPrompts recorder;
        CZqBrimle window(StartArguments(roomName), info, recorder, m_links->Links());
        // The acting user has to be known first, because the prompt takes the card from the main
        // window's member table.
        window.GetMainWindow()->SaveRoomUserInfoToMainHash(
            QStringLiteral("555"), CRoomUserBaseInfo::Of(QStringLiteral("555"), card), true);
        window.UpdateUICurUserRoleNotify(QStringLiteral("555"), role, target, QStringLiteral("管理员"));
        QCOMPARE(recorder.shown, prompts);
        CMyListWidgetItem *row = window.GetMainWindow()->ManagerTeam()->Row(teamRow);
        // Leaves the test on a missing row before the next line dereferences it, and prints the
        // ids that are there.
        QVERIFY2(row, qPrintable(window.GetMainWindow()->ManagerTeam()->RowIds().join(QLatin1Char('|'))));
        QCOMPARE(row->GetListItem()->data(CMyListWidgetItem::kDataRole).toInt(), role);
    }

    // The answer to the user's own role change, unlike the notice, shows no prompt. 777 first
    // becomes role 3 and then role 0, which also makes it the host id in the shared room info.
    void ownRoleAnswer()
    {
        ZqRoomBaseInfo info;
        RecordingPrompts recorder;
        CZqBrimle window(StartArguments(QStringLiteral("a")), info, recorder, m_links->Links());
        CRoomManagerTeamWidget *team = window.GetMainWindow()->ManagerTeam();
        window.UpdateUICurUserRoleResp(QStringLiteral("100200300"), 3, QStringLiteral("777"),
                                       QStringLiteral("x"));
        QVERIFY(team->Row(QStringLiteral("777")));
        QCOMPARE(team->Row(QStringLiteral("777"))->GetListItem()->data(CMyListWidgetItem::kDataRole).toInt(),
                 3);
        window.UpdateUICurUserRoleResp(QStringLiteral("100200300"), 0, QStringLiteral("777"),
                                       QStringLiteral("x"));
        QCOMPARE(team->Row(QStringLiteral("777"))->GetListItem()->data(CMyListWidgetItem::kDataRole).toInt(),
                 0);
        QCOMPARE(info.GetHostZqId(), QStringLiteral("777"));
        QVERIFY(recorder.shown.isEmpty());
    }
};

// Widgets need a full QApplication, which this main creates before running the tests.
QTEST_MAIN(TestCZqBrimle)
#include "tst_czqbrimle.moc"
