// The About box and how the main window opens, raises and deletes it.

#include "about/about.h"
#include "mainwindow/mainwindow.h"

#include "core/imchatsch.h"
#include "core/loginuserconfig.h"

#include <QAction>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

// Checks a dialog first by itself, built on the stack, and then as the main window creates, reuses
// and deletes it. Qt Test runs init() and cleanup() around each test, and around each row of a
// data-driven one, so every run gets a fresh LoginUserConfig reachable through g_LoginUserConfig.
// The slots ending in _data fill the table that the test of the same name reads with QFETCH. The
// last test also sets g_IMChatSch while its window exists.
class TestAbout : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void form_sizeTitleAndVersion_data();
    void form_sizeTitleAndVersion();
    void closeButton_onlyEmitsTheSignal();
    void pictures_titleAndMiddleAreDrawn();
    void keys_doNotCloseTheBox_data();
    void keys_doNotCloseTheBox();
    void mainWindow_opensRaisesAndDeletesOnce();

private:
    std::unique_ptr<LoginUserConfig> m_config;
};

void TestAbout::init()
{
    m_config = std::make_unique<LoginUserConfig>();
    g_LoginUserConfig = m_config.get();
    m_config->GetUserBascInfo()->SetZqId(QStringLiteral("10001"));
}

void TestAbout::cleanup()
{
    // The global is a bare pointer to what m_config owns, so it is cleared before the object is
    // destroyed.
    g_LoginUserConfig = nullptr;
    m_config.reset();
}

void TestAbout::form_sizeTitleAndVersion_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("shown");
    QTest::newRow("build version") << "2.3.1"
                                   << "当前版本:2.3.1";
    // With an empty version the label is expected to fall back to 1.0.
    QTest::newRow("no version") << ""
                                << "当前版本:1.0";
    // The label also carries a link as markup, so a version containing tags must appear escaped,
    // as literal text.
    QTest::newRow("markup escaped") << "<b>9</b>"
                                    << "当前版本:&lt;b&gt;9&lt;/b&gt;";
}

void TestAbout::form_sizeTitleAndVersion()
{
    QFETCH(QString, version);
    QFETCH(QString, shown);
    // Set before the box is built, because the label is read right after construction with no
    // refresh between.
    m_config->SetClientVersion(version);
    About box;
    QCOMPARE(box.size(), QSize(461, 402));
    // Equal minimum and maximum sizes mean that the user cannot resize the box.
    QCOMPARE(box.minimumSize(), box.maximumSize());
    QCOMPARE(box.windowTitle(), QStringLiteral("关于Zq"));
    auto *text = box.findChild<QLabel *>(QStringLiteral("labText"));
    QVERIFY(text);
    QVERIFY(text->text().contains(shown));
    QVERIFY(text->text().contains(QStringLiteral("<a href=\"%1\">").arg(QString::fromUtf8(About::kWebSite))));
    QVERIFY(text->text().contains(QString::fromUtf8(About::kCompany)));
    QVERIFY(text->openExternalLinks());
    QCOMPARE(text->width(), 449);
    QCOMPARE(box.findChild<QPushButton *>(QStringLiteral("btnExit"))->size(), QSize(31, 32));
}

void TestAbout::closeButton_onlyEmitsTheSignal()
{
    About box;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QSignalSpy closed(&box, &About::CloseAbout);
    box.findChild<QPushButton *>(QStringLiteral("btnExit"))->click();
    QCOMPARE(closed.count(), 1);
    // The click only reports; hiding or deleting the box is left to whoever handles CloseAbout.
    QVERIFY(box.isVisible());
    // The picture is saved only when the environment variable names a folder; otherwise this step
    // is skipped.
    const QString shots = qEnvironmentVariable("ZQ_SCREENSHOT_DIR");
    if (!shots.isEmpty()) {
        QTest::qWait(200);
        QVERIFY(box.grab().save(shots + QStringLiteral("/about.png")));
    }
}

void TestAbout::pictures_titleAndMiddleAreDrawn()
{
    // Each picture shows as drawn by the box's style sheet: more than a
    // flat square of one colour, and its own colours, not only the ground's.
    About box;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    for (const char *name : {"labTitle", "labPic"}) {
        auto *label = box.findChild<QLabel *>(QLatin1String(name));
        QVERIFY2(label && label->isVisible(), name);
        const QImage drawn = label->grab().toImage();
        // The set keeps one entry per distinct pixel value: a plain fill gives 1, and at least 17
        // are needed to pass.
        QSet<QRgb> colours;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                colours.insert(drawn.pixel(x, y));
        QVERIFY2(colours.size() > 16,
                 qPrintable(QStringLiteral("%1: %2 colours").arg(name).arg(colours.size())));
    }
}

void TestAbout::keys_doNotCloseTheBox_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Escape") << int(Qt::Key_Escape);
    QTest::newRow("Return") << int(Qt::Key_Return);
}

void TestAbout::keys_doNotCloseTheBox()
{
    QFETCH(int, key);
    About box;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QSignalSpy closed(&box, &About::CloseAbout);
    // QDialog normally rejects on Escape, and Return can click a default button, so both the
    // dialog's own finished signal and CloseAbout are watched.
    QSignalSpy finished(&box, &QDialog::finished);
    QTest::keyClick(&box, Qt::Key(key));
    QVERIFY(box.isVisible());
    QCOMPARE(closed.count(), 0);
    QCOMPARE(finished.count(), 0);
}

void TestAbout::mainWindow_opensRaisesAndDeletesOnce()
{
    IMChatSch scheduler;
    // The window lives in the inner block, so it is destroyed while the scheduler still exists and
    // the global still points to it.
    g_IMChatSch = &scheduler;
    {
        MainWindowHooks hooks = MainWindowHooks::Defaults();
        hooks.trayAvailable = []() { return false; };
        hooks.systemNotice = [](const QString &) {};
        MainWindow window(nullptr, hooks);
        QAction *about = nullptr;
        for (QAction *action : window.MainMenuActions())
            if (action->text() == QStringLiteral("关于Zq"))
                about = action;
        QVERIFY(about);
        about->trigger();
        // QPointer becomes null when the box is deleted, which lets the test see the deletion
        // without owning the box.
        QPointer<About> box = window.AboutDlg();
        QVERIFY(box);
        QVERIFY(box->isVisible());
        window.showAbout();
        QCOMPARE(window.AboutDlg(), box.data());

        box->findChild<QPushButton *>(QStringLiteral("btnExit"))->click();
        // The window must forget the box at once, though the object itself may go later.
        QVERIFY(!window.AboutDlg());
        window.CloseAboutDlg(); // a second close has nothing to delete
        // Retries while running the event loop, which a deferred deletion needs.
        QTRY_VERIFY(!box);

        // Once gone, the menu makes a new one; the window deletes it with itself.
        window.showAbout();
        box = window.AboutDlg();
        QVERIFY(box);
    }
    g_IMChatSch = nullptr;
}

// The class with Q_OBJECT is declared in this source file, so the moc output is included below it.
QTEST_MAIN(TestAbout)
#include "tst_about.moc"
