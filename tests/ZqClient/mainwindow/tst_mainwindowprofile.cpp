// The top and bottom of the main window: the signature's editing and the
// request 49 it sends (against bytes built here), the search strip and its
// result list, the main menu, and the child windows made once, raised and
// deleted once: the real search window (with its requests), the settings
// window (55 first), the feedback window and the hot-key page.

#include "chat/chatdialog.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/tabpagewidget.h"
#include "profile/userinformationdialog.h"
#include "search/searchdialog.h"
#include "search/showsearchcontent.h"
#include "settings/managehotkey.h"
#include "settings/questionfeedbackdialog.h"
#include "settings/systemsettingdialog.h"

#include "WidgetKit/mymenu.h"
#include "core/friend.h"
#include "core/imchatsch.h"
#include "core/loginuserconfig.h"
#include "core/usergroupitem.h"

#include "capturedlog.h"
#include "lewriter.h"
#include "mailboxbytes.h"
#include "mainwindowfixture.h"
#include "window/markupbait.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

using namespace MailboxBytes;
using LogScope = CapturedLog::Scope;

constexpr unsigned kCmdLink = 2;

// Expected body of request 49: 12 bytes for the id and 128 for the signature, 140 in all. An empty
// signature still fills its field, with zeros.
QByteArray SignatureBody(const QString &signature)
{
    return LeWriter().text(QString::fromLatin1(kOwnId), 12).text(signature, 128).data();
}

} // namespace

// Most tests drive the real widgets, found by object name, and then compare what reached the
// server, the user record and the labels. init() gives each test function and data row a new
// fixture with a known nickname and signature.
class TestMainWindowProfile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void signature_keptBelow128Bytes_data();
    void signature_keptBelow128Bytes();
    void signature_unchangedSendsNothing();
    void signature_blankOverStoredSendsEmpty49();
    void signature_changeReachesServerRecordAndOwnWindow();
    void profileSaved_nameAndSignatureAdopted();
    void strip_hintOrEmptyHidesAndClearsTheList();
    void strip_eachPageReachesItsSearch_data();
    void strip_eachPageReachesItsSearch();
    void strip_pressOnWindowOrChosenRowLeavesSearchMode();
    void search_madeOnceRaisedDeletedOnce();
    void search_lookupWindowStaysHiddenAndSends8();
    void search_offlineButtonOnlyNotifies();
    void settingsFeedbackHotKey_madeOnceDeletedOnce();
    void mainMenu_threeEntriesInOrder();

private:
    std::unique_ptr<MainWindow> MakeWindow();
    void AddFriend(MainWindow &window, const QString &id, const QString &nick);
    QList<QByteArray> Sent(quint32 msgId) const;
    void StartEdit(MainWindow &window);
    void FinishEdit(MainWindow &window);

    MainWindowFixture m_fx;
};

void TestMainWindowProfile::init()
{
    m_fx.SetUp();
    m_fx.User().SetNickName(QStringLiteral("小明"));
    // This stored text is the one that edits are compared with: retyping it must send nothing,
    // while blanking it must send an empty signature.
    m_fx.User().SetSignature(QStringLiteral("旧签名"));
}

void TestMainWindowProfile::cleanup()
{
    m_fx.TearDown();
}

std::unique_ptr<MainWindow> TestMainWindowProfile::MakeWindow()
{
    // The login user's values were set in init(), before the window's user area is set up here.
    // Tests that change them later do so through the window's own signals and boxes.
    auto window = m_fx.MakeWindow();
    window->InitLoginUserUI();
    return window;
}

void TestMainWindowProfile::AddFriend(MainWindow &window, const QString &id, const QString &nick)
{
    MainWindowFixture::AddFriends(window, {{id, nick}});
}

// Only records of the command link count, in sending order. Several tests compare the growing
// size, so an earlier request stays included in later counts.
QList<QByteArray> TestMainWindowProfile::Sent(quint32 msgId) const
{
    QList<QByteArray> out;
    for (const MainWindowFixture::Sent &sent : m_fx.SentOf(msgId, kCmdLink))
        out << sent.declared;
    return out;
}

// Typed as the keyboard would, one character (or surrogate pair) a key.
void TypeText(QWidget *widget, const QString &text)
{
    // Steps by whole characters. A surrogate pair goes out as one key with two units, and the
    // index then skips the second: for "a" plus an emoji, the events start at 0 and 1 and the loop
    // ends at 3.
    for (int i = 0; i < text.size(); ++i) {
        const int n = text.at(i).isHighSurrogate() ? 2 : 1;
        // The key code is unknown, so the box has to take its input from the event's text. Events
        // are delivered directly to the widget, so it needs no keyboard focus.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text.mid(i, n));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, text.mid(i, n));
        QApplication::sendEvent(widget, &release);
        i += n - 1;
    }
}

void TestMainWindowProfile::StartEdit(MainWindow &window)
{
    window.findChild<QPushButton *>(QStringLiteral("btnSignal"))->click();
}

void TestMainWindowProfile::FinishEdit(MainWindow &window)
{
    // Return ends the edit. When no edit is open the same key must have no effect, which a later
    // test uses.
    QTest::keyClick(window.findChild<QLineEdit *>(QStringLiteral("lesdSignature")), Qt::Key_Return);
}

// ---- Signature ------------------------------------------------------------------------

void TestMainWindowProfile::signature_keptBelow128Bytes_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("kept");
    const QString zhong = QStringLiteral("中");
    // One character of four UTF-8 bytes, written as bytes. In a QString it takes two units, so 40
    // repeats have a size of 80.
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");
    QTest::newRow("127 ASCII") << QString(127, QLatin1Char('a')) << QString()
                               << QString(127, QLatin1Char('a'));
    // The limit is counted in UTF-8 bytes, not characters: 42 x 3 = 126 fits below 128, while a
    // 43rd would make 129 and is removed again.
    QTest::newRow("42 three-byte") << zhong.repeated(42) << QString() << zhong.repeated(42);
    QTest::newRow("43rd three-byte removed") << zhong.repeated(43) << QString() << zhong.repeated(42);
    QTest::newRow("60 Chinese pasted")
        << QString() << QStringLiteral("国").repeated(60) << QStringLiteral("国").repeated(42);
    // The two typed letters count as well: 2 + 41 x 3 = 125 fits, and one more character would
    // give exactly 128, which is already too long.
    QTest::newRow("pasted after typed") << QStringLiteral("ab") << QStringLiteral("国").repeated(60)
                                        << QStringLiteral("ab") + QStringLiteral("国").repeated(41);
    // Four-byte characters are two UTF-16 units: never cut between them.
    QTest::newRow("four-byte pasted") << QString() << smile.repeated(40) << smile.repeated(31);
}

void TestMainWindowProfile::signature_keptBelow128Bytes()
{
    QFETCH(QString, typed);
    QFETCH(QString, pasted);
    QFETCH(QString, kept);
    auto window = MakeWindow();
    StartEdit(*window);
    auto *edit = window->findChild<QLineEdit *>(QStringLiteral("lesdSignature"));
    // Starting the edit selects the stored signature, so the first key would replace it. The test
    // clears the box itself to have the same start for typed and pasted text.
    QCOMPARE(edit->selectedText(), QStringLiteral("旧签名"));
    edit->clear();
    TypeText(edit, typed);
    // Inserting arrives as one change without key events. The limit must therefore hold for
    // changes of the text in general, not just for keys.
    if (!pasted.isEmpty())
        edit->insert(pasted);
    QCOMPARE(edit->text(), kept);
    // Staying below 128 leaves at least one zero byte at the end of the 128-byte field of request
    // 49.
    QVERIFY(edit->text().toUtf8().size() < 128);
    FinishEdit(*window);
    // Exactly one request, holding the shortened text. Trimming while typing sent nothing by
    // itself.
    QCOMPARE(Sent(49), QList<QByteArray>{SignatureBody(kept)});
}

void TestMainWindowProfile::signature_unchangedSendsNothing()
{
    auto window = MakeWindow();
    StartEdit(*window);
    // Opened after the edit began, so the captured line can only come from finishing it.
    LogScope log;
    // Blanks around the text do not count as a change.
    window->findChild<QLineEdit *>(QStringLiteral("lesdSignature"))->setText(QStringLiteral("  旧签名 "));
    FinishEdit(*window);
    QVERIFY(log.Contains(QStringLiteral("own sign is not change")));
    QVERIFY(Sent(49).isEmpty());
    // The window is not shown in this test, so isVisible() would be false for any child.
    // isVisibleTo() asks whether the button would show along with its window.
    QVERIFY(window->findChild<QPushButton *>(QStringLiteral("btnSignal"))->isVisibleTo(window.get()));
}

void TestMainWindowProfile::signature_blankOverStoredSendsEmpty49()
{
    auto window = MakeWindow();
    auto *edit = window->findChild<QLineEdit *>(QStringLiteral("lesdSignature"));
    StartEdit(*window);
    // Three blanks reduce to an empty text, which differs from the stored signature and is
    // therefore sent, as a full body of 140 bytes.
    edit->setText(QStringLiteral("   "));
    FinishEdit(*window);
    const QList<QByteArray> sent = Sent(49);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().size(), 140);
    QCOMPARE(sent.first(), SignatureBody(QString()));
    // With nothing stored, the box and the tooltip show a hint in place of the signature.
    QCOMPARE(edit->text(), QStringLiteral("<单击此处输入签名>"));
    QCOMPARE(window->findChild<QPushButton *>(QStringLiteral("btnSignal"))->toolTip(),
             QStringLiteral("<单击此处输入签名>"));

    // Blank again over the now empty signature: nothing to send.
    StartEdit(*window);
    // Starting the edit takes the hint out of the box. Otherwise finishing at once would send the
    // hint itself as the new signature.
    QCOMPARE(edit->text(), QString());
    FinishEdit(*window);
    QCOMPARE(Sent(49).size(), 1);
}

void TestMainWindowProfile::signature_changeReachesServerRecordAndOwnWindow()
{
    auto window = MakeWindow();
    // Opens the own profile window before the edit, so the test can see that an already open
    // window follows the change.
    window->HandleUserInfo();
    UserInformationDialog *own = window->GetUserInfoDlg(QString::fromLatin1(kOwnId));
    QVERIFY(own);
    auto *edit = window->findChild<QLineEdit *>(QStringLiteral("lesdSignature"));
    StartEdit(*window);
    QVERIFY(window->findChild<QPushButton *>(QStringLiteral("btnSignal"))->isHidden());
    // Two blanks inside and one at the end: what is stored has single blanks and none at the ends.
    // The markup is kept as typed.
    edit->setText(QStringLiteral("今天  <b>开奖</b> "));
    FinishEdit(*window);
    const QString stored = QStringLiteral("今天 <b>开奖</b>");
    QCOMPARE(Sent(49), QList<QByteArray>{SignatureBody(stored)});
    QCOMPARE(m_fx.User().GetSignature(), stored);
    QCOMPARE(own->ShownSignature(), stored);
    // A Qt tooltip renders text that looks like HTML, so the comparison is made on the text as
    // shown. The tags must be visible as characters, not turned into bold type.
    QCOMPARE(ShownText(window->findChild<QPushButton *>(QStringLiteral("btnSignal"))->toolTip()), stored);
    QVERIFY(!window->findChild<QPushButton *>(QStringLiteral("btnSignal"))->isHidden());
    // Editing is over: further edits of the box no longer finish an edit.
    edit->setText(QStringLiteral("别的"));
    // No edit was started since the last Return, so the changed box text is not sent and the count
    // stays at one.
    FinishEdit(*window);
    QCOMPARE(Sent(49).size(), 1);
}

void TestMainWindowProfile::profileSaved_nameAndSignatureAdopted()
{
    auto window = MakeWindow();
    window->HandleUserInfo();
    UserInformationDialog *own = window->GetUserInfoDlg(QString::fromLatin1(kOwnId));
    QVERIFY(own);
    // Emits the signal the profile window uses to report saved data: the second argument is the
    // signature and the third the nickname. Both must reach the user record and the widgets of the
    // main window.
    emit own->UserInfoRepalce(QString(), QStringLiteral("新的签名"), QStringLiteral("大明"));
    QCOMPARE(m_fx.User().GetNickName(), QStringLiteral("大明"));
    QCOMPARE(m_fx.User().GetSignature(), QStringLiteral("新的签名"));
    QCOMPARE(window->findChild<QLineEdit *>(QStringLiteral("lesdSignature"))->text(),
             QStringLiteral("新的签名"));
    QCOMPARE(window->findChild<QLabel *>(QStringLiteral("lbUserName"))->text(), QStringLiteral("大明"));
    QCOMPARE(window->findChild<QLabel *>(QStringLiteral("lbUserName"))->toolTip(), QStringLiteral("大明"));
}

// ---- Search strip -----------------------------------------------------------------------

void TestMainWindowProfile::strip_hintOrEmptyHidesAndClearsTheList()
{
    auto window = MakeWindow();
    AddFriend(*window, QStringLiteral("20002"), QStringLiteral("张三"));
    // The page is chosen before the strip is used, because it decides both the hint text and what
    // is searched.
    window->TabPages()->ShowPage(TabPageWidget::PageFriends);
    auto *hint = window->findChild<QLabel *>(QStringLiteral("labEditText"));
    QCOMPARE(hint->text(), QStringLiteral("[搜索：联系人]"));
    window->findChild<QPushButton *>(QStringLiteral("btnLeSearch"))->click();
    QVERIFY(window->IsSearchMode());
    QVERIFY(hint->isHidden());
    auto *box = window->findChild<QLineEdit *>(QStringLiteral("leSearch"));
    TypeText(box, QStringLiteral("张"));
    ShowSearchContent *list = window->SearchContent();
    QVERIFY(!list->isHidden());
    QCOMPARE(list->GetListWidget()->count(), 1);
    // A result row carries the account id under Qt::UserRole, apart from the text it displays.
    QCOMPARE(list->GetListWidget()->item(0)->data(Qt::UserRole).toString(), QStringLiteral("20002"));

    // The hint's own text in the box counts as no query. The list is hidden, emptied and no longer
    // marked as prepared, just as an empty box hides and empties it below.
    box->setText(window->SearchHint());
    QVERIFY(list->isHidden());
    QCOMPARE(list->GetListWidget()->count(), 0);
    QVERIFY(!window->IsSearchListPrepared());

    // A text set by code brings the list back just as a typed one did.
    box->setText(QStringLiteral("张"));
    QVERIFY(!list->isHidden());
    box->clear();
    QVERIFY(list->isHidden());
    QCOMPARE(list->GetListWidget()->count(), 0);
}

void TestMainWindowProfile::strip_eachPageReachesItsSearch_data()
{
    // Pairs each page with the list mode its search must leave behind. The mode is the only result
    // checked, so no matching entries are needed.
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("mode");
    QTest::newRow("lottery") << int(TabPageWidget::PageLottery) << int(ShowSearchContent::ModeLottery);
    QTest::newRow("friends") << int(TabPageWidget::PageFriends) << int(ShowSearchContent::ModeFriends);
    QTest::newRow("rooms") << int(TabPageWidget::PageRooms) << int(ShowSearchContent::ModeRooms);
    QTest::newRow("sessions") << int(TabPageWidget::PageSessions) << int(ShowSearchContent::ModeSessions);
}

void TestMainWindowProfile::strip_eachPageReachesItsSearch()
{
    QFETCH(int, page);
    QFETCH(int, mode);
    auto window = MakeWindow();
    window->TabPages()->ShowPage(page);
    // Another page's search first, so the mode shows this page's search ran.
    window->TabPages()->ShowPage(page == TabPageWidget::PageRooms ? TabPageWidget::PageFriends
                                                                  : TabPageWidget::PageRooms);
    // Search mode is entered on the other page, and the "8" set there leaves that page's mode in
    // the list. For the rooms row the other page is friends, for the rest it is rooms.
    window->findChild<QPushButton *>(QStringLiteral("btnLeSearch"))->click();
    auto *box = window->findChild<QLineEdit *>(QStringLiteral("leSearch"));
    box->setText(QStringLiteral("8"));
    window->TabPages()->ShowPage(page);
    // The text has to differ from the "8" already there: QLineEdit reports no change when the same
    // text is set again, and no search would run.
    box->setText(QStringLiteral("88"));
    QCOMPARE(window->SearchContent()->ListMode(), mode);
}

void TestMainWindowProfile::strip_pressOnWindowOrChosenRowLeavesSearchMode()
{
    auto window = MakeWindow();
    // The two ids share the beginning 2000, so a query can match one of them or both.
    MainWindowFixture::AddFriends(*window, {{QStringLiteral("20002"), QStringLiteral("张三")},
                                            {QStringLiteral("20003"), QStringLiteral("李四")}});
    window->TabPages()->ShowPage(TabPageWidget::PageFriends);
    auto *box = window->findChild<QLineEdit *>(QStringLiteral("leSearch"));
    window->findChild<QPushButton *>(QStringLiteral("btnLeSearch"))->click();
    box->setText(QStringLiteral("张"));
    // The press goes to the window itself, near its corner. It must leave search mode completely:
    // box emptied, list hidden and hint label back.
    QTest::mousePress(window.get(), Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    QVERIFY(!window->IsSearchMode());
    QVERIFY(box->text().isEmpty());
    QVERIFY(window->SearchContent()->isHidden());
    QVERIFY(!window->findChild<QLabel *>(QStringLiteral("labEditText"))->isHidden());

    // The search button toggles search mode off again.
    window->findChild<QPushButton *>(QStringLiteral("btnLeSearch"))->click();
    window->findChild<QPushButton *>(QStringLiteral("btnSearch"))->click();
    QVERIFY(!window->IsSearchMode());

    // A chosen row opens the chat and leaves search mode.
    window->findChild<QPushButton *>(QStringLiteral("btnLeSearch"))->click();
    box->setText(QStringLiteral("20002"));
    QListWidget *list = window->SearchContent()->GetListWidget();
    QCOMPARE(list->count(), 1);
    emit list->itemDoubleClicked(list->item(0));
    QVERIFY(!window->IsSearchMode());
    QVERIFY(window->GetChatDlg(QStringLiteral("20002")));
    // Removes the chat entry again. Otherwise the check after pressing Return would find this chat
    // and prove nothing.
    window->RegisterChatDlg(QStringLiteral("20002"), nullptr);

    // Return in the box opens the list's current row (the first of several).
    window->findChild<QPushButton *>(QStringLiteral("btnLeSearch"))->click();
    box->setText(QStringLiteral("2000"));
    // Both friends match "2000". Return must open just one chat, for the current row, and not the
    // second.
    QCOMPARE(list->count(), 2);
    QTest::keyClick(box, Qt::Key_Return);
    QVERIFY(!window->IsSearchMode());
    QVERIFY(window->GetChatDlg(QStringLiteral("20002")));
    QVERIFY(!window->GetChatDlg(QStringLiteral("20003")));
    window->RegisterChatDlg(QStringLiteral("20002"), nullptr);
}

// ---- Child windows -------------------------------------------------------------------------

void TestMainWindowProfile::search_madeOnceRaisedDeletedOnce()
{
    auto window = MakeWindow();
    window->OpenSearchDlg(QString());
    QPointer<SearchDialog> first = window->SearchDlg();
    QVERIFY(first);
    QVERIFY(first->isVisible());
    // Opening asks for recommended people (38) and rooms (39) once.
    QCOMPARE(Sent(38).size(), 1);
    QCOMPARE(Sent(39).size(), 1);
    first->showMinimized();
    // A keyword of blanks counts as none: the existing window is restored from its minimised
    // state, but no room search (88) goes out and the recommendations are not asked for again.
    window->OpenSearchDlg(QStringLiteral("  "));
    QCOMPARE(window->SearchDlg(), first.data());
    QVERIFY(!first->isMinimized());
    QCOMPARE(Sent(38).size(), 1);
    QVERIFY(Sent(88).isEmpty());
    // A keyword searches rooms.
    window->OpenSearchDlg(QStringLiteral("双色球"));
    QCOMPARE(Sent(88).size(), 1);

    // Closing makes the main window forget the dialog at once, while the object lives on until the
    // deferred deletion. That is why the signal can be emitted a second time here, which must do
    // no harm.
    emit first->CloseSearchDlg();
    QVERIFY(!window->SearchDlg());
    emit first->CloseSearchDlg();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!first);
    // A new window asks for the recommendations anew, which makes two requests 38 since the test
    // began.
    window->OpenSearchDlg(QString());
    QVERIFY(window->SearchDlg());
    QCOMPARE(Sent(38).size(), 2);
}

void TestMainWindowProfile::search_lookupWindowStaysHiddenAndSends8()
{
    auto window = MakeWindow();
    // A look-up needs the search window's requests but not its surface, so the window is created
    // hidden. The given values must arrive unchanged, as the joined string below shows.
    window->ShowSearchDlg(false, QStringLiteral("20009"), 2, 5, QStringLiteral("同学"));
    SearchDialog *lookup = window->SearchDlg();
    QVERIFY(lookup);
    QVERIFY(!lookup->isVisible());
    QVERIFY(lookup->IsLookupPending());
    QCOMPARE(MainWindowFixture::LastLookup(*window), QStringLiteral("20009|2|5|同学"));
    // The request may go out only after events have been processed, so the count is polled instead
    // of checked at once.
    QTRY_COMPARE(Sent(8).size(), 1);
    // The id looked up is the second 12-byte field of the body, at offset 12.
    QCOMPARE(GetText(Sent(8).first(), 12, 12), QByteArray("20009"));
    // The look-up window is the one the user opens next.
    window->ShowSearchDlg(true, QStringLiteral("20010"), 6, 0, QString());
    QCOMPARE(window->SearchDlg(), lookup);
    // The second look-up joins the first in the same window instead of replacing it, so two are
    // pending.
    QCOMPARE(lookup->PendingLookups(), 2);
    window->OpenSearchDlg(QString());
    QCOMPARE(window->SearchDlg(), lookup);
    QVERIFY(lookup->isVisible());
}

void TestMainWindowProfile::search_offlineButtonOnlyNotifies()
{
    auto window = MakeWindow();
    auto *button = window->findChild<QPushButton *>(QStringLiteral("btnallCheck"));
    // Offline, the button gives the notice and creates no window, not even a hidden one. The same
    // button works as soon as the status is online again.
    m_fx.User().SetStatus(MainWindow::StateOffline);
    button->click();
    QCOMPARE(m_fx.notices, QStringList{QStringLiteral("请上线后再进行查询！")});
    QVERIFY(!window->SearchDlg());
    m_fx.User().SetStatus(MainWindow::StateOnline);
    button->click();
    QVERIFY(window->SearchDlg());
    QVERIFY(window->SearchDlg()->isVisible());
}

void TestMainWindowProfile::settingsFeedbackHotKey_madeOnceDeletedOnce()
{
    auto window = MakeWindow();
    // The hot-key page exists from the start, hidden, unlike the other child windows, which are
    // made on request.
    QVERIFY(window->HotKeyPage());
    QVERIFY(!window->HotKeyPage()->isVisible());

    window->ShowSysSettingDlg();
    QPointer<SystemSettingDialog> settings = window->SysSettingDlg();
    QVERIFY(settings);
    QVERIFY(settings->isVisible());
    QCOMPARE(Sent(55), QList<QByteArray>{LeWriter().text(QString::fromLatin1(kOwnId), 12).data()});
    window->ShowSysSettingDlg();
    QCOMPARE(window->SysSettingDlg(), settings.data());
    // Opening the settings again raises the same dialog but asks the server once more. The search
    // window differs: there a second opening sends nothing new.
    QCOMPARE(Sent(55).size(), 2);
    settings->CloseButton()->click();
    QVERIFY(!window->SysSettingDlg());
    // The dialog closes from a click on its own button, so it must outlive that click. Deleting it
    // directly would destroy the sender while its signal is still being handled.
    QVERIFY(settings);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!settings);

    window->ShowFeedbackDlg();
    QPointer<QuestionFeedbackDialog> feedback = window->FeedbackDlg();
    QVERIFY(feedback && feedback->isVisible());
    window->ShowFeedbackDlg();
    QCOMPARE(window->FeedbackDlg(), feedback.data());
    // Two close signals in a row must end in one deletion, carried out when the deferred events
    // are sent below.
    emit feedback->CloseDlg();
    emit feedback->CloseDlg();
    QVERIFY(!window->FeedbackDlg());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!feedback);

    // Whatever is still open goes with the main window.
    window->ShowSysSettingDlg();
    window->OpenSearchDlg(QString());
    QPointer<SystemSettingDialog> open = window->SysSettingDlg();
    QPointer<SearchDialog> search = window->SearchDlg();
    QPointer<ManageHotKey> hotKeys = window->HotKeyPage();
    // No deferred events are sent afterwards, so the main window must really destroy its children
    // while it goes. Putting the deletion off would leave the three pointers set.
    window.reset();
    QVERIFY(!open);
    QVERIFY(!search);
    QVERIFY(!hotKeys);
}

void TestMainWindowProfile::mainMenu_threeEntriesInOrder()
{
    auto window = MakeWindow();
    window->show();
    auto *button = window->findChild<QPushButton *>(QStringLiteral("btnmenu"));
    // The click returns while the menu is open, so the menu must not block here. The visibility
    // check then waits for it to appear.
    button->click();
    MyMenu *menu = window->MainMenu();
    QVERIFY(menu);
    QTRY_VERIFY(menu->isVisible());
    QStringList texts;
    for (QAction *action : menu->actions())
        texts << action->text();
    QCOMPARE(texts,
             (QStringList{QStringLiteral("系统设置"), QStringLiteral("问题反馈"), QStringLiteral("关于Zq")}));
    // The button stays pressed for as long as the menu is open and is released when the menu
    // hides, also when no entry was chosen.
    QVERIFY(button->isDown());
    menu->hide();
    QVERIFY(!button->isDown());
}

QTEST_MAIN(TestMainWindowProfile)
#include "tst_mainwindowprofile.moc"
