// The application manager's package downloads against Debian's FTP server on
// loopback: a missing tool shows rising percentages and joins the row, a
// fetched tool starts from the panel, a file the server lacks or whose bytes
// are not the list's prompts, is not kept and frees its add button, and
// closing the dialog mid-download asks first and then joins the downloader.
#include "plancentre/plancentreroom.h"

#include "ui/cselectedappwidget.h"
#include "ui/ctopmanagerplaindlg.h"
#include "ui/cviprecommendappwidget.h"

#include "core/ftpfiledownload.h"

#include "ftppeerprocess.h"

#include <QCryptographicHash>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace PlanCentreTest;

namespace {

constexpr int kWait = 60000;
const QString kWord = QStringLiteral("apPword7");
const QString kSlow = QStringLiteral("慢工具");   // on the server, throttled
const QString kBroken = QStringLiteral("坏工具"); // missing on the server
const QString kStub = QStringLiteral("桩工具");   // the tool stub, a program that starts
const QString kWrong = QStringLiteral("错工具");  // on the server, but not the bytes the list names

QByteArray Package()
{
    QByteArray bytes(3 << 20, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7 + i / 4096);
    return bytes;
}

QByteArray StubBytes()
{
    QFile stub(QStringLiteral(ZQ_TOOL_STUB));
    return stub.open(QIODevice::ReadOnly) ? stub.readAll() : QByteArray();
}

QString Md5(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

QByteArray ToolsXml()
{
    return ApplyXml({{QStringLiteral("release"),
                      {{"7", kSlow, "slow.tool", Md5(Package())},
                       {"8", kBroken, "broken.tool", Md5("broken")},
                       {"9", kStub, "stub.tool", Md5(StubBytes())},
                       {"10", kWrong, "wrong.tool", Md5("what the list names")}}},
                     {QStringLiteral("lottery"), {}}});
}

CVipRecommendAppWidget *Named(const QList<CVipRecommendAppWidget *> &tiles, const QString &name)
{
    for (CVipRecommendAppWidget *tile : tiles) {
        BMQ_RecommendPlanInfo_PRO plan;
        tile->GetPlanInfo(plan);
        if (QString::fromStdString(plan.planname()) == name)
            return tile;
    }
    return nullptr;
}

CVipRecommendAppWidget *ToolTile(const CTopManagerPlainDlg &dlg, const QString &name)
{
    return Named(dlg.SectionTiles(2), name);
}

bool IsChosen(const CTopManagerPlainDlg &dlg, const QString &name)
{
    for (const CSelectedAppWidget *tile : dlg.RowTiles())
        if (tile->HasApplication() && QString::fromStdString(tile->GetAppInfo().planname()) == name)
            return true;
    return false;
}

} // namespace

class TestAppManagerDownloads : public QObject
{
    Q_OBJECT

    QTemporaryDir m_site;
    std::unique_ptr<FtpPeerProcess> m_server;

    /** A host's room whose "loginMsg.ini" names the FTP peer. */
    struct Host
    {
        Room room{0, ToolsXml()};
        explicit Host(quint16 port)
        {
            room.Catalogue({});
            QSettings ini(room.f.folder.FilePath(QStringLiteral("loginMsg.ini")), QSettings::IniFormat);
            ini.setValue(QStringLiteral("UPDATESERVER/host"), QStringLiteral("127.0.0.1"));
            ini.setValue(QStringLiteral("UPDATESERVER/port"), port);
            ini.setValue(QLatin1String(FtpFileDownLoad::kLoginKey), kWord);
            ini.sync();
        }
        CTopManagerPlainDlg *Open()
        {
            room.Panel().OnBtnAdd();
            return room.Panel().ManagerDlg();
        }
    };

private slots:
    void initTestCase()
    {
        QVERIFY(
            FtpPeerProcess::PutFile(m_site.path(), QStringLiteral("update/ApplyTool/slow.tool"), Package()));
        QVERIFY(!StubBytes().isEmpty());
        QVERIFY(FtpPeerProcess::PutFile(m_site.path(), QStringLiteral("update/ApplyTool/stub.tool"),
                                        StubBytes()));
        QVERIFY(FtpPeerProcess::PutFile(m_site.path(), QStringLiteral("update/ApplyTool/wrong.tool"),
                                        "not what the list names"));
        m_server = std::make_unique<FtpPeerProcess>(
            m_site.path(), QStringList{"--app-login", kWord, "--throttle", QString::number(768 * 1024)});
        QVERIFY2(m_server->Start(), qPrintable(m_server->Output()));
    }
    void cleanupTestCase() { m_server.reset(); }

    void aMissingToolIsFetchedAndJoinsTheRow()
    {
        Host host(m_server->Port());
        CTopManagerPlainDlg *dlg = host.Open();
        QVERIFY(dlg->DownLoader());
        CVipRecommendAppWidget *tile = ToolTile(*dlg, kSlow);
        QVERIFY(tile);
        QStringList seen;
        QTimer watch;
        QPointer<CVipRecommendAppWidget> guard(tile);
        connect(&watch, &QTimer::timeout, [&] {
            if (guard && guard->ProgressLabel()->isVisible() &&
                (seen.isEmpty() || seen.last() != guard->ProgressLabel()->text()))
                seen << guard->ProgressLabel()->text();
        });
        watch.start(20);
        tile->AddButton()->click();
        QCOMPARE(dlg->PendingDownloads(), 1);
        QTRY_VERIFY2_WITH_TIMEOUT(IsChosen(*dlg, kSlow), qPrintable(m_server->Retrs().join(QLatin1Char(' '))),
                                  kWait);
        watch.stop();
        QCOMPARE(dlg->PendingDownloads(), 0);
        QVERIFY(!ToolTile(*dlg, kSlow));
        QVERIFY2(seen.size() >= 2, qPrintable(seen.join(QLatin1Char(' '))));
        int last = -1;
        for (const QString &text : qAsConst(seen)) {
            QVERIFY(text.endsWith(QLatin1Char('%')));
            const int percent = text.chopped(1).toInt();
            QVERIFY2(percent > last, qPrintable(seen.join(QLatin1Char(' '))));
            last = percent;
        }
        QFile fetched(host.room.f.folder.FilePath(QStringLiteral("slow.tool")));
        QVERIFY(fetched.open(QIODevice::ReadOnly));
        QCOMPARE(fetched.readAll(), Package());
        QVERIFY(host.room.f.prompts.prompts.isEmpty());
    }

    void aFetchedToolStartsFromThePanel()
    {
        Host host(m_server->Port());
        CTopManagerPlainDlg *dlg = host.Open();
        ToolTile(*dlg, kStub)->AddButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(IsChosen(*dlg, kStub), kWait);
        QVERIFY(QFileInfo(host.room.f.folder.FilePath(QStringLiteral("stub.tool"))).isExecutable());
        dlg->CloseButton()->click(); // the panel shows the new choice
        CVipRecommendAppWidget *shown = Named(host.room.Panel().GetVipAppWidgetMap().values(), kStub);
        QVERIFY(shown);
        shown->PictureButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(host.room.f.StartedWith(QStringLiteral("stub.tool")), QStringList(kOwn),
                                  kWait);
        QVERIFY(host.room.f.prompts.prompts.isEmpty());
    }

    void aToolThatMayNotRunPrompts()
    {
        // A copy that never went through its check has no execute bit.
        Host host(m_server->Port());
        const QString path = host.room.f.folder.FilePath(QStringLiteral("stub.tool"));
        QVERIFY(FtpPeerProcess::PutFile(host.room.f.folder.Path(), QStringLiteral("stub.tool"), StubBytes()));
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
        BMQ_RecommendPlanInfo_PRO plan;
        ToolTile(*host.Open(), kStub)->GetPlanInfo(plan);
        CVipRecommendAppWidget viewer(false, plan);
        viewer.PictureButton()->click();
        QCOMPARE(host.room.f.prompts.prompts, QStringList(QStringLiteral("提示！|打开应用失败！|7")));
        QVERIFY(host.room.Panel().ChildProcesses().isEmpty());
    }

    void aFailedFilePromptsAndIsNotKept_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        QTest::newRow("missing on the server") << kBroken << "broken.tool";
        QTest::newRow("bytes not the list's") << kWrong << "wrong.tool";
    }
    void aFailedFilePromptsAndIsNotKept()
    {
        QFETCH(QString, name);
        QFETCH(QString, file);
        const QString failed = QStringLiteral("提示！|应用下载失败！|2");
        Host host(m_server->Port());
        CTopManagerPlainDlg *dlg = host.Open();
        CVipRecommendAppWidget *tile = ToolTile(*dlg, name);
        BMQ_RecommendPlanInfo_PRO plan;
        tile->GetPlanInfo(plan);
        tile->AddButton()->click();
        QVERIFY(!tile->AddButton()->isEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(host.room.f.prompts.prompts, QStringList(failed), kWait);
        QVERIFY(tile->AddButton()->isEnabled());
        QVERIFY(!IsChosen(*dlg, name));
        QCOMPARE(dlg->PendingDownloads(), 0);
        QVERIFY(!QFileInfo::exists(host.room.f.folder.FilePath(file)));
        // Nothing is there to start.
        CVipRecommendAppWidget viewer(false, plan);
        viewer.PictureButton()->click();
        QCOMPARE(host.room.f.prompts.prompts,
                 (QStringList{failed, QStringLiteral("提示！|找不到本地文件！|7")}));
        QVERIFY(host.room.Panel().ChildProcesses().isEmpty());
    }

    void closingMidDownloadAsksThenJoinsTheDownloader()
    {
        Host host(m_server->Port());
        QPointer<CTopManagerPlainDlg> dlg = host.Open();
        CVipRecommendAppWidget *tile = ToolTile(*dlg, kSlow);
        tile->AddButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(tile->ProgressLabel()->text() != QStringLiteral("0%"), kWait);
        host.room.f.prompts.answer = 0;
        dlg->CloseButton()->click();
        QVERIFY(dlg);
        QCOMPARE(dlg->PendingDownloads(), 1);
        const QString before = tile->ProgressLabel()->text();
        QTRY_VERIFY_WITH_TIMEOUT(tile->ProgressLabel()->text() != before, kWait);
        host.room.f.prompts.answer = 1;
        dlg->CloseButton()->click();
        QVERIFY(dlg.isNull());
        QCOMPARE(host.room.Requests(host.room.tarnel, 10).size(), 1);
    }
};

QTEST_MAIN(TestAppManagerDownloads)
#include "tst_appmanagerdownloads.moc"
