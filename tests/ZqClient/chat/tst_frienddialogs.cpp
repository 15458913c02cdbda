// The friend and room records' display rules, the group-name dialog in its six modes (texts, limits, the
// group requests and their answers, the refused remark), the placement of dialogs over the main window, the
// delete-friend confirmation and the answer to a friend request.

#include "chatwindowfixture.h"

#include "capturedlog.h"
#include "chat/createnewgroup.h"
#include "chat/delfrienddialog.h"
#include "chat/widgetplacement.h"
#include "mainwindow/addfriendnotificationdialog.h"
#include "search/addfriendandroomdialog.h"
#include "noticerecorder.h"
#include "window/markupbait.h"

#include "BaseClass/utility.h"
#include "WidgetKit/widgethelpers.h"
#include "core/mailboxkey.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTextEdit>
#include <QWebElement>
#include <QWebFrame>
#include <QWebView>

using namespace ChatFixture;

namespace {

/** @brief A 4122 or 4115 as the mailbox holds it; @p bodyBytes cuts or keeps the body. */
QByteArray GroupAnswer(quint32 id, quint16 result, quint16 groupId, int bodyBytes = -1)
{
    // The body is 16 bytes: the account in 0 to 11, the result at 12 and the group id at 14. Cut
    // to 14 it holds no group id, which is the form the tests use for a 4115.
    QByteArray body = LeWriter().text(QString::fromLatin1(kOwnId), 12).u16(result).u16(groupId).data();
    // A value of -1 keeps the body whole, while 0 leaves a bare header. The length field is
    // written afterwards and agrees with what remains.
    if (bodyBytes >= 0)
        body = body.left(bodyBytes);
    return LeWriter()
        .zeros(4)
        .u8(0xAA)
        .zeros(2)
        .u32(id)
        .u8(1)
        .zeros(12)
        .u32(quint32(body.size()))
        .bytes(body)
        .data();
}

/** @brief The 984 bytes of a friend request, field by field. */
QByteArray RequestBytes(const QString &id, const QString &name, const QByteArray &text, int group = 3,
                        int headPic = 7, const QString &remark = QStringLiteral("老同学"))
{
    // 4 + 4 + 12 + 32 + 32 + 900 = 984. The text is padded or cut to exactly 900 bytes, and one of
    // 900 bytes leaves no terminator.
    return LeWriter()
        .i32(group)
        .i32(headPic)
        .text(id, 12)
        .text(name, 32)
        .text(remark, 32)
        .bytes(text.leftJustified(900, '\0', true))
        .data();
}

} // namespace

// The tests keep their data functions beside them. Dialogs are made directly and never run with
// exec(); instead a test delivers an answer, calls RecvMessageHandle() and looks at the result.
class TestFriendDialogs : public QObject, public Base
{
    Q_OBJECT

private:
    // Records the notices shown to the user. It is made after SetUp() and released before
    // TearDown(), so it lives inside the fixture's lifetime.
    std::unique_ptr<NoticeRecorder> m_notices;

    // Places the answer in the mailbox for new groups. The dialog sees it at the next
    // RecvMessageHandle(), so a test can queue several or deliver one before the dialog exists.
    void Answer(const QByteArray &message)
    {
        m_scheduler->DispatchRecvMsg(WINDOW_NEW_GROUP, QString::fromLatin1(kOwnId), message);
    }
    // Makes the dialog with the constructor that fits the mode. The default group 4 is for tests
    // in which the id plays no part.
    static std::unique_ptr<CreateNewGroup> Make(int mode, const QString &current = QString(),
                                                quint16 group = 4)
    {
        // Modes 0 and 3 create a group and need no account. The other modes change something that
        // exists and use the longer constructor with an account.
        if (mode == 0 || mode == 3)
            return std::make_unique<CreateNewGroup>(group, QString(), current, mode);
        return std::make_unique<CreateNewGroup>(group, QStringLiteral("20001"), 0, current, mode);
    }

private slots:
    // Installed once for the whole run. init() clears the text for each test, so a line logged by
    // an earlier test cannot satisfy a later check.
    void initTestCase() { CapturedLog::Install(); }
    void cleanupTestCase() { CapturedLog::Uninstall(); }
    void init()
    {
        SetUp();
        m_notices = std::make_unique<NoticeRecorder>();
        CapturedLog::Clear();
    }
    void cleanup()
    {
        m_notices.reset();
        TearDown();
    }

    // ---- Records ---------------------------------------------------------------------

    void roomDisplayRules_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("nick");
        QTest::addColumn<int>("picture");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("shownNumber");
        QTest::addColumn<QString>("owner");
        // With number 0 the room's id 501 is shown, and with an empty nick the owner's account.
        // The stored picture 9 gives way to 2, the room's type.
        QTest::newRow("ordinary room takes its type's picture") << 0 << 0 << "" << 2 << 3 << 501 << "30001";
        // At level 6 each stored value is used as it is: number 88, the nick and picture 9. The
        // level 1 row shows that keeping the picture and having an own number are separate
        // matters.
        QTest::newRow("level 6 keeps its picture") << 6 << 88 << "群主" << 9 << 3 << 88 << "群主";
        QTest::newRow("level 1") << 1 << 0 << "群主" << 9 << 5 << 501 << "群主";
    }
    void roomDisplayRules()
    {
        QFETCH(int, level);
        QFETCH(int, number);
        QFETCH(QString, nick);
        QFETCH(int, picture);
        QFETCH(int, kind);
        QFETCH(int, shownNumber);
        QFETCH(QString, owner);
        // The fields are written in the order of the struct and without gaps, 384 bytes in all. A
        // field added or moved in the struct must be changed here too.
        const QByteArray bytes = LeWriter()
                                     .i32(501)
                                     .i32(number)
                                     .i32(0)
                                     .text("30001", 12)
                                     .text(QStringLiteral("群"), 32)
                                     .i32(9)
                                     .zeros(16)
                                     .i32(0)
                                     .i32(10)
                                     .i32(100)
                                     .i32(2) // games
                                     .text(nick, 32)
                                     .zeros(256)
                                     .i32(level)
                                     .data();
        // The copy below takes sizeof room bytes, so a size that differs is caught before it could
        // read past the array or leave fields unset.
        QCOMPARE(bytes.size(), int(sizeof(_st_RoomInfo)));
        _st_RoomInfo room;
        std::memcpy(static_cast<void *>(&room), bytes.constData(), sizeof room);
        // The picture rule is checked after this call. In the ordinary room the raw record says 9
        // and the expected value is 2.
        room.Normalise();
        QCOMPARE(room.nPicture, picture);
        QCOMPARE(room.PictureKind(), kind);
        QCOMPARE(room.ShownNumber(), shownNumber);
        QCOMPARE(room.ShownOwner(), owner);
    }

    // Reads a person's record laid out byte by byte and checks the fields that lie behind gaps,
    // which would slip first if an offset were wrong.
    void personRecordFields()
    {
        const QByteArray bytes = LeWriter()
                                     .i32(12)
                                     .i32(3) // friend-check rule
                                     .zeros(8)
                                     .i32(610100)
                                     .i32(7)
                                     .i32(30)
                                     .zeros(4)
                                     .text("20009", 12)
                                     .bytes(QByteArray(32, 'n')) // no terminator
                                     .text(QStringLiteral("签名"), 128)
                                     .data();
        QCOMPARE(bytes.size(), int(sizeof(_st_LikeMenInfo)));
        _st_LikeMenInfo person;
        std::memcpy(static_cast<void *>(&person), bytes.constData(), sizeof person);
        QCOMPARE(person.nFriendCheck, 3);
        QCOMPARE(person.nArea, 610100);
        // The nick fills its 32 bytes and the signature follows directly. Reading has to stop at
        // the field's width, or the signature would run into the name.
        QCOMPARE(fixedfield::Utf8(person.szNickName), QString(32, 'n'));
        QCOMPARE(fixedfield::Utf8(person.szSignature), QStringLiteral("签名"));
        QCOMPARE(_st_LikeMenInfo::SexWord(0), QStringLiteral("男"));
        QCOMPARE(_st_LikeMenInfo::SexWord(1), QStringLiteral("女"));
        // The texts belong to 0 and 1. The value in this record is neither of them and falls to
        // the text for not telling.
        QCOMPARE(_st_LikeMenInfo::SexWord(person.nSex), QStringLiteral("保密"));
    }

    void roomTypeWords()
    {
        QCOMPARE(AddFriendAndRoomDialog::GetRoomType(0), QStringLiteral("彩票"));
        QCOMPARE(AddFriendAndRoomDialog::GetRoomType(1), QStringLiteral("同事朋友"));
        QCOMPARE(AddFriendAndRoomDialog::GetRoomType(2), QStringLiteral("游戏"));
        QCOMPARE(AddFriendAndRoomDialog::GetRoomType(3), QStringLiteral("兴趣爱好"));
        // One value on each side of the valid range 0 to 3. Both must give an empty word and a log
        // line instead of reaching outside the table.
        for (int type : {4, -1}) {
            // Cleared in each round, so the second value has to write its own line.
            CapturedLog::Clear();
            QVERIFY(AddFriendAndRoomDialog::GetRoomType(type).isEmpty());
            QVERIFY(CapturedLog::Text().contains(QStringLiteral("房间类型错误！")));
        }
    }

    // ---- The group-name dialog ---------------------------------------------------------

    void modes_data()
    {
        // The limits are in bytes of UTF-8, not in characters. A group name may have 19: six
        // Chinese characters take 18 and a seventh would need 21. A remark may have 31: ten take
        // 30 and an eleventh would need 33.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<int>("chars"); // Chinese characters that fit
        QTest::newRow("new friend group") << 0 << "新建分组"
                                          << "分组名称：" << 6;
        QTest::newRow("rename group") << 1 << "修改组名称"
                                      << "新的组名称：" << 6;
        QTest::newRow("friend remark") << 2 << "修改备注姓名"
                                       << "新的备注姓名：" << 10;
        QTest::newRow("new room group") << 3 << "添加新分组"
                                        << "分组名称：" << 6;
        QTest::newRow("room remark") << 4 << "修改备注名称"
                                     << "新的备注名称：" << 10;
        QTest::newRow("rename lottery group") << 5 << "修改组名称"
                                              << "新的组名称：" << 6;
    }
    void modes()
    {
        QFETCH(int, mode);
        QFETCH(QString, title);
        QFETCH(QString, prompt);
        QFETCH(int, chars);
        auto dialog = Make(mode);
        QCOMPARE(dialog->windowTitle(), title);
        QCOMPARE(dialog->TitleLabel()->text(), title);
        QCOMPARE(dialog->NameLabel()->text(), prompt);
        QCOMPARE(dialog->size(), QSize(348, 174));
        QVERIFY(dialog->PromptLabel()->isHidden());
        QLineEdit *edit = dialog->NameEdit();
        // Enters one character more than fits. The last one must be dropped whole, since half a
        // UTF-8 sequence would be unreadable.
        for (int i = 0; i < chars + 1; ++i)
            edit->insert(QStringLiteral("组"));
        QCOMPARE(edit->text(), QString(chars, QChar(0x7ec4)));
        edit->clear();
        // Forty letters in one insert are cut to the limit and not refused as a whole. One-byte
        // letters also show the limit exactly, 19 or 31.
        edit->insert(QString(40, QLatin1Char('a')));
        QCOMPARE(edit->text().size(), mode == 2 || mode == 4 ? 31 : 19);
    }

    // A name of blanks still makes a group, under the stock name. That name must appear both in
    // the request and in GetName().
    void newGroupSendsAndWaits_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sentName");
        QTest::newRow("a name") << "好友们"
                                << "好友们";
        QTest::newRow("empty is unnamed") << "  "
                                          << "未命名";
    }
    void newGroupSendsAndWaits()
    {
        QFETCH(QString, typed);
        QFETCH(QString, sentName);
        auto dialog = Make(0, QString(), 0);
        dialog->NameEdit()->setText(typed);
        dialog->OnPushButtonConfirmClicked();
        // Message 24 asks for a new group. The first 34 bytes checked are the account (12), the
        // group id 0 (2) and the name (20).
        QCOMPARE(SentOf(24).size(), 1);
        QCOMPARE(SentOf(24).first().body.left(34),
                 LeWriter().text(QString::fromLatin1(kOwnId), 12).u16(0).text(sentName, 20).data());
        // While the request is out, the prompt takes the place of the edit field, so the name
        // cannot be changed under a running request.
        QVERIFY(dialog->IsWaiting());
        QVERIFY(dialog->NameEdit()->isHidden());
        QCOMPARE(dialog->PromptLabel()->text(), QStringLiteral("     请耐心等待....."));
        Answer(GroupAnswer(4122, 0, 7));
        dialog->RecvMessageHandle();
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        // The dialog was made with group id 0. The 7 comes out of the answer, and the caller reads
        // it from here once the dialog is accepted.
        QCOMPARE(int(dialog->GetGroupId()), 7);
        QCOMPARE(dialog->GetName(), sentName);
        QVERIFY(!dialog->IsWaiting());
    }

    // Confirming closes the dialog as rejected and sends nothing if the name is the current one. A
    // rename of a group without a current name ends the same way, even though a new name was
    // typed.
    void sameNameSendsNothing_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("current");
        QTest::newRow("new group of the given name") << 0 << "家人";
        QTest::newRow("rename to itself") << 1 << "家人";
        QTest::newRow("rename of a nameless group") << 1 << "";
    }
    void sameNameSendsNothing()
    {
        QFETCH(int, mode);
        QFETCH(QString, current);
        auto dialog = Make(mode, current);
        // A fresh QDialog already has the result 0, which equals Rejected. Setting -1 first proves
        // that the confirmation closed it.
        dialog->setResult(-1);
        dialog->NameEdit()->setText(current.isEmpty() ? QStringLiteral("新名") : current);
        dialog->OnPushButtonConfirmClicked();
        QVERIFY(sent.isEmpty());
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
    }

    // A refused rename stays open with the error's text, and Return sends the request again. The
    // edit field is hidden meanwhile but keeps the typed name for the second attempt.
    void errorAnswerShowsItsTextAndReturnSendsAgain()
    {
        auto dialog = Make(1, QStringLiteral("家人"), 7);
        dialog->NameEdit()->setText(QStringLiteral("亲人"));
        QTest::keyClick(dialog.get(), Qt::Key_Return);
        QCOMPARE(SentOf(25).size(), 1);
        // Message 25 carries the group to rename at byte 12, directly behind the account.
        QCOMPARE(SentOf(25).first().body.mid(12, 2), LeWriter().u16(7).data());
        dialog->setResult(-1);
        Answer(GroupAnswer(4122, 5, 7));
        dialog->RecvMessageHandle();
        QCOMPARE(dialog->PromptLabel()->text(), Utility::GetErrorText(5));
        // Still -1, so the error did not close the dialog. The caller sees a result after a
        // successful answer or a cancel.
        QCOMPARE(dialog->result(), -1);
        QVERIFY(dialog->NameEdit()->isHidden());
        QTest::keyClick(dialog.get(), Qt::Key_Return);
        QCOMPARE(SentOf(25).size(), 2);
        Answer(GroupAnswer(4122, 0, 7));
        dialog->RecvMessageHandle();
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QCOMPARE(int(dialog->GetGroupId()), 7);
        QCOMPARE(dialog->GetName(), QStringLiteral("亲人"));
    }

    // Other requests get their answers through the same mailbox, so the dialog must not take a
    // waiting success for its own. Otherwise it would close with the id of a group it did not ask
    // for.
    void answersToOtherRequestsAreDropped_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("new group") << 0;
        QTest::newRow("new group name") << 1;
    }
    void answersToOtherRequestsAreDropped()
    {
        QFETCH(int, mode);
        // A group deletion's 4122 and a remark change's 4115 wait in the mailbox before the dialog asks.
        Answer(GroupAnswer(4122, 0, 5));
        Answer(GroupAnswer(4115, 0, 0, 14));
        // Cleared after the stale messages are in place, so the count below covers what the dialog
        // itself says about them.
        CapturedLog::Clear();
        // A new group starts with id 0 and no current name, while the rename needs both a group
        // and an old name that differs from the typed one.
        auto dialog = Make(mode, mode == 0 ? QString() : QStringLiteral("家人"), mode == 0 ? 0 : 9);
        dialog->NameEdit()->setText(QStringLiteral("同事"));
        dialog->OnPushButtonConfirmClicked();
        QCOMPARE(SentOf(mode == 0 ? 24 : 25).size(), 1);
        dialog->setResult(-1);
        dialog->RecvMessageHandle();
        QCOMPARE(dialog->result(), -1);
        QVERIFY(dialog->IsWaiting());
        // Two lines, one for the 4122 and one for the 4115. The message number alone does not
        // decide; what counts is that they came before the request.
        QCOMPARE(CapturedLog::Text().count(QStringLiteral("that came before the request dropped")), 2);
        // A 4115 that comes while the dialog waits answers no group request either.
        Answer(GroupAnswer(4115, 0, 0, 14));
        dialog->RecvMessageHandle();
        QCOMPARE(dialog->result(), -1);
        QVERIFY(CapturedLog::Text().contains(QStringLiteral("is no answer to the group request")));
        Answer(GroupAnswer(4122, 0, 8));
        dialog->RecvMessageHandle();
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        // The id is taken from the answer: in the rename case the dialog was made for group 9 and
        // still reports the 8 it received.
        QCOMPARE(int(dialog->GetGroupId()), 8);
        QCOMPARE(dialog->GetName(), QStringLiteral("同事"));
    }

    // A 4122 needs 16 bytes and a 4115 needs 14, so the first two rows are one byte short. The
    // last has a header with no body at all.
    void shortAnswersAreDropped_data()
    {
        QTest::addColumn<quint32>("id");
        QTest::addColumn<int>("bytes");
        QTest::newRow("4122 of 15") << quint32(4122) << 15;
        QTest::newRow("4115 of 13") << quint32(4115) << 13;
        QTest::newRow("4122 without body") << quint32(4122) << 0;
    }
    void shortAnswersAreDropped()
    {
        QFETCH(quint32, id);
        QFETCH(int, bytes);
        auto dialog = Make(0);
        dialog->NameEdit()->setText(QStringLiteral("组"));
        dialog->OnPushButtonConfirmClicked();
        dialog->setResult(-1);
        Answer(GroupAnswer(id, 0, 9, bytes));
        dialog->RecvMessageHandle();
        QCOMPARE(dialog->result(), -1);
        // A damaged answer ends neither the dialog nor the wait, so a whole one can still arrive.
        // Here the result field says 0, success, and must not be believed.
        QVERIFY(dialog->IsWaiting());
        QVERIFY(CapturedLog::Text().contains(QStringLiteral("dropped")));
    }

    // Remarks are the local modes: the dialog checks and tidies the text, sends nothing and leaves
    // the rest to its caller.
    void remarks_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("name");
        // Blanks around the marker and its case make no difference, so " ZQ " is refused for a
        // friend. The last row shows that a room may carry the same word.
        QTest::newRow("marker refused") << 2 << " ZQ " << false << "";
        QTest::newRow("empty remark") << 2 << "" << true << "";
        // Blanks at the ends go and the two inside become one, so " 王  老师 " ends as "王 老师".
        QTest::newRow("spaces simplified") << 2 << " 王  老师 " << true << "王 老师";
        // An empty remark means different things: for a friend it clears the remark, for a room
        // the old name stays.
        QTest::newRow("room remark keeps the old one") << 4 << "" << true << "老群";
        QTest::newRow("marker as room remark") << 4 << "zq" << true << "zq";
    }
    void remarks()
    {
        QFETCH(int, mode);
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QFETCH(QString, name);
        auto dialog = Make(mode, QStringLiteral("老群"));
        dialog->setResult(-1);
        dialog->NameEdit()->setText(typed);
        dialog->OnPushButtonConfirmClicked();
        QVERIFY(sent.isEmpty());
        // A refused remark shows one notice and leaves the dialog open for another try, so there
        // is no name to check and the test ends here.
        if (!accepted) {
            QCOMPARE(m_notices->Texts(), QStringList{QStringLiteral("不能使用敏感词！")});
            QCOMPARE(dialog->result(), -1);
            return;
        }
        QVERIFY(m_notices->Texts().isEmpty());
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QCOMPARE(dialog->GetName(), name);
    }

    // Cancels while a request is still out. The wait must end as well, or the dialog would go on
    // looking for an answer after it was closed.
    void cancelRejects()
    {
        auto dialog = Make(0);
        dialog->NameEdit()->setText(QStringLiteral("组"));
        dialog->OnPushButtonConfirmClicked();
        dialog->findChild<QPushButton *>(QStringLiteral("pushButtonCancel"))->click();
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        QVERIFY(!dialog->IsWaiting());
    }

    void moveToRectCenter_data()
    {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QPoint>("at");
        // QRect's right and bottom edges belong to the area, so 0 to 299 is 300 wide: (300 - 100)
        // / 2 = 100 and (200 - 50) / 2 = 75. Taking right minus left as the width would give 99.
        QTest::newRow("inclusive edges") << QRect(QPoint(0, 0), QPoint(299, 199)) << QPoint(100, 75);
        // The area's own corner is added and halves are cut off: 50 + 201 / 2 = 150 and 40 + 101 /
        // 2 = 90.
        QTest::newRow("offset area") << QRect(50, 40, 301, 151) << QPoint(150, 90);
    }
    void moveToRectCenter()
    {
        QFETCH(QRect, area);
        QFETCH(QPoint, at);
        QWidget widget;
        widget.resize(100, 50);
        MoveWidgetToRectCenter(&widget, area);
        QCOMPARE(widget.pos(), at);
        QCOMPARE(widget.size(), QSize(100, 50));
    }

    // ---- The delete-friend confirmation ----------------------------------------

    void deleteDialogKeys_data()
    {
        QTest::addColumn<bool>("checked");
        QTest::newRow("left checked") << true;
        QTest::newRow("cleared") << false;
    }
    // Return confirms, but Escape must not close the dialog as a QDialog normally would. The
    // checkbox is read after closing, since that is when the caller needs it.
    void deleteDialogKeys()
    {
        QFETCH(bool, checked);
        DelFriendDialog dialog;
        QVERIFY(dialog.IsDeleteSelf()); // checked at first
        QCOMPARE(dialog.windowTitle(), QStringLiteral("删除好友"));
        dialog.show();
        // Key presses and the visibility checks need a window that is really on the screen.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.findChild<QCheckBox *>(QStringLiteral("cbCheck"))->setChecked(checked);
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(dialog.isVisible());
        QTest::keyClick(&dialog, Qt::Key_Return);
        QTRY_VERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.IsDeleteSelf(), checked);
    }

    void deleteDialogButtons_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("result");
        // The object names are looked up exactly as the dialog spells them. With another spelling
        // findChild() returns null and the click crashes.
        QTest::newRow("confirm") << "pushButtonComfir" << int(QDialog::Accepted);
        QTest::newRow("cancel") << "pushButtonCancel" << int(QDialog::Rejected);
        QTest::newRow("title bar") << "btnExit" << int(QDialog::Rejected);
    }
    void deleteDialogButtons()
    {
        QFETCH(QString, button);
        QFETCH(int, result);
        DelFriendDialog dialog;
        dialog.show();
        // -1 is neither Accepted nor Rejected, so the button itself must have set the result.
        dialog.setResult(-1);
        dialog.findChild<QPushButton *>(button)->click();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), result);
    }

    // The friend's name holds an image link to a local server made for this test. If the notice
    // view treated the name as HTML, it would fetch the image and the server would see a
    // connection.
    void deleteDialogShowsNamesAsText()
    {
        QTcpServer listener;
        QVERIFY(listener.listen(QHostAddress::LocalHost));
        const QString link =
            QStringLiteral("<img src=\"http://127.0.0.1:%1/x.png\">").arg(listener.serverPort());
        // Sixty wide characters behind the link make the question too long for the dialog, so
        // shortening and escaping are tested together. A cut must not fall into the middle of an
        // escaped sign.
        const QString name = link + QString(60, QChar(0x738b));
        const QString question =
            QStringLiteral("确定要删除好友:%1(%2)吗？").arg(name, QStringLiteral("20001"));
        DelFriendDialog dialog;
        dialog.show();
        dialog.SetNoticeContent(question);
        QCOMPARE(dialog.Content(), question);
        // Content() keeps the whole question, while the shown text is shorter and ends in an
        // ellipsis.
        QVERIFY(dialog.ShownContent().size() < question.size());
        QVERIFY(dialog.ShownContent().endsWith(QChar(0x2026)));
        QWebFrame *frame = dialog.NoticeView()->page()->mainFrame();
        // Waits until the page is loaded. Without this the search for img elements could pass on
        // an empty page.
        QTRY_VERIFY(frame->toPlainText().contains(QStringLiteral("<img src=")));
        QVERIFY(frame->findAllElements(QStringLiteral("img")).count() == 0);
        // A fetch would start with some delay, so the test gives it 200 ms and then listens for
        // another 100 before it decides that none came.
        QTest::qWait(200);
        QVERIFY(!listener.hasPendingConnections());
        QVERIFY(!listener.waitForNewConnection(100));
    }

    // ---- The answer to a friend request ------------------------------------------

    void requestRecordReadsItsFields()
    {
        // Every text field can be filled to its last byte, so the record has to read each one by
        // its width and not by a terminator.
        const QByteArray full(900, 'x');
        FriendRequestRecord record = FriendRequestRecord::FromBytes(
            RequestBytes(QStringLiteral("123456789012"), QString(32, 'n'), full));
        QCOMPARE(record.nGroupId, 3);
        QCOMPARE(record.nHeadPic, 7);
        QCOMPARE(record.ZqId(), QStringLiteral("123456789012")); // a full field, no terminator
        QCOMPARE(record.ShowName(), QString(32, 'n'));
        QCOMPARE(record.Remark(), QStringLiteral("老同学"));
        QCOMPARE(record.Text(), QString::fromLatin1(full));
        // A short input leaves the rest empty.
        record = FriendRequestRecord::FromBytes(LeWriter().i32(9).i32(1).text("20009", 12).data());
        QCOMPARE(record.nGroupId, 9);
        QCOMPARE(record.ZqId(), QStringLiteral("20009"));
        QVERIFY(record.ShowName().isEmpty() && record.Text().isEmpty());
    }

    // An empty name and the marker "zq" both count as no name, and the account is shown instead.
    // The part for the added text takes 90 pixels, the difference between 312 and 222, and is
    // hidden when there is no text.
    void requestDialogShowsWhoAsks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QSize>("size");
        QTest::newRow("marker name, no text") << "zq" << QByteArray() << "20009" << QSize(432, 222);
        QTest::newRow("empty name") << "" << QByteArray("我是老王") << "20009" << QSize(432, 312);
        QTest::newRow("a name") << "老王" << QByteArray("<b>hi</b>") << "老王" << QSize(432, 312);
    }
    void requestDialogShowsWhoAsks()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, text);
        QFETCH(QString, shown);
        QFETCH(QSize, size);
        AddFriendNotificationDialog dialog(
            FriendRequestRecord::FromBytes(RequestBytes(QStringLiteral("20009"), name, text)), Window());
        QCOMPARE(dialog.size(), size);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("添加好友"));
        // The name is cut to 50 pixels of the label's font; the tool tip holds it whole.
        QCOMPARE(dialog.RequestLabel()->text(),
                 QStringLiteral("%1（20009）请求添加您为好友。")
                     .arg(ElideTextToWidget(shown, dialog.RequestLabel(), 50)));
        // The label may hold a shortened name, so the tool tip is the place where the user can
        // read all of it.
        QCOMPARE(dialog.RequestLabel()->toolTip(), shown);
        QCOMPARE(dialog.RequestLabel()->textFormat(), Qt::PlainText);
        QCOMPARE(dialog.findChild<QWidget *>(QStringLiteral("widgetAffixAddInfo"))->isHidden(),
                 text.isEmpty());
        if (!text.isEmpty()) {
            // The row with "<b>hi</b>" must show its tags as typed; a view that read them as
            // markup would show "hi".
            QCOMPARE(dialog.TextView()->toPlainText(), QString::fromUtf8(text));
            QCOMPARE(ShownText(dialog.TextView()->toolTip()), QString::fromUtf8(text));
        }
        // Agreeing is preselected, so a user who just presses confirm accepts the request.
        QVERIFY(dialog.findChild<QRadioButton *>(QStringLiteral("radioButtonConfirm"))->isChecked());
    }

    // 300 characters of 3 bytes each fill the 900-byte field to the end. View and tool tip must
    // keep them all, without a broken last character.
    void requestDialogShowsALongTextWhole()
    {
        const QByteArray text = QString(300, QChar(0x8bf7)).toUtf8(); // 900 bytes
        QCOMPARE(text.size(), 900);
        AddFriendNotificationDialog dialog(FriendRequestRecord::FromBytes(RequestBytes(
                                               QStringLiteral("20009"), QStringLiteral("老王"), text)),
                                           Window());
        QCOMPARE(dialog.TextView()->toPlainText().toUtf8(), text);
        QCOMPARE(dialog.TextView()->toolTip().toUtf8(), text);
    }

    // Accepted needs both the agree choice and the confirm button. Closing and cancelling reject
    // even with agree chosen, and they alone emit the close signal, so a caller can tell a refusal
    // from a dialog put away.
    void requestDialogAnswers_data()
    {
        QTest::addColumn<bool>("agree");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("closeSignals");
        QTest::newRow("agree, confirm") << true << "pushButtonConfirm" << int(QDialog::Accepted) << 0;
        QTest::newRow("refuse, confirm") << false << "pushButtonConfirm" << int(QDialog::Rejected) << 0;
        QTest::newRow("title-bar close") << true << "pushButtonClose" << int(QDialog::Rejected) << 1;
        QTest::newRow("cancel") << true << "pushButtonCancel" << int(QDialog::Rejected) << 1;
    }
    void requestDialogAnswers()
    {
        QFETCH(bool, agree);
        QFETCH(QString, button);
        QFETCH(int, result);
        QFETCH(int, closeSignals);
        AddFriendNotificationDialog dialog(FriendRequestRecord::FromBytes(RequestBytes(
                                               QStringLiteral("20009"), QStringLiteral("老王"), "hi")),
                                           Window());
        QSignalSpy closed(&dialog, &AddFriendNotificationDialog::CloseAddFriendNotificationDialog);
        dialog.show();
        dialog.setResult(-1);
        // Cleared after the dialog is shown, so the check at the end concerns the buttons.
        sent.clear();
        dialog
            .findChild<QRadioButton *>(agree ? QStringLiteral("radioButtonConfirm")
                                             : QStringLiteral("radioButtonCancel"))
            ->click();
        QCOMPARE(dialog.IsAgree(), agree);
        dialog.findChild<QPushButton *>(button)->click();
        QCOMPARE(dialog.result(), result);
        QCOMPARE(closed.count(), closeSignals);
        // The dialog sends no answer itself; it offers the choice through its result and
        // IsAgree().
        QVERIFY(sent.isEmpty());
    }

    // Without a main window the confirm button logs the reason and does nothing else. The dialog
    // stays open with its result untouched, so the request is not lost as if it had been answered.
    void requestDialogWithoutMainWindowStays()
    {
        AddFriendNotificationDialog dialog(FriendRequestRecord::FromBytes(RequestBytes(
                                               QStringLiteral("20009"), QStringLiteral("老王"), "hi")),
                                           nullptr);
        dialog.show();
        dialog.setResult(-1);
        dialog.findChild<QPushButton *>(QStringLiteral("pushButtonConfirm"))->click();
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.result(), -1);
        QVERIFY(CapturedLog::Text().contains(QStringLiteral("mainWindow point is null")));
    }
};

QTEST_MAIN(TestFriendDialogs)
#include "tst_frienddialogs.moc"
