/*
 * Checks the notice box: the buttons and page of each layout, its results, key handling, icon,
 * texts, and the choice shown when closing. Type and icon kind go to the constructor, so each test
 * builds its own dialog. Settings and the head picture come from a recording owner that is
 * installed once for the whole class and reset before each test. Tests that need a result queue
 * their clicks first and then enter exec().
 */
#include "dialogtesting.h"
#include "dialogwatch.h"
#include "noticedialog.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>

class TestNoticeDialog : public QObject
{
    Q_OBJECT

private:
    // Shared by the whole class. Tests set its fields before building a dialog, and read them and
    // the count of writes afterwards.
    RecordingOwner m_owner;

    // The click is queued first because exec() returns only when the dialog ends. The named button
    // has to be visible in the dialog's layout.
    static int RunClicking(NoticeDialog &dialog, const QString &buttonName)
    {
        WhenShown<NoticeDialog>([buttonName](NoticeDialog *shown) {
            auto *button = shown->findChild<QPushButton *>(buttonName);
            QVERIFY(button);
            QVERIFY(button->isVisible());
            QTest::mouseClick(button, Qt::LeftButton);
        });
        return dialog.exec();
    }

private slots:
    void initTestCase() { WidgetKit::SetOwner(&m_owner); }
    // The owner is a member of this object, so its pointer is taken back before the object goes
    // away.
    void cleanupTestCase() { WidgetKit::SetOwner(nullptr); }
    // Assigns a fresh value to the same object, so the pointer given to SetOwner stays valid while
    // values and write count start anew for each test, data rows included.
    void init() { m_owner = RecordingOwner(); }

    void layoutShowsItsButtons_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<int>("page");
        const QStringList acceptCancel{"btnAccept=确  定", "btnCancel=取  消"};
        const QStringList acceptOnly{"btnAccept=确  定"};
        QTest::newRow("0 plain") << 0 << acceptOnly << 0;
        QTest::newRow("1") << 1 << acceptCancel << 0;
        QTest::newRow("3") << 3 << acceptCancel << 0;
        QTest::newRow("7") << 7 << acceptCancel << 0;
        QTest::newRow("11") << 11 << acceptCancel << 0;
        // 4096 has the accept and cancel pair although it lies far above the other types; 12, just
        // past 11, falls back to the single accept button.
        QTest::newRow("4096") << 4096 << acceptCancel << 0;
        QTest::newRow("5") << 5 << QStringList{"btnAgree=同  意", "btnUnagree=拒  绝"} << 0;
        QTest::newRow("6") << 6 << QStringList{"btnAgree=同  意", "btnUnagree=拒  绝"} << 0;
        // Type 8 is the only one on page 1, and the only one that shows the check box.
        QTest::newRow("8 close choice") << 8 << acceptCancel << 1;
        QTest::newRow("9") << 9 << QStringList{"btnYes=是", "btnNo=否"} << 0;
        QTest::newRow("10") << 10 << QStringList{"btnAddFriend=加为好友", "btnCancel=取  消"} << 0;
        // Types without a layout of their own, here 2, 4, -3 and 12, all end up like type 0.
        QTest::newRow("2 other") << 2 << acceptOnly << 0;
        QTest::newRow("4 other") << 4 << acceptOnly << 0;
        QTest::newRow("negative") << -3 << acceptOnly << 0;
        QTest::newRow("12 above") << 12 << acceptOnly << 0;
    }
    void layoutShowsItsButtons()
    {
        QFETCH(int, type);
        QFETCH(QStringList, buttons);
        QFETCH(int, page);
        NoticeDialog dialog(type, 1);
        QCOMPARE(ShownButtons(&dialog), buttons);
        QCOMPARE(dialog.findChild<QStackedWidget *>("stackedWidget")->currentIndex(), page);
        QCOMPARE(dialog.findChild<QCheckBox *>("checkBox")->isVisibleTo(&dialog), type == 8);
        // Every layout ends at the form plus the shadow frame.
        QCOMPARE(dialog.size(), QSize(462, 232));
        // Equal minimum and maximum sizes mean that the user can't resize the box.
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
        QCOMPARE(dialog.contentsMargins(), QMargins(6, 6, 6, 6));
        QVERIFY(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(dialog.windowFlags() & Qt::FramelessWindowHint);
    }

    void buttonsGiveTheirResults_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("result");
        // Agreeing buttons give 1. Refusing, cancelling and the title-bar close all give 0, so a
        // caller can't tell these apart by the result.
        QTest::newRow("plain accept") << 0 << "btnAccept" << 1;
        QTest::newRow("plain title-bar close") << 0 << "btnExit" << 0;
        QTest::newRow("1 cancel") << 1 << "btnCancel" << 0;
        QTest::newRow("9 yes") << 9 << "btnYes" << 1;
        QTest::newRow("9 no") << 9 << "btnNo" << 0;
        QTest::newRow("5 agree") << 5 << "btnAgree" << 1;
        QTest::newRow("5 refuse") << 5 << "btnUnagree" << 0;
        QTest::newRow("10 add friend") << 10 << "btnAddFriend" << 1;
        QTest::newRow("10 cancel") << 10 << "btnCancel" << 0;
    }
    void buttonsGiveTheirResults()
    {
        QFETCH(int, type);
        QFETCH(QString, button);
        QFETCH(int, result);
        NoticeDialog dialog(type, 0);
        QCOMPARE(RunClicking(dialog, button), result);
    }

    void returnAndEnterAcceptEscapeDoesNothing_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("result");
        QTest::newRow("return, plain") << 0 << int(Qt::Key_Return) << 1;
        QTest::newRow("enter, yes/no") << 9 << int(Qt::Key_Enter) << 1;
        // -1 is not a dialog result but marks the row in which the box must stay open. QDialog by
        // itself would reject on Escape.
        QTest::newRow("escape") << 0 << int(Qt::Key_Escape) << -1;
    }
    void returnAndEnterAcceptEscapeDoesNothing()
    {
        QFETCH(int, type);
        QFETCH(int, key);
        QFETCH(int, result);
        NoticeDialog dialog(type, 1);
        bool stillOpen = false;
        WhenShown<NoticeDialog>([key, &stillOpen](NoticeDialog *shown) {
            // The key goes to the dialog itself and not to a button, so the dialog's own key
            // handling is what gets tested. Return and Enter are separate key codes, the latter
            // being the keypad key.
            QTest::keyClick(shown, Qt::Key(key));
            stillOpen = shown->isVisible();
            // After Escape the box is still open and exec() would never return, so the title-bar
            // button ends it; that is where the 0 checked below comes from.
            if (stillOpen)
                QTest::mouseClick(shown->findChild<QPushButton *>("btnExit"), Qt::LeftButton);
        });
        const int got = dialog.exec();
        if (result < 0) {
            QVERIFY2(stillOpen, "Escape must not end the box");
            QCOMPARE(got, 0);
        } else {
            QVERIFY(!stillOpen);
            QCOMPARE(got, result);
        }
    }

    void onlyAcceptButtonTurnsAddFriendIntoNotice()
    {
        NoticeDialog dialog(10, 1);
        // Type 10 starts with btnAddFriend and btnCancel. The call swaps both for btnAccept, which
        // must still end the box with 1.
        dialog.ShowOnlyAcceptButton();
        QCOMPARE(ShownButtons(&dialog), QStringList{"btnAccept=确  定"});
        QCOMPARE(RunClicking(dialog, "btnAccept"), 1);
    }

    void iconKindSetsPicture_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("picture");
        QTest::newRow("question") << 0 << "ques.png";
        QTest::newRow("prompt") << 1 << "pro.png";
        QTest::newRow("error") << 2 << "err.png";
        QTest::newRow("right") << 3 << "right.png";
        QTest::newRow("wait") << 4 << "wait.png";
        QTest::newRow("warning") << 5 << "warn.png";
        QTest::newRow("unknown keeps default") << 9 << "";
    }
    void iconKindSetsPicture()
    {
        QFETCH(int, kind);
        QFETCH(QString, picture);
        NoticeDialog dialog(0, kind);
        const QString sheet = dialog.findChild<QLabel *>("labIcon")->styleSheet();
        if (picture.isEmpty()) {
            QVERIFY(sheet.isEmpty());
            // The dialog's own sheet supplies the warning picture then.
            QVERIFY(dialog.styleSheet().contains(":/images/noticedialog/warn.png"));
        } else {
            // For kind 3 the label's sheet is expected to read QLabel#labIcon{border-image:
            // url(:/images/noticedialog/right.png);}.
            QCOMPARE(sheet,
                     QString("QLabel#labIcon{border-image: url(:/images/noticedialog/%1);}").arg(picture));
        }
    }

    void contentIsElidedWithWholeTextAsToolTip()
    {
        NoticeDialog dialog(0, 1);
        // Seven characters repeated 40 times give 280, too many for the view.
        const QString longText = QString("很长的通知内容").repeated(40);
        dialog.SetContent(longText);
        auto *view = dialog.findChild<QWebView *>("webViewContent");
        QCOMPARE(view->toolTip(), longText);
        const QString shown = ShownText(&dialog, "webViewContent");
        QVERIFY2(shown.endsWith(QChar(0x2026)), qPrintable(shown));
        // The ellipsis alone would not prove a cut, so the length is compared as well.
        QVERIFY(shown.size() < longText.size());

        // A short text set on the same dialog must replace the cut one and appear whole, without
        // an ellipsis.
        dialog.SetContent("短文本");
        QCOMPARE(ShownText(&dialog, "webViewContent"), QString("短文本"));
    }

    void contentMarkupIsShownAsText()
    {
        // Notice texts carry names and messages of other users.
        NoticeDialog dialog(0, 1);
        dialog.SetContent("<b>x</b><img src=x>");
        QCOMPARE(ShownText(&dialog, "webViewContent"), QString("<b>x</b><img src=x>"));
    }

    void titleGoesToWindowAndLabel()
    {
        NoticeDialog dialog(0, 1);
        QCOMPARE(dialog.windowTitle(), QString("系统提示"));
        dialog.SetTitle("好友添加通知");
        QCOMPARE(dialog.windowTitle(), QString("好友添加通知"));
        QCOMPARE(dialog.findChild<QLabel *>("labTitleText")->text(), QString("好友添加通知"));

        // Type 8 starts with a title of its own, which SetTitle can still replace.
        NoticeDialog closeBox(8, 1);
        QCOMPARE(closeBox.windowTitle(), QString("关闭提示"));
        closeBox.SetTitle("系统提示");
        QCOMPARE(closeBox.findChild<QLabel *>("labTitleText")->text(), QString("系统提示"));
    }

    void closeChoiceStartsFromSettings_data()
    {
        QTest::addColumn<bool>("askOnClose");
        QTest::addColumn<bool>("minTray");
        QTest::newRow("ask, tray") << true << true;
        QTest::newRow("don't ask, exit") << false << false;
    }
    void closeChoiceStartsFromSettings()
    {
        QFETCH(bool, askOnClose);
        QFETCH(bool, minTray);
        m_owner.recodCloseState = askOnClose;
        m_owner.minTray = minTray;
        NoticeDialog dialog(8, 1);
        auto *radioMin = dialog.findChild<QRadioButton *>("radioButtonMin");
        auto *radioClose = dialog.findChild<QRadioButton *>("radioButtonClose");
        // The check box means "don't ask again" while the setting means "ask", so one is the
        // inverse of the other: a stored true leaves the box unchecked.
        QCOMPARE(dialog.findChild<QCheckBox *>("checkBox")->isChecked(), !askOnClose);
        QCOMPARE(radioMin->isChecked(), minTray);
        QCOMPARE(radioClose->isChecked(), !minTray);
        QCOMPARE(dialog.IsMinTraySelected(), minTray);
        QRadioButton *chosen = minTray ? radioMin : radioClose;
        QRadioButton *other = minTray ? radioClose : radioMin;
        // The selected radio button is painted in #1d92eb and the other in #3c3c3c, so the colours
        // have to follow the stored choice from the start.
        QVERIFY(chosen->styleSheet().contains("#1d92eb"));
        QVERIFY(other->styleSheet().contains("#3c3c3c"));
        // Filling the controls from the settings must not be taken for a user's change and written
        // back.
        QCOMPARE(m_owner.writes, 0);
    }

    void closeChoiceIsStoredWhenClickedEvenIfCancelled()
    {
        // Both settings start at true and should end at false, so each check below fails unless
        // its click was stored.
        m_owner.recodCloseState = true;
        m_owner.minTray = true;
        NoticeDialog dialog(8, 1);
        bool minSelectedAfterClick = true;
        WhenShown<NoticeDialog>([&](NoticeDialog *shown) {
            QTest::mouseClick(shown->findChild<QRadioButton *>("radioButtonClose"), Qt::LeftButton);
            // Read while the box is open: the selection changes with the click, not with the end
            // of the dialog.
            minSelectedAfterClick = shown->IsMinTraySelected();
            QTest::mouseClick(shown->findChild<QCheckBox *>("checkBox"), Qt::LeftButton);
            QTest::mouseClick(shown->findChild<QPushButton *>("btnCancel"), Qt::LeftButton);
        });
        QCOMPARE(dialog.exec(), 0);
        QVERIFY(!minSelectedAfterClick);
        QCOMPARE(m_owner.minTray, false);
        QCOMPARE(m_owner.recodCloseState, false); // "不再提示" checked: stop asking
        // One write for the radio button and one for the check box. Both happen at the click, so
        // cancelling afterwards neither adds a write nor undoes them.
        QCOMPARE(m_owner.writes, 2);
        QVERIFY(dialog.findChild<QRadioButton *>("radioButtonClose")->styleSheet().contains("#1d92eb"));
    }

    void windowIconIsTheUsersHeadPicture()
    {
        // Set before the dialog is built, since nothing between the constructor and the check
        // would make the box look at the owner again.
        m_owner.headPic = ":/images/noticedialog/pro.png";
        NoticeDialog dialog(0, 1);
        QVERIFY(!dialog.windowIcon().isNull());
    }
};

QTEST_MAIN(TestNoticeDialog)
#include "tst_noticedialog.moc"
