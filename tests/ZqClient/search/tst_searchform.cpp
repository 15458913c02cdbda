// The search window's form: the object tree, the widgets built in code, the
// sizes after the first layout and the painted separator.
#include "searchtesting.h"

#include "search/searchdialog.h"
#include "search/searchdialogui.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

using namespace searchtest;

// Qt Test runs init and cleanup around each test function, and around each data row of objectTree.
// Every test builds its own SearchDialog through Make, so tab and page changes made in one test
// cannot leak into another. Sizes and hidden flags are checked without showing the dialog;
// laidOutForm and paintedSeparator show it first, because they need a real layout pass or painted
// pixels.
class TestSearchForm : public QObject
{
    Q_OBJECT

private:
    // Declared before m_core so that automatic destruction, which runs in reverse order, also ends
    // the Core before the folder. This is the same order cleanup uses.
    std::unique_ptr<ProgramFolder> m_folder;
    std::unique_ptr<Core> m_core;
    // One instance serves all tests and outlives every dialog, which only gets a pointer to it.
    StandInMainWindow m_main;

    // Call it only after init has run. Each caller keeps the result in a local variable, so the
    // dialog is destroyed on leaving the test function, before cleanup resets the Core and the
    // folder.
    std::unique_ptr<SearchDialog> Make()
    {
        return std::make_unique<SearchDialog>(QString::fromLatin1(kOwnId), &m_main);
    }

private slots:
    void init()
    {
        m_folder = std::make_unique<ProgramFolder>();
        // The data file is written before the Core is constructed, so it is already in place when
        // the Core starts. If the write fails, QVERIFY returns from init at once and m_core stays
        // empty.
        QVERIFY(WriteAreaFixture(m_folder->FilePath("data.db")));
        m_core = std::make_unique<Core>();
    }
    void cleanup()
    {
        // The Core goes first so the folder is still there while it shuts down. Resetting an empty
        // pointer does nothing, so this also works after an init that stopped early.
        m_core.reset();
        m_folder.reset();
    }

    // Each row gives an object name, its exact class and its size limits. Equal minimum and
    // maximum mean a fixed size; 0 paired with M means that direction is unconstrained. For
    // example, QSize(0, 577) with QSize(M, 577) fixes the height at 577 and leaves the width free.
    // The values must be streamed in the order of the columns.
    void objectTree_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QSize>("minimum");
        QTest::addColumn<QSize>("maximum");
        // QWIDGETSIZE_MAX is Qt's default maximum, so a widget with no upper limit set reports
        // exactly this value.
        const int M = QWIDGETSIZE_MAX;
        QTest::newRow("labelTitle") << "labelTitle"
                                    << "QLabel" << QSize(45, 15) << QSize(45, 15);
        QTest::newRow("pushButtonMin") << "pushButtonMin"
                                       << "QPushButton" << QSize(24, 22) << QSize(24, 22);
        QTest::newRow("pushButtonClose") << "pushButtonClose"
                                         << "QPushButton" << QSize(24, 22) << QSize(24, 22);
        QTest::newRow("tabWidgetSearch") << "tabWidgetSearch"
                                         << "QTabWidget" << QSize(0, 577) << QSize(M, 577);
        QTest::newRow("lineEditKeyword") << "lineEditKeyword"
                                         << "QLineEdit" << QSize(205, 22) << QSize(205, 22);
        QTest::newRow("comboBoxSex") << "comboBoxSex"
                                     << "QComboBox" << QSize(76, 22) << QSize(76, 22);
        QTest::newRow("comboBoxAdress") << "comboBoxAdress"
                                        << "QComboBox" << QSize(205, 22) << QSize(205, 22);
        QTest::newRow("comboBoxAge") << "comboBoxAge"
                                     << "QComboBox" << QSize(75, 22) << QSize(75, 22);
        QTest::newRow("pushButtonSearchFriend") << "pushButtonSearchFriend"
                                                << "QPushButton" << QSize(96, 34) << QSize(96, 34);
        QTest::newRow("widgetFriendMiddel") << "widgetFriendMiddel"
                                            << "QWidget" << QSize(0, 35) << QSize(M, 35);
        QTest::newRow("labelHot") << "labelHot"
                                  << "QLabel" << QSize(65, 0) << QSize(65, M);
        QTest::newRow("stackedWidgetFriend") << "stackedWidgetFriend"
                                             << "QStackedWidget" << QSize(0, 423) << QSize(M, 423);
        QTest::newRow("labelTitleFriendContent") << "labelTitleFriendContent"
                                                 << "QLabel" << QSize(0, 40) << QSize(M, 40);
        QTest::newRow("widgetFriendLeft") << "widgetFriendLeft"
                                          << "QWidget" << QSize(17, 0) << QSize(17, M);
        QTest::newRow("btnFriendUpPage") << "btnFriendUpPage"
                                         << "QPushButton" << QSize(14, 86) << QSize(14, 86);
        QTest::newRow("widgetFriend") << "widgetFriend"
                                      << "QWidget" << QSize(786, 0) << QSize(786, M);
        QTest::newRow("widgetFrienPage") << "widgetFrienPage"
                                         << "QWidget" << QSize(0, 40) << QSize(M, 40);
        QTest::newRow("widget_2") << "widget_2"
                                  << "QWidget" << QSize(9, 0) << QSize(9, M);
        QTest::newRow("btnFriendUpPageB") << "btnFriendUpPageB"
                                          << "QPushButton" << QSize(9, 13) << QSize(9, 13);
        QTest::newRow("widget_3") << "widget_3"
                                  << "QWidget" << QSize(86, 40) << QSize(86, 40);
        // Only a minimum width is set here; the height and both maximums stay at Qt's defaults.
        QTest::newRow("widgetRoomTop") << "widgetRoomTop"
                                       << "QWidget" << QSize(20, 0) << QSize(M, M);
        QTest::newRow("lineEditRoom") << "lineEditRoom"
                                      << "QLineEdit" << QSize(505, 30) << QSize(505, 30);
        QTest::newRow("pushButtonSearchRoom") << "pushButtonSearchRoom"
                                              << "QPushButton" << QSize(96, 34) << QSize(96, 34);
        QTest::newRow("widgetRoom") << "widgetRoom"
                                    << "QWidget" << QSize(786, 0) << QSize(786, M);
        QTest::newRow("btnRoomDownPage") << "btnRoomDownPage"
                                         << "QPushButton" << QSize(14, 86) << QSize(14, 86);
        QTest::newRow("widget_6") << "widget_6"
                                  << "QWidget" << QSize(86, 40) << QSize(86, 40);
        // Both limits are Qt's defaults, so this row mainly checks that the object exists once and
        // is a plain QWidget.
        QTest::newRow("widgetRoomNotContent") << "widgetRoomNotContent"
                                              << "QWidget" << QSize(0, 0) << QSize(M, M);
    }
    void objectTree()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QSize, minimum);
        QFETCH(QSize, maximum);
        auto dialog = Make();
        // The search covers the whole tree below the dialog. Requiring exactly one match proves
        // the name unique and protects at(0), since a failed QCOMPARE leaves the function. Names
        // used once per tab, such as btnClearContext, would fail here and are checked in
        // textsAndInitialState.
        const QList<QWidget *> found = dialog->findChildren<QWidget *>(name);
        QCOMPARE(found.size(), 1);
        // className gives the most derived class that has Q_OBJECT, so replacing a widget with
        // such a subclass fails this check even though a cast would still succeed.
        QCOMPARE(QString(found.at(0)->metaObject()->className()), kind);
        QCOMPARE(found.at(0)->minimumSize(), minimum);
        QCOMPARE(found.at(0)->maximumSize(), maximum);
    }

    void textsAndInitialState()
    {
        auto dialog = Make();
        Ui_SearchDialog *ui = dialog->Form();
        QCOMPARE(dialog->objectName(), QString("SearchDialog"));
        QCOMPARE(dialog->windowTitle(), QString("查找"));
        QCOMPARE(dialog->size(), QSize(840, 615));
        // Equal limits mean the user cannot resize the window.
        QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
        QCOMPARE(dialog->contentsMargins(), QMargins(6, 6, 6, 6));
        QCOMPARE(ui->labelKeyword->text(), QString("关键词："));
        QCOMPARE(ui->labelSex->text(), QString("性别："));
        QCOMPARE(ui->labelAdress->text(), QString("所在地："));
        QCOMPARE(ui->labelAge->text(), QString("年龄："));
        QCOMPARE(ui->labelHot->text(), QString("热门标签："));
        QCOMPARE(ui->labelHotRoom->text(), QString("热门标签："));
        QCOMPARE(ui->labelTitleFriendContent->text(), QString("他们可能是你感兴趣的人："));
        QCOMPARE(ui->labelTitleRoomContent->text(), QString("他们可能是你感兴趣的群："));
        QCOMPARE(ui->tabWidgetSearch->count(), 2);
        // The tab's own text is empty; the visible titles come from the labTitleTab labels
        // compared further down.
        QCOMPARE(ui->tabWidgetSearch->tabText(0), QString());
        QCOMPARE(ui->tabWidgetSearch->currentIndex(), 0);
        QCOMPARE(ui->stackedWidgetFriend->currentIndex(), 1);
        QCOMPARE(ui->stackedWidgetRoom->currentIndex(), 1);
        // The casts give the braced list a single element type, which the loop needs because it
        // mixes QPushButton and QWidget pointers. isHidden is used because isVisible is false for
        // every child until the window is shown.
        for (QWidget *w :
             {static_cast<QWidget *>(ui->btnFriendUpPageB), static_cast<QWidget *>(ui->btnFriendDownPageB),
              static_cast<QWidget *>(ui->btnRoomUpPageB), static_cast<QWidget *>(ui->btnRoomDownPageB),
              ui->widget_3, ui->widget_6})
            QVERIFY2(w->isHidden(), qPrintable(w->objectName()));
        // isVisibleTo asks whether the widget would appear if the dialog were shown, so it is
        // meaningful before show.
        QVERIFY(ui->widgetFriendHotTag->isVisibleTo(dialog.get()));
        QVERIFY(ui->widgetFriendSearchContent->isHidden());
        // Both tabs contain a button of this name, so each search starts at its own tab. findChild
        // returns null when nothing matches, hence the check before the geometry is read.
        const QList<QPushButton *> clear = {ui->tabFriend->findChild<QPushButton *>("btnClearContext"),
                                            ui->tabRoom->findChild<QPushButton *>("btnClearContext")};
        QVERIFY(clear.at(0) && clear.at(1));
        QCOMPARE(clear.at(0)->geometry(), QRect(258, 14, 18, 18));
        QCOMPARE(clear.at(0)->parentWidget(), ui->tabFriend);
        QCOMPARE(clear.at(1)->geometry(), QRect(593, 30, 18, 18));
        QVERIFY(clear.at(0)->isHidden() && clear.at(1)->isHidden());

        const QStringList texts = {ui->widgetFriendNotContent->findChild<QLabel *>("labContentText")->text(),
                                   ui->widgetRoomNotContent->findChild<QLabel *>("labContentText")->text()};
        // The parentheses around the list are required: the preprocessor would otherwise split the
        // macro arguments at the comma inside the braces. The leading spaces belong to the
        // expected text.
        QCOMPARE(texts, (QStringList{"      没 有 找 到 符 合 搜 索 条 件 的 用 户 !",
                                     "      没 有 找 到 符 合 搜 索 条 件 的 群 !"}));
        QCOMPARE(dialog->findChildren<QLabel *>("labContentIcon").size(), 2);
        QStringList headers;
        for (QLabel *label : dialog->findChildren<QLabel *>("labTitleTab"))
            headers << label->text();
        // The comparison depends on order: findChildren must return the people header before the
        // group header.
        QCOMPARE(headers, (QStringList{"找好友", "找群"}));
        QCOMPARE(dialog->findChildren<QPushButton *>("btnGoBack").size(), 2);
        QCOMPARE(dialog->findChildren<QLabel *>("labelLine").at(0)->size(), QSize(1, 26));

        // Before the first show the page widgets already have the result area's laid-out size.
        for (QWidget *page : {ui->widgetFriendContent_1, ui->widgetFriendContent_2, ui->widgetRoomContent_1,
                              ui->widgetRoomContent_2})
            QCOMPARE(page->size(), QSize(786, 343));
        QVERIFY(ui->widgetFriendContent_2->isHidden());
        // The second page waits exactly one page width to the right of the origin: the pages are
        // 786 wide, so x is 786.
        QCOMPARE(ui->widgetFriendContent_2->pos(), QPoint(786, 0));
    }

    void laidOutForm()
    {
        auto dialog = Make();
        Ui_SearchDialog *ui = dialog->Form();
        dialog->show();
        // The form starts on page 1, so page 0 is made current to have widgetFriend laid out
        // before it is measured.
        ui->stackedWidgetFriend->setCurrentIndex(0);
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        QCOMPARE(ui->widgetFriend->size(), QSize(786, 343));
        ui->tabWidgetSearch->setCurrentIndex(1);
        ui->stackedWidgetRoom->setCurrentIndex(0);
        // After the tab and page switch the layout may settle only once events are processed, so
        // QTRY_COMPARE keeps running the event loop until the size matches or it times out.
        QTRY_COMPARE(ui->widgetRoom->size(), QSize(786, 343));

        // Each tab header covers its tab.
        QTabBar *bar = ui->tabWidgetSearch->tabBar();
        const QList<QPushButton *> headers = bar->findChildren<QPushButton *>("pPushButtonTabBar");
        QCOMPARE(headers.size(), 2);
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(bar->tabRect(i).size(), QSize(140, 40));
            // Matching by index relies on the header buttons being found in tab order.
            QCOMPARE(headers.at(i)->geometry(), bar->tabRect(i));
        }
        // People arrows centred in their column, room arrows at the top.
        ui->tabWidgetSearch->setCurrentIndex(0);
        // The people tab must be current again before its arrows can be visible, and the column
        // height is read only after that.
        QTRY_VERIFY(ui->btnFriendUpPage->isVisible());
        const int column = ui->widgetFriendLeft->height();
        // The column has 10 pixels above the area in which the arrow is centred. With a column of
        // 343 the target is 10 + 333 / 2 = 176; an 86-pixel arrow at y 133 has its integer centre
        // at 175, which passes. The one-pixel tolerance absorbs such rounding.
        QVERIFY(qAbs(ui->btnFriendUpPage->geometry().center().y() - (10 + (column - 10) / 2)) <= 1);
        QCOMPARE(ui->btnRoomUpPage->y(), 10);
        QCOMPARE(ui->btnRoomDownPage->y(), 10);
        // The room text label is as wide as its text.
        QLabel *roomText = ui->widgetRoomNotContent->findChild<QLabel *>("labContentText");
        // Comparing with the size hint instead of a number keeps the check independent of the
        // installed font.
        QCOMPARE(roomText->width(), roomText->sizeHint().width());
    }

    void paintedSeparator()
    {
        auto dialog = Make();
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        // grab renders the dialog with its children into an image. The coordinates below are image
        // pixels, which equal widget coordinates at a device pixel ratio of 1.
        const QImage image = dialog->grab().toImage();
        // Lightness runs from 0 to 255. Column 410 is the background reference for the same row:
        // if it reads 120, the line must read at least 161 in column 425 or 424.
        auto lightness = [&](int x, int y) { return QColor(image.pixel(x, y)).lightness(); };
        // The white line between the two tab headers, over the blue top.
        QVERIFY(lightness(425, 50) > lightness(410, 50) + 40 || lightness(424, 50) > lightness(410, 50) + 40);
        // These rows lie above and below the line, where column 425 must look like the background.
        // Rows 39 to 65 between them leave 27 pixels for it. On failure the message gives the row
        // and both lightness values.
        for (int y : {38, 66})
            QVERIFY2(qAbs(lightness(425, y) - lightness(410, y)) < 20,
                     qPrintable(QString("%1: %2 %3").arg(y).arg(lightness(425, y)).arg(lightness(410, y))));
        // The blue top inside the shadow frame.
        const QColor body(image.pixel(200, 20));
        // A margin between channels is tested instead of an exact colour, so shades may vary: with
        // red at 40, blue must be at least 101.
        QVERIFY2(body.blue() > body.red() + 60, qPrintable(body.name()));
    }
};

// The macro creates the QApplication before the test object, so m_main is constructed with an
// application already running. The include after it supplies the meta-object code that Q_OBJECT
// needs for a class defined in a .cpp file.
QTEST_MAIN(TestSearchForm)
#include "tst_searchform.moc"
