// The room administration dialogs of a host in this process over the real
// room links, against the Brimle peer (UDT), the room-list peer and ZqClient's
// own receiver of the window-message link: the room's rules, the role words,
// the room picture and the room record, each answered (and pushed back) by
// the peer, refused, or answered with a body no reader parses.
#include "roomstartarguments.h"
#include "ui/cchangeroompicdlg.h"
#include "ui/cmodroominfodlg.h"
#include "ui/csetroominfodlg.h"
#include "ui/csetroommanagerlimitsdlg.h"
#include "ui/czqbrimle.h"
#include "ui/ipromptrunner.h"
#include "ui/mainwindow.h"

#include "core/cchangeroompicbll.h"
#include "core/csetroominfobll.h"
#include "core/zqroombaseinfo.h"

#include "ZqClient/core/recwindowsmessage.h"
#include "pbwire.h"
#include "recordingdesktopplatform.h"
#include "recordingwinmsgmainwindow.h"
#include "tarnelpeer.h"
#include "udtroompeer.h"
#include "utility.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QRadioButton>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

using ZqBrimle::MainWindow;

namespace {

const QString kOwn = QStringLiteral("100200300");
constexpr quint32 kRoom = 8001;
const QString kRoomName = QStringLiteral("彩票之家");
constexpr int kRoomPicture = 7;
const QByteArray kPassPhrase = "1732050807568877";
// Wire commands: 50 base information and 58 public notes travel as 2 and 11.
constexpr quint32 kBaseInfo = 2, kPubNotes = 11;
// The room level the peer's room record carries; the start arguments give 2.
constexpr quint32 kPeerLevel = 3;

QStringList Arguments(quint16 brimlePort, quint16 listPort)
{
    // Argument 7: the user is the room's host.
    return RoomStartArguments(kOwn, kRoom, kRoomName, QString::number(kRoomPicture), "0", brimlePort,
                              listPort);
}

class DialogRunner : public IPromptRunner
{
public:
    QStringList prompts;
    std::function<void(QDialog &)> onDialog;
    int ShowPrompt(const QString &, const QString &text, int) override
    {
        prompts << text;
        return 1;
    }
    int RunDialog(QDialog &dialog) override
    {
        if (onDialog)
            onDialog(dialog);
        return 0;
    }
    QAction *RunMenu(QMenu &, const QPoint &) override { return nullptr; }
};

} // namespace

class TestRoomAdminRun : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_docs;
    RecordingDesktopPlatform m_desktop;
    std::unique_ptr<TarnelPeer> m_list;
    std::unique_ptr<UdtRoomPeer> m_brimle;
    RecordingMainWindow m_client;
    std::unique_ptr<RecWindowsMessage> m_receiver;
    ZqRoomBaseInfo m_info;
    DialogRunner m_runner;
    std::unique_ptr<CZqBrimle> m_room;

    MainWindow *Window() const { return m_room->GetMainWindow(); }
    int Got(quint32 command) const { return m_brimle->ReceivedOfType(command).size(); }
    PbReader LastBody(quint32 command) const
    {
        return PbReader(m_brimle->ReceivedOfType(command).last().body);
    }

private slots:
    void init()
    {
        QVERIFY(m_docs.isValid());
        const QString docs = m_docs.path();
        Utility::SetDocumentsLocationsForTest([docs] { return QStringList{docs}; });
        DesktopPlatform::SetCurrent(&m_desktop);
        m_list = std::make_unique<TarnelPeer>(kPassPhrase);
        QVERIFY(m_list->Listen());
        m_brimle = std::make_unique<UdtRoomPeer>();
        m_brimle->SetBrimle(true);
        m_brimle->SetAnswerBody(kBaseInfo,
                                UdtRoomPeer::RoomInfoAnswer(kRoom, kOwn.toUtf8(), kRoomName.toUtf8(),
                                                            kRoomPicture, kPeerLevel, ""));
        m_brimle->SetAnswerBody(kPubNotes, UdtRoomPeer::PubNotesAnswer(kRoom, kOwn.toUtf8(), {"群规"}));
        m_brimle->SetRoleWords({{1, 15}, {3, 4}, {4, 0}});
        // The manager team (52, on the wire 4) names the user as host.
        m_brimle->SetAnswerBody(
            4, UdtRoomPeer::ManagerInfoAnswer(kRoom, kOwn.toUtf8(), {{kOwn.toUtf8(), 0, "群主", "", 1, ""}}));
        QVERIFY(m_brimle->Start());
        m_client.calls.clear();
        m_receiver = std::make_unique<RecWindowsMessage>(&m_client, kOwn);
        m_receiver->SetTickIntervalMs(10);
        // Each function starts from the start arguments alone: what the last one's room stored would
        // make the waits below pass before this room's answers are in.
        m_info = ZqRoomBaseInfo();
        m_room = std::make_unique<CZqBrimle>(Arguments(m_brimle->Port(), m_list->Port()), m_info, m_runner);
        m_room->show();
        QTRY_VERIFY_WITH_TIMEOUT(Got(kPubNotes) > 0, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(m_room->windowTitle(), kRoomName, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(m_receiver->PeerWindow() != 0, 20000);
        // The room record (50) and the manager team (52) as the peer answers them. The record's
        // refresh closes an open room editor as a save's answer does, so no dialog may open before.
        QTRY_COMPARE_WITH_TIMEOUT(m_info.GetRoomLevel(), int(kPeerLevel), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(m_info.GetHostZqId(), kOwn, 20000);
        QCOMPARE(m_info.GetUserRole(), 0);
    }

    void cleanup()
    {
        m_runner.prompts.clear();
        m_runner.onDialog = nullptr;
        m_room.reset();
        m_receiver.reset();
        m_brimle.reset();
        m_list.reset();
        DesktopPlatform::SetCurrent(nullptr);
        Utility::SetDocumentsLocationsForTest({});
    }

    // 54 answered by the peer's rules fills the working values; a change goes out as 55 with all
    // five fields. A refused or unreadable answer leaves the defaults, which then send nothing.
    void roomRulesThroughThePeer_data()
    {
        QTest::addColumn<quint32>("result");
        QTest::addColumn<bool>("broken");
        QTest::addColumn<QList<int>>("shown");
        QTest::newRow("answered") << 0u << false << QList<int>{1, 1, 1};
        QTest::newRow("refused") << 1u << false << QList<int>{0, 2, 0};
        QTest::newRow("broken body") << 0u << true << QList<int>{0, 2, 0};
    }
    void roomRulesThroughThePeer()
    {
        QFETCH(quint32, result);
        QFETCH(bool, broken);
        QFETCH(QList<int>, shown);
        m_brimle->SetRoomRules(result, 1, 1, 1);
        m_brimle->SetBrokenAnswer(UdtRoomPeer::kSettingsCommand, broken);
        const int before = Got(UdtRoomPeer::kSettingsCommand);
        QPointer<CSetRoomInfoDlg> dialog = new CSetRoomInfoDlg(0);
        QTRY_COMPARE_WITH_TIMEOUT(Got(UdtRoomPeer::kSettingsCommand), before + 1, 20000);
        if (result == 0 && !broken)
            QTRY_VERIFY_WITH_TIMEOUT(dialog->findChild<QRadioButton *>("rabBtnChecked")->isChecked(), 20000);
        else
            QTest::qWait(500); // the answer's round trip, which must change nothing
        CSetRoomInfoBll *bll = dialog->GetBll();
        QCOMPARE((QList<int>{bll->Identity(), bll->Visit(), bll->CardRule()}), shown);
        dialog->SetUIClose();
        QTest::qWait(300);
        QCOMPARE(Got(UdtRoomPeer::kSetSettingsCommand), 0); // untouched: nothing goes out
        delete dialog.data();

        QPointer<CSetRoomInfoDlg> second = new CSetRoomInfoDlg(0);
        QTRY_COMPARE_WITH_TIMEOUT(Got(UdtRoomPeer::kSettingsCommand), before + 2, 20000);
        QTest::qWait(300);
        second->GetBll()->SetCardRule(shown.at(2) == 0 ? 1 : 0);
        second->SetUIClose();
        QTRY_COMPARE_WITH_TIMEOUT(Got(UdtRoomPeer::kSetSettingsCommand), 1, 20000);
        const PbReader sent = LastBody(UdtRoomPeer::kSetSettingsCommand);
        QCOMPARE(sent.number(1), quint64(kRoom));
        QCOMPARE(sent.text(2), kOwn.toUtf8());
        QCOMPARE(sent.number(3), quint64(shown.at(0)));
        QCOMPARE(sent.number(4), quint64(shown.at(1)));
        QCOMPARE(sent.number(5), quint64(shown.at(2) == 0 ? 1 : 0));
        delete second.data();
    }

    // The role words as the peer keeps them: 63 shows them, a saved change goes out as 64, the peer
    // keeps it and pushes it back; a refusal keeps the dialog open with its edits, and a second OK
    // after the refusal is lifted saves them.
    void roleWordsThroughThePeer()
    {
        m_brimle->SetAdminResult(UdtRoomPeer::kSetRoleLimitsCommand, 30);
        bool ran = false;
        m_runner.onDialog = [&](QDialog &shown) {
            if (auto *info = qobject_cast<CSetRoomInfoDlg *>(&shown)) {
                QTest::mouseClick(info->PeopleLimitsSetButton(), Qt::LeftButton);
                return;
            }
            QPointer<CSetRoomManagerLimitsDlg> limits = qobject_cast<CSetRoomManagerLimitsDlg *>(&shown);
            QVERIFY(limits);
            QTRY_COMPARE_WITH_TIMEOUT(limits->RoleList()->currentRow(), 0, 20000);
            QCheckBox *remove = limits->PermissionBox(QStringLiteral("踢人"));
            QVERIFY(remove->isChecked()); // the manager's word 15 has bit 3
            remove->click();
            QTest::mouseClick(limits->OkButton(), Qt::LeftButton);
            QTRY_COMPARE_WITH_TIMEOUT(m_runner.prompts, QStringList{"权限设置失败"}, 20000);
            QVERIFY(limits);
            QVERIFY(!remove->isChecked());
            QCOMPARE(m_brimle->RoleWords().value(0), qMakePair(1u, 15u)); // refused: kept

            m_brimle->SetAdminResult(UdtRoomPeer::kSetRoleLimitsCommand, 0);
            QTest::mouseClick(limits->OkButton(), Qt::LeftButton);
            // The dialog runs unshown here, so its visibility says nothing: wait for the request.
            QTRY_COMPARE_WITH_TIMEOUT(Got(UdtRoomPeer::kSetRoleLimitsCommand), 2, 20000);
            QTRY_VERIFY_WITH_TIMEOUT(limits.isNull() || !limits->isVisible() || limits->result() != 0, 20000);
            ran = true;
        };
        Window()->LookAndAlterRoomInfo();
        QVERIFY(ran);
        QCOMPARE(Got(UdtRoomPeer::kSetRoleLimitsCommand), 2);
        QMap<quint64, quint64> words;
        for (const QByteArray &record : LastBody(UdtRoomPeer::kSetRoleLimitsCommand).texts(3))
            words.insert(PbReader(record).number(1), PbReader(record).number(3));
        QCOMPARE(words.value(1), quint64(7)); // the manager without the removal bit
        QCOMPARE(words.value(3), quint64(4)); // the others as they were
        QTRY_COMPARE_WITH_TIMEOUT(m_brimle->RoleWords().value(0), qMakePair(1u, 7u), 20000);
        QCOMPARE(m_runner.prompts, QStringList{"权限设置失败"});
    }

    // The room picture: success tells ZqClient (0x100005), closes the dialog and redraws the title;
    // the peer's push of the same number to every connection changes nothing more. A refusal keeps the
    // dialog open with its prompt.
    void roomPictureThroughThePeer_data()
    {
        QTest::addColumn<quint32>("result");
        QTest::addColumn<int>("picture");
        QTest::addColumn<QStringList>("prompts");
        QTest::newRow("success") << 0u << 5 << QStringList();
        QTest::newRow("refusal") << 1u << kRoomPicture << QStringList{"修改头像失败"};
    }
    void roomPictureThroughThePeer()
    {
        QFETCH(quint32, result);
        QFETCH(int, picture);
        QFETCH(QStringList, prompts);
        m_brimle->SetAdminResult(UdtRoomPeer::kRoomPictureCommand, result);
        bool ran = false;
        m_runner.onDialog = [&](QDialog &shown) {
            QPointer<CChangeRoomPicDlg> dialog = qobject_cast<CChangeRoomPicDlg *>(&shown);
            QVERIFY(dialog);
            dialog->GetBll()->SetSelIconPath(QStringLiteral("/pictures/5.png"));
            QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
            QTRY_COMPARE_WITH_TIMEOUT(Got(UdtRoomPeer::kRoomPictureCommand), 1, 20000);
            if (result == 0)
                QTRY_VERIFY_WITH_TIMEOUT(dialog.isNull() || !Window()->OpenDlg(MainWindow::kDlgChangeRoomPic),
                                         20000);
            else
                QTRY_COMPARE_WITH_TIMEOUT(m_runner.prompts, prompts, 20000);
            QCOMPARE(Window()->OpenDlg(MainWindow::kDlgChangeRoomPic) != nullptr, result != 0);
            ran = true;
        };
        Window()->MenuAction(MainWindow::kChangeIcon)->trigger();
        QVERIFY(ran);
        const PbReader sent = LastBody(UdtRoomPeer::kRoomPictureCommand);
        QCOMPARE(sent.number(3), quint64(5));
        QTRY_COMPARE_WITH_TIMEOUT(m_info.GetRoomHeadPic(), picture, 20000);
        const QString told = QStringLiteral("BrimleUpdateIcon|%1|5").arg(kRoom);
        if (result == 0)
            QTRY_VERIFY_WITH_TIMEOUT(m_client.calls.contains(told), 20000);
        QTest::qWait(500); // the push of 65615 arrives after the answer
        QCOMPARE(m_info.GetRoomHeadPic(), picture);
        QCOMPARE(m_client.calls.count(told), result == 0 ? 1 : 0);
        QCOMPARE(m_runner.prompts, prompts);
    }

    // The room record: success renames the window and tells ZqClient (0x10000A); a refusal closes
    // the dialog with its prompt and keeps the name.
    void roomRecordThroughThePeer_data()
    {
        QTest::addColumn<quint32>("result");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("prompts");
        QTest::newRow("success") << 0u << QStringLiteral("云海乐交流群") << QStringList();
        QTest::newRow("refusal") << 1u << kRoomName << QStringList{"修改资料失败"};
    }
    void roomRecordThroughThePeer()
    {
        QFETCH(quint32, result);
        QFETCH(QString, name);
        QFETCH(QStringList, prompts);
        m_brimle->SetAdminResult(UdtRoomPeer::kRoomInfoCommand, result);
        bool ran = false;
        m_runner.onDialog = [&](QDialog &shown) {
            if (auto *info = qobject_cast<CSetRoomInfoDlg *>(&shown)) {
                QTest::mouseClick(info->AlterRoomInfoButton(), Qt::LeftButton);
                return;
            }
            QPointer<CModRoomInfoDlg> dialog = qobject_cast<CModRoomInfoDlg *>(&shown);
            QVERIFY(dialog);
            dialog->NameEdit()->setText(QStringLiteral("云海乐交流群"));
            QTest::mouseClick(dialog->SaveButton(), Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(dialog.isNull() || dialog->result() == QDialog::Accepted, 20000);
            ran = true;
        };
        Window()->LookAndAlterRoomInfo();
        QVERIFY(ran);
        QTRY_COMPARE_WITH_TIMEOUT(Got(UdtRoomPeer::kRoomInfoCommand), 1, 20000);
        QCOMPARE(PbReader(LastBody(UdtRoomPeer::kRoomInfoCommand).text(2)).text(2),
                 QStringLiteral("云海乐交流群").toUtf8());
        QTRY_COMPARE_WITH_TIMEOUT(m_info.GetRoomName(), name, 20000);
        const QString told = QStringLiteral("BrimleUpdateName|%1|云海乐交流群").arg(kRoom);
        if (result == 0)
            QTRY_VERIFY_WITH_TIMEOUT(m_client.calls.contains(told), 20000);
        QTest::qWait(500); // the push of 65618 follows the answer
        QCOMPARE(m_info.GetRoomName(), name);
        QCOMPARE(m_client.calls.contains(told), result == 0);
        QCOMPARE(m_runner.prompts, prompts);
        QVERIFY(!Window()->OpenDlg(MainWindow::kDlgModRoomInfo));
    }
};

QTEST_MAIN(TestRoomAdminRun)
#include "tst_roomadminrun.moc"
