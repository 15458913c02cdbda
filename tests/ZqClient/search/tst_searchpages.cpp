// The search window's result pages and behaviour: the keyword boxes' hints
// and limits, the slide between the two page widgets, going back and
// closing, the right-click menu, and the pages of cards with their dots,
// paging and the follow-up request for more people.
#include "searchtesting.h"

#include "search/searchcontentdialog.h"
#include "search/searchdialog.h"
#include "search/searchdialogui.h"

#include "capturedlog.h"

#include <QAction>
#include <QComboBox>
#include <QInputMethodQueryEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QtTest>

using namespace searchtest;

namespace {

// Message ids under which the tests file replies with m_core->File(): a person list under the
// first, a room list under the second.
constexpr quint32 kPersons = 0x100c;
constexpr quint32 kRooms = 0x1058;

// Lists the keys of the checked dots in ascending order, since QMap iterates by key. Comparing the
// result with a one-entry list therefore proves two things at once: that dot is checked, and no
// other is. An empty list means no dot is checked.
QList<int> Checked(const QMap<int, QRadioButton *> &dots)
{
    QList<int> out;
    for (auto it = dots.cbegin(); it != dots.cend(); ++it)
        if (it.value()->isChecked())
            out << it.key();
    return out;
}

// Keeps the order of the cards, so first() or value(0) on the result names the top left card of a
// page.
QStringList CardNames(const QList<SearchContentDialog *> &cards)
{
    QStringList out;
    for (SearchContentDialog *card : cards)
        out << fixedfield::Utf8(card->Person().szNickName);
    return out;
}

} // namespace

// Each test builds its own dialog, drives it by simulated input or direct calls, files replies
// through m_core and reads the dialog's requests back from m_core->sent. init() and cleanup()
// renew the three members around every test and every data row, so no request or reply carries
// over.
class TestSearchPages : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Core> m_core;
    std::unique_ptr<ProgramFolder> m_folder;
    // Dialogs get this as a raw pointer, so a dialog has to be gone before cleanup() resets it.
    // Dialogs from Make() are locals of the test function and meet that rule.
    std::unique_ptr<StandInMainWindow> m_main;

    // Builds a dialog with millisecond timings, so a filed reply is picked up well within the
    // waiting time of the QTRY macros.
    std::unique_ptr<SearchDialog> Make()
    {
        SearchDialog::Timing timing;
        timing.pollMs = 5;
        timing.lookupPauseMs = 1;
        return std::make_unique<SearchDialog>(QString::fromLatin1(kOwnId), m_main.get(), nullptr, timing);
    }
    // A person search for "人" answered with @p people, of which @p held are kept (all by default).
    void Search(SearchDialog *dialog, const QList<Person> &people, int held = -1)
    {
        // The box starts out holding the hint as real text. A key press makes the dialog remove
        // it, and Shift does so without typing a character; without this step the keyword would be
        // inserted into the hint.
        QTest::keyClick(dialog->Form()->lineEditKeyword, Qt::Key_Shift);
        dialog->Form()->lineEditKeyword->insert(QStringLiteral("人"));
        dialog->OnBtnSearchFriend();
        // Forgets the search request itself, so that tests which look at m_core->sent afterwards
        // see just what paging or going back adds.
        m_core->sent.clear();
        m_core->File(kPersons, PersonList(people));
        // A negative held means that every person in the reply must be kept. Waiting here also
        // guarantees that the first page can be examined as soon as the helper returns.
        QTRY_COMPARE(dialog->FindFriends().size(), held < 0 ? people.size() : held);
    }
    void WaitSlide(SearchDialog *dialog)
    {
        // The animations advance from the event loop, which QTRY_VERIFY keeps running while it
        // waits. Both must have stopped before final positions and visibility are checked.
        QTRY_VERIFY(dialog->EnterAnimation()->state() == QAbstractAnimation::Stopped &&
                    dialog->LeaveAnimation()->state() == QAbstractAnimation::Stopped);
    }

private slots:
    void initTestCase() { CapturedLog::Install(); }
    void cleanupTestCase() { CapturedLog::Uninstall(); }
    void init()
    {
        // The area fixture is written before any dialog exists, so data.db is in place whenever a
        // dialog may want it.
        m_folder = std::make_unique<ProgramFolder>();
        QVERIFY(WriteAreaFixture(m_folder->FilePath("data.db")));
        m_core = std::make_unique<Core>();
        m_main = std::make_unique<StandInMainWindow>();
        // Cleared last, so that messages logged while the fixture is set up cannot satisfy or
        // spoil a test's check of the log.
        CapturedLog::Clear();
    }
    void cleanup()
    {
        // Reverse order of creation: the main window goes before the core and the folder that were
        // there when it was built.
        m_main.reset();
        m_core.reset();
        m_folder.reset();
    }

    // ---- Keyword boxes ------------------------------------------------------------

    void hintsAreShownWhole()
    {
        auto dialog = Make();
        QCOMPARE(dialog->Form()->lineEditKeyword->text(), QString::fromUtf8(SearchDialog::kFriendHint));
        // The hint is as long as the longest text that boxLimits() shows the people box to accept,
        // 32 bytes. A longer hint, or a smaller limit, could cut it short, which the comparison
        // above would reveal.
        QCOMPARE(QByteArray(SearchDialog::kFriendHint).size(), 32);
        QCOMPARE(dialog->Form()->lineEditRoom->text(), QString::fromUtf8(SearchDialog::kRoomHint));
        QVERIFY(dialog->IsFriendHint() && dialog->IsRoomHint());
    }

    // Limits count UTF-8 bytes, not characters. The text and the expected remainder of each row
    // differ just where something is cut or stripped.
    void boxLimits_data()
    {
        QTest::addColumn<bool>("people");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        // Ten characters of three bytes each make 30 bytes, and "ab" brings them to 32. One more
        // such character would need 35, so it is dropped whole instead of being cut in the middle.
        const QString ten = QStringLiteral("一二三四五六七八九十");
        QTest::newRow("32 bytes fit") << true << ten + "ab" << ten + "ab";
        QTest::newRow("an 11th character goes") << true << ten + "ab" + "中" << ten + "ab";
        // Line breaks vanish without leaving a space, and "\r\n" is treated like a single "\n" or
        // "\r".
        QTest::newRow("people line breaks") << true << "ab\ncd\r\nef"
                                            << "abcdef";
        QTest::newRow("room 128 bytes") << false << QString(128, 'x') << QString(128, 'x');
        QTest::newRow("room 129 bytes") << false << QString(129, 'x') << QString(128, 'x');
        QTest::newRow("room line breaks") << false << "群\r群\n"
                                          << "群群";
    }
    void boxLimits()
    {
        QFETCH(bool, people);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        auto dialog = Make();
        QLineEdit *box = people ? dialog->Form()->lineEditKeyword : dialog->Form()->lineEditRoom;
        // Removes the hint first; otherwise its bytes would count towards the limit and stay in
        // the compared text.
        QTest::keyClick(box, Qt::Key_Shift);
        box->insert(typed); // a paste
        QCOMPARE(box->text(), kept);
    }

    void clickIntoHintEmptiesIt()
    {
        auto dialog = Make();
        dialog->show();
        QLineEdit *box = dialog->Form()->lineEditKeyword;
        // The first click finds the hint and empties the box. The second click, further down,
        // finds real text and must leave it alone, so emptying depends on the hint state and not
        // on the click itself.
        QTest::mouseClick(box, Qt::LeftButton);
        QCOMPARE(box->text(), QString());
        QVERIFY(!dialog->IsFriendHint());
        // The colour of real text. friendGoBack() checks for #b5b5b5, the colour that comes back
        // with the hint.
        QVERIFY(box->styleSheet().contains("#454545"));
        box->insert("abc");
        QTest::mouseClick(box, Qt::LeftButton);
        QCOMPARE(box->text(), QString("abc"));
    }

    void keyPressShowsClearButton()
    {
        auto dialog = Make();
        dialog->show();
        // isHidden() reads the button's own state. isVisible() would also depend on whether every
        // parent is showing, and so on which tab is current.
        QVERIFY(dialog->ClearRoomButton()->isHidden());
        QTest::keyClick(dialog->Form()->lineEditRoom, Qt::Key_Shift);
        QCOMPARE(dialog->Form()->lineEditRoom->text(), QString());
        QVERIFY(!dialog->ClearRoomButton()->isHidden());
    }

    // A box with text, left behind on its hidden tab, is asked by the input method: it must not ask for a
    // focus it cannot get, which would start the question again (and again, until the stack ends).
    void inputMethodQueryOfAHiddenBoxAsksNoFocus_data()
    {
        // The two rows cover both boxes and both window states, because a focus request takes a
        // different course in Qt when the window is not active.
        QTest::addColumn<bool>("people");
        QTest::newRow("people box, active window") << true;
        QTest::newRow("room box, inactive window") << false;
    }
    void inputMethodQueryOfAHiddenBoxAsksNoFocus()
    {
        QFETCH(bool, people);
        auto dialog = Make();
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        QLineEdit *box = people ? dialog->Form()->lineEditKeyword : dialog->Form()->lineEditRoom;
        // The room box has to be on the current tab while it is filled, so that the later switch
        // is what hides it.
        if (!people)
            dialog->ShowRoomTabWigetCurrent();
        QTest::keyClick(box, Qt::Key_Shift);
        box->insert(QStringLiteral("游戏"));
        // Switches to the opposite tab through the tab widget itself, which leaves the filled box
        // behind on the hidden page.
        if (people)
            dialog->Form()->tabWidgetSearch->setCurrentIndex(1);
        else
            dialog->Form()->tabWidgetSearch->setCurrentIndex(0);
        // Declared outside the branch so that the other window still exists, and can stay active,
        // when the query is sent below.
        QWidget other;
        if (people) {
            dialog->activateWindow();
            QTRY_VERIFY(dialog->isActiveWindow());
        } else {
            other.show();
            other.activateWindow();
            QTRY_VERIFY(!dialog->isActiveWindow());
        }
        // Confirms the precondition: with a visible box the check at the end would say nothing
        // about the hidden case.
        QVERIFY(!box->isVisible());
        QInputMethodQueryEvent query(Qt::ImEnabled);
        // sendEvent() delivers the query before it returns, so the focus can be checked right
        // after it without waiting.
        QCoreApplication::sendEvent(box, &query);
        QVERIFY(!box->hasFocus());
    }

    // Moving to the room tab copies the people keyword only if it is real text. The three cases
    // run in sequence on one dialog: the hint, then blanks, then a word.
    void tabsCarryRealTextOnly()
    {
        auto dialog = Make();
        dialog->ShowRoomTabWigetCurrent(); // hint: nothing carried
        QVERIFY(dialog->IsRoomHint());
        QCOMPARE(dialog->Form()->lineEditRoom->text(), QString::fromUtf8(SearchDialog::kRoomHint));
        dialog->ShowFriendTabWigetCurrent();
        QTest::keyClick(dialog->Form()->lineEditKeyword, Qt::Key_Shift);
        dialog->Form()->lineEditKeyword->insert("  ");
        dialog->ShowRoomTabWigetCurrent(); // blanks: nothing carried
        QVERIFY(dialog->IsRoomHint());
        // The text is set without going back to the people tab first. The next call still carries
        // it over, so the copying is done by the call and does not depend on a change of tab.
        dialog->Form()->lineEditKeyword->setText("彩票");
        dialog->ShowRoomTabWigetCurrent();
        QCOMPARE(dialog->Form()->tabWidgetSearch->currentIndex(), 1);
        QCOMPARE(dialog->Form()->lineEditRoom->text(), QString("彩票"));
        QVERIFY(!dialog->IsRoomHint());
        QVERIFY(dialog->Form()->lineEditRoom->styleSheet().contains("#454545"));
    }

    // ---- Slide -----------------------------------------------------------------------

    void slide_data()
    {
        // The expected points are one area width away from the origin. With the 300 wide area of
        // slide(), direction 1 sends the old widget to -300 and brings the new one in from +300;
        // direction 2 mirrors this.
        QTest::addColumn<int>("direction");
        QTest::addColumn<QPoint>("leaveEnd");
        QTest::addColumn<QPoint>("enterStart");
        QTest::newRow("left") << 1 << QPoint(-300, 0) << QPoint(300, 0);
        QTest::newRow("right") << 2 << QPoint(300, 0) << QPoint(-300, 0);
    }
    void slide()
    {
        QFETCH(int, direction);
        QFETCH(QPoint, leaveEnd);
        QFETCH(QPoint, enterStart);
        auto dialog = Make();
        QWidget area;
        area.resize(300, 100);
        auto *enter = new QWidget(&area);
        auto *leave = new QWidget(&area);
        area.show();
        dialog->ResultMovieShow(&area, enter, leave, _Enum_Move_Direction(direction));
        // Start and end values are set by the call itself, so they can be read before the event
        // loop has moved anything.
        QCOMPARE(dialog->LeaveAnimation()->startValue().toPoint(), QPoint(0, 0));
        QCOMPARE(dialog->LeaveAnimation()->endValue().toPoint(), leaveEnd);
        QCOMPARE(dialog->EnterAnimation()->startValue().toPoint(), enterStart);
        QCOMPARE(dialog->EnterAnimation()->endValue().toPoint(), QPoint(0, 0));
        QCOMPARE(dialog->EnterAnimation()->duration(), 200);
        QCOMPARE(dialog->EnterAnimation()->targetObject(), enter);
        QCOMPARE(dialog->LeaveAnimation()->targetObject(), leave);
        WaitSlide(dialog.get());
        QCOMPARE(enter->pos(), QPoint(0, 0));
        QVERIFY(enter->isVisible());
        // Once the slide is over, the widget that left must be hidden and not merely moved outside
        // the area.
        QVERIFY(leave->isHidden());
    }

    void slideRefusals()
    {
        auto dialog = Make();
        QWidget area;
        area.resize(300, 100);
        auto *enter = new QWidget(&area);
        auto *leave = new QWidget(&area);
        // A position that no slide would produce, so even a refused call that had only placed the
        // widget would be noticed.
        enter->move(5, 5);
        // The values just below and just above the two valid directions, 1 and 2.
        for (int direction : {0, 3}) {
            dialog->ResultMovieShow(&area, enter, leave, _Enum_Move_Direction(direction));
            QCOMPARE(enter->pos(), QPoint(5, 5));
            QCOMPARE(dialog->EnterAnimation()->state(), QAbstractAnimation::Stopped);
        }
        // A bad direction is refused without this message; only the null widget below is expected
        // to log it.
        QVERIFY(!CapturedLog::Text().contains("point is null"));
        dialog->ResultMovieShow(&area, nullptr, leave, MOVE_LEFT);
        QVERIFY(CapturedLog::Text().contains("point is null"));
        QCOMPARE(dialog->EnterAnimation()->state(), QAbstractAnimation::Stopped);
    }

    void secondSlideFinishesTheFirst()
    {
        auto dialog = Make();
        QWidget area;
        area.resize(300, 100);
        auto *a = new QWidget(&area);
        auto *b = new QWidget(&area);
        area.show();
        dialog->ResultMovieShow(&area, a, b, MOVE_LEFT);
        // Far less than the 200 ms a slide lasts, so the second call arrives while the first slide
        // is still running.
        QTest::qWait(20);
        // The same two widgets with their roles swapped: the one still entering now has to leave.
        // If the first slide were not finished beforehand, it would start from somewhere in
        // mid-course.
        dialog->ResultMovieShow(&area, b, a, MOVE_LEFT);
        // The first slide ended at once: a stood in place when it began to leave.
        QCOMPARE(dialog->EnterAnimation()->targetObject(), b);
        QCOMPARE(dialog->LeaveAnimation()->targetObject(), a);
        QCOMPARE(a->pos(), QPoint(0, 0));
        WaitSlide(dialog.get());
        QCOMPARE(b->pos(), QPoint(0, 0));
        QVERIFY(b->isVisible());
        QVERIFY(a->isHidden());
    }

    // ---- Go back, close, menu --------------------------------------------------------

    void friendGoBack()
    {
        auto dialog = Make();
        dialog->show();
        // Sex and age are moved off entry 0 so that their reset by going back can be seen.
        dialog->Form()->comboBoxSex->setCurrentIndex(2);
        dialog->Form()->comboBoxAge->setCurrentIndex(3);
        Search(dialog.get(), People(20));
        QCOMPARE(dialog->FriendCards(0).size(), 16);
        // Empties the record before the click, so the check at the end proves that going back
        // sends exactly one request, with id 38.
        m_core->sent.clear();
        QTest::mouseClick(dialog->FriendGoBackButton(), Qt::LeftButton);
        QVERIFY(dialog->FindFriends().isEmpty());
        QVERIFY(dialog->FriendCards(0).isEmpty());
        // A count of 0 means the row layouts and stretches are gone as well as the cards.
        // Leftovers would push down the rows of the next page built here.
        QCOMPARE(dialog->FriendPageLayout(0)->count(), 0);
        QCOMPARE(dialog->FriendPage(), 0);
        QVERIFY(dialog->IsFriendRecommend());
        for (QComboBox *box :
             {dialog->Form()->comboBoxSex, dialog->Form()->comboBoxAge, dialog->Form()->comboBoxAdress})
            QCOMPARE(box->currentIndex(), 0);
        QCOMPARE(dialog->Form()->lineEditKeyword->text(), QString::fromUtf8(SearchDialog::kFriendHint));
        QVERIFY(dialog->IsFriendHint());
        QVERIFY(dialog->Form()->lineEditKeyword->styleSheet().contains("#b5b5b5"));
        QCOMPARE(dialog->Form()->labelTitleFriendContent->text(), QString("他们可能是你感兴趣的人："));
        QVERIFY(dialog->Form()->widgetFriendHotTag->isVisible());
        QVERIFY(dialog->ClearFriendButton()->isHidden());
        QCOMPARE(m_core->SentIds(), QList<quint32>{38});
    }

    void roomGoBackKeepsTheRooms()
    {
        auto dialog = Make();
        dialog->SearchRoomByKeyword("彩");
        m_core->File(kRooms, RoomList({{11, "甲"}, {12, "乙"}}));
        QTRY_COMPARE(dialog->RoomCards(0).size(), 2);
        m_core->sent.clear();
        dialog->RoomGoBack();
        // Unlike friendGoBack(), where the found people are dropped too, going back from rooms
        // removes the cards but keeps the result list.
        QCOMPARE(dialog->FindRooms().size(), 2);
        QVERIFY(dialog->RoomCards(0).isEmpty());
        QVERIFY(dialog->IsRoomHint());
        QCOMPARE(dialog->Form()->lineEditRoom->text(), QString::fromUtf8(SearchDialog::kRoomHint));
        QCOMPARE(dialog->Form()->labelTitleRoomContent->text(), QString("他们可能是你感兴趣的群："));
        QCOMPARE(m_core->SentIds(), QList<quint32>{39});
        // The request consists of a 32-bit zero followed by the own id in a 12-byte field.
        QCOMPARE(m_core->sent.at(0).body, LeWriter().u32(0).text(kOwnId, 12).data());
    }

    void closingWithALookupOutstanding()
    {
        SearchDialog::Timing timing;
        timing.pollMs = 5;
        // Held by a raw pointer because the handler below disposes of the dialog with
        // deleteLater(). A unique_ptr would delete it a second time; the QPointer tells when it is
        // gone.
        auto *dialog = new SearchDialog(QString::fromLatin1(kOwnId), m_main.get(), nullptr, timing);
        QPointer<SearchDialog> alive(dialog);
        int closes = 0;
        connect(dialog, &SearchDialog::CloseSearchDlg, [&closes, dialog]() {
            ++closes;
            dialog->deleteLater(); // as the main window does
        });
        dialog->show();
        dialog->QueryFriendToAdd("880001", 3);
        // Closing hides the window at once, but CloseSearchDlg is held back while the lookup is
        // unanswered. As the owner deletes the dialog on that signal, the delay keeps it alive for
        // the reply.
        dialog->OnBtnCloseSearchDialog();
        QVERIFY(!dialog->isVisible());
        QCOMPARE(closes, 0);
        // Long enough for several polls at 5 ms, so the dialog has had the chance to close too
        // early.
        QTest::qWait(20);
        QVERIFY(alive);
        // The reply to the outstanding lookup releases the close. The signal must come exactly
        // once, and the deletion follows from the event loop.
        m_core->File(0x1008, LookupReply("880001"));
        QTRY_VERIFY(alive.isNull());
        QCOMPARE(closes, 1);
    }

    void menuActsOnItsOwnBox()
    {
        auto dialog = Make();
        dialog->show();
        QLineEdit *people = dialog->Form()->lineEditKeyword;
        QLineEdit *room = dialog->Form()->lineEditRoom;
        people->setText("abc");
        room->setText("xyz");
        // Both boxes start without a selection, so any text found selected later must come from
        // the menu action.
        people->deselect();
        room->deselect();
        QAction *selectAll = dialog->MenuActions().at(3);
        bool menuSeen = false;
        // Armed before the menu opens, because the call that opens it does not return until the
        // menu is closed. The timer fires inside the menu's own event loop, triggers the action
        // there and closes the menu so that the test can go on.
        QTimer::singleShot(50, [&]() {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            // The same action sits at index 3 in MenuActions() but at index 2 among the four
            // entries of this menu.
            menuSeen = menu && menu->actions().size() == 4 && menu->actions().at(2) == selectAll;
            selectAll->trigger();
            if (menu)
                menu->close();
        });
        QMetaObject::invokeMethod(people, "customContextMenuRequested", Q_ARG(QPoint, QPoint(1, 1)));
        QVERIFY(menuSeen);
        QCOMPARE(people->selectedText(), QString("abc"));
        QVERIFY(room->selectedText().isEmpty());
        // With the menu closed, the shared actions must have let go of the box. If a connection
        // were left over, triggering them would select or change text here, and a later menu would
        // act on two boxes.
        people->deselect();
        for (QAction *action : dialog->MenuActions())
            action->trigger(); // connected to no box now
        QVERIFY(people->selectedText().isEmpty());
        QCOMPARE(people->text(), QString("abc"));
        QCOMPARE(room->text(), QString("xyz"));
    }

    // ---- Pages -------------------------------------------------------------------------

    void peoplePageLayout()
    {
        auto dialog = Make();
        // Twenty people give two pages: 16 on the first, as four rows of four, and 4 on the
        // second.
        Search(dialog.get(), People(20));
        QVBoxLayout *layout = dialog->FriendPageLayout(0);
        QCOMPARE(CardNames(dialog->FriendCards(0)).first(), QString("人0"));
        QCOMPARE(dialog->FriendCards(0).size(), 16);
        QCOMPARE(layout->spacing(), 10);
        QCOMPARE(layout->contentsMargins(), QMargins(0, 0, 0, 0));
        QCOMPARE(layout->count(), 5); // four rows and the closing stretch
        for (int r = 0; r < 4; ++r) {
            QLayout *row = layout->itemAt(r)->layout();
            QVERIFY(row);
            QCOMPARE(row->contentsMargins(), QMargins(27, 0, 0, 0));
            QCOMPARE(row->spacing(), 25);
            QCOMPARE(row->count(), 5); // four cards and a stretch
        }
        QVERIFY(layout->itemAt(4)->spacerItem());

        dialog->SetFindResultFriendDown(); // the last page: one row of four and two stretches
        QCOMPARE(dialog->FriendPage(), 1);
        // The index here is a slot, not a page number. Two slots take turns, so page 1 is in slot
        // 1 and page 2 would be in slot 0 again, as paging() checks with page % 2.
        QCOMPARE(CardNames(dialog->FriendCards(1)), (QStringList{"人16", "人17", "人18", "人19"}));
        QCOMPARE(dialog->FriendPageLayout(1)->count(), 3);
        QCOMPARE(dialog->FriendCards(0).size(), 16); // the other slot keeps its page
    }

    void roomPageLayout()
    {
        auto dialog = Make();
        QList<Room> rooms;
        // Eight rooms give a full page of six, in two rows of three, and a second page of two.
        for (int i = 0; i < 8; ++i)
            rooms.append({100 + i, QStringLiteral("群%1").arg(i), 1, 1, 0});
        dialog->SearchRoomByKeyword("群");
        m_core->File(kRooms, RoomList(rooms));
        QTRY_COMPARE(dialog->RoomCards(0).size(), 6);
        QVBoxLayout *layout = dialog->RoomPageLayout(0);
        QCOMPARE(layout->spacing(), 4);
        // Two rows and the closing stretch; inside a row, three cards and a stretch make the count
        // of 4.
        QCOMPARE(layout->count(), 3);
        for (int r = 0; r < 2; ++r) {
            QLayout *row = layout->itemAt(r)->layout();
            QCOMPARE(row->contentsMargins(), QMargins(11, 0, 0, 0));
            QCOMPARE(row->spacing(), 8);
            QCOMPARE(row->count(), 4);
        }
        QCOMPARE(dialog->RoomCards(0).at(0)->Type(), 3);
        dialog->SetFindResultRoomDown();
        QCOMPARE(dialog->RoomPage(), 1);
        QCOMPARE(dialog->RoomCards(1).size(), 2);
        dialog->SetFindResultRoomDown();
        QCOMPARE(dialog->RoomPage(), 0); // wraps
    }

    void paging_data()
    {
        QTest::addColumn<int>("people");
        // One letter per click: d for the next page, u for the previous one. The last column lists
        // the page expected after each click.
        QTest::addColumn<QString>("clicks");
        QTest::addColumn<QList<int>>("pages");
        // 48 people fill three pages of 16, so the third "next" goes from page 2 to page 0. With
        // 10 people there is one page, and "next" wraps onto itself.
        QTest::newRow("next on the last page wraps") << 48 << "ddd" << QList<int>{1, 2, 0};
        QTest::newRow("previous on page 0 stays") << 48 << "u" << QList<int>{0};
        QTest::newRow("back and forth") << 48 << "ddu" << QList<int>{1, 2, 1};
        QTest::newRow("two pages") << 20 << "ddd" << QList<int>{1, 0, 1};
        QTest::newRow("one page") << 10 << "dd" << QList<int>{0, 0};
    }
    void paging()
    {
        QFETCH(int, people);
        QFETCH(QString, clicks);
        QFETCH(QList<int>, pages);
        auto dialog = Make();
        Search(dialog.get(), People(people));
        QList<int> seen;
        for (QChar c : clicks) {
            // Every click must rebuild the page exactly once, even a click that stays on page 0.
            const int before = dialog->PageCalls().size();
            if (c == 'd')
                dialog->SetFindResultFriendDown();
            else
                dialog->SetFindResultFriendUp();
            seen << dialog->FriendPage();
            QCOMPARE(dialog->PageCalls().size(), before + 1);
            const int page = dialog->FriendPage();
            // The arguments are the first key, the key after the last, and the direction. Page 1
            // reached by "next" gives ShowResultFriend(16,32,1); the upper bound stays 32 even if
            // there are only 20 people.
            QCOMPARE(dialog->PageCalls().last(), QStringLiteral("ShowResultFriend(%1,%2,%3)")
                                                     .arg(page * 16)
                                                     .arg(page * 16 + 16)
                                                     .arg(c == 'd' ? 1 : 2));
            // The page lies in slot page % 2. For page 2 that is slot 0, with 人32 as its first
            // card. value(0) yields an empty string when there are no cards, so the comparison
            // fails cleanly instead of asserting.
            QCOMPARE(CardNames(dialog->FriendCards(page % 2)).value(0),
                     QStringLiteral("人%1").arg(page * 16));
        }
        QCOMPARE(seen, pages);
    }

    void dotsOfTenPages()
    {
        auto dialog = Make();
        Search(dialog.get(), People(160));
        // Taken by reference, because the loop below expects it to follow the dialog's dots as
        // they are rebuilt.
        const auto &dots = dialog->FriendPageDots();
        QCOMPARE(dots.size(), 8);
        QCOMPARE(Checked(dots), QList<int>{0});
        for (int page = 1; page <= 9; ++page) {
            dialog->SetFindResultFriendDown();
            QCOMPARE(dialog->FriendPage(), page);
            // Ten pages do not get ten dots: eight are expected up to page 2 and six from page 3
            // on.
            QCOMPARE(dots.size(), page <= 2 ? 8 : 6);
            // The checked dot is page % 8, if such a dot exists. Page 5 checks dot 5; pages 6 and
            // 7 find only six dots and check none; pages 8 and 9 check dots 0 and 1.
            QCOMPARE(Checked(dots), page % 8 < dots.size() ? QList<int>{page % 8} : QList<int>{});
            for (QRadioButton *dot : dots) {
                // The dots show the position and take no clicks; paging goes through the up and
                // down calls.
                QVERIFY(!dot->isEnabled());
                QCOMPARE(dot->objectName(), QString("radioBtnPage"));
            }
        }
        dialog->SetFindResultFriendDown();
        QCOMPARE(dialog->FriendPage(), 0);
        QCOMPARE(dots.size(), 8);
        QCOMPARE(Checked(dots), QList<int>{0});
    }

    // The dots' holders show while there are results and go with them.
    void dotHoldersShowWithResults()
    {
        auto dialog = Make();
        dialog->show();
        QWidget *people = dialog->Form()->widget_3;
        QWidget *rooms = dialog->Form()->widget_6;
        QVERIFY(people->isHidden() && rooms->isHidden());
        // 40 people need three pages, of 16, 16 and 8, hence the three dots below.
        Search(dialog.get(), People(40));
        QVERIFY(people->isVisible());
        QCOMPARE(dialog->FriendPageDots().size(), 3);
        for (QRadioButton *dot : dialog->FriendPageDots()) {
            QCOMPARE(dot->parentWidget(), people);
            QTRY_VERIFY(dot->isVisible()); // the layout shows a new child from the event loop
        }
        // The dots lie inside the tab, below the cards, not under its bottom edge.
        QWidget *tab = dialog->Form()->tabFriend;
        for (QRadioButton *dot : dialog->FriendPageDots()) {
            // Converts the dot's rectangle to the tab's coordinates, since its own position is
            // relative to the holder.
            const QRect onTab(dot->mapTo(tab, QPoint(0, 0)), dot->size());
            QVERIFY2(tab->rect().contains(onTab), qPrintable(QStringLiteral("dot at %1,%2 of a tab %3 high")
                                                                 .arg(onTab.x())
                                                                 .arg(onTab.y())
                                                                 .arg(tab->height())));
        }
        QTest::mouseClick(dialog->FriendGoBackButton(), Qt::LeftButton);
        QVERIFY(people->isHidden());

        dialog->SearchRoomByKeyword("群");
        m_core->File(kRooms, RoomList({{11, "甲"}, {12, "乙"}}));
        QTRY_COMPARE(dialog->RoomCards(0).size(), 2);
        QVERIFY(rooms->isVisible());
        QCOMPARE(dialog->RoomPageDots().size(), 1);
        QTRY_VERIFY(dialog->RoomPageDots().value(0)->isVisible());
        // A search without results must hide the holder that the previous search had shown, just
        // as going back does for people.
        dialog->SearchRoomByKeyword("无");
        m_core->File(kRooms, RoomList({}));
        QTRY_VERIFY(dialog->FindRooms().isEmpty());
        QVERIFY(rooms->isHidden());
    }

    void pageWithMissingFirstKey()
    {
        auto dialog = Make();
        QList<Person> people = People(20);
        people[16].id.clear(); // dropped from the reply: no key 16
        // 19 of the 20 are kept. The keys are places in the reply, so the others keep theirs and a
        // gap is left at 16.
        Search(dialog.get(), people, 19);
        QVERIFY(!dialog->FindFriends().contains(16));
        dialog->SetFindResultFriendDown();
        QCOMPARE(dialog->FriendPage(), 1);
        // A page is built from its first key, 16 here. As that key is missing, no cards appear,
        // although 17 to 19 are held. The page number, the dot and the slide still move on.
        QVERIFY(dialog->FriendCards(1).isEmpty());
        QCOMPARE(Checked(dialog->FriendPageDots()), QList<int>{1});
        QCOMPARE(dialog->EnterAnimation()->targetObject(), dialog->Form()->widgetFriendContent_2);
        // Rebuilt without cards, the slot holds the same items, not the stretches of every visit.
        const int items = dialog->FriendPageLayout(1)->count();
        // With two pages this goes to page 0 and back to page 1, so slot 1 is built a second time.
        dialog->SetFindResultFriendDown();
        dialog->SetFindResultFriendDown();
        QCOMPARE(dialog->FriendPage(), 1);
        QCOMPARE(dialog->FriendPageLayout(1)->count(), items);
    }

    void noFollowUpAfter46People()
    {
        auto dialog = Make();
        Search(dialog.get(), People(46));
        // 46 people make three pages, so the three calls visit pages 1 and 2 and wrap to 0. None
        // of them may ask for more people.
        dialog->SetFindResultFriendDown();
        dialog->SetFindResultFriendDown();
        dialog->SetFindResultFriendDown();
        QVERIFY(m_core->sent.isEmpty());
    }

    void followUpAfter64People()
    {
        auto dialog = Make();
        // The filters are set before the search, because the follow-up request has to repeat them
        // along with the keyword.
        dialog->Form()->comboBoxSex->setCurrentIndex(2); // 女 = 1
        dialog->Form()->comboBoxAge->setCurrentIndex(1);
        dialog->Form()->comboBoxAdress->setCurrentIndex(4); // 陕西省
        Search(dialog.get(), People(64));
        dialog->SetFindResultFriendDown();
        QCOMPARE(dialog->FriendPage(), 1);
        // The first step forward already sends the request, while pages 2 and 3 are still held in
        // full.
        QCOMPARE(m_core->SentIds(), QList<quint32>{12});
        QCOMPARE(m_core->sent.at(0).body, LeWriter()
                                              .text(kOwnId, 12)
                                              .text("人", 32)
                                              .i32(64)  // from
                                              .i32(109) // to
                                              .i32(610000)
                                              .i32(1)
                                              .i32(1)
                                              .data());
        QCOMPARE(dialog->FriendCards(1).size(), 16); // shown at once from what is held
        // Forty-five more people, numbered from 64. They must be added behind the held keys 0 to
        // 63, which gives 109 people up to key 108.
        m_core->File(kPersons, PersonList(People(45, 64)));
        QTRY_COMPARE(dialog->FindFriends().size(), 109);
        QCOMPARE(fixedfield::Utf8(dialog->FindFriends().value(64).szNickName), QString("人64"));
        // 109 people fill six pages of 16 and leave 13 for a seventh. The page on show must not
        // change when they arrive.
        QCOMPARE(dialog->FriendPageCount(), 7);
        QCOMPARE(dialog->FriendPage(), 1);
        dialog->SetFindResultFriendDown();
        QCOMPARE(m_core->SentIds(), QList<quint32>{12}); // once
    }
};

// Supplies main() with the application object that widgets need. The class uses Q_OBJECT inside a
// .cpp, so its moc code has to be included after the class definition.
QTEST_MAIN(TestSearchPages)
#include "tst_searchpages.moc"
