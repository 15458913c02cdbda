/*
 * Builds list rows of several kinds, each through its own constructor or init call, and checks
 * them from outside: children are found by object name, input arrives as events or clicks, and
 * results are read from texts, style sheets and signals. Before each test a recording owner and
 * picture source are installed in WidgetKit, and they are taken out again afterwards. Member rows
 * read mode, roles and rights from their QListWidgetItem and need a manage window before they
 * offer any buttons. Dialogs open inside the call under test, so the callback that answers them
 * has to be set up before that call.
 */
#include "dialogtesting.h"
#include "headpiclabel.h"
#include "mylistviewitem.h"
#include "mypushbutton.h"
#include "newnoticedlg.h"

#include "window/markupbait.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextCodec>

#include <memory>

namespace {

// Records what the rows ask for and hands out a plain picture of the size.
class RecordingPictures : public IHeadPictureSource
{
public:
    // The field order differs from the parameters of GetPicPixmap, where the size comes before the
    // kind. The braces in append() follow this order.
    struct Ask
    {
        int number, state, kind;
        QSize size;
    };
    // Mutable because the interface's getter is const, yet each request has to be noted down.
    mutable QList<Ask> asks;

    QPixmap GetPicPixmap(int number, int state, QSize size, int kind) const override
    {
        asks.append({number, state, kind, size});
        QPixmap pixmap(size);
        // A new pixmap has undefined contents until it is filled. Its size is the one asked for,
        // so rows get a picture that is not null.
        pixmap.fill(Qt::green);
        return pixmap;
    }
};

// Stands in for the window that manages a room. Tests change the two fields before the row is
// hovered; the id is compared with the member id in the item to tell the user's own row from the
// others.
class FakeManage : public IRoomMemManage
{
public:
    bool managersFull = false;
    QString ownId = QStringLiteral("5000");

    bool IsManagerFull() const override { return managersFull; }
    QString GetRoomName() const override { return QStringLiteral("彩友群"); }
    QString GetRoomIdText() const override { return QStringLiteral("(8800)"); }
    QString OwnZqId() const override { return ownId; }
};

// Finds a child at any depth by its object name. A missing one ends the whole test program through
// qFatal, since QVERIFY returns without a value and can't be used in a function that returns a
// pointer. Callers may use the result without a check.
template <typename T> T *Child(QWidget *row, const char *name)
{
    T *child = row->findChild<T *>(QLatin1String(name));
    if (!child)
        qFatal("row child %s missing", name);
    return child;
}

// Typing as the keyboard does: one key event carrying the character's text.
void Type(QLineEdit *edit, const QString &text)
{
    // The key code is 0 and only the text counts, so a character without a key of its own, such as
    // 二, can be typed as well. The event goes straight to the editor, which needs no focus for it.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
    QCoreApplication::sendEvent(edit, &press);
}

// Decodes with a state object, so that damage is counted and not silently replaced: invalidChars
// counts malformed bytes, and remainingChars is not 0 when the bytes end in the middle of a
// character, for example after two of the three bytes of a Chinese one.
bool IsValidUtf8(const QByteArray &bytes)
{
    QTextCodec::ConverterState state;
    QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    return state.invalidChars == 0 && state.remainingChars == 0;
}

} // namespace

class TestMyListViewItem : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        WidgetKit::InitResources();
        // The owner is shared by all tests, and the offline test changes its status, so it is put
        // back here.
        m_owner.status = 0;
        WidgetKit::SetOwner(&m_owner);
        WidgetKit::SetHeadPictures(&m_pictures);
        // Tests look at asks[0] and at the number of requests, which only works if the list starts
        // empty.
        m_pictures.asks.clear();
    }
    // Runs after a failed test too. Rows that are local to a test are already gone by then, so
    // they still had their owner and pictures while they were destroyed.
    void cleanup()
    {
        WidgetKit::SetHeadPictures(nullptr);
        WidgetKit::SetOwner(nullptr);
    }

    // ---- Rows of the simple kinds ----

    void accountRowRemovesItsAccount()
    {
        // The constructor with a single number makes an account row; the number is passed on as
        // that of the head picture.
        MyListViewItem row(7);
        row.SetAccountText(QStringLiteral("100200300"));
        QCOMPARE(row.GetAccountText(), QStringLiteral("100200300"));
        QCOMPARE(Child<QLabel>(&row, "labAccount")->text(), QStringLiteral("100200300"));
        // One request, not two: the picture is fetched once, at the size in which this kind of row
        // shows it.
        QCOMPARE(m_pictures.asks.size(), 1);
        QCOMPARE(m_pictures.asks[0].number, 7);
        QCOMPARE(m_pictures.asks[0].kind, IHeadPictureSource::kKindUser);
        QCOMPARE(m_pictures.asks[0].size, QSize(24, 24));
        QVERIFY(!row.HeadPic()->HeadPic().isNull());

        // Both spies must exist before the click, because the signal is sent within it.
        QSignalSpy removed(&row, &MyListViewItem::removeAccount);
        QSignalSpy shown(&row, &MyListViewItem::showAccount);
        Child<QPushButton>(&row, "btnDelete")->click();
        QCOMPARE(removed.count(), 1);
        QCOMPARE(removed[0][0].toString(), QStringLiteral("100200300"));
        // Deleting must not also count as choosing the account, though the button lies on the row.
        QCOMPARE(shown.count(), 0);
        // Only the row's own kind is built.
        QVERIFY(!row.findChild<QLineEdit *>());
        QVERIFY(!row.findChild<MyPushButton *>());
    }

    void genderTexts_data()
    {
        QTest::addColumn<int>("sex");
        QTest::addColumn<QString>("text");
        QTest::newRow("male") << 0 << QStringLiteral("男");
        QTest::newRow("female") << 1 << QStringLiteral("女");
        // 0 and 1 are the only values with a text of their own; the other values tried, 2, -1 and
        // 255, all end in the same third text.
        QTest::newRow("2") << 2 << QStringLiteral("保密");
        QTest::newRow("negative") << -1 << QStringLiteral("保密");
        QTest::newRow("unknown") << 255 << QStringLiteral("保密");
    }
    void genderTexts()
    {
        QFETCH(int, sex);
        QFETCH(QString, text);
        // The cast picks the constructor: a bare nullptr would fit both the widget and the list
        // item pointer and would not compile.
        MyListViewItem row(static_cast<QWidget *>(nullptr));
        row.InitShieldUserItem(3, QStringLiteral("100200300"), QStringLiteral("<b>阿明</b>"), sex);
        QCOMPARE(Child<QLabel>(&row, "UserSex")->text(), text);
        QCOMPARE(Child<QLabel>(&row, "labZqNo")->text(), QStringLiteral("100200300"));
        auto *alias = Child<QLabel>(&row, "AliasName");
        // Qt decides from the text whether a tool tip is markup, so the check is on what the user
        // gets to see: the tags of the name as written, not a bold name.
        QCOMPARE(ShownText(alias->toolTip()), QStringLiteral("<b>阿明</b>"));
        QCOMPARE(alias->textFormat(), Qt::PlainText); // a nick name is never markup
        QCOMPARE(m_pictures.asks.size(), 1);
        QCOMPARE(m_pictures.asks[0].size, QSize(30, 30));
    }

    void roomRowWithoutIdIgnoresClicks_data()
    {
        QTest::addColumn<int>("roomId");
        QTest::newRow("room") << 8800;
        QTest::newRow("no room") << 0;
    }
    void roomRowWithoutIdIgnoresClicks()
    {
        QFETCH(int, roomId);
        MyListViewItem row(4, QStringLiteral("彩友群"), roomId);
        QCOMPARE(m_pictures.asks[0].kind, IHeadPictureSource::kKindRoom);
        QSignalSpy add(&row, &MyListViewItem::AddRoom);
        QSignalSpy see(&row, &MyListViewItem::SeeRoomInfo);
        // The two ways to click have separate signals: the button asks to join the room, the head
        // picture asks for its details. Both are tried with and without a room id.
        Child<QPushButton>(&row, "btnApplay")->click();
        QTest::mouseClick(row.HeadPic(), Qt::LeftButton);
        const int expected = roomId > 0 ? 1 : 0;
        QCOMPARE(add.count(), expected);
        QCOMPARE(see.count(), expected);
        // Without a room the spies are empty, and reading their first entry would be out of range.
        if (expected) {
            QCOMPARE(add[0][0].toInt(), roomId);
            QCOMPARE(see[0][0].toInt(), roomId);
        }
    }

    // ---- Recent session ----

    void sessionContent()
    {
        // A constructor with just a string makes a session row.
        MyListViewItem row(QStringLiteral("ignored"));
        auto *content = Child<QLabel>(&row, "LabContent");
        // The first argument is 0 for a message from someone else, which puts the name in front.
        // The paragraph break and the tab each become one space, so the message stays on a single
        // line.
        row.SetSessionContent(0, QStringLiteral("<p>你好</p><p>明天\tb</p>"), QStringLiteral("张三"));
        QCOMPARE(content->text(), QStringLiteral("张三 : 你好 明天 b"));
        QCOMPARE(content->toolTip(), content->text());

        // A null text leaves the line as it is; an empty one does not.
        row.SetSessionContent(0, QString(), QStringLiteral("李四"));
        QCOMPARE(content->text(), QStringLiteral("张三 : 你好 明天 b"));
        // A null name also leaves the line alone, even for an own message, in which the name would
        // not appear.
        row.SetSessionContent(1, QStringLiteral("<p>x</p>"), QString());
        QCOMPARE(content->text(), QStringLiteral("张三 : 你好 明天 b"));

        // An own message has no name in front; markup never reaches the label.
        row.SetSessionContent(1, QStringLiteral("<p>&lt;b&gt;hi&lt;/b&gt;</p>"), QStringLiteral("张三"));
        QCOMPARE(content->text(), QStringLiteral("<b>hi</b>"));
        QCOMPARE(content->textFormat(), Qt::PlainText);
        // QString("") is empty but not null, so it does replace the line, and only the name and
        // the separator remain.
        row.SetSessionContent(0, QString(""), QStringLiteral("王五"));
        QCOMPARE(content->text(), QStringLiteral("王五 : "));
    }

    // ---- Room member: the card ----

    void cardEditedToTheSameTextIsNoChange()
    {
        QListWidgetItem item;
        MyListViewItem row(&item);
        // The line break is turned into a space for the single-line editor.
        row.SetCardText(QStringLiteral("老王\n的名片"));
        auto *edit = Child<QLineEdit>(&row, "lineCard");
        QCOMPARE(edit->text(), QStringLiteral("老王 的名片"));
        // The comparison has to use the cleaned text. Against the raw one, with its line break, an
        // untouched card would be reported as changed.
        QCOMPARE(row.TakeChangedCard(), QString());
        edit->setText(QStringLiteral("老王 的名片"));
        QCOMPARE(row.TakeChangedCard(), QString());
        edit->setText(QStringLiteral("Card"));
        // Taking a changed card also writes it to the label and makes it the new base, which is
        // why the next call returns nothing.
        QCOMPARE(row.TakeChangedCard(), QStringLiteral("Card"));
        QCOMPARE(Child<QLabel>(&row, "labCard")->text(), QStringLiteral("Card"));
        QCOMPARE(row.TakeChangedCard(), QString()); // now kept
        edit->setText(QStringLiteral("card"));      // case counts
        QCOMPARE(row.TakeChangedCard(), QStringLiteral("card"));
    }

    void cardStaysBelow32Bytes_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<bool>("paste");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        // Each of these characters takes three bytes in UTF-8, so ten make 30. With 二 that would
        // be 33 and with "b" only 31; the limit of 32 itself is already too much.
        const QString ten = QString(10, QChar(0x4E00));
        QTest::newRow("typed char reaching 33") << ten << 10 << false << QStringLiteral("二") << ten;
        QTest::newRow("typed char reaching 32") << "a" + ten << 11 << false << "b"
                                                << "a" + ten;
        QTest::newRow("typed char reaching 31") << ten << 10 << false << "b" << ten + "b";
        // 2 bytes are there, and nine characters of three bytes bring them to 29. A tenth would
        // reach 32, so it is dropped with the rest of the paste.
        QTest::newRow("paste at the end")
            << "ab" << 2 << true << QString(12, QChar(0x4E2D)) << "ab" + QString(9, QChar(0x4E2D));
        // The text behind the cursor counts too: 4 + 9 * 3 = 31 bytes, and "cd" must still follow
        // the pasted part.
        QTest::newRow("paste in the middle")
            << "abcd" << 2 << true << QString(11, QChar(0x4E2D)) << "ab" + QString(9, QChar(0x4E2D)) + "cd";
        const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80"); // four bytes, two UTF-16 units
        // Seven make 28 bytes and an eighth would reach 32. A cut that counted UTF-16 units could
        // split one of these pairs.
        QTest::newRow("paste of four-byte characters")
            << "" << 0 << true << smile.repeated(9) << smile.repeated(7);
        // One group is 3 + 1 + 4 = 8 bytes. "x" and three groups make 25, then 中 and "a" bring it
        // to 29, and the next emoji would make 33. The cut is made there: a later "a" that would
        // still fit is not picked out of the rest.
        QTest::newRow("paste mixing widths") << "x" << 1 << true << QString("中a" + smile).repeated(5)
                                             << "x" + QString("中a" + smile).repeated(3) + "中a";
        QTest::newRow("short paste") << "ab" << 2 << true << QStringLiteral("名片")
                                     << QStringLiteral("ab名片");
    }
    void cardStaysBelow32Bytes()
    {
        QFETCH(QString, start);
        QFETCH(int, cursor);
        QFETCH(bool, paste);
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QListWidgetItem item;
        MyListViewItem row(&item);
        row.SetCardText(start);
        // The editor is read-only until this call, so it has to come before any typing or pasting.
        row.SetLineEditState();
        auto *edit = Child<QLineEdit>(&row, "lineCard");
        QVERIFY(!edit->isReadOnly());
        edit->setCursorPosition(cursor);
        if (paste) {
            QApplication::clipboard()->setText(input);
            // Checks the clipboard itself first, so that a platform where it doesn't work is not
            // mistaken for a wrong cut.
            QCOMPARE(QApplication::clipboard()->text(), input);
            edit->paste();
        } else {
            Type(edit, input);
        }
        QCOMPARE(edit->text(), expected);
        QVERIFY(edit->text().toUtf8().size() < MyListViewItem::kCardByteLimit);
        // A cut between the bytes of a character would show up here even if the length were right.
        QVERIFY(IsValidUtf8(edit->text().toUtf8()));
        // The cursor stays behind what was kept of the input.
        QCOMPARE(edit->cursorPosition(), cursor + expected.size() - start.size());
    }

    void longCardFromTheServerIsNotEaten()
    {
        // A card that is already too long loses nothing but what is typed.
        QListWidgetItem item;
        MyListViewItem row(&item);
        // 12 characters of three bytes are 36 bytes, already over the limit.
        const QString card = QString(12, QChar(0x4E00));
        row.SetCardText(card);
        row.SetLineEditState();
        auto *edit = Child<QLineEdit>(&row, "lineCard");
        edit->setCursorPosition(card.size());
        Type(edit, QStringLiteral("a"));
        QCOMPARE(edit->text(), card);
        // Deleting has to work even though the remaining 11 characters, 33 bytes, are still too
        // many. Otherwise such a card could never be shortened.
        QTest::keyClick(edit, Qt::Key_Backspace);
        QCOMPARE(edit->text(), card.left(11));
    }

    void offlineUserCannotEditTheCard()
    {
        m_owner.status = IWidgetKitOwner::kStatusOffline;
        QListWidgetItem item;
        MyListViewItem row(&item);
        int selected = 0;
        connect(&row, &MyListViewItem::SetCurSelItem, this, [&] { ++selected; });
        bool noticeShown = false;
        // Set up before the call, as the notice comes up inside it; the callback closes the dialog
        // and leaves a mark that it was seen.
        WhenShown<NewNoticeDlg>([&](NewNoticeDlg *dlg) {
            noticeShown = true;
            dlg->btnCancleDlg();
        });
        row.SetLineEditState();
        QVERIFY(noticeShown);
        // The notice replaces editing altogether: the row is not selected and the editor stays
        // locked.
        QCOMPARE(selected, 0);
        QVERIFY(Child<QLineEdit>(&row, "lineCard")->isReadOnly());
    }

    void editingOnlineEndsOnce()
    {
        QListWidgetItem item;
        MyListViewItem row(&item);
        // Keeps the pointers, so that the test can tell that the row passes on its own item and
        // not just some item.
        QList<QListWidgetItem *> selected;
        connect(&row, &MyListViewItem::SetCurSelItem, this, [&](QListWidgetItem *i) { selected << i; });
        QSignalSpy edited(&row, &MyListViewItem::EditRoomUserCard);
        auto *edit = Child<QLineEdit>(&row, "lineCard");
        row.SetLineEditState();
        QCOMPARE(selected.count(), 1);
        QCOMPARE(selected[0], &item);
        // Editor and label take turns in the same place. isHidden() looks at the child's own
        // state; the row itself is not shown, so isVisible() would be false for both.
        QVERIFY(!edit->isHidden());
        QVERIFY(Child<QLabel>(&row, "labCard")->isHidden());
        row.SetLineEditRead();
        row.SetLineEditRead(); // a second end (focus leaving the hidden editor) sends nothing more
        QCOMPARE(edited.count(), 1);
        QVERIFY(edit->isHidden());
        QVERIFY(edit->isReadOnly());
        QVERIFY(!Child<QLabel>(&row, "labCard")->isHidden());
    }

    // ---- Room member: hover buttons ----

    void hoverButtons_data()
    {
        // Mode 0 is the ordinary member list and 1 the transfer of the room. Roles are 0 for the
        // host, 1 for a manager and 2 for an ordinary member.
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("memberRole");
        QTest::addColumn<int>("ownRole");
        QTest::addColumn<bool>("ownRow");
        QTest::addColumn<int>("cardRight");
        QTest::addColumn<bool>("managersFull");
        // Names are separated by single spaces and must be in the order of the loop below, because
        // the joined strings are compared.
        QTest::addColumn<QString>("shown");      // of btnLook, btnAlter, btnDel, btnSurr
        QTest::addColumn<bool>("roleClickable"); // btnRole
        QTest::addColumn<QString>("roleStyle");

        const QString empty = MyListViewItem::kEmptyRoleStyle;
        const QString full = MyListViewItem::kManagersFullStyle;
        const QString set = MyListViewItem::kSetManagerStyle;
        // With the managers full the host can't promote an ordinary member: the role button shows
        // its "full" style and ignores clicks. The next case differs only in having room.
        QTest::newRow("host, ordinary member, three managers")
            << 0 << 2 << 0 << false << 0 << true << "btnLook btnDel" << false << full;
        QTest::newRow("host, ordinary member, room for managers")
            << 0 << 2 << 0 << false << 0 << false << "btnLook btnAlter btnDel" << true << set;
        // The full list plays no part here, since the member is a manager already and the button
        // can only take the role away.
        QTest::newRow("host, manager")
            << 0 << 1 << 0 << false << 0 << true << "btnLook btnAlter btnDel" << true << empty;
        QTest::newRow("manager, ordinary member")
            << 0 << 2 << 1 << false << 0 << false << "btnLook btnAlter btnDel" << false << empty;
        // The card right lets a manager alter another manager's card but not remove the member.
        // The following case shows that without it only looking is left.
        QTest::newRow("manager, manager with card right")
            << 0 << 1 << 1 << false << 1 << false << "btnLook btnAlter" << false << empty;
        QTest::newRow("manager, manager")
            << 0 << 1 << 1 << false << 0 << false << "btnLook" << false << empty;
        // The card right is set here too, but it gives an ordinary member nothing.
        QTest::newRow("member, anyone") << 0 << 1 << 2 << false << 1 << false << "btnLook" << false << empty;
        // On the own row the card can be altered, but even the host can neither remove himself nor
        // change his role.
        QTest::newRow("own row") << 0 << 0 << 0 << true << 0 << false << "btnLook btnAlter" << false << empty;
        // In transfer mode the usual buttons give way to btnSurr, which only the host gets,
        // whatever the role of the member. A manager sees no button at all.
        QTest::newRow("transfer, host to manager")
            << 1 << 1 << 0 << false << 0 << false << "btnSurr" << false << empty;
        QTest::newRow("transfer, host to member")
            << 1 << 2 << 0 << false << 0 << false << "btnSurr" << false << empty;
        QTest::newRow("transfer, manager to member")
            << 1 << 2 << 1 << false << 0 << false << "" << false << empty;
    }
    void hoverButtons()
    {
        QFETCH(int, mode);
        QFETCH(int, memberRole);
        QFETCH(int, ownRole);
        QFETCH(bool, ownRow);
        QFETCH(int, cardRight);
        QFETCH(bool, managersFull);
        QFETCH(QString, shown);
        QFETCH(bool, roleClickable);
        QFETCH(QString, roleStyle);

        // Declared before the row, like the item below, so that both outlive the row that points
        // to them.
        FakeManage manage;
        manage.managersFull = managersFull;
        QListWidgetItem item;
        item.setData(MyListViewItem::RoleListMode, mode);
        item.setData(MyListViewItem::RoleMemberRole, memberRole);
        item.setData(MyListViewItem::RoleOwnRole, ownRole);
        // What makes a row the user's own is that its member id equals OwnZqId(), not a flag in
        // the item.
        item.setData(MyListViewItem::RoleMemberId, ownRow ? manage.ownId : QStringLiteral("6000"));
        item.setData(MyListViewItem::RoleCardRight, cardRight);
        MyListViewItem row(&item);
        row.SetManageWindow(&manage);
        auto *role = Child<MyPushButton>(&row, "btnRole");

        QEvent enter(QEvent::Enter);
        // The buttons are worked out when the pointer enters. A sent event does that without a
        // real mouse or a visible window.
        QCoreApplication::sendEvent(&row, &enter);
        QStringList visible;
        for (const char *name : {"btnLook", "btnAlter", "btnDel", "btnSurr"})
            if (!Child<MyPushButton>(&row, name)->isHidden())
                visible << name;
        QCOMPARE(visible.join(' '), shown);
        QCOMPARE(role->IsClickable(), roleClickable);
        // The empty style is not compared here; the leave part below checks it for every case.
        if (roleStyle != QLatin1String(MyListViewItem::kEmptyRoleStyle))
            QCOMPARE(role->styleSheet(), roleStyle);

        QSignalSpy setRole(&row, &MyListViewItem::SetRoomRole);
        row.resize(600, 30);
        // The button stays in place when it may not be used, so a click on it has to be swallowed:
        // no signal may follow.
        QTest::mouseClick(role, Qt::LeftButton);
        QCOMPARE(setRole.count(), roleClickable ? 1 : 0);

        // Leaving undoes everything, including the style and the clickable state, so the next
        // hover starts afresh.
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&row, &leave);
        for (const char *name : {"btnLook", "btnAlter", "btnDel", "btnSurr"})
            QVERIFY2(Child<MyPushButton>(&row, name)->isHidden(), name);
        QVERIFY(!role->IsClickable());
        QCOMPARE(role->styleSheet(), QString(MyListViewItem::kEmptyRoleStyle));
    }

    void rowWithoutManageWindowShowsNoButtons()
    {
        QListWidgetItem item;
        // Host over an ordinary member would bring up btnLook and btnDel, as in the table above.
        // They stay hidden only because SetManageWindow was not called.
        item.setData(MyListViewItem::RoleOwnRole, 0);
        item.setData(MyListViewItem::RoleMemberRole, 2);
        MyListViewItem row(&item);
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(&row, &enter);
        QVERIFY(Child<MyPushButton>(&row, "btnLook")->isHidden());
        QVERIFY(Child<MyPushButton>(&row, "btnDel")->isHidden());
    }

    // ---- Room member: transfer ----

    void transferAsksFirst_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("confirmed") << true;
        QTest::newRow("refused") << false;
    }
    void transferAsksFirst()
    {
        QFETCH(bool, confirm);
        FakeManage manage;
        QListWidgetItem item;
        MyListViewItem row(&item);
        row.SetManageWindow(&manage);
        row.InitTransferMode();
        QSignalSpy surr(&row, &MyListViewItem::SetSurrRoom);
        QString title;
        // Joins the window title and the texts of all filled labels, so the check does not depend
        // on where in the dialog the wording stands.
        WhenShown<NewNoticeDlg>([&](NewNoticeDlg *dlg) {
            title = dlg->windowTitle();
            const auto labels = dlg->findChildren<QLabel *>();
            for (QLabel *label : labels)
                if (!label->text().isEmpty())
                    title += '|' + label->text();
            confirm ? dlg->btnOKDlg() : dlg->btnCancleDlg();
        });
        // The click returns once the question is answered, so the signal count can be read right
        // after it. Only a confirmed question may send SetSurrRoom.
        Child<MyPushButton>(&row, "btnSurr")->click();
        QVERIFY(title.contains(QStringLiteral("转让群")));
        QCOMPARE(surr.count(), confirm ? 1 : 0);
    }

    void rowDroppedWhileTheTransferQuestionIsOpen()
    {
        FakeManage manage;
        QListWidgetItem item;
        // On the heap, because the callback deletes the row while SetCurrUserRole is still
        // running.
        auto *row = new MyListViewItem(&item);
        row->SetManageWindow(&manage);
        QSignalSpy surr(row, &MyListViewItem::SetSurrRoom);
        WhenShown<NewNoticeDlg>([&](NewNoticeDlg *dlg) {
            delete row;
            // Confirmed after the row is gone, the harder answer: the method must notice this when
            // the dialog returns and neither send the signal nor touch a member. The test must not
            // use the row afterwards either; the spy outlives its sender.
            dlg->btnOKDlg();
        });
        row->SetCurrUserRole();
        QCOMPARE(surr.count(), 0);
    }

    void compactMemberRow()
    {
        const QString name = QStringLiteral("<i>很长很长很长很长很长的成员名字</i>");
        MyListViewItem row(9, name);
        auto *label = Child<QLabel>(&row, "labName");
        QCOMPARE(ShownText(label->toolTip()), name);
        // The name is cut to at most 75 px, measured in the row's font, while the tool tip keeps
        // it whole, tags included.
        QVERIFY(QFontMetrics(row.font()).horizontalAdvance(label->text()) <= 75);
        QEvent enter(QEvent::Enter);
        // The event goes to the label, but the cursor is read from the row: the row follows its
        // name label, and only there does it show the hand.
        QCoreApplication::sendEvent(label, &enter);
        QCOMPARE(row.cursor().shape(), Qt::PointingHandCursor);
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(label, &leave);
        QCOMPARE(row.cursor().shape(), Qt::ArrowCursor);
    }

private:
    // Members rather than locals, so that the pointers handed to WidgetKit in init() stay valid
    // until cleanup() withdraws them.
    RecordingOwner m_owner;
    RecordingPictures m_pictures;
};

QTEST_MAIN(TestMyListViewItem)
#include "tst_mylistviewitem.moc"
