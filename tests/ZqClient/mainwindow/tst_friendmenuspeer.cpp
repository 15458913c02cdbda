// The friend menus' requests over the real login link: the client logs in
// through its login window against the loopback servers, gets its groups
// and friends from them, and the IM peer reads what each command sent,
// field by field from the decrypted body.
#include "../login/loginrecoveryfixture.h"

#include "lereader.h"
#include "noticerecorder.h"
#include "window/dialogwatch.h"

#include "WidgetKit/noticedialog.h"
#include "chat/delfrienddialog.h"
#include "core/friend.h"
#include "mainwindow/qtreewidgetown.h"

#include <QtTest>

#include <memory>

namespace {

QByteArray Text(const QByteArray &body, int offset, int width)
{
    const QByteArray field = body.mid(offset, width);
    const int zero = field.indexOf('\0');
    return zero < 0 ? field : field.left(zero);
}

} // namespace

class TestFriendMenusPeer : public QObject, protected LoginRecoveryFixture
{
    Q_OBJECT

private slots:
    void initTestCase() { InitTestCase(); }
    void init() { Init(); }
    void cleanup() { Cleanup(); }

    void commandsReachTheImPeer()
    {
        NoticeRecorder notices;
        m_auth->SetGroups(
            {{1, QStringLiteral("朋友")}, {8, QStringLiteral("同事")}, {9, QStringLiteral("空组")}});
        // Friends 0 and 3 in group 1, 1 in group 8, 2 in group 9 (by index modulo the groups).
        m_auth->SetFriends(4, 4);
        auto window = LogInToMainWindow();
        QVERIFY(window);
        QTRY_VERIFY_WITH_TIMEOUT(!m_im->Logins().isEmpty(), 10000);
        QTreeWidgetOwn *tree = window->FriendTree();
        QTRY_COMPARE_WITH_TIMEOUT(tree->FriendRowCount(), 4, 10000);
        const int listVersion = m_config->GetFriendListVer();

        // Delete a friend of group 9, with the check box.
        QString doomed;
        for (Friend *buddy : window->GetFriendListMap())
            if (buddy->getGroupId() == 9)
                doomed = buddy->getBascInfo()->GetZqId();
        QVERIFY(!doomed.isEmpty());
        tree->SetCurrentMenuItem(tree->GetFriendRow(doomed));
        QVERIFY(RunHandlerExec<DelFriendDialog>([&] { tree->RightMenuDelFriend(); },
                                                [](DelFriendDialog *dialog) {
                                                    dialog->SetChecked(true);
                                                    dialog->accept();
                                                }));
        QTRY_COMPARE_WITH_TIMEOUT(m_im->MessagesWithCommand(17).size(), 1, 10000);
        QByteArray body = m_im->MessagesWithCommand(17).first().plainBody;
        QVERIFY2(body.size() == 25 || body.size() == 26, QByteArray::number(body.size()));
        QCOMPARE(Text(body, 0, 12), QByteArray(kId));
        QCOMPARE(Text(body, 12, 12), doomed.toUtf8());
        QCOMPARE(int(body.at(24)), 1);
        QVERIFY(!window->GetFriendById(doomed));
        QCOMPARE(m_config->GetFriendListVer(), listVersion + 1);

        // Group 9 is empty now: deleting it sends 26.
        tree->SetCurrentMenuItem(tree->GetGroupRow(9));
        QVERIFY(RunHandlerExec<NoticeDialog>([&] { tree->rightMenuDelGroup(); },
                                             [](NoticeDialog *dialog) { dialog->done(1); }));
        QTRY_COMPARE_WITH_TIMEOUT(m_im->MessagesWithCommand(26).size(), 1, 10000);
        body = m_im->MessagesWithCommand(26).first().plainBody;
        QCOMPARE(Text(body, 0, 12), QByteArray(kId));
        QCOMPARE(LeReader(body, 12).u16(), quint16(9));

        // Move a friend of group 1 to group 8: 20 with the old and the new group.
        QString moved;
        for (Friend *buddy : window->GetFriendListMap())
            if (buddy->getGroupId() == 1)
                moved = buddy->getBascInfo()->GetZqId();
        tree->SetCurrentMenuItem(tree->GetFriendRow(moved));
        tree->BuildMoveGroupActions(1);
        QCOMPARE(tree->MoveGroupActions().size(), 1);
        tree->rightMenuMoveFriendGroup(tree->MoveGroupActions().first());
        QTRY_COMPARE_WITH_TIMEOUT(m_im->MessagesWithCommand(20).size(), 1, 10000);
        body = m_im->MessagesWithCommand(20).first().plainBody;
        QCOMPARE(Text(body, 12, 12), moved.toUtf8());
        // The login link carries the two groups as u32 at 24 and 28.
        QCOMPARE(body.size(), 32);
        QCOMPARE(LeReader(body, 24).u32(), 1u);
        QCOMPARE(LeReader(body, 28).u32(), 8u);
        QCOMPARE(tree->GetFriendRow(moved)->parent(), tree->GetGroupRow(8));

        // The profile: 11 with the friend's id.
        tree->SetCurrentMenuItem(tree->GetFriendRow(moved));
        tree->showFriendInfo();
        QTRY_COMPARE_WITH_TIMEOUT(m_im->MessagesWithCommand(11).size(), 1, 10000);
        body = m_im->MessagesWithCommand(11).first().plainBody;
        QCOMPARE(Text(body, 12, 12), moved.toUtf8());
        QCOMPARE(notices.Texts(), QStringList{});
    }
};

QTEST_MAIN(TestFriendMenusPeer)

#include "tst_friendmenuspeer.moc"
