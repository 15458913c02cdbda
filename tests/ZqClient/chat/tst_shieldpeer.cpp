// Blocking, the blocked list and unblocking through the login link against
// the IM peer's block lists: what the chat window and the blocked-contacts
// dialog send changes the server's list, and the list the dialog shows is
// the server's, also when the server's answer is faulty.

#include "chatwindowfixture.h"

#include "capturedlog.h"
#include "chat/cshieldusers.h"
#include "clientrequest.h"
#include "imloginpeer.h"

#include "Quillet/quillet.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

using namespace ChatFixture;

namespace {

// The link files its replies into the window's mailboxes; the test sees which came.
struct Delivery
{
    IMChatSch *scheduler = nullptr;
    QList<quint32> ids;
};

// The link hands back the context pointer it was given in init, which is really a Delivery. The id
// is noted first, then the message goes on to the real scheduler, so the windows get their replies
// as usual.
void DeliverToMailbox(IMChatSch *context, unsigned int windowCode, QString key, QByteArray message)
{
    auto *delivery = reinterpret_cast<Delivery *>(context);
    // The message id is four little-endian bytes at offset 7 of the head.
    delivery->ids << LeReader(message, 7).u32();
    IMChatSch::RecvMsgCallBack(delivery->scheduler, windowCode, key, message);
}

// A chat window without the two places where a test would wait for a user: the question before
// blocking is answered yes, and the blocked list is shown without blocking the caller.
class BlockingChat : public ChatDialog
{
public:
    using ChatDialog::ChatDialog;
    // Holds the dialog opened last, null until the first opening.
    std::unique_ptr<CShieldUsers> list;

protected:
    bool AskBlockPeer() override { return true; }
    // The list opens without its modal loop, so the test can look at it.
    void RunShieldUsers() override
    {
        // A second opening builds the new dialog before the old one is destroyed, so references
        // into the previous list end here.
        list = std::make_unique<CShieldUsers>(nullptr);
        list->show();
    }
};

// Collects the text of one named label from each row. A row without its widget or label gives an
// empty string, so positions still match and the comparison shows which row is broken.
QStringList Rows(CShieldUsers &dialog, const char *label)
{
    QStringList out;
    for (int i = 0; i < dialog.List()->count(); ++i) {
        QWidget *row = dialog.List()->itemWidget(dialog.List()->item(i));
        auto *l = row ? row->findChild<QLabel *>(QLatin1String(label)) : nullptr;
        out << (l ? l->text() : QString());
    }
    return out;
}

// Reads the peer's own list for the logged-in user, so the tests compare with what arrived at the
// server and not with what the client believes.
QStringList ServerIds(const ImLoginPeer &peer)
{
    QStringList ids;
    for (const ImLoginPeer::BlockedUser &u : peer.BlockedUsersOf(QString::fromLatin1(kOwnId)))
        ids << u.id;
    return ids;
}

} // namespace

class TestShieldPeer : public QObject, public Base
{
    Q_OBJECT

private slots:
    void initTestCase() { CapturedLog::Install(); }
    void cleanupTestCase() { CapturedLog::Uninstall(); }
    void init();
    void cleanup();

    void blockListAndUnblockChangeTheServersList();
    void faultyListsAreLoggedAndShowOnlyWholeEntries_data();
    void faultyListsAreLoggedAndShowOnlyWholeEntries();

private:
    // Opens a chat with kPeerId, the contact that the block button then puts on the list.
    std::unique_ptr<BlockingChat> Chat()
    {
        Friend peer;
        FillPeer(peer, QString::fromLatin1(kPeerId), QStringLiteral("李小红"));
        auto chat = std::make_unique<BlockingChat>(&peer, nullptr, 2);
        chat->SetTiming(Fast());
        chat->show();
        return chat;
    }

    std::unique_ptr<ImLoginPeer> m_peer;
    std::unique_ptr<Quillet> m_link;
    // The link keeps this object's address as its context, so init assigns new contents to it
    // instead of replacing it.
    Delivery m_delivery;
};

void TestShieldPeer::init()
{
    SetUp();
    m_peer = std::make_unique<ImLoginPeer>();
    QVERIFY(m_peer->Listen());
    m_peer->SetUserProfile({QString::fromLatin1(kPeerId), QStringLiteral("李小红"), 5, 1});
    // Also empties the ids of the previous test. With old ids left in, the waits below would
    // succeed before the new link had done anything.
    m_delivery = Delivery{m_scheduler.get(), {}};
    m_link = std::make_unique<Quillet>();
    m_link->SetConnectRetryMs(20);
    m_link->SetSeverIPAndPort(QStringLiteral("127.0.0.1"), m_peer->Port());
    auto *context = reinterpret_cast<IMChatSch *>(&m_delivery);
    m_link->ISetParentObj(context);
    m_link->SetCallBack(context, &DeliverToMailbox);
    m_link->ISetLoginUserId(QString::fromLatin1(kOwnId));
    m_link->ConnectTcp();
    // The connect request is sent only after message 4103 has come in, and the test proper starts
    // only after its reply, 4354.
    QTRY_VERIFY_WITH_TIMEOUT(m_delivery.ids.contains(4103), 5000);
    m_link->IEntryObjMsgHandler(
        ClientRequest(2, LeWriter().text(QString::fromLatin1(kOwnId), 128).i32(1).data()) +
        QByteArray(1, '\0'));
    QTRY_VERIFY_WITH_TIMEOUT(m_delivery.ids.contains(4354), 5000);
    // From here what the windows send goes out on the link (and is still recorded).
    m_scheduler->SetSendSink([this](unsigned link, const QByteArray &message) {
        // Each message is recorded with its link, its id from offset 7, its body after the 28-byte
        // head, and the whole message.
        sent.append({link, LeReader(message, 7).u32(), message.mid(28), message});
        // Only the command link is connected to the peer; messages for other links are recorded
        // and go no further.
        if (link == MSG_LINK_CMD)
            m_link->IEntryObjMsgHandler(message);
    });
    // Drops the lines logged while connecting, so a later search of the log finds only what the
    // test itself caused.
    CapturedLog::Clear();
}

void TestShieldPeer::cleanup()
{
    // The link goes first: its callback uses the scheduler and must not run while the fixture is
    // being taken down.
    m_link.reset();
    m_peer.reset();
    TearDown();
}

void TestShieldPeer::blockListAndUnblockChangeTheServersList()
{
    // One contact is blocked from the start, so the test also shows that blocking adds to the
    // server's list and does not replace it.
    m_peer->SetBlockedUsers(QString::fromLatin1(kOwnId),
                            {{QStringLiteral("123456789012"), QStringLiteral("老王"), 3, 0}});
    auto chat = Chat();
    chat->findChild<QPushButton *>(QStringLiteral("btnShieldMsg"))->click();
    // The request travels over a socket, so the server's list changes some time after the click
    // and has to be polled.
    QTRY_COMPARE_WITH_TIMEOUT(ServerIds(*m_peer), (QStringList{"123456789012", "20002"}), 5000);

    chat->OpenManShiledPeopleLst();
    QVERIFY(chat->list);
    CShieldUsers &list = *chat->list;
    QTRY_COMPARE_WITH_TIMEOUT(list.List()->count(), 2, 5000);
    QCOMPARE(Rows(list, "labZqNo"), (QStringList{"123456789012", "20002"}));
    QCOMPARE(Rows(list, "AliasName"), (QStringList{QStringLiteral("老王"), QStringLiteral("李小红")}));
    // The last field of a profile decides this label: 0 for the first contact, 1 for the second.
    QCOMPARE(Rows(list, "UserSex"), (QStringList{QStringLiteral("男"), QStringLiteral("女")}));

    list.List()->setCurrentRow(1);
    list.UnblockButton()->click();
    QTRY_COMPARE_WITH_TIMEOUT(ServerIds(*m_peer), QStringList{"123456789012"}, 5000);
    // No row is chosen before this click, so the dialog must have moved its selection to the
    // remaining row by itself.
    list.UnblockButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(ServerIds(*m_peer).isEmpty(), 5000);
    QVERIFY(!list.UnblockButton()->isEnabled());

    // The local rows went with the server's entries.
    QVERIFY(!m_db->IsShieldPerson(QString::fromLatin1(kPeerId)));
}

// Each row names a fault in the peer's answer, the log line it must cause and the number of rows
// still shown. The enum travels as an int to fit the column type.
void TestShieldPeer::faultyListsAreLoggedAndShowOnlyWholeEntries_data()
{
    QTest::addColumn<int>("fault");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("rows");
    QTest::newRow("count beyond the entries")
        << int(ImLoginPeer::BlockListFault::CountBeyondRecords) << "claims 5 entries but 2 are present" << 2;
    // Read as unsigned on the way in, -1 is a count far beyond the entries.
    QTest::newRow("negative count") << int(ImLoginPeer::BlockListFault::NegativeCount)
                                    << "claims 4294967295 entries but 2 are present" << 2;
    // The peer still has two entries, but a failed result must show none of them.
    QTest::newRow("failed result") << int(ImLoginPeer::BlockListFault::NonZeroResult)
                                   << "HandleGetScreenUsers Fail, ErrorId=" << 0;
}

void TestShieldPeer::faultyListsAreLoggedAndShowOnlyWholeEntries()
{
    QFETCH(int, fault);
    QFETCH(QString, line);
    QFETCH(int, rows);
    m_peer->SetBlockedUsers(QString::fromLatin1(kOwnId),
                            {{QStringLiteral("30003"), QStringLiteral("a"), 1, 0},
                             {QStringLiteral("30004"), QStringLiteral("b"), 1, 2}});
    // The fault has to be set before the dialog opens, since opening it requests the list.
    m_peer->SetNextBlockListFault(ImLoginPeer::BlockListFault(fault));
    auto chat = Chat();
    chat->OpenManShiledPeopleLst();
    // The log line comes first because a new dialog may have no rows yet: for the failed result, a
    // count of 0 alone would not prove that the answer had arrived.
    QTRY_VERIFY_WITH_TIMEOUT(CapturedLog::Text().contains(line), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(chat->list->List()->count(), rows, 5000);
    // mid(0, rows) shortens the expectation to the row's count, giving an empty list for 0.
    QCOMPARE(Rows(*chat->list, "labZqNo"), (QStringList{"30003", "30004"}).mid(0, rows));
    // The fault is answered once: the next list is whole again.
    chat->OpenManShiledPeopleLst();
    QTRY_COMPARE_WITH_TIMEOUT(chat->list->List()->count(), 2, 5000);
}

QTEST_MAIN(TestShieldPeer)
#include "tst_shieldpeer.moc"
