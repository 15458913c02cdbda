// The room-creation wizard as it is drawn: Qt reads every style its pages
// set. A colour it cannot read is logged and dropped, and the frame or border
// the colour was meant for is not drawn.

#include "rooms/creatroomdlg.h"

#include "mainwindow/mainwindow.h"

#include "capturedlog.h"
#include "mainwindowfixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

class TestCreatRoomLook : public QObject
{
    Q_OBJECT

private:
    MainWindowFixture m_fx;
    std::unique_ptr<MainWindow> m_main;

private slots:
    void init()
    {
        m_fx.SetUp();
        m_main = m_fx.MakeWindow();
    }

    void cleanup()
    {
        m_main.reset();
        m_fx.TearDown();
    }

    // The first page, then a type chosen and a name typed: the styles of both pages are read.
    void everyStyleOfThePagesIsRead()
    {
        CapturedLog::Scope log;
        CreatRoomDlg dialog(m_main.get(), nullptr);
        dialog.show();
        dialog.grab();
        dialog.findChild<QPushButton *>(QStringLiteral("btGame"))->click();
        dialog.findChild<QLineEdit *>(QStringLiteral("lineGroupText"))->setText(QStringLiteral("开奖交流"));
        dialog.grab();
        QVERIFY2(!log.Contains(QStringLiteral("QCssParser")), qPrintable(CapturedLog::Text()));
    }
};

QTEST_MAIN(TestCreatRoomLook)
#include "tst_creatroomlook.moc"
