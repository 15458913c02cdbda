/*
 * Runs the notice dialog through its layout types and checks which widgets show, what the buttons
 * return, and how icon, title and content appear. Layout tests read the dialog without opening it,
 * while result tests queue a click and then enter exec(), which that click ends. SetDlgType comes
 * first in each test, because it chooses the layout and the icon that later calls may replace.
 */
#include "dialogtesting.h"
#include "dialogwatch.h"
#include "newnoticedlg.h"

#include <QCheckBox>
#include <QSignalSpy>
#include <QTest>

class TestNewNoticeDlg : public QObject
{
    Q_OBJECT

private:
    // Opens the dialog, clicks the named button and returns the result of exec(). The callback is
    // set up before exec(), which blocks until the dialog ends. The button must be visible in the
    // chosen layout: a failing QVERIFY leaves only the callback, without the click that ends the
    // dialog.
    static int RunClicking(NewNoticeDlg &dialog, const QString &buttonName)
    {
        WhenShown<NewNoticeDlg>([buttonName](NewNoticeDlg *shown) {
            auto *button = shown->findChild<QPushButton *>(buttonName);
            QVERIFY(button);
            QVERIFY(button->isVisible());
            QTest::mouseClick(button, Qt::LeftButton);
        });
        return dialog.exec();
    }

    // isVisibleTo() tells whether the widget would show once the dialog does, so this works on a
    // dialog that was never opened. A name that is not found also gives false.
    static bool Shown(NewNoticeDlg &dialog, const char *name)
    {
        auto *widget = dialog.findChild<QWidget *>(QLatin1String(name));
        return widget && widget->isVisibleTo(&dialog);
    }

private slots:
    void layoutShowsItsWidgets_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<bool>("checkBox");
        QTest::addColumn<QString>("icon");
        const QString warn = "border-image: url(:/images/public/warn.png);";
        // Each expected button is written as its object name, "=" and its text. The lists are
        // compared in order, so the order of the entries matters too.
        QTest::newRow("1") << 1 << QStringList{"btnOK=确 认", "btnCancle=取 消"} << false << warn;
        QTest::newRow("2") << 2 << QStringList{"btnOK=确 认"} << false
                           << "border-image: url(:/images/public/corr.png);";
        QTest::newRow("3") << 3 << QStringList{"btnOK=完善资料", "btnCancle=完 成"} << false << "";
        QTest::newRow("4") << 4 << QStringList{"btnLeft=管理屏蔽名单", "btnOK=确 定", "btnCancle=取 消"}
                           << true << "";
        QTest::newRow("5") << 5 << QStringList{"btnLeft=管理屏蔽名单", "btnOK=解除屏蔽人", "btnCancle=取 消"}
                           << false << warn;
        QTest::newRow("6") << 6 << QStringList{"btnOK=确 认", "btnCancle=取 消"} << false << warn;
        QTest::newRow("7") << 7 << QStringList{"btnOK=确 认", "btnCancle=取 消"} << false << warn;
        QTest::newRow("8 offline") << 8 << QStringList{"btnCancle=关 闭"} << false << warn;
    }
    void layoutShowsItsWidgets()
    {
        QFETCH(int, type);
        QFETCH(QStringList, buttons);
        QFETCH(bool, checkBox);
        QFETCH(QString, icon);
        NewNoticeDlg dialog;
        dialog.SetDlgType(type);
        QCOMPARE(ShownButtons(&dialog), buttons);
        QCOMPARE(Shown(dialog, "cbState"), checkBox);
        if (checkBox)
            QCOMPARE(dialog.findChild<QCheckBox *>("cbState")->text(), QString("不接收任何临时会话消息"));
        for (const char *name :
             {"labTitle", "labContentIcon", "webViewContnetText", "btnClose", "labSpace", "labIcon"})
            QVERIFY2(Shown(dialog, name), name);
        QVERIFY(!Shown(dialog, "btnMin"));
        QCOMPARE(dialog.findChild<QLabel *>("labContentIcon")->styleSheet(), icon);
        // The size includes the margins of 6 on each side, which leaves 462 - 12 = 450 by 232 - 12
        // = 220 for the form.
        QCOMPARE(dialog.size(), QSize(462, 232));
        QCOMPARE(dialog.contentsMargins(), QMargins(6, 6, 6, 6));
    }

    void unknownTypeLeavesOnlyTheTitleIcon_data()
    {
        QTest::addColumn<int>("type");
        // 0 and 9 are the neighbours of the known types 1 to 8, one on each side.
        QTest::newRow("0") << 0;
        QTest::newRow("9") << 9;
    }
    void unknownTypeLeavesOnlyTheTitleIcon()
    {
        QFETCH(int, type);
        NewNoticeDlg dialog;
        dialog.SetDlgType(type);
        QVERIFY(ShownButtons(&dialog).isEmpty());
        for (const char *name : {"labTitle", "btnMin", "btnClose", "labContentIcon", "webViewContnetText",
                                 "cbState", "btnLeft", "labSpace", "btnOK", "btnCancle"})
            QVERIFY2(!Shown(dialog, name), name);
        QVERIFY(Shown(dialog, "labIcon"));
        // An unknown type hides the widgets but still gives the dialog the size of the known
        // layouts.
        QCOMPARE(dialog.size(), QSize(462, 232));
    }

    void buttonsGiveTheirResults_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("result");
        // Confirming buttons give 1, the same as QDialog::Accepted; cancelling and the title-bar
        // close give 0, the same as Rejected.
        QTest::newRow("2 confirm") << 2 << "btnOK" << 1;
        QTest::newRow("3 complete data") << 3 << "btnOK" << 1;
        QTest::newRow("3 done") << 3 << "btnCancle" << 0;
        QTest::newRow("8 close") << 8 << "btnCancle" << 0;
        QTest::newRow("1 title-bar close") << 1 << "btnClose" << 0;
    }
    void buttonsGiveTheirResults()
    {
        QFETCH(int, type);
        QFETCH(QString, button);
        QFETCH(int, result);
        NewNoticeDlg dialog;
        dialog.SetDlgType(type);
        dialog.SetTitle("提示");
        dialog.SetIconType(0);
        dialog.SetContent("您确定吗?");
        // exec() makes the dialog modal for its own loop, so a modeless setting beforehand must
        // not change the result.
        dialog.setModal(false);
        QCOMPARE(RunClicking(dialog, button), result);
    }

    void blockPromptSignalsFireWhileOpen()
    {
        NewNoticeDlg dialog;
        dialog.SetDlgType(4);
        QSignalSpy tmpChat(&dialog, &NewNoticeDlg::IsRecvTmpChatMsg);
        QSignalSpy shield(&dialog, &NewNoticeDlg::OpenShiledUserUI);
        bool openAfterLink = false;
        // -1 can't come from count(), so it would show that the callback never ran.
        int tmpChatWhileOpen = -1;
        WhenShown<NewNoticeDlg>([&](NewNoticeDlg *shown) {
            auto *box = shown->findChild<QCheckBox *>("cbState");
            // The click lands near the left edge, on the indicator. The middle of a wide check box
            // can lie beyond its text, where the click has no effect.
            QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
            // Counted before the dialog ends, which proves that the signal comes with the click
            // and not with the confirmation.
            tmpChatWhileOpen = tmpChat.count();
            QTest::mouseClick(shown->findChild<QPushButton *>("btnLeft"), Qt::LeftButton);
            // btnLeft only emits its signal; the dialog has to stay open until btnOK is clicked.
            openAfterLink = shown->isVisible();
            QTest::mouseClick(shown->findChild<QPushButton *>("btnOK"), Qt::LeftButton);
        });
        QCOMPARE(dialog.exec(), 1);
        QCOMPARE(tmpChatWhileOpen, 1);
        QCOMPARE(tmpChat.first().at(0).toBool(), true);
        QCOMPARE(shield.count(), 1);
        QVERIFY(openAfterLink);
    }

    void iconTypeOverridesLayoutIcon_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("sheet");
        // This form has a selector, while the sheet set by the layout is a bare border-image. The
        // comparison thus tells which of the two calls set the icon last.
        const QString form = "QLabel#labContentIcon{border-image: url(:/images/noticedialog/%1);}";
        QTest::newRow("question") << 0 << form.arg("ques.png");
        QTest::newRow("error") << 2 << form.arg("err.png");
        QTest::newRow("warning") << 5 << form.arg("warn.png");
        QTest::newRow("unknown keeps layout icon") << 7 << "border-image: url(:/images/public/warn.png);";
    }
    void iconTypeOverridesLayoutIcon()
    {
        QFETCH(int, kind);
        QFETCH(QString, sheet);
        NewNoticeDlg dialog;
        // Type 1 first sets the public warn.png. Kinds 0, 2 and 5 then replace it, and kind 7 has
        // to leave it alone.
        dialog.SetDlgType(1);
        dialog.SetIconType(kind);
        QCOMPARE(dialog.findChild<QLabel *>("labContentIcon")->styleSheet(), sheet);
    }

    void titleAndContent()
    {
        NewNoticeDlg dialog;
        dialog.SetDlgType(6);
        dialog.SetTitle("提示");
        QCOMPARE(dialog.windowTitle(), QString("提示"));
        QCOMPARE(dialog.windowIconText(), QString("提示"));
        QCOMPARE(dialog.findChild<QLabel *>("labTitle")->text(), QString("提示"));

        // Repeated 20 times so that the text can't fit the view. The view then shows a cut text
        // ending in the ellipsis U+2026, and the tool tip keeps the whole.
        const QString longText = QString("您确定将（10001）从本群中移除吗?").repeated(20);
        dialog.SetContent(longText);
        QCOMPARE(dialog.findChild<QWebView *>("webViewContnetText")->toolTip(), longText);
        const QString shown = ShownText(&dialog, "webViewContnetText");
        QVERIFY2(shown.endsWith(QChar(0x2026)), qPrintable(shown));

        // Tags and the ampersand must appear as typed; none of it may be taken as markup by the
        // web view.
        dialog.SetContent("a <script>x</script> & b");
        QCOMPARE(ShownText(&dialog, "webViewContnetText"), QString("a <script>x</script> & b"));
    }
};

QTEST_MAIN(TestNewNoticeDlg)
#include "tst_newnoticedlg.moc"
