// The invitation page of the room wizard: the friend tree without the room's
// members, the chosen list and its counter, the friend search, and request
// 114 (checked against bytes built field by field here).

#include "rooms/creatroomdlg.h"
#include "rooms/roomchatdialog.h"

#include "core/friend.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/qtreewidgetown.h"
#include "search/showsearchcontent.h"

#include "lewriter.h"
#include "mailboxbytes.h"
#include "mainwindowfixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {

// Room() uses this id, Invite() hands it to the dialog and Notify() expects it in the request, so
// a mismatch anywhere shows up in the byte comparison.
constexpr int kRoom = 3001;
using Spec = MainWindowFixture::FriendSpec;

// The same record goes into the main window's room list and into the chat dialog, so both describe
// one room.
_STROOMINFOOFUSER_RESP_ Room()
{
    _STROOMINFOOFUSER_RESP_ room;
    room.SetValue(kRoom, QStringLiteral("127.0.0.1"), 9000, QStringLiteral("彩票交流群"), 0, 1, 1, 0,
                  QString(), 0);
    room.nRole = 0;
    return room;
}

// Request 114 as the login link carries it: 192 bytes and 12 per invitee.
QByteArray Notify(const QString &roomName, const QStringList &ids)
{
    // The fixed part adds up as 12 + 4 + 32 + 4 + 4 + 128 + 4 + 4 = 192 bytes, with the number of
    // invitees in its last four. Three invitees give 192 + 36 = 228 bytes.
    LeWriter w;
    w.text(QString::fromLatin1(MailboxBytes::kOwnId), 12)
        .i32(kRoom)
        .text(roomName, 32)
        .u32(85)
        .i32(0)
        .text(QStringLiteral("OK"), 128)
        .i32(0)
        .i32(ids.size());
    // The ids are written in the order given, so a test has to pass them in the order it expects
    // on the wire.
    for (const QString &id : ids)
        w.text(id, 12);
    return w.data();
}

} // namespace

// Each test starts with a new main window holding six friends, opens the dialog through Invite()
// and chooses friends through the same slots and buttons a user reaches. The outcome is read back
// from InvitedIds(), from the counter label and from the requests the fixture recorded under
// number 114.
class TestRoomInvite : public QObject
{
    Q_OBJECT

private:
    // Declared first and therefore destroyed last, after the windows that were made from it.
    // cleanup() keeps the same order by hand.
    MainWindowFixture m_fx;
    std::unique_ptr<MainWindow> m_main;
    // The dialog under test gets a bare pointer to this window. The tests hold the dialog in a
    // local variable, so it is gone before cleanup() resets the chat.
    std::unique_ptr<RoomChatDialog> m_chat;

    // Finds a descendant by type and object name. It gives null when either does not match, and
    // most callers use the result unchecked, so a renamed widget crashes the test instead of
    // failing it politely.
    template <typename T> static T *Child(QWidget *w, const char *name)
    {
        return w->findChild<T *>(QLatin1String(name));
    }

    // Group 1 "好友" with F1..F4, group 2 "同事" with F5, F6; F2 and F5 are in the room.
    void Contacts()
    {
        // The group ids 1 and 2 saved here are the ones the friends below carry in their last
        // field.
        MainWindowFixture::SaveGroups(*m_main, {{1, QStringLiteral("好友")}, {2, QStringLiteral("同事")}});
        QList<Spec> friends;
        // Ids 20001 to 20004 go to group 1, 20005 and 20006 to group 2. The cast is needed because
        // the conditional yields an int, which braces do not narrow to qint16 by themselves.
        for (int i = 1; i <= 6; ++i)
            friends << Spec{QStringLiteral("2000%1").arg(i), QStringLiteral("F%1").arg(i), 3, 0,
                            qint16(i <= 4 ? 1 : 2)};
        MainWindowFixture::SaveFriends(*m_main, friends);
    }

    // Returns the dialog on its invitation page but not shown, so tests that ask for visibility or
    // row geometry call show() themselves.
    std::unique_ptr<CreatRoomDlg> Invite()
    {
        MainWindowFixture::AddRooms(*m_main, {Room()});
        m_chat = std::make_unique<RoomChatDialog>(Room(), m_main.get());
        // This id is not among the six saved friends and takes nothing off the total. The next two
        // are, which leaves 6 - 2 = 4 friends to offer, the 4 in "0/4".
        m_chat->SetMember(QStringLiteral("10001"), 0, 0);
        m_chat->SetMember(QStringLiteral("20002"), 0, 2);
        m_chat->SetMember(QStringLiteral("20005"), 0, 2);
        auto d = std::make_unique<CreatRoomDlg>(m_main.get(), m_chat.get(), nullptr);
        d->ShowInvitePage();
        // Room id and name end up in request 114; unnamedRoom() overwrites the name afterwards.
        d->SetInviteRoomId(kRoom);
        d->SetInviteRoomName(QStringLiteral("彩票交流群"));
        return d;
    }

    // Group rows are the top level of the tree and keep their group id under Qt::UserRole. Null
    // means there is no such group.
    static QTreeWidgetItem *GroupRow(CreatRoomDlg &d, int groupId)
    {
        QTreeWidget *tree = d.FriendTree();
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            if (tree->topLevelItem(i)->data(0, Qt::UserRole).toInt() == groupId)
                return tree->topLevelItem(i);
        return nullptr;
    }

    // Friend rows sit one level below the groups and keep the id under Qt::UserRole + 1. A null
    // result is also how the tests see that a friend is not offered.
    static QTreeWidgetItem *FriendRow(CreatRoomDlg &d, const QString &id)
    {
        QTreeWidget *tree = d.FriendTree();
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            for (int j = 0; j < tree->topLevelItem(i)->childCount(); ++j)
                if (tree->topLevelItem(i)->child(j)->data(0, Qt::UserRole + 1).toString() == id)
                    return tree->topLevelItem(i)->child(j);
        return nullptr;
    }

    // The text reads chosen/offered, as in "3/4".
    static QString Counter(CreatRoomDlg &d) { return Child<QLabel>(&d, "labNum")->text(); }

    // Chooses @p ids through the tree's double click.
    static void Choose(CreatRoomDlg &d, const QStringList &ids)
    {
        // Every id passed in needs a row in the tree, since the result of FriendRow() is handed on
        // unchecked.
        for (const QString &id : ids)
            d.addFriends(FriendRow(d, id), 0);
    }

private slots:
    void init()
    {
        m_fx.SetUp();
        m_main = m_fx.MakeWindow();
        // The contacts are saved through the window, so it has to exist first.
        Contacts();
    }

    void cleanup()
    {
        // The chat was built with a pointer to the main window, so it goes before it, and the
        // fixture that made the window is torn down last.
        m_chat.reset();
        m_main.reset();
        m_fx.TearDown();
    }

    // Members of the room are neither rows of the tree nor added with their group.
    void roomMembersLeftOut()
    {
        auto d = Invite();
        QCOMPARE(d->FriendTree()->objectName(), QStringLiteral("pTreeWidget"));
        QCOMPARE(d->windowTitle(), QStringLiteral("邀请好友加群"));
        QVERIFY(FriendRow(*d, QStringLiteral("20001")));
        QVERIFY(!FriendRow(*d, QStringLiteral("20002")));
        QVERIFY(!FriendRow(*d, QStringLiteral("20005")));
        // Group 1 has four friends, and without 20002 three are left.
        QCOMPARE(GroupRow(*d, 1)->childCount(), 3);
        QCOMPARE(Counter(*d), QStringLiteral("0/4"));

        // The add button works on the current row. With a group row current it takes all friends
        // offered in that group, and the second click below finds them all chosen already and
        // changes nothing.
        d->FriendTree()->setCurrentItem(GroupRow(*d, 1));
        Child<QPushButton>(d.get(), "btAdd")->click();
        QCOMPARE(d->InvitedIds(), (QStringList{"20001", "20003", "20004"}));
        Child<QPushButton>(d.get(), "btAdd")->click();
        QCOMPARE(d->InvitedIds(), (QStringList{"20001", "20003", "20004"}));
        QCOMPARE(Child<QListWidget>(d.get(), "addMemberList")->count(), 3);
        QCOMPARE(Counter(*d), QStringLiteral("3/4"));

        // A friend row on its own, and a double-clicked group row, which adds nothing.
        d->addFriends(GroupRow(*d, 2), 0);
        QCOMPARE(d->InvitedIds().size(), 3);
        // The one friend still open is 20006, so choosing it brings the counter to its full 4/4.
        d->FriendTree()->setCurrentItem(FriendRow(*d, QStringLiteral("20006")));
        Child<QPushButton>(d.get(), "btAdd")->click();
        QCOMPARE(Counter(*d), QStringLiteral("4/4"));
    }

    // A chosen friend's row is as high as its head picture, so the friend shows in the list.
    void chosenRowShows()
    {
        auto d = Invite();
        d->show();
        // Row rectangles and widget visibility mean something only once the window is exposed and
        // laid out.
        QVERIFY(QTest::qWaitForWindowExposed(d.get()));
        Choose(*d, {QStringLiteral("20001"), QStringLiteral("20003")});
        auto *list = Child<QListWidget>(d.get(), "addMemberList");
        QCOMPARE(list->count(), 2);
        for (int i = 0; i < 2; ++i) {
            QWidget *row = list->itemWidget(list->item(i));
            QVERIFY(row);
            // The row may get its height in a later layout pass, hence the retry instead of a
            // single check.
            QTRY_VERIFY_WITH_TIMEOUT(row->isVisible() && row->height() >= 22, 10000);
            QVERIFY(list->visualItemRect(list->item(i)).height() >= 22);
        }
        // Rows of the right height could still be drawn over each other, so their rectangles must
        // not meet.
        QVERIFY(!list->visualItemRect(list->item(0)).intersects(list->visualItemRect(list->item(1))));
    }

    void counterOfMany()
    {
        // Ids 30000 to 30024 take the place of the six contacts, as the 25 in the counter shows.
        QList<Spec> many;
        for (int i = 0; i < 25; ++i)
            many << Spec{QString::number(30000 + i), QStringLiteral("友%1").arg(i), 1, 0, 1};
        MainWindowFixture::SaveFriends(*m_main, many);
        // With no chat window there are no members to leave out, so all 25 friends are offered.
        CreatRoomDlg d(m_main.get(), nullptr);
        d.ShowInvitePage();
        QCOMPARE(d.CurrentPage(), 2);
        QCOMPARE(d.FriendTree()->width(), 184);
        // Of the four choices one is a repeat, which leaves three. The addFriend() calls below add
        // nothing: 30001 is chosen already, 99999 is no friend, and the last id is empty.
        Choose(d, {"30007", "30001", "30020", "30007"});
        d.addFriend(QStringLiteral("30001"));
        d.addFriend(QStringLiteral("99999"));
        d.addFriend(QString());
        QCOMPARE(Counter(d), QStringLiteral("3/25"));
        QCOMPARE(d.SelectedCount(), 3);
    }

    void removingTheLastDisablesDelete()
    {
        auto d = Invite();
        auto *del = Child<QPushButton>(d.get(), "btDelete");
        QVERIFY(!del->isEnabled());
        Choose(*d, {"20001", "20003"});
        QVERIFY(del->isEnabled());
        QVERIFY(del->styleSheet().contains(QStringLiteral("hover.png")));
        auto *list = Child<QListWidget>(d.get(), "addMemberList");
        // Delete removes the current row, so the test picks one before each click.
        list->setCurrentRow(0);
        del->click();
        QCOMPARE(d->InvitedIds(), QStringList{"20003"});
        QCOMPARE(Counter(*d), QStringLiteral("1/4"));
        QVERIFY(del->isEnabled());
        list->setCurrentRow(0);
        del->click();
        QCOMPARE(list->count(), 0);
        QCOMPARE(Counter(*d), QStringLiteral("0/4"));
        QVERIFY(!del->isEnabled());
        // The whole style sheet is compared, so a hover rule left over from the enabled state
        // would fail here.
        QCOMPARE(del->styleSheet(),
                 QStringLiteral("QPushButton#btDelete{border-image:url(:/images/public/btn.png);}"));
        // Chosen again after removal: one row.
        Choose(*d, {"20001"});
        QCOMPARE(list->count(), 1);
    }

    void brandNameShowsNickName()
    {
        // The remark is set before the dialog is built. With this remark the row has to fall back
        // to the nickname F3.
        m_main->GetFriendById(QStringLiteral("20003"))->getBascInfo()->SetRemark(QStringLiteral("zq"));
        auto d = Invite();
        Choose(*d, {"20003"});
        auto *list = Child<QListWidget>(d.get(), "addMemberList");
        const QList<QLabel *> labels = list->itemWidget(list->item(0))->findChildren<QLabel *>();
        QStringList texts;
        for (QLabel *l : labels)
            texts << l->text();
        // contains() on a string list compares whole entries, so the nickname and the id in
        // brackets must each be the full text of a label.
        QVERIFY2(texts.contains(QStringLiteral("F3")), qPrintable(texts.join(',')));
        QVERIFY(texts.contains(QStringLiteral("(20003)")));
        QVERIFY(!texts.contains(QStringLiteral("zq")));
    }

    void searchAndClear()
    {
        auto d = Invite();
        // isVisible() is true only when the parents are shown too, so the visibility checks below
        // need a shown window.
        d->show();
        auto *line = Child<QLineEdit>(d.get(), "lineGroupName");
        auto *hint = Child<QPushButton>(d.get(), "btnText");
        hint->click();
        QVERIFY(!hint->isVisible());
        // Setting the text is enough to start the search, without key events. "F" matches F1, F3,
        // F4 and F6.
        line->setText(QStringLiteral("F"));
        QVERIFY(d->IsSearching());
        QVERIFY(!d->FriendTree()->isVisible());
        QVERIFY(d->SearchList()->isVisible());
        // Room members are not offered by the search either.
        QCOMPARE(d->SearchList()->GetListWidget()->count(), 4);
        d->addFriend(QStringLiteral("20004"));
        QCOMPARE(d->InvitedIds(), QStringList{"20004"});
        // Emptying the line ends the search: the tree comes back in place of the result list, and
        // the hint covers the line again.
        line->clear();
        QVERIFY(!d->IsSearching());
        QVERIFY(d->FriendTree()->isVisible());
        QVERIFY(!d->SearchList()->isVisible());
        QVERIFY(hint->isVisible());
        QCOMPARE(hint->text(), QStringLiteral("输入查找关键字"));
    }

    void nothingChosenSendsNothingAndCloses()
    {
        auto d = Invite();
        QSignalSpy closed(d.get(), &CreatRoomDlg::SignalCloseCreatRoomDlg);
        QSignalSpy announced(d.get(), &CreatRoomDlg::SignalInviteFriendsMsg);
        Child<QPushButton>(d.get(), "btnOk")->click();
        // The dialog asks to be closed even with nothing chosen, but neither announces an
        // invitation nor sends one.
        QCOMPARE(closed.count(), 1);
        QCOMPARE(announced.count(), 0);
        QVERIFY(m_fx.SentOf(114).isEmpty());
    }

    void requestWithIdsAscending()
    {
        auto d = Invite();
        // Chosen out of order on purpose: the request has to carry 20001, 20004, 20006 whatever
        // the order of the clicks.
        Choose(*d, {"20006", "20001", "20004"});
        QSignalSpy announced(d.get(), &CreatRoomDlg::SignalInviteFriendsMsg);
        Child<QPushButton>(d.get(), "btnOk")->click();
        QCOMPARE(announced.count(), 1);
        const auto sent = m_fx.SentOf(114);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().declared, Notify(QStringLiteral("彩票交流群"), {"20001", "20004", "20006"}));
    }

    void unnamedRoom()
    {
        auto d = Invite();
        // An empty name is replaced by a placeholder text in the request.
        d->SetInviteRoomName(QString());
        Choose(*d, {"20003"});
        d->SendInviteFriendsMsg();
        // value(0) gives an empty entry when nothing was sent, so the comparison fails instead of
        // reading past the end.
        QCOMPARE(m_fx.SentOf(114).value(0).declared, Notify(QStringLiteral("暂时未命名"), {"20003"}));
    }

    // A friend deleted while the dialog is open leaves nothing behind that points at it.
    void deletedFriendSkipped()
    {
        auto d = Invite();
        Choose(*d, {"20001", "20003"});
        QList<Spec> left;
        for (int i : {1, 4, 6})
            left << Spec{QStringLiteral("2000%1").arg(i), QStringLiteral("F%1").arg(i), 3, 0,
                         qint16(i <= 4 ? 1 : 2)};
        // The new list drops 20002, 20003 and 20005 while the dialog is open and 20003 is still
        // chosen.
        MainWindowFixture::SaveFriends(*m_main, left);
        QVERIFY(!m_main->GetFriendById(QStringLiteral("20003")));
        // The group button reads the friends as they are now.
        d->FriendTree()->setCurrentItem(GroupRow(*d, 1));
        Child<QPushButton>(d.get(), "btAdd")->click();
        // The deleted 20003 stays among the chosen ids and 20004 joins them. It is the sending
        // step that looks each friend up again and leaves 20003 out.
        QCOMPARE(d->InvitedIds(), (QStringList{"20001", "20003", "20004"}));
        d->SendInviteFriendsMsg();
        QCOMPARE(m_fx.SentOf(114).value(0).declared,
                 Notify(QStringLiteral("彩票交流群"), {"20001", "20004"}));
    }
};

QTEST_MAIN(TestRoomInvite)
#include "tst_roominvite.moc"
