// The message box in the client: the close-window choice reaches
// "LoginUser.ini" as its own keys only, and a notice text that names a
// picture on a server is shown as text without the server being asked.
#include "mainwindow/loginuserkitowner.h"

#include "WidgetKit/noticedialog.h"
#include "core/loginuserconfig.h"

#include "dialogwatch.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTcpServer>
#include <QWebFrame>
#include <QWebView>
#include <QtTest>

class TestNoticeCloseChoice : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<LoginUserConfig> m_config;
    LoginUserKitOwner m_owner;

private slots:
    void init()
    {
        m_config = std::make_unique<LoginUserConfig>();
        m_config->GetUserBascInfo()->SetZqId(QStringLiteral("100200300"));
        g_LoginUserConfig = m_config.get();
        WidgetKit::SetOwner(&m_owner);
    }
    void cleanup()
    {
        WidgetKit::SetOwner(nullptr);
        g_LoginUserConfig = nullptr;
        m_config.reset();
    }

    void closeChoiceWritesItsOwnKeysOnly()
    {
        QVERIFY(m_config->WriteConfig());
        const QString path = m_config->GetIniPath();
        {
            // Another window saves the chat font meanwhile.
            QSettings other(path, QSettings::IniFormat);
            other.setIniCodec("UTF-8");
            other.setValue(QStringLiteral("LOGINUSER/FontSize"), 14);
            other.setValue(QStringLiteral("LOGINUSER/FontColor"), QStringLiteral("#ff0000"));
        }
        NoticeDialog dialog(8, 1);
        QVERIFY(dialog.IsMinTraySelected());
        WhenShown<NoticeDialog>([](NoticeDialog *shown) {
            QTest::mouseClick(shown->findChild<QRadioButton *>("radioButtonClose"), Qt::LeftButton);
            QTest::mouseClick(shown->findChild<QCheckBox *>("checkBox"), Qt::LeftButton);
            QTest::mouseClick(shown->findChild<QPushButton *>("btnCancel"), Qt::LeftButton);
        });
        QCOMPARE(dialog.exec(), 0);

        QSettings file(path, QSettings::IniFormat);
        file.setIniCodec("UTF-8");
        QCOMPARE(file.value("LOGINUSER/IsMinTray").toBool(), false);
        QCOMPARE(file.value("LOGINUSER/IsRecodCloseState").toBool(), false);
        QCOMPARE(file.value("LOGINUSER/FontSize").toInt(), 14);
        QCOMPARE(file.value("LOGINUSER/FontColor").toString(), QString("#ff0000"));
        // The record follows the choice as well.
        QCOMPARE(m_config->GetIsMinTray(), false);
        QCOMPARE(m_config->GetIsRecodCloseState(), false);
    }

    void pictureAddressInTextIsNotFetched()
    {
        QTcpServer listener;
        QVERIFY(listener.listen(QHostAddress::LocalHost));
        QSignalSpy connections(&listener, &QTcpServer::newConnection);
        const QString text =
            QStringLiteral("<img src=\"http://127.0.0.1:%1/head.png\">新消息").arg(listener.serverPort());
        NoticeDialog dialog(0, 1);
        auto *view = dialog.findChild<QWebView *>("webViewContent");
        QSignalSpy loaded(view, &QWebView::loadFinished);
        dialog.SetContent(text);
        QTRY_VERIFY(!loaded.isEmpty()); // sub-resources load before this
        QCOMPARE(view->page()->mainFrame()->toPlainText().trimmed(), text);
        QCOMPARE(connections.count(), 0);
        QVERIFY(!listener.hasPendingConnections());
    }
};

QTEST_MAIN(TestNoticeCloseChoice)
#include "tst_noticeclosechoice.moc"
