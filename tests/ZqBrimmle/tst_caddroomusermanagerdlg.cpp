// Inviting friends into the room: the friend groups and friends read from
// ZqClient's chat database (written by ZqClient's own writer), the tree less
// the room's members, the search, the chosen list, and the invitation that
// OK hands to ZqClient, read back by ZqClient's own receiver.
#include "ui/caddroomusermanagerdlg.h"
#include "ui/cmylistwidgetitem.h"
#include "ui/ipromptrunner.h"

#include "ZqClient/core/dbsqlitelogin.h"
#include "capturedlog.h"
#include "lewriter.h"
#include "recordingroomlink.h"
#include "roomwindowfixture.h"
#include "viewportrowwidgets.h"
#include "zqclientside.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {

const QString kOwn = QStringLiteral("10001");
constexpr quint32 kRoom = 8001;
const QString kRoomName = QStringLiteral("彩票之家");

class Prompts : public IPromptRunner
{
public:
    int ShowPrompt(const QString &, const QString &, int) override { return 1; }
};

QImage Picture(const QIcon &icon)
{
    return icon.pixmap(16, 16).toImage();
}

/**
 * The user's friends as ZqClient stores them: two groups with friends left to
 * invite, a group whose only friend is in the room, a group without friends,
 * a friend in no group and a friend whose id no invitation can carry.
 */
struct Room
{
    Prompts prompts;
    RoomWindowFixture base{kOwn, kRoom};
    ZqRoomBaseInfo &info = base.info;
    RecordingClientEntry client;
    std::unique_ptr<CAddRoomUserManagerDlg> dialog;

    /** @param moreFriends friends added to the group "彩友", ids 50000 on */
    explicit Room(bool withDb = true, bool withMembers = true, int moreFriends = 0)
    {
        info.SetRoomName(kRoomName);
        if (withDb)
            WriteFriends(moreFriends);
        base.Start(prompts);
        if (withMembers) {
            for (const QString &id : {kOwn, QStringLiteral("30004"), QStringLiteral("30005")})
                base.AddMember(id);
            for (int i = 0; i < 27; ++i)
                base.AddMember(QStringLiteral("4000%1").arg(i));
        }
        dialog = std::make_unique<CAddRoomUserManagerDlg>(info, nullptr,
                                                          QList<CModuleRouter *>{base.brimle.get()});
        dialog->show();
    }
    QString DbPath() const { return info.GetUserFilesPath() + "/data/DBChat.db"; }
    void WriteFriends(int moreFriends)
    {
        DBSqliteLogin db;
        QVERIFY(db.DBConnect(DbPath()));
        db.InsertFriendGroup(1, QStringLiteral("我的好友"));
        db.InsertFriendGroup(2, QStringLiteral("彩友"));
        db.InsertFriendGroup(3, QStringLiteral("同事"));
        db.InsertFriendGroup(4, QStringLiteral("空组"));
        db.InsertFriend(1, "30001", "a", "", "3", "Alice");
        db.InsertFriend(1, "30002", "b", "", "4", "bob");
        db.InsertFriend(2, "30003", "w", "", "5", QStringLiteral("老王"));
        db.InsertFriend(2, "30004", "m", "", "6", QStringLiteral("群里的"));
        db.InsertFriend(3, "30005", "c", "", "7", QStringLiteral("同事甲"));
        db.InsertFriend(99, "30006", "n", "", "8", QStringLiteral("无组"));
        db.InsertFriend(1, "3000000000007", "l", "", "9", QStringLiteral("长号"));
        for (int i = 0; i < moreFriends; ++i)
            db.InsertFriend(2, QString::number(50000 + i), "f", "", "1",
                            QStringLiteral("彩友%1").arg(50000 + i));
        db.StopAndWait();
    }
    QTreeWidget *Tree() const { return dialog->Tree(); }
    /** "group: id id" for each group shown, in the tree's order. */
    QStringList TreeText() const
    {
        QStringList out;
        for (int i = 0; i < Tree()->topLevelItemCount(); ++i) {
            QTreeWidgetItem *group = Tree()->topLevelItem(i);
            if (group->isHidden())
                continue;
            QStringList ids;
            for (int c = 0; c < group->childCount(); ++c)
                ids << group->child(c)->data(0, CAddRoomUserManagerDlg::kDataId).toString();
            out << group->text(0) + ": " + ids.join(' ');
        }
        return out;
    }
    QTreeWidgetItem *Group(const QString &name) const
    {
        const auto found = Tree()->findItems(name, Qt::MatchExactly);
        return found.isEmpty() ? nullptr : found.first();
    }
    static QStringList Ids(QListWidget *list)
    {
        QStringList ids;
        for (int i = 0; i < list->count(); ++i)
            ids << list->item(i)->data(CAddRoomUserManagerDlg::kDataId).toString();
        return ids;
    }
    void AddCurrent(QTreeWidgetItem *item)
    {
        Tree()->setCurrentItem(item);
        QTest::mouseClick(dialog->AddButton(), Qt::LeftButton);
    }
    void Search(const QString &text)
    {
        if (!dialog->SearchEdit()->isVisibleTo(dialog.get()))
            QTest::mouseClick(dialog->SearchButton(), Qt::LeftButton);
        dialog->SearchEdit()->setText(text);
    }
};

} // namespace

/** Every friend row whose top lies in the tree's viewport holds the row widget of its own friend. */
bool TreeRowsShowTheirFriends(QTreeWidget &tree)
{
    int seen = 0;
    QTreeWidgetItem *last = nullptr;
    for (int y = 0; y < tree.viewport()->height(); ++y) {
        QTreeWidgetItem *item = tree.itemAt(QPoint(1, y));
        if (!item || item == last || !item->parent())
            continue;
        last = item;
        auto *row = qobject_cast<CMyListWidgetItem *>(tree.itemWidget(item, 0));
        if (!row || row->findChild<QLabel *>(QStringLiteral("pLabName"))->text() !=
                        item->data(0, CAddRoomUserManagerDlg::kDataNick).toString())
            return false;
        ++seen;
    }
    return seen > 0;
}

class TestCAddRoomUserManagerDlg : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { CapturedLog::Install(); }
    void cleanupTestCase() { CapturedLog::Uninstall(); }
    void init() { CapturedLog::Clear(); }

    void onlyFriendRowsInViewHoldWidgets()
    {
        Room room(true, true, 600);
        QVERIFY(QTest::qWaitForWindowExposed(room.dialog.get()));
        QTreeWidgetItem *group = room.Group(QStringLiteral("彩友"));
        QVERIFY(group);
        QCOMPARE(group->childCount(), 601);
        room.dialog->SetTreeItem(group, 0);
        QTRY_VERIFY(TreeRowsShowTheirFriends(*room.Tree()));
        QTreeWidgetItem *lastFriend = group->child(group->childCount() - 1);
        QVERIFY(!room.Tree()->itemWidget(lastFriend, 0));
        // Rows with and without a widget are equally tall, so the tree does not jump as widgets come and go.
        QCOMPARE(room.Tree()->visualItemRect(lastFriend).height(),
                 room.Tree()->visualItemRect(group->child(0)).height());
        const int rowHeight = room.Tree()->visualItemRect(group->child(0)).height();
        const int bound =
            room.Tree()->viewport()->height() / rowHeight + 2 + 2 * ViewportRowWidgets::kSpareRows + 1;
        QVERIFY2(room.dialog->TreeRows()->Count() <= bound,
                 qPrintable(QString::number(room.dialog->TreeRows()->Count())));
        room.Tree()->scrollToItem(lastFriend);
        QTRY_VERIFY(room.Tree()->itemWidget(lastFriend, 0));
        QTRY_VERIFY(TreeRowsShowTheirFriends(*room.Tree()));
        QVERIFY(room.dialog->TreeRows()->Count() <= bound);
        room.dialog->SetTreeItem(group, 0);
        QTRY_COMPARE(room.dialog->TreeRows()->Count(), 0);
    }

    void friendTablesAreReadFromZqClientsDatabase()
    {
        Room room;
        const QHash<qint32, QString> groups = room.dialog->GetBll()->GetFriendGroupMap();
        QCOMPARE(groups.size(), 4);
        QCOMPARE(groups.value(2), QStringLiteral("彩友"));
        const QHash<QString, CFriendUserInfo> friends = room.dialog->GetBll()->GetFriendsUserLstMap();
        QStringList ids = friends.keys();
        ids.sort();
        QCOMPARE(ids, (QStringList{"30001", "30002", "30003", "30004", "30005", "30006"}));
        QCOMPARE(friends.value("30003").nickname, QStringLiteral("老王"));
        QCOMPARE(friends.value("30003").groupid, 2);
        QCOMPARE(friends.value("30003").headpic, 5);
        QVERIFY(CapturedLog::Text().contains(QStringLiteral("not listed, bytes: 13")));
    }

    void shortRowsAreSkipped()
    {
        QHash<qint32, QString> groups;
        CAddRoomUserManagerBll::AddGroupRows({{"1", "a"}, {"2"}, {"x", "b"}, {"1", "c"}}, groups);
        QCOMPARE(groups, (QHash<qint32, QString>{{1, "c"}, {0, "b"}}));
        QHash<QString, CFriendUserInfo> friends;
        CAddRoomUserManagerBll::AddFriendRows({{"f1", "n", "2", "7"}, {"f2", "n", "2"}, {"f3", "n", "q", ""}},
                                              friends);
        QCOMPARE(friends.size(), 2);
        QCOMPARE(friends.value("f1").headpic, 7);
        QCOMPARE(friends.value("f3").groupid, 0);
    }

    void aMissingDatabaseIsNotCreated()
    {
        Room room(false);
        // The line of its own, not the room database's longer one.
        QVERIFY(CapturedLog::Text().split('\n').contains(QStringLiteral("The Db Open Fail")));
        QVERIFY(!QFile::exists(room.DbPath()));
        QVERIFY(room.TreeText().isEmpty());
        QVERIFY(room.dialog->GetBll()->GetFriendsUserLstMap().isEmpty());
    }

    void theTreeShowsTheFriendsLeftToInviteByGroup()
    {
        Room room;
        QCOMPARE(room.dialog->windowTitle(), QStringLiteral("邀请好友加群"));
        QCOMPARE(room.dialog->size(), QSize(448, 413));
        // Groups by name; the room member, the member-only group, the empty
        // group and the friend in no group are not shown.
        QCOMPARE(room.TreeText(),
                 (QStringList{QStringLiteral("彩友: 30003"), QStringLiteral("我的好友: 30001 30002")}));
        QVERIFY(room.Group(QStringLiteral("同事"))->isHidden());
        QVERIFY(room.Group(QStringLiteral("空组"))->isHidden());
    }

    void anEmptyMemberListShowsNothing()
    {
        Room room(true, false);
        QVERIFY(CapturedLog::Text().contains(QStringLiteral("roomUser List is Empety")));
        QCOMPARE(room.Tree()->topLevelItemCount(), 0);
        room.Search(QStringLiteral("3"));
        QCOMPARE(room.dialog->SearchList()->count(), 0);
    }

    void onlyGroupsToggle()
    {
        Room room;
        QTreeWidgetItem *group = room.Group(QStringLiteral("我的好友"));
        const QImage closed = Picture(QIcon(QLatin1String(CAddRoomUserManagerDlg::kTreeIcon)));
        const QImage open = Picture(QIcon(QLatin1String(CAddRoomUserManagerDlg::kTreeOpenIcon)));
        QVERIFY(!closed.isNull() && closed != open);
        QCOMPARE(Picture(group->icon(0)), closed);
        emit room.Tree()->itemClicked(group, 0);
        QVERIFY(group->isExpanded());
        QCOMPARE(Picture(group->icon(0)), open);
        QTreeWidgetItem *friendItem = group->child(0);
        friendItem->setExpanded(false);
        emit room.Tree()->itemClicked(friendItem, 0);
        QVERIFY(group->isExpanded());
        QVERIFY(!friendItem->isExpanded());
        emit room.Tree()->itemClicked(group, 0);
        QVERIFY(!group->isExpanded());
        QCOMPARE(Picture(group->icon(0)), closed);
    }

    void theAddButtonTakesAGroupOrAFriend()
    {
        Room room;
        QTreeWidgetItem *mine = room.Group(QStringLiteral("我的好友"));
        room.AddCurrent(room.Group(QStringLiteral("彩友"))->child(0));
        QCOMPARE(room.Ids(room.dialog->SelectedList()), QStringList{"30003"});
        room.AddCurrent(mine);
        QCOMPARE(room.Ids(room.dialog->SelectedList()), (QStringList{"30003", "30001", "30002"}));
        room.AddCurrent(mine);
        room.AddCurrent(mine->child(1));
        QCOMPARE(room.Ids(room.dialog->SelectedList()), (QStringList{"30003", "30001", "30002"}));
        QCOMPARE(room.dialog->InviteIds(), (QStringList{"30003", "30001", "30002"}));

        // A row's delete button takes the friend off; adding again makes a new row.
        QListWidget *chosen = room.dialog->SelectedList();
        QWidget *row = chosen->itemWidget(chosen->item(1));
        emit static_cast<CMyListWidgetItem *>(row)->CurSelItemPrt(chosen->item(1));
        QCOMPARE(room.dialog->InviteIds(), (QStringList{"30003", "30002"}));
        QCOMPARE(room.Ids(chosen), (QStringList{"30003", "30002"}));
        room.AddCurrent(mine->child(0));
        QCOMPARE(room.Ids(chosen), (QStringList{"30003", "30002", "30001"}));
        QVERIFY(chosen->itemWidget(chosen->item(2)));
    }

    void theSearchMatchesIdOrNick_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("id part") << "3000" << QStringList{"30001", "30002", "30003", "30006"};
        QTest::newRow("nick") << "Al" << QStringList{"30001"};
        QTest::newRow("case-sensitive") << "al" << QStringList{};
        QTest::newRow("friend in no group") << "无组" << QStringList{"30006"};
        QTest::newRow("room member") << "群里" << QStringList{};
    }
    void theSearchMatchesIdOrNick()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, found);
        Room room;
        room.Search(text);
        QVERIFY(room.dialog->SearchPanel()->isVisibleTo(room.dialog.get()));
        QVERIFY(!room.Tree()->isVisibleTo(room.dialog.get()));
        QCOMPARE(room.Ids(room.dialog->SearchList()), found);
        if (!found.isEmpty()) {
            room.dialog->SearchList()->setCurrentRow(0);
            QTest::mouseClick(room.dialog->AddButton(), Qt::LeftButton);
            QCOMPARE(room.dialog->InviteIds(), QStringList{found.first()});
        }
        room.dialog->SearchEdit()->clear();
        QVERIFY(!room.dialog->SearchPanel()->isVisibleTo(room.dialog.get()));
        QVERIFY(room.Tree()->isVisibleTo(room.dialog.get()));
    }

    void aPressOutsideTheEditRestoresTheSearchButton()
    {
        Room room;
        room.Search(QStringLiteral("Al"));
        QVERIFY(!room.dialog->SearchButton()->isVisibleTo(room.dialog.get()));
        QTest::mousePress(room.dialog.get(), Qt::LeftButton, {}, QPoint(5, 400));
        QVERIFY(room.dialog->SearchEdit()->text().isEmpty());
        QVERIFY(!room.dialog->SearchEdit()->isVisibleTo(room.dialog.get()));
        QVERIFY(room.dialog->SearchButton()->isVisibleTo(room.dialog.get()));
        QVERIFY(room.Tree()->isVisibleTo(room.dialog.get()));
    }

    void okSendsTheInvitationInTheOrderChosen()
    {
        Room room;
        QTreeWidgetItem *mine = room.Group(QStringLiteral("我的好友"));
        room.AddCurrent(mine->child(1));
        room.AddCurrent(room.Group(QStringLiteral("彩友"))->child(0));
        room.Search(QStringLiteral("无组"));
        room.dialog->SearchList()->setCurrentRow(0);
        QTest::mouseClick(room.dialog->AddButton(), Qt::LeftButton);
        room.dialog->SearchEdit()->clear();
        room.AddCurrent(mine->child(0));
        const QStringList chosen{"30002", "30003", "30006", "30001"};
        QCOMPARE(room.dialog->InviteIds(), chosen);
        QTest::mouseClick(room.dialog->OkButton(), Qt::LeftButton);
        QVERIFY(!room.dialog->isVisible());
        QCOMPARE(room.client.SentMessages().size(), 1);
        const RecordingClientEntry::Sent sent = room.client.SentMessages().first();
        QCOMPARE(sent.msgId, 0x100008u);
        QCOMPARE(sent.module, 2u);
        LeWriter golden;
        golden.text(kOwn, 12)
            .u32(kRoom)
            .text(kRoomName, 32)
            .u32(4)
            .text(QStringLiteral("欢迎加入本群"), 128)
            .u32(0);
        for (const QString &id : chosen)
            golden.text(id, 12);
        QCOMPARE(sent.message.mid(28), golden.data());

        ZqClientSide zqclient(kOwn, kRoom);
        zqclient.Receive(sent.message);
        QCOMPARE(zqclient.window.calls.size(), 1);
        QVERIFY2(
            zqclient.window.calls.first().startsWith(QStringLiteral("SendRoomNotify|10001|8001|彩票之家|")),
            qPrintable(zqclient.window.calls.first()));
        QVERIFY(zqclient.window.calls.first().endsWith(
            QStringLiteral("|4|欢迎加入本群|30002,30003,30006,30001|0")));
    }

    void withNoFriendChosenOkSendsAnEmptyInvitation()
    {
        Room room;
        QTest::mouseClick(room.dialog->OkButton(), Qt::LeftButton);
        QCOMPARE(room.client.SentMessages().size(), 1);
        const QByteArray body = room.client.SentMessages().first().message.mid(28);
        QCOMPARE(body.size(), 184);
        QCOMPARE(body.mid(48, 4), QByteArray(4, '\0'));
    }

    void cancelAndCloseSendNothing_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("cancel") << true;
        QTest::newRow("close") << false;
    }
    void cancelAndCloseSendNothing()
    {
        QFETCH(bool, cancel);
        Room room;
        room.AddCurrent(room.Group(QStringLiteral("彩友")));
        QTest::mouseClick(cancel ? room.dialog->CancelButton() : room.dialog->ExitButton(), Qt::LeftButton);
        QVERIFY(!room.dialog->isVisible());
        QVERIFY(room.client.SentMessages().isEmpty());
    }
};

QTEST_MAIN(TestCAddRoomUserManagerDlg)
#include "tst_caddroomusermanagerdlg.moc"
