// The room chat window's commands: the room menu by role, the offline
// notices, the member manager's open modes, inviting friends, the receive
// mode with its button picture, pasting, downloaded pictures and the lottery
// tool buttons.

#include "rooms/creatroomdlg.h"
#include "rooms/roomchatdialog.h"
#include "rooms/roommemmanage.h"

#include "WidgetKit/newnoticedlg.h"
#include "WidgetKit/textgif.h"
#include "core/loginuserconfig.h"
#include "mainwindow/mainwindow.h"

#include "capturedlog.h"
#include "lewriter.h"
#include "mainwindowfixture.h"
#include "window/dialogwatch.h"
#include "window/noticerecorder.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QtTest>

#include <memory>

namespace {

// All windows in these tests are opened on this one room id.
constexpr int kRoom = 3001;

// The role is no argument of SetValue, so it is assigned afterwards. By the row names below, 0 is
// the master, 1 a manager and 2 a plain member; other numbers pass through unchecked, which the
// "role 5" row relies on.
_STROOMINFOOFUSER_RESP_ Room(int role, int recvMode = 0)
{
    _STROOMINFOOFUSER_RESP_ room;
    room.SetValue(kRoom, QStringLiteral("127.0.0.1"), 9000, QStringLiteral("彩票交流群"), recvMode, 1, 1, 0,
                  QString(), 0);
    room.nRole = role;
    return room;
}

// Records the menus instead of running them.
class Window : public RoomChatDialog
{
public:
    using RoomChatDialog::RoomChatDialog;
    // One entry per RunMenu call, in call order, so last() is the menu opened most recently.
    QList<QStringList> menus;
    // The answer RunScreenShot() gives the window; false stands for a capture that produced
    // nothing.
    bool shotTaken = false;
    int shots = 0;

protected:
    // A real popup would wait for a user. An action that owns a submenu gets ">" appended, so a
    // test can tell it from a plain entry; the submenu's own entries are not recorded here.
    void RunMenu(const QList<QAction *> &actions, const QPoint &) override
    {
        QStringList texts;
        for (QAction *a : actions)
            texts << (a->menu() ? a->text() + QStringLiteral(">") : a->text());
        menus << texts;
    }
    bool RunScreenShot() override
    {
        ++shots;
        return shotTaken;
    }
};

// The labels' texts and the widgets' tool tips (the notice's content is its page's tool tip).
QStringList Texts(QWidget *w)
{
    // The search is recursive but leaves out w itself, so a title is only found if some label
    // inside the dialog shows it.
    QStringList texts;
    for (QLabel *label : w->findChildren<QLabel *>())
        texts << label->text();
    for (QWidget *child : w->findChildren<QWidget *>())
        if (!child->toolTip().isEmpty())
            texts << child->toolTip();
    return texts;
}

// A 4147 answer: the picture's file name at 24 (256 bytes), status 12 at 313.
QByteArray Downloaded(const QString &name)
{
    // The offsets add up as 24 + 256 = 280 for the end of the name field, then 33 zero bytes to
    // 313, where the status starts.
    return LeWriter().zeros(24).text(name, 256).zeros(33).i32(12).data();
}

} // namespace

// Drives a room window through its buttons, actions and slots, then checks what came of it: menus
// recorded by Window, packets and notices held by the fixture, log lines, or the widgets
// themselves. QtTest calls init() and cleanup() around every test function and every data row, so
// packet counts start afresh for each row.
class TestRoomCommands : public QObject
{
    Q_OBJECT

private:
    // Declared before m_main so that it is destroyed after it, should a window still exist when
    // the test object goes.
    MainWindowFixture m_fx;
    std::unique_ptr<MainWindow> m_main;

    // The room is added to the main window first, then the chat window is built from an equal
    // record. The chat window receives a raw pointer to the main window, so it must be gone before
    // cleanup() resets m_main; keeping the result in a local of the test ensures that.
    std::unique_ptr<Window> Open(int role, int recvMode = 0)
    {
        MainWindowFixture::AddRooms(*m_main, {Room(role, recvMode)});
        return std::make_unique<Window>(Room(role, recvMode), m_main.get());
    }

    // Finds the button by object name, at any depth. The result is null if no button has that
    // name, and the callers use it unchecked.
    static QPushButton *Button(QWidget *w, const char *name)
    {
        return w->findChild<QPushButton *>(QLatin1String(name));
    }

    // Matches the whole text and returns the first hit, or null. The receive-mode actions can be
    // triggered this way without opening a menu, so they have to exist once the window is built.
    static QAction *RecvAction(Window &w, const QString &text)
    {
        for (QAction *a : w.findChildren<QAction *>())
            if (a->text() == text)
                return a;
        return nullptr;
    }

private slots:
    void init()
    {
        m_fx.SetUp();
        m_main = m_fx.MakeWindow();
    }

    void cleanup()
    {
        // The window goes before the fixture it was made from is torn down, the reverse of init().
        m_main.reset();
        m_fx.TearDown();
    }

    void roomMenuByRole_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<QStringList>("menu");
        // The master alone gets the hand-over entry (转让群). A manager keeps member management, and
        // a member loses that too and may only view the room data, not edit it. An empty list
        // marks a role that must be refused.
        QTest::newRow("master") << 0 << QStringList{"查看/修改群资料", "修改我的名片", "群消息设置>",
                                                    "管理成员",        "转让群",       "退出群"};
        QTest::newRow("manager") << 1
                                 << QStringList{"查看/修改群资料", "修改我的名片", "群消息设置>", "管理成员",
                                                "退出群"};
        QTest::newRow("member") << 2 << QStringList{"查看群资料", "修改我的名片", "群消息设置>", "退出群"};
        QTest::newRow("role 5") << 5 << QStringList();
    }

    void roomMenuByRole()
    {
        QFETCH(int, role);
        QFETCH(QStringList, menu);
        auto w = Open(role);
        // The capture has to be in place before the click, or the error line would be missed.
        CapturedLog::Scope captured;
        Button(w.get(), "btnTopRecvSet")->click();
        if (menu.isEmpty()) {
            // For an unknown role no menu is run at all; an empty menu would still have left an
            // entry here.
            QVERIFY(w->menus.isEmpty());
            QVERIFY(captured.Contains(QStringLiteral("iRole is Error")));
            return;
        }
        QCOMPARE(w->menus.size(), 1);
        QCOMPARE(w->menus.first(), menu);
        // The receive-mode submenu, in its order.
        Button(w.get(), "btnMidSet")->click();
        // This button opens the receive-mode entries as a menu of their own. The room menu
        // recorded before it showed them only as one entry ending in ">".
        QCOMPARE(w->menus.last(),
                 (QStringList{"自动弹出消息", "接收并提示消息", "仅显示条数", "屏蔽群消息提示"}));
    }

    void offlineNotices_data()
    {
        // The slot is invoked by name through the meta-object, so the text must match the declared
        // name exactly; a misspelt one is not caught when compiling.
        QTest::addColumn<QString>("slot");
        // An empty title means that the title is not checked for this row.
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("SeeRoomInfo") << "SeeRoomInfo"
                                     << "查看群资料"
                                     << "您当前处于离线状态，请上线后进行查看群资料操作！";
        QTest::newRow("ModSelfInfo") << "ModSelfInfo"
                                     << "修改名片"
                                     << "您当前处于离线状态，请上线后进行修改名片操作！";
        QTest::newRow("ManageUsers") << "ManageUsers"
                                     << "管理成员"
                                     << "您当前处于离线状态，请上线后进行管理成员操作！";
        QTest::newRow("AssignmentRoom") << "AssignmentRoom"
                                        << ""
                                        << "您当前处于离线状态，请上线后进行转让群操作！";
        QTest::newRow("DismissRoom") << "DismissRoom"
                                     << "退出群"
                                     << "您当前处于离线状态，不能进行退出群操作";
        QTest::newRow("CheckRoomInformation") << "CheckRoomInformation"
                                              << ""
                                              << "您当前处于离线状态，请上线后查看群资料！";
        QTest::newRow("AddMember") << "AddMember"
                                   << "邀请好友"
                                   << "您当前处于离线状态，不能邀请好友加群！";
    }

    void offlineNotices()
    {
        QFETCH(QString, slot);
        QFETCH(QString, title);
        QFETCH(QString, text);
        // Opened as master, so that a refusal comes from the offline status and not from the role.
        auto w = Open(0);
        m_fx.User().SetStatus(MainWindow::StateOffline);
        QStringList shown;
        // The second lambda gets the notice while it is open. The texts must be read before
        // done(0), which ends the dialog and lets the invoked slot return.
        QVERIFY(RunHandlerExec<NewNoticeDlg>(
            [&] { QMetaObject::invokeMethod(w.get(), slot.toLatin1().constData()); },
            [&](NewNoticeDlg *dialog) {
                shown = Texts(dialog);
                dialog->done(0);
            }));
        // On failure all the texts found are printed, joined by "|", to show what the notice
        // really said.
        QVERIFY2(shown.contains(text), qPrintable(shown.join('|')));
        if (!title.isEmpty())
            QVERIFY(shown.contains(title));
        // The notice must be the only effect: no manager or wizard is opened and neither request
        // goes out.
        QVERIFY(!w->MemberManager());
        QVERIFY(!w->InviteWizard());
        QVERIFY(m_fx.SentOf(119).isEmpty());
        QVERIFY(m_fx.SentOf(40).isEmpty());
    }

    void managerOpenModes_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("slot");
        // The value expected from UserRoleKind(), or -1 where the role must be refused; the page
        // is then not looked at. For example, "hand-over" expects kind 1 on page 1, while "manage"
        // expects kind 0 on the same page.
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("page");
        QTest::newRow("hand-over") << 0 << "AssignmentRoom" << 1 << 1;
        QTest::newRow("information") << 2 << "SeeRoomInfo" << 0 << 0;
        QTest::newRow("own card") << 2 << "ModSelfInfo" << 0 << 1;
        QTest::newRow("manage") << 1 << "ManageUsers" << 0 << 1;
        QTest::newRow("head picture") << 2 << "CheckRoomInformation" << 0 << 0;
        QTest::newRow("member manages") << 2 << "ManageUsers" << -1 << 0;
        QTest::newRow("manager hands over") << 1 << "AssignmentRoom" << -1 << 0;
    }

    void managerOpenModes()
    {
        QFETCH(int, role);
        QFETCH(QString, slot);
        QFETCH(int, mode);
        QFETCH(int, page);
        auto w = Open(role);
        CapturedLog::Scope captured;
        QMetaObject::invokeMethod(w.get(), slot.toLatin1().constData());
        if (mode < 0) {
            // A refused role leaves an error in the log, no manager and no packet 40.
            QVERIFY(!w->MemberManager());
            QVERIFY(captured.Contains(QStringLiteral("Role is Error")));
            QVERIFY(m_fx.SentOf(40).isEmpty());
            return;
        }
        QVERIFY(w->MemberManager());
        QCOMPARE(w->MemberManager()->UserRoleKind(), mode);
        QCOMPARE(w->MemberManager()->Param().page, page);
        QCOMPARE(m_fx.SentOf(40).size(), 1);
        // A second command raises the open manager; no second set of requests.
        QMetaObject::invokeMethod(w.get(), slot.toLatin1().constData());
        QCOMPARE(m_fx.SentOf(40).size(), 1);
    }

    void receiveMode()
    {
        auto w = Open(0, 0);
        auto *mid = Button(w.get(), "btnMidSet");
        // Mode 0 shows the normal picture.
        QVERIFY(mid->styleSheet().contains(QStringLiteral("normal.png")));
        // The same mode again sends nothing.
        RecvAction(*w, QStringLiteral("接收并提示消息"))->trigger();
        QVERIFY(m_fx.SentOf(96).isEmpty());
        RecvAction(*w, QStringLiteral("屏蔽群消息提示"))->trigger();
        // The mode, the picture and the icon change as soon as the action is triggered; the test
        // feeds in no answer to the request.
        QCOMPARE(w->RecvType(), 3);
        QCOMPARE(m_fx.SentOf(96).size(), 1);
        QCOMPARE(mid->styleSheet(), RoomChatDialog::MidSetStyle(3));
        QVERIFY(mid->styleSheet().contains(
            QStringLiteral("#btnMidSet{border-image: url(:/images/chatimages/Shidld.png)}")));
        // The icon marks the current mode, so it has moved from the old entry to the new one.
        QVERIFY(!RecvAction(*w, QStringLiteral("屏蔽群消息提示"))->icon().isNull());
        QVERIFY(RecvAction(*w, QStringLiteral("接收并提示消息"))->icon().isNull());
        RecvAction(*w, QStringLiteral("屏蔽群消息提示"))->trigger();
        // The count is a running total: choosing the current mode again leaves it at 1, and the
        // next real change makes it 2.
        QCOMPARE(m_fx.SentOf(96).size(), 1);
        RecvAction(*w, QStringLiteral("仅显示条数"))->trigger();
        QVERIFY(mid->styleSheet().contains(QStringLiteral("recvtype.png")));
        QCOMPARE(m_fx.SentOf(96).size(), 2);

        // A window opened with mode 3 shows the shield picture at once.
        auto shielded = Open(0, 3);
        QCOMPARE(Button(shielded.get(), "btnMidSet")->styleSheet(), RoomChatDialog::MidSetStyle(3));
    }

    void midSetStyleSheet()
    {
        // The three rules are separated by exactly 49 blanks. The sheet is compared as a whole, so
        // even a change in spacing fails here.
        const QString blanks(49, QLatin1Char(' '));
        QCOMPARE(
            RoomChatDialog::MidSetStyle(0),
            QStringLiteral("#btnMidSet{border-image: url(:/images/chatimages/normal.png)}") + blanks +
                QStringLiteral("#btnMidSet::hover{border-image: url(:/images/chatimages/normalh.png)}") +
                blanks +
                QStringLiteral("#btnMidSet::pressed{border-image: url(:/images/chatimages/normalp.png)}"));
        // Modes 1 and 2 share one set of pictures, and a number outside the menu's modes, such as
        // 7, gets the "recvtype" set as well.
        QCOMPARE(RoomChatDialog::MidSetStyle(2), RoomChatDialog::MidSetStyle(1));
        QVERIFY(RoomChatDialog::MidSetStyle(7).contains(QStringLiteral("recvtypep.png")));
    }

    void inviteFromTheWindow()
    {
        // The friend is added to the main window before the wizard is asked to pick that id.
        MainWindowFixture::AddFriends(*m_main, {{QStringLiteral("20006"), QStringLiteral("F6")}});
        auto member = Open(2);
        CapturedLog::Scope captured;
        member->AddMember();
        QVERIFY(captured.Contains(QStringLiteral("Not Admin and Not Master")));
        QVERIFY(!member->InviteWizard());

        auto w = Open(0);
        w->AddMember();
        // A QPointer, because the wizard is deleted during the test and the pointer must then turn
        // null instead of dangling.
        QPointer<CreatRoomDlg> wizard = w->InviteWizard();
        QVERIFY(wizard);
        QCOMPARE(wizard->windowTitle(), QStringLiteral("邀请好友加群"));
        QCOMPARE(wizard->InviteMode(), 1);
        w->AddMember();
        // A second command keeps the open wizard rather than making another.
        QCOMPARE(w->InviteWizard(), wizard.data());
        wizard->addFriend(QStringLiteral("20006"));
        Button(wizard, "btnOk")->click();
        QCOMPARE(m_fx.SentOf(114).size(), 1);
        QVERIFY(w->ChatView()->toPlainText().contains(
            QStringLiteral("您的好友请求已经发送成功，请等候好友验证！")));
        QVERIFY(!w->InviteWizard());
        // The window has let go of the wizard by now, but the object itself may live until the
        // event loop runs, so its end is polled for.
        QTRY_VERIFY_WITH_TIMEOUT(!wizard, 5000);
    }

    void pasting()
    {
        auto w = Open(0);
        QMimeData urls;
        urls.setUrls(
            {QUrl(QStringLiteral("file:///tmp/a.txt")), QUrl(QStringLiteral("http://example.com/"))});
        {
            // The inner scope keeps this capture to the URL case. URLs, local or web, insert
            // nothing, yet they count as a known kind of data and so log no error.
            CapturedLog::Scope captured;
            w->textBorsewrInsertData(&urls);
            QVERIFY(w->Input()->toPlainText().isEmpty());
            QVERIFY(!captured.Contains(QStringLiteral("sourceData is Unknow")));
        }
        QMimeData html;
        html.setHtml(QStringLiteral("<p>看<img src=\"http://evil.example/x.png\"/>图</p>"));
        // Makes sure that HTML is the only form on offer, so the text found below must come from
        // the HTML branch.
        html.removeFormat(QStringLiteral("text/plain"));
        w->textBorsewrInsertData(&html);
        QVERIFY(w->Input()->toPlainText().contains(QStringLiteral("看")));
        // The words around the picture are kept while the remote picture is dropped.
        QVERIFY(!w->Input()->toHtml().contains(QStringLiteral("evil.example")));
        w->Input()->clear();
        QMimeData text;
        text.setText(QStringLiteral("<b>不是标记</b>"));
        w->textBorsewrInsertData(&text);
        // Plain text goes in literally. Had it been read as HTML, the b tags would be missing from
        // the plain text.
        QCOMPARE(w->Input()->toPlainText(), QStringLiteral("<b>不是标记</b>"));
    }

    void downloadedPicture()
    {
        auto w = Open(0);
        const QString folder = m_fx.UserPath(QStringLiteral("Images"));
        // The window looks for downloaded pictures in this configured folder, so it is set before
        // the first answer arrives.
        m_fx.Config().SetClientImagePath(folder);
        QVERIFY(QDir().mkpath(folder));
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(QDir(folder).filePath(QStringLiteral("p1.png"))));

        w->InsertDownloadedPicture(Downloaded(QStringLiteral("p1.png")));
        QVERIFY(w->Input()->toHtml().contains(QDir(folder).filePath(QStringLiteral("p1.png"))));
        // The input is cleared between cases, so that a later check cannot match an earlier
        // picture.
        w->Input()->clear();
        // A missing file still appends a picture, with an empty source.
        w->InsertDownloadedPicture(Downloaded(QStringLiteral("gone.png")));
        QVERIFY(w->Input()->toHtml().contains(QStringLiteral("<img src=\"\"")));
        w->Input()->clear();
        // A name with a folder is not followed out of the picture folder.
        QFile outside(m_fx.UserPath(QStringLiteral("outside.png")));
        // The file really exists one level above the picture folder, where "../outside.png" would
        // lead. The refusal is therefore due to the name and not to a missing file.
        QVERIFY(image.save(outside.fileName()));
        CapturedLog::Scope captured;
        w->InsertDownloadedPicture(Downloaded(QStringLiteral("../outside.png")));
        QVERIFY(captured.Contains(QStringLiteral("no plain file name")));
        QVERIFY(!w->Input()->toHtml().contains(QStringLiteral("outside.png")));
        w->Input()->clear();
        // Quotes in a name stay in the source: they cannot end it and add attributes of their own.
        const QString quoted = QStringLiteral("a' width='300' onerror='b.png");
        QVERIFY(image.save(QDir(folder).filePath(quoted), "PNG"));
        w->InsertDownloadedPicture(Downloaded(quoted));
        QStringList sources;
        // The document's fragments are walked because they hold the picture as it was parsed. If
        // the first quote had ended the source, the name would stop at "a" and width 300 would
        // show up as an ImageWidth property.
        for (QTextBlock block = w->Input()->document()->begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().isImageFormat()) {
                    const QTextImageFormat picture = it.fragment().charFormat().toImageFormat();
                    sources << picture.name();
                    QVERIFY(!picture.hasProperty(QTextFormat::ImageWidth));
                }
        // Comparing the whole list also proves that exactly one picture was inserted.
        QCOMPARE(sources, QStringList{QDir(folder).filePath(quoted)});
    }

    void screenShot()
    {
        auto w = Open(0);
        Button(w.get(), "btnScreenShot")->click();
        QCOMPARE(w->shots, 1);
        // RunScreenShot() returned false, so nothing may be pasted into the input.
        QVERIFY(w->Input()->toPlainText().isEmpty());
    }

    void toolButtons()
    {
        auto w = Open(0);
        NoticeRecorder recorder;
        // Notices and started programs are summed because the outcome depends on whether the
        // program is present; either way a click adds one.
        const int before = m_fx.notices.size() + m_fx.processCalls.size();
        Button(w.get(), "btnkillNum")->click();
        Button(w.get(), "btnmoreIn")->click();
        // Each reached the main window: it started the program or said it is missing.
        QCOMPARE(m_fx.notices.size() + m_fx.processCalls.size(), before + 2);
        Button(w.get(), "btnCalcNum")->click();
        Button(w.get(), "btnhistoryOrder")->click();
        // The list is compared whole, so it also shows that the first two buttons left nothing in
        // this recorder; their notices are counted in the fixture.
        QCOMPARE(recorder.Texts(), (QStringList{"该功能即将上线，敬请期待！", "该功能即将上线，敬请期待！"}));
        Button(w.get(), "btnFileTrans")->click();
        // The file transfer button adds no notice, so the count stays at 2.
        QCOMPARE(recorder.Texts().size(), 2);
    }
};

// The Q_OBJECT class is defined in this source file, so its moc output is included at the end,
// after the class.
QTEST_MAIN(TestRoomCommands)
#include "tst_roomcommands.moc"
