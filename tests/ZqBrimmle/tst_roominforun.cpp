// The room information dialog of a host in this process over the real room
// links, against the Brimle peer (UDT), the room-list peer and ZqClient's own
// receiver of the window-message link. The user acts on the member page's
// rows; the peer answers (and pushes its notices back), refuses, or answers
// with a body no reader parses, and the rows, the home list and the counters
// follow the answers and nothing else.
#include "roomstartarguments.h"
#include "ui/cmylistwidgetitem.h"
#include "ui/csetroominfodlg.h"
#include "ui/czqbrimle.h"
#include "ui/ipromptrunner.h"
#include "ui/mainwindow.h"

#include "core/zqroombaseinfo.h"

#include "ZqClient/core/recwindowsmessage.h"
#include "pbwire.h"
#include "recordingdesktopplatform.h"
#include "recordingwinmsgmainwindow.h"
#include "tarnelpeer.h"
#include "udtroompeer.h"
#include "utility.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

using ZqBrimle::MainWindow;

namespace {

const QString kOwn = QStringLiteral("100200300");
const QString kManager = QStringLiteral("20002");
const QString kMember = QStringLiteral("20001");
const QString kLeaving = QStringLiteral("20003");
const QString kOther = QStringLiteral("20004");
constexpr quint32 kRoom = 8001;
const QString kRoomName = QStringLiteral("彩票之家");
const QByteArray kPassPhrase = "1732050807568877";
// Wire commands: 50 base information, 58 public notes and 52 the manager team travel as 2, 11 and 4;
// the member ids and their details (module 9) as 8 and 9.
constexpr quint32 kBaseInfo = 2, kPubNotes = 11, kTeam = 4, kMemberIds = 8, kMemberDetails = 9;

QStringList Arguments(quint16 brimlePort, quint16 listPort)
{
    // Argument 7: the user is the room's host.
    return RoomStartArguments(kOwn, kRoom, kRoomName, "7", "0", brimlePort, listPort);
}

struct Member
{
    QString id;
    int role;
    QString card;
};

const QList<Member> &RoomMembers()
{
    static const QList<Member> members{{kOwn, 0, QStringLiteral("群主本人")},
                                       {kManager, 1, QStringLiteral("老李")},
                                       {kMember, 2, QString()},
                                       {kLeaving, 2, QStringLiteral("要走的")},
                                       {kOther, 2, QStringLiteral("旧名片")}};
    return members;
}

/** Prompts answer OK (or @c answer); the role menu picks the entry named @c menuChoice. */
class DialogRunner : public IPromptRunner
{
public:
    QStringList prompts;
    int answer = 1;
    QString menuChoice;
    std::function<void(QDialog &)> onDialog;
    int ShowPrompt(const QString &, const QString &text, int) override
    {
        prompts << text;
        return answer;
    }
    int RunDialog(QDialog &dialog) override
    {
        if (onDialog)
            onDialog(dialog);
        return 0;
    }
    QAction *RunMenu(QMenu &menu, const QPoint &) override
    {
        for (QAction *action : menu.actions())
            if (action->text() == menuChoice) {
                action->trigger();
                return action;
            }
        return nullptr;
    }
};

void Hover(QWidget *row)
{
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(row, &enter);
}

QListWidgetItem *ItemOf(const CSetRoomInfoDlg &dialog, const QString &id)
{
    return dialog.MemberItems().value(id);
}

int RoleOnList(const CSetRoomInfoDlg &dialog, const QString &id)
{
    return ItemOf(dialog, id)->data(CMyListWidgetItem::kDataRole).toInt();
}

QString CardShown(const CSetRoomInfoDlg &dialog, const QString &id)
{
    CMyListWidgetItem *row = dialog.MemberRows().value(id);
    return row ? row->findChild<QLabel *>(QStringLiteral("pLabCard"))->text() : QString();
}

QString ManagerNum(const CSetRoomInfoDlg &dialog)
{
    return dialog.findChild<QLabel *>(QStringLiteral("labManagerNum"))->text();
}

/** The outcomes every member action is tried with. */
void AnswerRows()
{
    QTest::addColumn<quint32>("result");
    QTest::addColumn<bool>("broken");
    QTest::newRow("answered") << 0u << false;
    QTest::newRow("refused") << 1u << false;
    QTest::newRow("unreadable") << 0u << true;
}

} // namespace

class TestRoomInfoRun : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_docs;
    RecordingDesktopPlatform m_desktop;
    std::unique_ptr<TarnelPeer> m_list;
    std::unique_ptr<UdtRoomPeer> m_brimle;
    RecordingMainWindow m_client;
    std::unique_ptr<RecWindowsMessage> m_receiver;
    ZqRoomBaseInfo m_info;
    DialogRunner m_runner;
    std::unique_ptr<CZqBrimle> m_room;

    MainWindow *Window() const { return m_room->GetMainWindow(); }
    int Got(quint32 command) const { return m_brimle->ReceivedOfType(command).size(); }
    PbReader LastBody(quint32 command) const
    {
        return PbReader(m_brimle->ReceivedOfType(command).last().body);
    }
    CRoomUserBaseInfo Record(const QString &id) const { return Window()->GetRoomUserHash()->value(id); }

    /** Runs @p act inside the room information dialog the room window opens by @p open. */
    void InDialog(const std::function<void()> &open, const std::function<void(CSetRoomInfoDlg &)> &act)
    {
        bool ran = false;
        m_runner.onDialog = [&](QDialog &shown) {
            auto *dialog = qobject_cast<CSetRoomInfoDlg *>(&shown);
            QVERIFY(dialog);
            act(*dialog);
            ran = true;
        };
        open();
        m_runner.onDialog = nullptr;
        QVERIFY(ran);
        QVERIFY(!Window()->OpenDlg(MainWindow::kDlgRoomInfo));
    }
    void OnMemberPage(const std::function<void(CSetRoomInfoDlg &)> &act)
    {
        InDialog([this] { Window()->LookAndAlterRoomInfo(); },
                 [&](CSetRoomInfoDlg &dialog) {
                     dialog.GotoMemberPage();
                     QCOMPARE(dialog.MemberItems().size(), RoomMembers().size());
                     act(dialog);
                 });
    }
    /** Waits for the answer's round trip (and the peer's notice behind it) that must change nothing. */
    void WaitForRefusal(bool broken, const QString &prompt)
    {
        if (broken)
            QTest::qWait(500);
        else
            QTRY_VERIFY_WITH_TIMEOUT(m_runner.prompts.contains(prompt), 20000);
    }

private slots:
    void init()
    {
        QVERIFY(m_docs.isValid());
        const QString docs = m_docs.path();
        Utility::SetDocumentsLocationsForTest([docs] { return QStringList{docs}; });
        DesktopPlatform::SetCurrent(&m_desktop);
        m_list = std::make_unique<TarnelPeer>(kPassPhrase);
        QVERIFY(m_list->Listen());
        m_brimle = std::make_unique<UdtRoomPeer>();
        m_brimle->SetBrimle(true);
        m_brimle->SetAnswerBody(kBaseInfo,
                                UdtRoomPeer::BaseInfoAnswer(kRoom, kOwn.toUtf8(), kRoomName.toUtf8(), 7));
        m_brimle->SetAnswerBody(kPubNotes, UdtRoomPeer::PubNotesAnswer(kRoom, kOwn.toUtf8(), {"群规"}));
        m_brimle->SetRoleWords({{1, 15}, {3, 4}, {4, 0}});
        m_brimle->SetAnswerBody(kTeam,
                                UdtRoomPeer::ManagerInfoAnswer(kRoom, kOwn.toUtf8(),
                                                               {{kOwn.toUtf8(), 0, "群主本人", "", 1, ""},
                                                                {kManager.toUtf8(), 1, "老李", "", 2, ""}}));
        m_brimle->SetAnswerParts(kMemberIds, [](const QByteArray &) {
            QList<UdtRoomPeer::MemberIdEntry> ids;
            for (const Member &member : RoomMembers())
                ids << UdtRoomPeer::MemberIdEntry{member.id.toUtf8(), 1, 1, 0};
            return QList<QByteArray>{
                UdtRoomPeer::MemberIdsAnswer(kRoom, kOwn.toUtf8(), quint32(ids.size()), 0, ids)};
        });
        m_brimle->SetAnswerParts(kMemberDetails, [](const QByteArray &request) {
            QList<UdtRoomPeer::MemberDetailEntry> details;
            for (const QByteArray &id : UdtRoomPeer::AskedIds(request))
                for (const Member &member : RoomMembers())
                    if (member.id.toUtf8() == id) {
                        UdtRoomPeer::MemberDetailEntry entry;
                        entry.id = id;
                        entry.nick = "n" + id;
                        entry.card = member.card.toUtf8();
                        entry.role = quint32(member.role);
                        entry.time = "2026-12-14 20:00:00";
                        details << entry;
                    }
            return QList<QByteArray>{
                UdtRoomPeer::MemberDetailsAnswer(kRoom, kOwn.toUtf8(), quint32(details.size()), 0, details)};
        });
        QVERIFY(m_brimle->Start());
        m_client.calls.clear();
        m_receiver = std::make_unique<RecWindowsMessage>(&m_client, kOwn);
        m_receiver->SetTickIntervalMs(10);
        m_room = std::make_unique<CZqBrimle>(Arguments(m_brimle->Port(), m_list->Port()), m_info, m_runner);
        m_room->show();
        QTRY_COMPARE_WITH_TIMEOUT(m_room->windowTitle(), kRoomName, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(m_receiver->PeerWindow() != 0, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(m_info.GetUserRole(), 0, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(Window()->GetRoomUserHash()->size(), RoomMembers().size(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(Record(kOther).roomCard, QStringLiteral("旧名片"), 20000);
        m_runner.prompts.clear();
    }

    void cleanup()
    {
        m_runner.prompts.clear();
        m_runner.answer = 1;
        m_runner.menuChoice.clear();
        m_runner.onDialog = nullptr;
        m_room.reset();
        m_receiver.reset();
        m_brimle.reset();
        m_list.reset();
        DesktopPlatform::SetCurrent(nullptr);
        Utility::SetDocumentsLocationsForTest({});
    }

    // The host's role menu on an ordinary member's row sends 62 with role 1; the answer (and the
    // peer's notice of the same change) makes the row a manager's, adds the member to the home
    // page's manager list and counts one manager more. A refused or unreadable answer changes none.
    void promotion_data() { AnswerRows(); }
    void promotion()
    {
        QFETCH(quint32, result);
        QFETCH(bool, broken);
        const bool ok = result == 0 && !broken;
        m_brimle->SetAdminResult(UdtRoomPeer::kSetManagerCommand, result);
        m_brimle->SetBrokenAnswer(UdtRoomPeer::kSetManagerCommand, broken);
        m_runner.menuChoice = QStringLiteral("设置管理员");
        OnMemberPage([&](CSetRoomInfoDlg &dialog) {
            QVERIFY(!dialog.HomeRows().contains(kMember));
            const int managers = m_info.GetManagerCount();
            QCOMPARE(ManagerNum(dialog), QStringLiteral("%1/10人").arg(managers));
            CMyListWidgetItem *row = dialog.MemberRows().value(kMember);
            Hover(row);
            QTest::mouseClick(row->findChild<QPushButton *>(QStringLiteral("pBtn")), Qt::LeftButton);
            QTRY_COMPARE_WITH_TIMEOUT(Got(UdtRoomPeer::kSetManagerCommand), 1, 20000);
            const PbReader sent = LastBody(UdtRoomPeer::kSetManagerCommand);
            QCOMPARE(sent.text(3), kMember.toUtf8());
            QCOMPARE(sent.number(4), quint64(1));
            if (ok)
                QTRY_COMPARE_WITH_TIMEOUT(RoleOnList(dialog, kMember), 1, 20000);
            else
                WaitForRefusal(broken, QStringLiteral("管理员设置失败"));
            QTest::qWait(300); // the peer's notice follows its answer
            QCOMPARE(RoleOnList(dialog, kMember), ok ? 1 : 2);
            QCOMPARE(dialog.HomeRows().contains(kMember), ok);
            QCOMPARE(ManagerNum(dialog), QStringLiteral("%1/10人").arg(managers + (ok ? 1 : 0)));
            QCOMPARE(Record(kMember).role, ok ? 1 : 2);
        });
        QCOMPARE(m_runner.prompts.contains(QStringLiteral("管理员设置失败")), result != 0);
    }

    // In the hand-over mode the host gives the room to a member: 62 with role 0, and on success
    // ZqClient hears 0x100007 with the host's new role 2, every row carries the user's own role 2,
    // the two people swap roles and the edit button hides.
    void handOver_data() { AnswerRows(); }
    void handOver()
    {
        QFETCH(quint32, result);
        QFETCH(bool, broken);
        const bool ok = result == 0 && !broken;
        m_brimle->SetAdminResult(UdtRoomPeer::kSetManagerCommand, result);
        m_brimle->SetBrokenAnswer(UdtRoomPeer::kSetManagerCommand, broken);
        InDialog([this] { Window()->HostAssignmentTheRoom(int(kRoom)); },
                 [&](CSetRoomInfoDlg &dialog) {
                     QCOMPARE(dialog.Mode(), 1);
                     QCOMPARE(dialog.CurrentPage(), int(CSetRoomInfoDlg::kMemberPage));
                     CMyListWidgetItem *row = dialog.MemberRows().value(kMember);
                     QCOMPARE(row->Type(), 6);
                     QVERIFY(!dialog.AlterRoomInfoButton()->isHidden());
                     Hover(row);
                     QTest::mouseClick(row->findChild<QPushButton *>(QStringLiteral("pTransferRoomBtn")),
                                       Qt::LeftButton);
                     QCOMPARE(m_runner.prompts.value(0), QStringLiteral("您确定要转让该群？"));
                     QTRY_COMPARE_WITH_TIMEOUT(Got(UdtRoomPeer::kSetManagerCommand), 1, 20000);
                     const PbReader sent = LastBody(UdtRoomPeer::kSetManagerCommand);
                     QCOMPARE(sent.text(3), kMember.toUtf8());
                     QCOMPARE(sent.number(4), quint64(0));
                     const QString told = QStringLiteral("BrimleExit|%1|%2|2").arg(kRoom).arg(kOwn);
                     if (ok)
                         QTRY_VERIFY_WITH_TIMEOUT(m_client.calls.contains(told), 20000);
                     else
                         WaitForRefusal(broken, QStringLiteral("管理员设置失败"));
                     QTest::qWait(300); // the peer's notice follows its answer
                     QCOMPARE(m_client.calls.count(told), ok ? 1 : 0);
                     for (QListWidgetItem *item : dialog.MemberItems())
                         QCOMPARE(item->data(CMyListWidgetItem::kDataViewerRole).toInt(), ok ? 2 : 0);
                     QCOMPARE(RoleOnList(dialog, kOwn), ok ? 2 : 0);
                     QCOMPARE(RoleOnList(dialog, kMember), ok ? 0 : 2);
                     QCOMPARE(dialog.AlterRoomInfoButton()->isHidden(), ok);
                 });
        QCOMPARE(m_info.GetUserRole(), ok ? 2 : 0);
        QCOMPARE(Record(kMember).role, ok ? 0 : 2);
    }

    // The removal asks first, sends 65 and, once the peer answers 4161, the member's row and item
    // go; the room window forgets the member too. A refusal or an unreadable answer keeps them.
    void removal_data() { AnswerRows(); }
    void removal()
    {
        QFETCH(quint32, result);
        QFETCH(bool, broken);
        const bool ok = result == 0 && !broken;
        m_brimle->SetAdminResult(UdtRoomPeer::kRemoveMemberCommand, result);
        m_brimle->SetBrokenAnswer(UdtRoomPeer::kRemoveMemberCommand, broken);
        OnMemberPage([&](CSetRoomInfoDlg &dialog) {
            CMyListWidgetItem *row = dialog.MemberRows().value(kLeaving);
            Hover(row);
            QTest::mouseClick(row->findChild<QPushButton *>(QStringLiteral("pDelBtn")), Qt::LeftButton);
            QCOMPARE(m_runner.prompts.value(0), QStringLiteral("您确定从当前群中移除(要走的)!"));
            QTRY_COMPARE_WITH_TIMEOUT(Got(UdtRoomPeer::kRemoveMemberCommand), 1, 20000);
            QCOMPARE(LastBody(UdtRoomPeer::kRemoveMemberCommand).text(3), kLeaving.toUtf8());
            if (ok)
                QTRY_VERIFY_WITH_TIMEOUT(!dialog.MemberItems().contains(kLeaving), 20000);
            else
                WaitForRefusal(broken, QStringLiteral("移除用户失败"));
            QTest::qWait(300); // the peer's notice follows its answer
            QCOMPARE(dialog.MemberItems().contains(kLeaving), !ok);
            QCOMPARE(dialog.MemberRows().contains(kLeaving), !ok);
            QCOMPARE(dialog.MemberList()->count(), RoomMembers().size() - (ok ? 1 : 0));
        });
        QCOMPARE(Window()->GetRoomUserHash()->contains(kLeaving), !ok);
        QCOMPARE(m_runner.prompts.contains(QStringLiteral("移除用户失败")), result != 0);
    }

    // The host edits another member's card on its row: 66 carries it, and the answer 4162 stores it
    // in the room window's member record. Failures are only logged: the record keeps the old card.
    void cardEdited_data() { AnswerRows(); }
    void cardEdited()
    {
        QFETCH(quint32, result);
        QFETCH(bool, broken);
        const bool ok = result == 0 && !broken;
        m_brimle->SetAdminResult(UdtRoomPeer::kMemberCardCommand, result);
        m_brimle->SetBrokenAnswer(UdtRoomPeer::kMemberCardCommand, broken);
        const QString card = QStringLiteral("新名片");
        OnMemberPage([&](CSetRoomInfoDlg &dialog) {
            CMyListWidgetItem *row = dialog.MemberRows().value(kOther);
            Hover(row);
            QTest::mouseClick(row->findChild<QPushButton *>(QStringLiteral("pAlterBtn")), Qt::LeftButton);
            auto *edit = row->findChild<QLineEdit *>(QStringLiteral("pLineCard"));
            QVERIFY(!edit->isHidden());
            edit->setText(card);
            row->EndAlterCard();
            QTRY_COMPARE_WITH_TIMEOUT(Got(UdtRoomPeer::kMemberCardCommand), 1, 20000);
            const PbReader sent = LastBody(UdtRoomPeer::kMemberCardCommand);
            QCOMPARE(sent.text(3), kOther.toUtf8());
            QCOMPARE(sent.text(4), card.toUtf8());
            if (ok)
                QTRY_COMPARE_WITH_TIMEOUT(Record(kOther).roomCard, card, 20000);
            else
                QTest::qWait(500);
            QCOMPARE(CardShown(dialog, kOther), card); // the row shows what was typed either way
        });
        QCOMPARE(Record(kOther).roomCard, ok ? card : QStringLiteral("旧名片"));
        QCOMPARE(m_info.GetUserNickName() == card, false); // another member's card is not the user's nick
        QVERIFY(m_runner.prompts.isEmpty());
    }

    // A card change the peer pushes for another member (65602) shows on that member's row at once.
    void cardPushedForAnotherMember()
    {
        OnMemberPage([&](CSetRoomInfoDlg &dialog) {
            QCOMPARE(CardShown(dialog, kOther), QStringLiteral("旧名片"));
            m_brimle->Push(UdtRoomPeer::kMemberCardNotice,
                           UdtRoomPeer::MemberCardNotice(0, kRoom, kManager.toUtf8(), kOther.toUtf8(),
                                                         QStringLiteral("推来的名片").toUtf8(), 3));
            QTRY_COMPARE_WITH_TIMEOUT(CardShown(dialog, kOther), QStringLiteral("推来的名片"), 20000);
            QCOMPARE(Record(kOther).roomCard, QStringLiteral("推来的名片"));
            QCOMPARE(CardShown(dialog, kManager), QStringLiteral("老李"));
        });
    }
};

QTEST_MAIN(TestRoomInfoRun)
#include "tst_roominforun.moc"
