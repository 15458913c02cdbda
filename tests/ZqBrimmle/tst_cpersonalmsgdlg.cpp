// Mass private messages: the dialog asks for the day's private-message count,
// offers every member but the user, moves the chosen ones to the recipients
// and sends one text to them through ZqClient, then tells the room server;
// over a recording Brimle link, a recording client link and ZqClient's own
// receiver.
#include "ui/cmylistwidgetitem.h"
#include "ui/cpersonalmsgdlg.h"
#include "ui/ipromptrunner.h"

#include "capturedlog.h"
#include "lewriter.h"
#include "pbwire.h"
#include "recordingroomlink.h"
#include "roomwindowfixture.h"
#include "zqclientside.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

#include <memory>

namespace {

const QString kOwn = QStringLiteral("10001");
// Thirteen digits, one more than the 12-byte id field of the client-link message holds, so the
// dialog has to leave this member out.
const QString kLongId = QStringLiteral("1234567890123");
constexpr quint32 kRoom = 8001;
constexpr int kMembers = 28; // besides the user and the member whose id no message can carry

// Padding the number to two digits keeps text order equal to number order: 3 gives 200003 and 27
// gives 200027. The opening test relies on this when it sorts the ids as strings.
QString MemberId(int i)
{
    return QStringLiteral("2000%1").arg(i, 2, 10, QLatin1Char('0'));
}

// Plays the user at a prompt: notes it as text|kind, dropping the title, and answers 1 at once so
// that no window blocks the test.
class Prompts : public IPromptRunner
{
public:
    QStringList texts;
    int ShowPrompt(const QString &, const QString &text, int kind) override
    {
        texts << QStringLiteral("%1|%2").arg(text).arg(kind);
        return 1;
    }
};

/** Notes, for each client-link message, how many requests 81 the Brimle link had seen by then. */
class OrderedClientEntry : public RecordingClientEntry
{
public:
    // Points at the fixture's own link pointer, so its current value is read at each message; it
    // has to be set before the first message arrives.
    RecordingBrimleLink **link = nullptr;
    QList<int> notifiesBefore;
    void IEntryObjMsg2Handler(unsigned int module, QByteArray message, quint32 msgId) override
    {
        int before = 0;
        for (const RoomMessageView &m : (*link)->Requests())
            before += m.MsgId() == 81;
        notifiesBefore << before;
        RecordingClientEntry::IEntryObjMsg2Handler(module, message, msgId);
    }
};

QByteArray CountAnswer(quint32 result, quint32 count)
{
    return PbWriter()
        .varint(1, result)
        .varint(2, kRoom)
        .bytes(3, kOwn.toUtf8())
        .varint(4, 1)
        .varint(5, count)
        .data();
}

/** A room window with its members over recording links, and the dialog beside it. */
struct Room
{
    // Declaration order matters: info refers into base, and destruction runs backwards, so the
    // dialog goes before the client link, the base and the prompts it was given.
    Prompts prompts;
    RoomWindowFixture base{kOwn, kRoom};
    ZqRoomBaseInfo &info = base.info;
    OrderedClientEntry client;
    std::unique_ptr<CPersonalMsgDlg> dialog;

    Room()
    {
        // The address is stored before Start, and the members are in place before Open, since the
        // tests read the left list right after the dialog opens, without waiting.
        client.link = &base.link;
        base.Start(prompts);
        base.AddMember(kOwn, QStringLiteral("我自己"));
        base.AddMember(kLongId, QStringLiteral("长号"));
        for (int i = 0; i < kMembers; ++i)
            base.AddMember(MemberId(i), QStringLiteral("成员%1").arg(i));
        Open();
    }
    void Open()
    {
        dialog = std::make_unique<CPersonalMsgDlg>(info, prompts, nullptr,
                                                   QList<CModuleRouter *>{base.brimle.get()}, 5);
        dialog->show();
    }
    QList<RoomMessageView> Sent(quint32 id) const
    {
        QList<RoomMessageView> out;
        for (const RoomMessageView &m : base.link->Requests())
            if (m.MsgId() == id)
                out << m;
        return out;
    }
    void Answer(quint32 id, const QByteArray &body)
    {
        // Whatever its id, an answer goes out under the sequence number of the latest request 73,
        // so the dialog must have asked before a test answers.
        const quint32 seq = Sent(73).last().SeqId();
        base.link->Deliver(seq, RoomAnswer(id, seq, body));
    }
    void Count(quint32 count)
    {
        // Waiting for the label shows that the answer was handled before the test goes on. The
        // label starts at 0, so Count(0) would return at once without proving this; the callers
        // pass 4.
        Answer(4169, CountAnswer(0, count));
        QTRY_COMPARE_WITH_TIMEOUT(dialog->CountLabel()->text(), QStringLiteral("今日还能发送%1条").arg(count),
                                  5000);
    }
    QStringList LeftIds() const { return Ids(dialog->LeftList()); }
    QStringList RightIds() const { return Ids(dialog->RightList()); }
    static QStringList Ids(QListWidget *list)
    {
        QStringList ids;
        for (int i = 0; i < list->count(); ++i)
            ids << list->item(i)->data(CMyListWidgetItem::kDataUserId).toString();
        return ids;
    }
    /** Clicks the left row of @p id, as the user does, then the move button. */
    void Move(const QString &id)
    {
        QListWidget *left = dialog->LeftList();
        const int row = LeftIds().indexOf(id);
        QVERIFY(row >= 0);
        // With 28 members a row may lie outside the view; its rectangle would then be outside the
        // viewport and the click would miss it.
        left->scrollToItem(left->item(row));
        QTest::mouseClick(left->viewport(), Qt::LeftButton, {},
                          left->visualItemRect(left->item(row)).center());
        QTest::mouseClick(dialog->HornButton(), Qt::LeftButton);
    }
};

} // namespace

// Each case builds its own Room, so lists, links and prompts start fresh. The captured log is
// shared by the whole run, hence init empties it before each case and data row; otherwise a line
// logged earlier could satisfy a later search.
class TestCPersonalMsgDlg : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { CapturedLog::Install(); }
    void cleanupTestCase() { CapturedLog::Uninstall(); }
    void init() { CapturedLog::Clear(); }

    void openingAsksForTheDaysPrivateCountAndOffersTheOthers()
    {
        Room room;
        QCOMPARE(room.Sent(73).size(), 1);
        const PbReader body(room.Sent(73).first().Body());
        QCOMPARE(body.number(1), quint64(kRoom));
        QCOMPARE(body.text(2), kOwn.toUtf8());
        QCOMPARE(body.number(3), quint64(1));
        QCOMPARE(room.dialog->windowTitle(), QStringLiteral("私信群发"));
        QCOMPARE(room.dialog->size(), QSize(780, 585));
        QCOMPARE(room.dialog->CountLabel()->text(), QStringLiteral("今日还能发送0条"));
        QVERIFY(!room.dialog->SendButton()->isEnabled());
        QStringList expected;
        for (int i = 0; i < kMembers; ++i)
            expected << MemberId(i);
        QStringList left = room.LeftIds();
        left.sort();
        QCOMPARE(left, expected);
        // 13 is the byte length of kLongId; this log line accounts for the left list holding 28
        // rows and not 29.
        QVERIFY(CapturedLog::Text().contains(QStringLiteral("not listed, bytes: 13")));
    }

    void theCountDecidesTheButton_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("logged");
        QTest::newRow("none left") << CountAnswer(0, 0) << "今日还能发送0条" << false << "MsgId= 4169";
        QTest::newRow("four") << CountAnswer(0, 4) << "今日还能发送4条" << true << "MsgId= 4169";
        QTest::newRow("refused") << CountAnswer(3, 4) << "今日还能发送0条" << false
                                 << "PersonalMsg failed result is  3";
        // The body promises 5 bytes for field 2 and ends there, so parsing fails and the label
        // keeps its 0.
        QTest::newRow("broken") << QByteArray("\x12\x05", 2) << "今日还能发送0条" << false
                                << "BMQ_GetVipMsgRecordNumResp_PRO_MSG Is Fail -> MsgId: 4169";
    }
    void theCountDecidesTheButton()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, label);
        QFETCH(bool, enabled);
        QFETCH(QString, logged);
        Room room;
        room.Answer(4169, answer);
        // The log is awaited first because three of the rows expect the label it already has; the
        // label alone would match before the answer is handled.
        QTRY_VERIFY_WITH_TIMEOUT(CapturedLog::Text().contains(logged), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(room.dialog->CountLabel()->text(), label, 5000);
        QCOMPARE(room.dialog->SendButton()->isEnabled(), enabled);
    }

    void otherAnswersAreLogged()
    {
        Room room;
        // Both answers use the sequence number of the same request. Waiting for the line of the
        // later one, 4180, is enough as long as answers are handled in the order delivered.
        room.Answer(4168, QByteArray("\x1a\x09", 2));
        room.Answer(4180, QByteArray());
        QTRY_VERIFY_WITH_TIMEOUT(CapturedLog::Text().contains(QStringLiteral("PersonalMsg failes is 4180")),
                                 5000);
        QVERIFY(CapturedLog::Text().contains(
            QStringLiteral("BMQ_ChatMsgCountNotifyResp_PRO_MSG Is Fail -> MsgId: 4168")));
    }

    void choosingMembers()
    {
        Room room;
        // Select-all moves every offered member, the user never.
        QTest::mouseClick(room.dialog->SelectAllButton(), Qt::LeftButton);
        QCOMPARE(room.dialog->LeftList()->selectedItems().size(), kMembers);
        QTest::mouseClick(room.dialog->HornButton(), Qt::LeftButton);
        // Moving copies: the left list keeps its rows, so both lists now hold the same 28 ids in
        // the same order.
        QCOMPARE(room.RightIds(), room.LeftIds());
        QCOMPARE(room.dialog->GetSelectedUserIds(), room.LeftIds());
        QVERIFY(!room.dialog->IsSelectAll());
        QVERIFY(room.dialog->LeftList()->selectedItems().isEmpty());
        // Clearing empties the recipients.
        QTest::mouseClick(room.dialog->ClearButton(), Qt::LeftButton);
        QCOMPARE(room.dialog->RightList()->count(), 0);
        QVERIFY(room.dialog->GetSelectedUserIds().isEmpty());

        // Select-all, then a row click: only that row moves.
        const QString third = room.LeftIds().at(2);
        QTest::mouseClick(room.dialog->SelectAllButton(), Qt::LeftButton);
        room.Move(third);
        QCOMPARE(room.RightIds(), QStringList{third});
        // A member moved twice is listed once; recipients keep the order chosen.
        const QString first = room.LeftIds().at(0);
        room.Move(first);
        room.Move(third);
        QCOMPARE(room.RightIds(), (QStringList{third, first}));
        QCOMPARE(room.dialog->GetSelectedUserIds(), (QStringList{third, first}));

        // A row's delete button takes the member off the recipients.
        QListWidget *right = room.dialog->RightList();
        // The signal is emitted straight from the row's widget in place of a mouse click on its
        // button; it carries the list item, which identifies the row to remove.
        emit static_cast<CMyListWidgetItem *>(right->itemWidget(right->item(0)))
            ->CurSelItemPrt(right->item(0));
        QCOMPARE(room.RightIds(), QStringList{first});
        QCOMPARE(room.dialog->GetSelectedUserIds(), QStringList{first});
        room.Move(third);
        QCOMPARE(room.RightIds(), (QStringList{first, third}));
    }

    void whatIsSentAndWhatIsNot_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("member");
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<bool>("tooLong");
        QTest::newRow("empty") << "" << true << "请完善私信内容！|5" << false;
        QTest::newRow("no member") << "hi" << false << "请选择群成员！|5" << false;
        // With neither text nor member the text is checked first, so one prompt appears and it is
        // the one about the text.
        QTest::newRow("empty before no member") << "" << false << "请完善私信内容！|5" << false;
        QTest::newRow("179 units") << QString(179, QChar(0x4e2d)) << true << "" << true;
        // 177 letters plus a character made of two UTF-16 units give 179, which is refused.
        // Counted as characters it would be 178 and pass, so the limit is on units.
        QTest::newRow("179 units, a pair at the end")
            << QString(177, 'a') + QString::fromUtf8("😀") << true << "" << true;
        // The longest text accepted. At 3 UTF-8 bytes a character it takes 534 bytes, well within
        // the 1024-byte text field.
        QTest::newRow("178 units") << QString(178, QChar(0x4e2d)) << true << "" << false;
        QTest::newRow("blanks") << "   " << true << "" << false;
    }
    void whatIsSentAndWhatIsNot()
    {
        QFETCH(QString, text);
        QFETCH(bool, member);
        QFETCH(QString, prompt);
        QFETCH(bool, tooLong);
        Room room;
        room.Count(4);
        if (member)
            room.Move(room.LeftIds().first());
        room.dialog->TextEdit()->setPlainText(text);
        QTest::mouseClick(room.dialog->SendButton(), Qt::LeftButton);
        // A case ends in one of three ways: a prompt, the error label, or a send. For "no member"
        // the prompt is set, so sent is false: no client message, no request 81, and the dialog
        // stays open.
        const bool sent = prompt.isEmpty() && !tooLong;
        QCOMPARE(room.prompts.texts, prompt.isEmpty() ? QStringList() : QStringList{prompt});
        QCOMPARE(room.dialog->ErrorLabel()->isVisibleTo(room.dialog.get()), tooLong);
        QCOMPARE(room.client.SentMessages().size(), sent ? 1 : 0);
        QCOMPARE(room.Sent(81).size(), sent ? 1 : 0);
        QCOMPARE(room.dialog->isVisible(), !sent);
        // Past the 28-byte header come 4 bytes of room id and 12 of user id, 16 in all, then the
        // text. constData() is read up to the first zero byte, which drops the padding of the
        // 1024-byte field.
        if (sent)
            QCOMPARE(
                QString::fromUtf8(room.client.SentMessages().first().message.mid(28 + 16, 1024).constData()),
                text);
        if (tooLong) {
            room.dialog->TextEdit()->setPlainText(text.left(10));
            QVERIFY(!room.dialog->ErrorLabel()->isVisibleTo(room.dialog.get()));
        }
    }

    void theSendGoesToZqClientThenToTheRoomServer()
    {
        Room room;
        room.Count(4);
        // Rows 5, 1 and 3 are out of list order, so a message built in row order would differ from
        // the expected one.
        const QStringList chosen{room.LeftIds().at(5), room.LeftIds().at(1), room.LeftIds().at(3)};
        for (const QString &id : chosen)
            room.Move(id);
        const QString text = QStringLiteral("今晚八点一起看开奖");
        room.dialog->TextEdit()->setPlainText(text);
        QTest::mouseClick(room.dialog->SendButton(), Qt::LeftButton);
        QCOMPARE(room.dialog->result(), int(QDialog::Accepted));

        QCOMPARE(room.client.SentMessages().size(), 1);
        const RecordingClientEntry::Sent sent = room.client.SentMessages().first();
        QCOMPARE(sent.msgId, 0x100009u);
        QCOMPARE(sent.module, 17u);
        LeWriter golden;
        // The body is 4 + 12 + 1024 + 4 bytes and then 12 for each of the 3 recipients, 1080 in
        // all; the recipient count stands before the ids.
        golden.u32(kRoom).text(kOwn, 12).text(text, 1024).u32(3);
        for (const QString &id : chosen)
            golden.text(id, 12);
        QCOMPARE(sent.message.mid(28), golden.data());
        // Request 81 follows the client-link message.
        QCOMPARE(room.client.notifiesBefore, QList<int>{0});
        QCOMPARE(room.Sent(81).size(), 1);
        const PbReader notify(room.Sent(81).first().Body());
        QCOMPARE(notify.number(1), quint64(kRoom));
        QCOMPARE(notify.text(2), kOwn.toUtf8());

        // Feeding the recorded bytes to ZqClient's receiver checks that both sides agree on the
        // layout: one message becomes one chat call per recipient, in the order chosen.
        ZqClientSide zqclient(kOwn, kRoom);
        zqclient.Receive(sent.message);
        QStringList calls;
        for (const QString &id : chosen)
            calls << "SendChatFromBrimle|" + id + "|" + text;
        QCOMPARE(zqclient.window.calls, calls);
    }

    void anAnswerAfterClosingReachesNothing()
    {
        Room room;
        const quint32 seq = room.Sent(73).last().SeqId();
        room.dialog.reset();
        // Module 17 has to be vacant once the dialog is gone; an entry left behind would route the
        // late answer to a destroyed object.
        QVERIFY(!room.base.brimle->SlotOwner(17));
        room.base.link->Deliver(seq, RoomAnswer(4169, seq, CountAnswer(0, 4)));
        // Nothing is expected to happen, so there is no condition to poll; the wait gives a
        // wrongly delivered answer time to show up in the log.
        QTest::qWait(50);
        QVERIFY(!CapturedLog::Text().contains(QStringLiteral("ZqBrimleRecvMsg MsgId= 4169")));
    }
};

QTEST_MAIN(TestCPersonalMsgDlg)
#include "tst_cpersonalmsgdlg.moc"
