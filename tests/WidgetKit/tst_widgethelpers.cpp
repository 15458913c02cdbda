#include "dialogtesting.h"
#include "dialogwatch.h"
#include "newnoticedlg.h"
#include "noticedialog.h"
#include "noticerecorder.h"
#include "noticesink.h"
#include "widgethelpers.h"

#include "recordingdesktopplatform.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

class TestWidgetHelpers : public QObject
{
    Q_OBJECT

private:
    RecordingOwner m_owner;
    RecordingDesktopPlatform m_desktop;

private slots:
    void initTestCase()
    {
        WidgetKit::SetOwner(&m_owner);
        DesktopPlatform::SetCurrent(&m_desktop);
    }
    void cleanupTestCase()
    {
        WidgetKit::SetOwner(nullptr);
        DesktopPlatform::SetCurrent(nullptr);
    }
    void init()
    {
        m_owner = RecordingOwner();
        m_desktop.calls.clear();
        m_desktop.processes.clear();
    }

    void systemNoticeShowsPromptBox_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("shownTitle");
        QTest::newRow("empty title") << QString() << QString("系统提示");
        QTest::newRow("own title") << QString("好友添加通知") << QString("好友添加通知");
    }
    void systemNoticeShowsPromptBox()
    {
        QFETCH(QString, title);
        QFETCH(QString, shownTitle);
        QString seenTitle, seenText;
        QStringList seenButtons;
        int seenIcon = -1;
        WhenShown<NoticeDialog>([&](NoticeDialog *box) {
            seenTitle = box->windowTitle();
            seenText = ShownText(box, "webViewContent");
            seenButtons = ShownButtons(box);
            seenIcon = box->IconKind();
            QTest::mouseClick(box->findChild<QPushButton *>("btnAccept"), Qt::LeftButton);
        });
        ShowSystemNotice("群名称不能为空！", title);
        QCOMPARE(seenTitle, shownTitle);
        QCOMPARE(seenText, QString("群名称不能为空！"));
        QCOMPARE(seenButtons, QStringList{"btnAccept=确  定"});
        QCOMPARE(seenIcon, 1);
    }

    void errorCodeNoticeShowsResultText()
    {
        QString seenTitle, seenText;
        int seenIcon = -1;
        WhenShown<NoticeDialog>([&](NoticeDialog *box) {
            seenTitle = box->windowTitle();
            seenText = ShownText(box, "webViewContent");
            seenIcon = box->IconKind();
            box->reject();
        });
        ShowErrorCodeNotice(-987654);
        QCOMPARE(seenTitle, QString("错误提示"));
        QCOMPARE(seenText, QString("未知错误"));
        QCOMPARE(seenIcon, 2);
    }

    // With a sink set, both notices are taken by it and no box opens; the
    // runner reports whether the handler's exec() showed its box.
    void noticesGoToTheSinkWithoutABox()
    {
        {
            NoticeRecorder notices;
            const bool boxShown = RunHandlerExec<NoticeDialog>(
                [] {
                    ShowSystemNotice("群名称不能为空！");
                    ShowSystemNotice("已发送", "好友添加通知", false);
                    ShowErrorCodeNotice(-987654);
                },
                [](NoticeDialog *box) { box->reject(); }, 1000);
            QVERIFY(!boxShown);
            QCOMPARE(notices.Texts(), (QStringList{"群名称不能为空！", "已发送", "未知错误"}));
            QCOMPARE(notices.notices.at(0).title, QString("系统提示"));
            QVERIFY(notices.notices.at(0).modal);
            QCOMPARE(notices.notices.at(1).title, QString("好友添加通知"));
            QVERIFY(!notices.notices.at(1).modal);
            QCOMPARE(notices.ErrorCodes(), QList<int>{-987654});
            QCOMPARE(notices.notices.at(2).title, QString("错误提示"));
            {
                NoticeRecorder inner;
                ShowSystemNotice("内层");
                QCOMPARE(inner.Texts(), QStringList{"内层"});
            }
            // The outer recorder is in place again.
            ShowSystemNotice("外层");
            QCOMPARE(notices.Texts().last(), QString("外层"));
        }
        QCOMPARE(NoticeSink::Current(), nullptr);
        // Without a sink the box opens again; the runner closes it from inside exec().
        QString seen;
        QVERIFY(RunHandlerExec<NoticeDialog>([] { ShowErrorCodeNotice(-987654); },
                                             [&seen](NoticeDialog *box) {
                                                 seen = box->windowTitle();
                                                 box->reject();
                                             }));
        QCOMPARE(seen, QString("错误提示"));
    }

    void onlineGuardPassesWhileOnline_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("online") << 0;
        QTest::newRow("hidden") << 1;
        QTest::newRow("busy") << 3;
    }
    void onlineGuardPassesWhileOnline()
    {
        QFETCH(int, status);
        m_owner.status = status;
        bool dialogSeen = false;
        WhenShown<NewNoticeDlg>(
            [&](NewNoticeDlg *box) {
                dialogSeen = true;
                box->reject();
            },
            300);
        QVERIFY(IsOnLineOrNotify("修改备注", ""));
        QTest::qWait(400);
        QVERIFY(!dialogSeen);
    }

    void onlineGuardRefusesWhileOffline_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shownText");
        QTest::newRow("standard text") << QString() << QString("您当前处于离线状态，不能进行设置！");
        QTest::newRow("own text") << QString("您当前处于离线状态，不能进行请出成员操作！")
                                  << QString("您当前处于离线状态，不能进行请出成员操作！");
    }
    void onlineGuardRefusesWhileOffline()
    {
        QFETCH(QString, text);
        QFETCH(QString, shownText);
        m_owner.status = IWidgetKitOwner::kStatusOffline;
        QString seenTitle, seenText;
        QStringList seenButtons;
        WhenShown<NewNoticeDlg>([&](NewNoticeDlg *box) {
            seenTitle = box->windowTitle();
            seenText = ShownText(box, "webViewContnetText");
            seenButtons = ShownButtons(box);
            QTest::mouseClick(box->findChild<QPushButton *>("btnCancle"), Qt::LeftButton);
        });
        QVERIFY(!IsOnLineOrNotify("请出成员", text));
        QCOMPARE(seenTitle, QString("请出成员"));
        QCOMPARE(seenText, shownText);
        QCOMPARE(seenButtons, QStringList{"btnCancle=关 闭"});
    }

    void htmlTemplateOrPlainParagraph()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("notice.html");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<div class=\"提示\">%1</div>");
        file.close();
        QCOMPARE(GetHtmlNoticeContent("50%2 完成", path), QString("<div class=\"提示\">50%2 完成</div>"));
        QCOMPARE(GetHtmlNoticeContent("无模板", dir.filePath("missing.html")), QString("<p>无模板</p>"));
        QVERIFY(GetHtmlNoticeContent("x", ":/html/strNoticeContent.html").contains(">x</div>"));
        QVERIFY(GetHtmlNoticeContent("x", ":/html/strNewNoticeContent.html").contains(">x</div>"));
    }

    void elideToWidgetWidth()
    {
        QCOMPARE(ElideTextToWidget("abc", nullptr), QString());

        QLabel label;
        label.resize(100, 20);
        const QFontMetricsF metrics(label.font());
        const QString longText = QString("一段需要省略的很长的文字").repeated(3);
        const QString elided = ElideTextToWidget(longText, &label);
        QVERIFY(elided.endsWith(QChar(0x2026)));
        QVERIFY(metrics.horizontalAdvance(elided) <= 97.0);
        // One more character would not have fitted into 97 pixels.
        const QString longer =
            elided.left(elided.size() - 1) + longText.at(elided.size() - 1) + QChar(0x2026);
        QVERIFY(metrics.horizontalAdvance(longer) > 97.0);

        QCOMPARE(ElideTextToWidget("短", &label), QString("短"));
        QVERIFY(ElideTextToWidget(longText, &label, 300).size() > elided.size());
    }

    void geometryFromPicture()
    {
        QLabel label;
        SetWidgetGeometryByPixmap(&label, ":/images/noticedialog/pro.png", 5, 6);
        QCOMPARE(label.geometry(), QRect(5, 6, 70, 73));
        SetWidgetGeometryByPixmap(&label, ":/images/noticedialog/pro.png", 1, 2, 30, 40);
        QCOMPARE(label.geometry(), QRect(1, 2, 30, 40));
        SetWidgetGeometryByPixmap(&label, QString(), 9, 9, 9, 9);
        QCOMPARE(label.geometry(), QRect(1, 2, 30, 40));
    }

    void taskbarHelpersGoToThePlatform()
    {
        QWidget window;
        window.setObjectName("mainWindow");
        SetTaskbarTab(nullptr, true);
        ActivateTaskbarTab(nullptr);
        QVERIFY(m_desktop.calls.isEmpty());
        SetTaskbarTab(&window, true);
        SetTaskbarTab(&window, false);
        ActivateTaskbarTab(&window);
        QCOMPARE(m_desktop.calls, QStringList({"taskbar remove mainWindow", "taskbar add mainWindow",
                                               "taskbar activate mainWindow"}));
    }

    void processIdByName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<quint32>("id");
        QTest::newRow("system name, other case in table") << "ZqBrimle.exe" << quint32(20);
        QTest::newRow("upper case asked") << "ZQBRIMLE.EXE" << quint32(20);
        QTest::newRow("platform name") << "zqbrimle" << quint32(20);
        QTest::newRow("not running") << "Sievo.exe" << quint32(0);
        QTest::newRow("prefix only") << "ZqBrim.exe" << quint32(0);
        QTest::newRow("empty") << "" << quint32(0);
    }
    void processIdByName()
    {
        QFETCH(QString, name);
        QFETCH(quint32, id);
        // Another user's ZqBrimle comes first in the table and is never this user's.
        m_desktop.processes = {{5, "ZqBrimle", false}, {10, "ZqClient"}, {20, "zqbrimle"}, {30, "ZqBrimle"}};
        QCOMPARE(GetProcessIdByName(name), id);
    }

    void killOnlyWhileTheIdRunsThatProgram_data()
    {
        QTest::addColumn<quint32>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("terminated");
        QTest::newRow("the program") << quint32(20) << "ZqBrimle.exe" << true;
        QTest::newRow("the program, other case") << quint32(20) << "zqBRIMLE.exe" << true;
        QTest::newRow("id reused by another program") << quint32(10) << "ZqBrimle.exe" << false;
        QTest::newRow("id gone") << quint32(99) << "ZqBrimle.exe" << false;
        QTest::newRow("no name: any program") << quint32(10) << "" << true;
        QTest::newRow("id 0") << quint32(0) << "" << false;
        QTest::newRow("another user's program") << quint32(40) << "ZqBrimle.exe" << false;
        QTest::newRow("another user's, no name") << quint32(40) << "" << false;
    }
    void killOnlyWhileTheIdRunsThatProgram()
    {
        QFETCH(quint32, id);
        QFETCH(QString, name);
        QFETCH(bool, terminated);
        m_desktop.processes = {{10, "notepad"}, {20, "ZqBrimle"}, {40, "ZqBrimle", false}};
        KillProcessByIdAndName(id, name);
        QCOMPARE(m_desktop.CallsStartingWith("terminate"),
                 terminated ? QStringList{QString("terminate %1").arg(id)} : QStringList());
        QCOMPARE(m_desktop.processes.size(), terminated ? 2 : 3);
    }

    void sameExeName_data()
    {
        QTest::addColumn<QString>("exeFile");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("same");
        QTest::newRow("platform and system form") << "ZqBrimle"
                                                  << "ZqBrimle.exe" << true;
        QTest::newRow("case") << "zqbrimle"
                              << "ZQBRIMLE" << true;
        QTest::newRow("non-ASCII") << "彩票助手"
                                   << "彩票助手.exe" << true;
        QTest::newRow("different") << "ZqClient"
                                   << "ZqBrimle.exe" << false;
        QTest::newRow("empty against name") << ""
                                            << "ZqBrimle.exe" << false;
    }
    void sameExeName()
    {
        QFETCH(QString, exeFile);
        QFETCH(QString, name);
        QFETCH(bool, same);
        QCOMPARE(IsSameExeName(exeFile, name), same);
    }

    void switchToProcessWindowAsksThePlatform()
    {
        SwitchToProcessWindow(0);
        QVERIFY(m_desktop.calls.isEmpty());
        SwitchToProcessWindow(4321);
        QCOMPARE(m_desktop.calls, QStringList{"activate process 4321"});
    }
};

QTEST_MAIN(TestWidgetHelpers)
#include "tst_widgethelpers.moc"
