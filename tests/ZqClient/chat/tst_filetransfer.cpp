/*
 * Drives the list of file transfers through its public calls and its buttons, and checks the rows,
 * the signals and the stored state that result. Rows are found by file name, and most tests add
 * one with addTransferFile(), fetch it with FindRow() and then press a button or report progress.
 * Type 1 is a file being sent and type 2 one being received. The list emits Send, Agree, Cancel
 * and hideRight and leaves the transfer to whoever is connected, so signal spies or small handlers
 * stand in for the chat window. Two tests reach further: one into the login user's ini file, one
 * into the scheduler's mailboxes. The last test shows the list inside the real side panel and
 * checks its layout.
 */
#include "chat/chatshistory.h"
#include "chat/filetransfer.h"

#include "core/imchatsch.h"
#include "core/loginuserconfig.h"
#include "core/mailboxkey.h"

#include "WidgetKit/mypushbutton.h"

#include <QProgressBar>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// A file-link record as the file link queues it: the file key at byte 25, 256 bytes wide.
QByteArray FileRecord(const QByteArray &fileKey)
{
    // The key overwrites as many zeros as it is long, so a short key leaves the record at 630
    // bytes and zero-terminated. The final left() matters just for a key that would run past the
    // end.
    QByteArray record(630, '\0');
    record.replace(25, fileKey.size(), fileKey);
    return record.left(630);
}

// Gives the list an empty handler for the type error, so tests that are not about it get no
// notice. The caller owns the list; the tests put it into a unique_ptr.
FileTransfer *NewList()
{
    auto *list = new FileTransfer;
    list->SetTypeErrorNotice([] {});
    return list;
}

} // namespace

// Each test builds its own list, so no rows or handlers carry over from one to the next.
class TestFileTransfer : public QObject
{
    Q_OBJECT

private slots:
    void sizeTexts_data();
    void sizeTexts();
    void sendModes_data();
    void sendModes();
    void typeZeroMakesNoRow();
    void lookupsTrimButRemovalDoesNot();
    void hideRightWhenEmptied();
    void progress();
    void saveAs();
    void cancelHandlerRemovesItsOwnRow();
    void cancelAllDropsThatPeersRecords();
    void namesArePlainText();
    void filePageRows();
};

void TestFileTransfer::sizeTexts_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("text");
    // The first factor is a qint64, which makes the whole product 64-bit. As plain ints the fourth
    // factor would overflow, since 1024 * 1024 * 1024 is already 2^30.
    const qint64 tb = qint64(1024) * 1024 * 1024 * 1024;
    QTest::newRow("0") << qint64(0) << "0.00 Byte";
    QTest::newRow("1024") << qint64(1024) << "1024.00 Byte";
    QTest::newRow("1025") << qint64(1025) << "1.00 KB";
    QTest::newRow("1536") << qint64(1536) << "1.50 KB";
    QTest::newRow("5 TB") << 5 * tb << "5.00 TB";
    QTest::newRow("2048 TB") << 2048 * tb << "2048.00 TB";
}

void TestFileTransfer::sizeTexts()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, text);
    QCOMPARE(FileTransferControl::formatFileSize(bytes), text);
    std::unique_ptr<FileTransfer> list(NewList());
    // The same size goes through a real row as well, because the label wraps the text in brackets
    // and could go wrong apart from the function.
    QVERIFY(list->addTransferFile(2, QStringLiteral("f"), bytes, QString(), QString(), false, 0));
    QCOMPARE(list->FindRow(QStringLiteral("f"))->findChild<QLabel *>(QStringLiteral("labFileSize"))->text(),
             QStringLiteral("(") + text + QStringLiteral(")"));
}

// The column sends counts the Send signals that adding the row gives by itself. Online files go
// out at once, and so does mode 3, whether the peer is online or not.
void TestFileTransfer::sendModes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("online");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("sends");
    QTest::addColumn<bool>("sendHidden");
    QTest::addColumn<QString>("sendText");
    QTest::addColumn<int>("started");
    QTest::newRow("online dropped") << 1 << true << 0 << 1 << true << "发送" << 0;
    QTest::newRow("online menu") << 1 << true << 2 << 1 << true << "发送" << 0;
    // The one case that waits for the user: no Send, and the button stays visible. Started is
    // nevertheless 1 already, so that value does not mean that data is moving.
    QTest::newRow("offline dropped") << 1 << false << 0 << 0 << false << " 发送离线文件 " << 1;
    QTest::newRow("offline file online") << 1 << true << 3 << 1 << true << " 发送离线文件 " << 1;
    QTest::newRow("offline file offline") << 1 << false << 3 << 1 << true << " 发送离线文件 " << 1;
    // A received file sends nothing and hides the Send button in both states. Its button text and
    // started value still follow the online flag.
    QTest::newRow("receiving online") << 2 << true << 0 << 0 << true << "发送" << 0;
    QTest::newRow("receiving offline") << 2 << false << 0 << 0 << true << " 发送离线文件 " << 1;
}

void TestFileTransfer::sendModes()
{
    QFETCH(int, type);
    QFETCH(bool, online);
    QFETCH(int, mode);
    QFETCH(int, sends);
    QFETCH(bool, sendHidden);
    QFETCH(QString, sendText);
    QFETCH(int, started);
    std::unique_ptr<FileTransfer> list(NewList());
    // The spies must be attached before the row is added, since Send comes out of
    // addTransferFile() itself and would be missed later.
    QSignalSpy send(list.get(), &FileTransfer::Send);
    QSignalSpy agree(list.get(), &FileTransfer::Agree);
    QVERIFY(list->addTransferFile(type, QStringLiteral("报告.doc"), 10, QStringLiteral("/tmp/报告.doc"),
                                  QStringLiteral("2024-06-15 10:00:00"), online, mode));
    FileTransferControl *row = list->FindRow(QStringLiteral("报告.doc"));
    QVERIFY(row);
    QCOMPARE(send.count(), sends);
    // No way of adding a row agrees to it; Agree is left to the user's button.
    QCOMPARE(agree.count(), 0);
    if (sends)
        QCOMPARE(send.first().first().value<FileTransferControl *>(), row);
    QCOMPARE(row->SendButton()->isHidden(), sendHidden);
    QCOMPARE(row->SendButton()->text(), sendText);
    QCOMPARE(int(row->getStarted()), started);
    QCOMPARE(row->getFilePath(), QStringLiteral("/tmp/报告.doc"));
    QCOMPARE(int(row->getOnline()), online ? 1 : 0);
    // Singles out the "offline dropped" row, where no Send has come yet. The press must bring the
    // count from 0 to 1 and hide the button, so that it cannot be pressed twice.
    if (type == 1 && !online && mode == 0) {
        // The user starts the offline send by pressing it.
        row->SendButton()->click();
        QCOMPARE(send.count(), 1);
        QVERIFY(row->SendButton()->isHidden());
    }
}

// Type 0 is neither sending nor receiving. The call returns false, the notice handler runs once
// and the list stays empty.
void TestFileTransfer::typeZeroMakesNoRow()
{
    FileTransfer list;
    int notices = 0;
    list.SetTypeErrorNotice([&notices] { ++notices; });
    QVERIFY(!list.addTransferFile(0, QStringLiteral("x"), 1, QString(), QString(), true, 0));
    QCOMPARE(notices, 1);
    QCOMPARE(list.getTransferCount(), 0);
}

// Lookups cut blanks around the name but respect upper and lower case. Removal compares the name
// exactly, so a caller must hand over the name as the row holds it.
void TestFileTransfer::lookupsTrimButRemovalDoesNot()
{
    std::unique_ptr<FileTransfer> list(NewList());
    QVERIFY(list->addTransferFile(2, QStringLiteral("a.txt"), 1, QString(), QString(), true, 0));
    QVERIFY(list->isFileExist(QStringLiteral("  a.txt ")));
    QVERIFY(!list->isFileExist(QStringLiteral("A.txt")));
    list->setTransferStarted(QStringLiteral(" a.txt"), 5);
    QCOMPARE(int(list->getTransferStarted(QStringLiteral("a.txt "))), 5);
    // An unknown name gives 0, the same as a row that has not started, so a caller who needs the
    // difference has to ask isFileExist() first.
    QCOMPARE(int(list->getTransferStarted(QStringLiteral("b.txt"))), 0);
    list->removeTransferFile(QStringLiteral("  a.txt "));
    QCOMPARE(list->getTransferCount(), 1);
    list->removeTransferFile(QStringLiteral("a.txt"));
    QCOMPARE(list->getTransferCount(), 0);
}

// The signal depends on the list being empty after the call, not on a row having been removed.
// Removing an unknown name from an empty list emits it; the same call with a row left does not.
void TestFileTransfer::hideRightWhenEmptied()
{
    std::unique_ptr<FileTransfer> list(NewList());
    QSignalSpy hide(list.get(), &FileTransfer::hideRight);
    list->removeTransferFile(QStringLiteral("nothing"));
    QCOMPARE(hide.count(), 1);
    QVERIFY(list->addTransferFile(2, QStringLiteral("a"), 1, QString(), QString(), true, 0));
    QVERIFY(list->addTransferFile(2, QStringLiteral("b"), 1, QString(), QString(), true, 0));
    list->removeTransferFile(QStringLiteral("a"));
    QCOMPARE(hide.count(), 1);
    list->removeTransferFile(QStringLiteral("missing"));
    QCOMPARE(hide.count(), 1);
    list->removeTransferFile(QStringLiteral("b"));
    QCOMPARE(hide.count(), 2);
}

// The row is added with size 0, so percentage and byte text must come from the numbers passed to
// updateTransferProgress(): 50 of 200 gives 25.
void TestFileTransfer::progress()
{
    std::unique_ptr<FileTransfer> list(NewList());
    QVERIFY(list->addTransferFile(2, QStringLiteral("big.iso"), 0, QString(), QString(), true, 0));
    FileTransferControl *row = list->FindRow(QStringLiteral("big.iso"));
    QVERIFY(list->updateTransferProgress(QStringLiteral("big.iso"), 50, 200, 2));
    QCOMPARE(row->ProgressBar()->value(), 25);
    QCOMPARE(row->RefuseButton()->text(), QStringLiteral("取消"));
    QCOMPARE(row->FinishedLabel()->text(), QStringLiteral("50.00 Byte/200.00 Byte"));
    // State 3 marks the end of a received file: the refuse button turns into the completion text
    // but stays enabled.
    QVERIFY(list->updateTransferProgress(QStringLiteral("big.iso"), 200, 200, 3));
    QCOMPARE(row->ProgressBar()->value(), 100);
    QCOMPARE(row->RefuseButton()->text(), QStringLiteral("接收完成"));
    QVERIFY(row->RefuseButton()->isEnabled());
    // 4 GiB and more: the whole 64-bit counts.
    const qint64 gib = qint64(1) << 30;
    // 6 GiB does not fit into 32 bits, so a narrowed total would give a wrong percentage. The
    // expected value is 3 / 6 = 50.
    QVERIFY(list->updateTransferProgress(QStringLiteral("big.iso"), 3 * gib, 6 * gib, 11));
    QCOMPARE(row->ProgressBar()->value(), 50);
    QVERIFY(list->updateTransferProgress(QStringLiteral("big.iso"), 5 * gib, 5 * gib + gib / 2, 11));
    // 5 / 5.5 is 90.9 percent and the bar shows 90, so the fraction is cut off and not rounded.
    QCOMPARE(row->ProgressBar()->value(), 90);
    // Nothing changes for an empty total or more done than there is.
    QVERIFY(list->updateTransferProgress(QStringLiteral("big.iso"), 10, 0, 11));
    QVERIFY(list->updateTransferProgress(QStringLiteral("big.iso"), 300, 200, 11));
    QCOMPARE(row->ProgressBar()->value(), 90);
    QVERIFY(!list->updateTransferProgress(QStringLiteral("other"), 1, 2, 11));
}

// Save-as runs twice on the same row, first cancelled and then answered. The second run must start
// the transfer and remember the folder in the user's ini file.
void TestFileTransfer::saveAs()
{
    QTemporaryDir dir;
    LoginUserConfig config;
    config.GetUserBascInfo()->SetZqId(QStringLiteral("100000000001"));
    QVERIFY(config.MakeIniPath());
    QVERIFY(config.WriteConfig());
    // The list gets no config of its own in this test; the folder is stored through this global
    // pointer, so it has to be set before the buttons are used.
    g_LoginUserConfig = &config;

    std::unique_ptr<FileTransfer> list(NewList());
    QString askedFolder;
    QString answer;
    // The chooser captures by reference: it records what it was asked and returns the present
    // value of answer, so the test can change the reply between two clicks.
    list->SetSaveAsChooser([&](const QString &folder, const QString &name) {
        askedFolder = folder + QLatin1Char('|') + name;
        return answer;
    });
    QSignalSpy agree(list.get(), &FileTransfer::Agree);
    QVERIFY(list->addTransferFile(2, QStringLiteral("照片.png"), 1, QString(), QString(), true, 0));
    FileTransferControl *row = list->FindRow(QStringLiteral("照片.png"));

    row->SaveAsButton()->click(); // cancelled
    QVERIFY(askedFolder.endsWith(QStringLiteral("|照片.png")));
    QCOMPARE(int(row->getStarted()), 0);
    QCOMPARE(int(row->getSavedAs()), 0);
    QCOMPARE(agree.count(), 0);
    // After a cancelled choice the row is as before, and the user can still agree in the ordinary
    // way.
    QVERIFY(!row->AgreeButton()->isHidden());

    // Another window (ZqBrimle) changes a font key meanwhile.
    const QString ini = config.GetUserDir() + QStringLiteral("/LoginUser.ini");
    {
        // The inner block matters: QSettings writes its changes when it is destroyed, so the font
        // key is on disk before the next click.
        QSettings other(ini, QSettings::IniFormat);
        other.setIniCodec("UTF-8");
        other.setValue(QStringLiteral("LOGINUSER/FontStyle"), QStringLiteral("楷体"));
    }
    // The double slash in front of the name checks the split. The name is what follows the last
    // slash, and the stored folder must end in "下载" without a slash left over.
    answer = dir.path() + QStringLiteral("/下载//新照片.png");
    row->SaveAsButton()->click();
    QCOMPARE(row->getSaveAsName(), QStringLiteral("新照片.png"));
    // Choosing a place counts as agreeing: one Agree signal, started and saved-as both 1, and both
    // offer buttons hidden.
    QCOMPARE(int(row->getStarted()), 1);
    QCOMPARE(int(row->getSavedAs()), 1);
    QCOMPARE(agree.count(), 1);
    QVERIFY(row->AgreeButton()->isHidden());
    QVERIFY(row->SaveAsButton()->isHidden());
    QCOMPARE(row->RefuseButton()->text(), QStringLiteral("取消接收"));
    QSettings stored(ini, QSettings::IniFormat);
    stored.setIniCodec("UTF-8");
    QCOMPARE(stored.value(QStringLiteral("LOGINUSER/SaveAsFilePath")).toString(),
             dir.path() + QStringLiteral("/下载"));
    // The config object was written before the other window changed the font. If it wrote back all
    // it held when storing the folder, this key would be lost.
    QCOMPARE(stored.value(QStringLiteral("LOGINUSER/FontStyle")).toString(), QStringLiteral("楷体"));
    // The pointer refers to a local of this test, so it is cleared before config is destroyed.
    g_LoginUserConfig = nullptr;
}

// The handler removes the row while that row's own button is still delivering its click. The row
// must therefore leave the list at once but be deleted later, from the event loop.
void TestFileTransfer::cancelHandlerRemovesItsOwnRow()
{
    std::unique_ptr<FileTransfer> list(NewList());
    int countSeen = -1;
    connect(list.get(), &FileTransfer::Cancel, list.get(),
            [&list](FileTransferControl *row) { list->removeTransferFile(row->getFileName()); });
    // Reads the count inside the signal, so the row must be out of the list before hideRight is
    // emitted and not just soon after.
    connect(list.get(), &FileTransfer::hideRight, list.get(), [&] { countSeen = list->getTransferCount(); });
    QVERIFY(list->addTransferFile(1, QStringLiteral("a"), 1, QString(), QString(), false, 0));
    QPointer<FileTransferControl> row = list->FindRow(QStringLiteral("a"));
    row->CancelButton()->click();
    QCOMPARE(countSeen, 0);
    QCOMPARE(list->getTransferCount(), 0);
    // The QPointer turns null when the object is really deleted. The macro keeps the event loop
    // running meanwhile, which a deferred deletion needs.
    QTRY_VERIFY(row.isNull());
}

// A record goes if its mailbox, its peer and its file key all match a row of the list. The three
// deliveries that differ in one of these must stay.
void TestFileTransfer::cancelAllDropsThatPeersRecords()
{
    // Declared before the list, so it is destroyed after the list that holds a pointer to it.
    IMChatSch scheduler;
    const QString peer = QStringLiteral("10001");
    const QString other = QStringLiteral("10002");
    for (const char *name : {"a.txt", "b.txt", "c.txt"})
        IMChatSch::RecvMsgCallBack(&scheduler, WINDOW_CHAT_FILE_RECORD, peer, FileRecord(name));
    IMChatSch::RecvMsgCallBack(&scheduler, WINDOW_CHAT_FILE_RECORD, other, FileRecord("a.txt"));
    IMChatSch::RecvMsgCallBack(&scheduler, WINDOW_CHAT_FILE_OFFER, peer, FileRecord("a.txt"));

    std::unique_ptr<FileTransfer> list(NewList());
    list->SetScheduler(&scheduler);
    QSignalSpy hide(list.get(), &FileTransfer::hideRight);
    QVERIFY(list->addTransferFile(2, QStringLiteral("a.txt"), 1, QString(), QString(), true, 0));
    QVERIFY(list->addTransferFile(1, QStringLiteral("b.txt"), 1, QString(), QString(), false, 0));
    list->cancelAllTransfer(peer);
    QCOMPARE(list->getTransferCount(), 0);
    // Unlike removeTransferFile(), cancelling everything empties the list without emitting
    // hideRight.
    QCOMPARE(hide.count(), 0);

    QList<QByteArray> left;
    scheduler.TakeWindowMsgs(WINDOW_CHAT_FILE_RECORD, peer, left);
    // a.txt and b.txt had rows and are gone. c.txt had none, so its record waits on although it
    // belongs to the same peer.
    QCOMPARE(left, QList<QByteArray>{FileRecord("c.txt")});
    left.clear();
    scheduler.TakeWindowMsgs(WINDOW_CHAT_FILE_RECORD, other, left);
    QCOMPARE(left.size(), 1);
    left.clear();
    scheduler.TakeWindowMsgs(WINDOW_CHAT_FILE_OFFER, peer, left);
    QCOMPARE(left.size(), 1);
}

// The file name comes from the other side and may look like markup. The label must show it letter
// by letter, and no image may be loaded from it.
void TestFileTransfer::namesArePlainText()
{
    std::unique_ptr<FileTransfer> list(NewList());
    const QString name = QStringLiteral("<img src=\"/etc/x.png\">.txt");
    QVERIFY(list->addTransferFile(2, name, 1, QString(), QString(), true, 0));
    FileTransferControl *row = list->FindRow(name);
    QCOMPARE(row->FileNameLabel()->textFormat(), Qt::PlainText);
    QVERIFY(row->FileNameLabel()->text().startsWith(QStringLiteral("接收: <img")));
    // A tool tip has no text format to set, and Qt takes text that looks like markup for rich
    // text. The name therefore has to be escaped there.
    QVERIFY(row->FileNameLabel()->toolTip().contains(QStringLiteral("&lt;img")));
}

// The file page of the chat side panel as a user meets it: a file being
// sent, one offered to an offline peer, one received to a quarter and one
// received completely, all with Chinese names. Every row shows its state and
// lies whole inside the page. A picture of the page is saved beside the test
// program (or in ZQ_SCREENSHOT_DIR) for looking at.
void TestFileTransfer::filePageRows()
{
    // The cast gives the null pointer a type and so selects the constructor that takes an
    // IHistoryFriends. The file page is tested without any history behind it.
    ChatsHistory panel(static_cast<IHistoryFriends *>(nullptr));
    panel.resize(ChatsHistory::kPanelWidth, 441);
    QVERIFY(panel.ShowFileTransferPage());
    FileTransfer *list = panel.GetFileTransfer();
    list->SetTypeErrorNotice([] {});
    const QString sending = QStringLiteral("季度报告.docx");
    const QString offline = QStringLiteral("会议记录.txt");
    const QString receiving = QStringLiteral("旅行照片合集.zip");
    const QString finished = QStringLiteral("新年贺卡.png");
    constexpr qint64 kMiB = 1024 * 1024;
    QVERIFY(
        list->addTransferFile(1, sending, 2411724, QStringLiteral("/tmp/") + sending, QString(), true, 0));
    QVERIFY(list->addTransferFile(1, offline, 18230, QStringLiteral("/tmp/") + offline, QString(), false, 0));
    QVERIFY(list->addTransferFile(2, receiving, 200 * kMiB, QString(), QString(), true, 0));
    // Agreeing before the progress report matters for the button text checked below: it reads
    // "取消接收" here, while the row in progress(), where nobody agreed, reads "取消".
    list->FindRow(receiving)->AgreeButton()->click();
    QVERIFY(list->updateTransferProgress(receiving, 50 * kMiB, 200 * kMiB, 2));
    QVERIFY(list->addTransferFile(2, finished, 356000, QString(), QString(), true, 0));
    list->FindRow(finished)->AgreeButton()->click();
    QVERIFY(list->updateTransferProgress(finished, 356000, 356000, 3));
    panel.show();
    // isVisible() is true just for widgets in a shown window. The tests above do not show their
    // list and ask isHidden() instead.
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QCOMPARE(panel.StackIndex(), 1);
    QCOMPARE(list->getTransferCount(), 4);

    FileTransferControl *rowSending = list->FindRow(sending);
    QCOMPARE(rowSending->FileNameLabel()->text(), QStringLiteral("发送: ") + sending);
    QVERIFY(rowSending->CancelButton()->isVisible());
    QVERIFY(!rowSending->SendButton()->isVisible()); // online: sending started at once
    FileTransferControl *rowOffline = list->FindRow(offline);
    QVERIFY(rowOffline->SendButton()->isVisible());
    QCOMPARE(rowOffline->SendButton()->text(), QStringLiteral(" 发送离线文件 "));
    FileTransferControl *rowReceiving = list->FindRow(receiving);
    QCOMPARE(rowReceiving->FileNameLabel()->text(), QStringLiteral("接收: ") + receiving);
    QCOMPARE(rowReceiving->ProgressBar()->value(), 25);
    QCOMPARE(rowReceiving->RefuseButton()->text(), QStringLiteral("取消接收"));
    QVERIFY(!rowReceiving->AgreeButton()->isVisible());
    FileTransferControl *rowFinished = list->FindRow(finished);
    QCOMPARE(rowFinished->ProgressBar()->value(), 100);
    QCOMPARE(rowFinished->RefuseButton()->text(), QStringLiteral("接收完成"));

    // Rows in the order they came, one under the other, each whole on the page.
    const QRect page = panel.rect();
    // Starts at -1 so that a first row at the very top, at 0, still counts as lower.
    int lastTop = -1;
    for (FileTransferControl *row : {rowSending, rowOffline, rowReceiving, rowFinished}) {
        QVERIFY(row->isVisible());
        // The row's position is relative to its own parent, so it is mapped into the panel before
        // it is compared with the page.
        const QRect shown(row->mapTo(&panel, QPoint(0, 0)), row->size());
        // contains() asks for the whole rectangle, so a row cut off at the edge of the 441-pixel
        // page fails and is named in the message.
        QVERIFY2(page.contains(shown), qPrintable(row->getFileName()));
        QVERIFY(shown.top() > lastTop);
        lastTop = shown.top();
    }

    QString folder = qEnvironmentVariable("ZQ_SCREENSHOT_DIR");
    if (folder.isEmpty())
        folder = QCoreApplication::applicationDirPath();
    // The picture is part of the test: if the folder is missing or cannot be written to, save()
    // returns false and the test fails.
    QVERIFY(panel.grab().save(folder + QStringLiteral("/file-page.png")));
}

QTEST_MAIN(TestFileTransfer)
#include "tst_filetransfer.moc"
