// File offers of the chat window: what goes to the file link for each row
// and message, the answers to Parvane's 28 and 29, the progress records of
// code 10, the finish notices and moving a received file into place.

#include "chatwindowfixture.h"

#include "capturedlog.h"
#include "chat/chatshistory.h"
#include "chat/filetransfer.h"

#include "WidgetKit/mypushbutton.h"
#include "WidgetKit/textgif.h"
#include "core/mailboxkey.h"

#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QSettings>

using namespace ChatFixture;

namespace {

// The 634-byte request: operation, then the 630-byte record.
constexpr int kOp = 0;
constexpr int kDstId = 17;
constexpr int kFileName = 29;
constexpr int kFilePath = 285;
constexpr int kSendTime = 541;
constexpr int kMd5 = 561;
constexpr int kPackCount = 594;
constexpr int kSizeLow = 598;
constexpr int kSizeHigh = 602;
constexpr int kTransLow = 606;
constexpr int kExtra = 615;
constexpr int kUsExtra = 631;
constexpr int kFileType = 633;

QByteArray Text(const QByteArray &whole, int offset, int width)
{
    QByteArray field = whole.mid(offset, width);
    const int nul = field.indexOf('\0');
    return nul >= 0 ? field.left(nul) : field;
}

quint32 U32At(const QByteArray &whole, int offset)
{
    return LeReader(whole, offset).u32();
}

/** @brief The 595-byte body of messages 28 and 29, field by field. */
QByteArray RequestBody(quint8 operation, const QString &fileName, quint32 packCount = 0, qint64 size = 1234,
                       const QString &time = QStringLiteral("2025-12-14 18:00:00"))
{
    return LeWriter()
        .text(QString::fromLatin1(kPeerId), 12)
        .text(QString::fromLatin1(kPeerId), 12)
        .text(fileName, 256)
        .text(QString(), 256)
        .text(time, 20)
        .u64(quint64(size))
        .u64(77)
        .u8(operation)
        .u32(packCount)
        .text(QStringLiteral("extra-text"), 16)
        .u16(0xBEEF)
        .data();
}

/** @brief A 630-byte progress record. */
QByteArray Record(quint8 direction, const QString &fileName, quint8 state, qint64 done = 10,
                  qint64 total = 100, quint8 fileType = 0, const QString &path = QString())
{
    return LeWriter()
        .u8(direction)
        .text(QString::fromLatin1(kOwnId), 12)
        .text(QString::fromLatin1(kPeerId), 12)
        .text(fileName, 256)
        .text(path, 256)
        .text(QStringLiteral("2025-12-14 18:00:00"), 20)
        .zeros(33)
        .u32(0)
        .u64(quint64(total))
        .u64(quint64(done))
        .u8(state)
        .zeros(16)
        .u16(0)
        .u8(fileType)
        .data();
}

/** @brief The body of a 21 notice. */
QByteArray NoticeBody(quint32 type, const QString &content,
                      const QString &from = QString::fromLatin1(kPeerId))
{
    return LeWriter()
        .text(from, 12)
        .text(QString::fromLatin1(kOwnId), 12)
        .text(QStringLiteral("2025-12-14 18:01:00"), 20)
        .u32(type)
        .text(content, 1023)
        .data();
}

class FileChat : public ChatDialog
{
public:
    using ChatDialog::ChatDialog;
    QStringList chosen;
    bool confirmCancel = true;
    int chooserCalls = 0;
    using ChatDialog::dropEvent;

protected:
    QString ChooseSendFile() override
    {
        ++chooserCalls;
        return chosen.isEmpty() ? QString() : chosen.takeFirst();
    }
    bool ConfirmCancelSend() override { return confirmCancel; }
};

} // namespace

class TestChatFiles : public QObject, public Base
{
    Q_OBJECT

private slots:
    void init();
    void cleanup() { TearDown(); }

    void offer_onlineSendsOperationOneWithTheRowsFields();
    void offer_offlineRowWaitsThenGoesAsOperationFourteen();
    void offer_sameNameTwiceShowsTheDuplicatePrompt();
    void offer_unusablePathsShowTheSizePrompt_data();
    void offer_unusablePathsShowTheSizePrompt();
    void offer_ownOfflineSendsNothing();
    void drop_fourFilesAreRefusedThreeGo();
    void answers_followTheTable_data();
    void answers_followTheTable();
    void answers_echoTheReceivedFields();
    void progress_twoRecordsOfOneFileLeaveTheNewer();
    void progress_cancelledNameDropsItsRecordOnce();
    void progress_sendingStatesEndTheRow_data();
    void progress_sendingStatesEndTheRow();
    void progress_stateSevenOffersTheFileOffline();
    void progress_receivingStatesShowTheirTexts_data();
    void progress_receivingStatesShowTheirTexts();
    void received_finishedFileIsMovedWithBothLinks();
    void received_peerNamesThatAreNoPlainNameAreRefused_data();
    void received_peerNamesThatAreNoPlainNameAreRefused();
    void received_senderCancelBeforeAcceptEndsTheRow();
    void received_secondOfferOfANameLeavesTheFirstRowAlone();
    void move_givesFreeNames_data();
    void move_givesFreeNames();
    void move_saveAsOverwrites();
    void received_saveAsThroughTheRowOverwritesTheChosenFile();
    void received_pictureRecordMakesItsThumbnail();
    void offline_fourPartNoticeKeepsTheMd5AndAddsARow();
    void offline_pictureIsFetchedAtOnce_data();
    void offline_pictureIsFetchedAtOnce();
    void offline_acceptWithoutMd5SendsNothing();
    void offline_noticesOfThreeAndFourParts_data();
    void offline_noticesOfThreeAndFourParts();
    void count_refuseAndCancelEndTheRowsAndTheCountStaysAtZero();

private:
    std::unique_ptr<FileChat> Chat(int peerStatus = 0)
    {
        Friend peer;
        FillPeer(peer, QString::fromLatin1(kPeerId), QStringLiteral("李小红"));
        peer.getBascInfo()->SetStatus(peerStatus);
        auto chat = std::make_unique<FileChat>(&peer, nullptr, 0);
        chat->SetTiming(Fast());
        chat->show();
        return chat;
    }
    QString MakeFile(const QString &name, int size)
    {
        const QString path = m_dir->filePath(QStringLiteral("send/") + name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(QByteArray(size, 'x'));
        return path;
    }
    QString RecvFolder() const { return m_dir->filePath(QStringLiteral("RecvFiles")); }
    QList<QByteArray> RequestsOf(quint32 operation) const
    {
        QList<QByteArray> out;
        for (const QByteArray &r : FileRequests())
            if (U32At(r, kOp) == operation)
                out << r;
        return out;
    }
    /** @brief Whether the view shows @p text (HTML folds runs of blanks). */
    static bool Shows(FileChat &chat, const QString &text)
    {
        return chat.ViewText().simplified().contains(text.simplified());
    }
    /** @brief A receiving row for @p name offered peer to peer. */
    void Offer(FileChat &chat, const QString &name, qint64 size = 1234)
    {
        chat.HandleFileRequestMsg(RequestBody(1, name, 0, size));
    }
};

void TestChatFiles::init()
{
    SetUp();
    ChatDialog::SetFileSendCountForTest(0);
    m_config->SetSaveFilePath(RecvFolder());
    m_config->SetSaveAsFilePath(QString());
    QVERIFY(m_config->WriteConfig());
    QDir().mkpath(RecvFolder());
}

void TestChatFiles::offer_onlineSendsOperationOneWithTheRowsFields()
{
    auto chat = Chat(0);
    const QString path = MakeFile(QStringLiteral("report.txt"), 300);
    chat->chosen << path;
    chat->actSendFile();
    const QList<QByteArray> requests = FileRequests();
    QCOMPARE(requests.size(), 1);
    const QByteArray r = requests.first();
    QCOMPARE(r.size(), 634);
    QCOMPARE(U32At(r, kOp), 1u);
    QCOMPARE(Text(r, kDstId, 12), QByteArray(kPeerId));
    QCOMPARE(Text(r, kFileName, 256), path.toUtf8());
    QCOMPARE(Text(r, kFilePath, 256), path.toUtf8());
    QCOMPARE(Text(r, kSendTime, 20), ChatDialog::GetServerTimeText().toUtf8());
    QCOMPARE(U32At(r, kSizeLow), 300u);
    QCOMPARE(U32At(r, kSizeHigh), 0u);
    QCOMPARE(quint8(r.at(kFileType)), quint8(0));
    QVERIFY(chat->Transfers()->isFileExist(QStringLiteral("report.txt")));
    QCOMPARE(ChatDialog::FileSendCount(), 1);
}

void TestChatFiles::offer_offlineRowWaitsThenGoesAsOperationFourteen()
{
    auto chat = Chat(2);
    chat->chosen << MakeFile(QStringLiteral("later.bin"), 20);
    chat->actSendFile();
    QVERIFY(FileRequests().isEmpty());
    FileTransferControl *row = chat->Transfers()->FindRow(QStringLiteral("later.bin"));
    QVERIFY(row);
    QCOMPARE(row->SendButton()->text(), QStringLiteral(" 发送离线文件 "));
    row->SendButton()->click();
    QCOMPARE(RequestsOf(14).size(), 1);
    QCOMPARE(U32At(RequestsOf(14).first(), kSizeLow), 20u);
}

void TestChatFiles::offer_sameNameTwiceShowsTheDuplicatePrompt()
{
    auto chat = Chat(2);
    const QString path = MakeFile(QStringLiteral("twice.txt"), 5);
    chat->chosen << path << path;
    chat->actSendFile();
    QCOMPARE(ChatDialog::FileSendCount(), 1);
    chat->actSendFile();
    QCOMPARE(chat->PromptText(), QStringLiteral("文件正在发送，不能重复发送"));
    QCOMPARE(chat->Transfers()->getTransferCount(), 1);
    QCOMPARE(ChatDialog::FileSendCount(), 1);
}

void TestChatFiles::offer_unusablePathsShowTheSizePrompt_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing") << "missing";
    QTest::newRow("folder") << "folder";
    QTest::newRow("empty file") << "empty";
}

void TestChatFiles::offer_unusablePathsShowTheSizePrompt()
{
    QFETCH(QString, kind);
    auto chat = Chat(0);
    QString path = m_dir->filePath(QStringLiteral("nothing-here.txt"));
    if (kind == QLatin1String("folder")) {
        path = m_dir->filePath(QStringLiteral("afolder"));
        QDir().mkpath(path);
    } else if (kind == QLatin1String("empty")) {
        path = MakeFile(QStringLiteral("empty.txt"), 0);
    }
    CapturedLog::Scope log;
    chat->chosen << path;
    chat->actSendFile();
    QCOMPARE(chat->PromptText(), QStringLiteral("文件大小不能为0"));
    QVERIFY(log.Contains(QStringLiteral("file is not exist  or  is folder")));
    QVERIFY(FileRequests().isEmpty());
    QCOMPARE(chat->Transfers()->getTransferCount(), 0);
    QCOMPARE(ChatDialog::FileSendCount(), 0);
}

void TestChatFiles::offer_ownOfflineSendsNothing()
{
    m_config->GetUserBascInfo()->SetStatus(2);
    auto chat = Chat(0);
    chat->chosen << MakeFile(QStringLiteral("a.txt"), 3);
    chat->actSendFile();
    chat->actSendOffFile();
    QCOMPARE(chat->PromptText(), QStringLiteral("您处于离线状态，请上线后再发送文件!"));
    QCOMPARE(chat->chooserCalls, 0);
    QVERIFY(FileRequests().isEmpty());
}

void TestChatFiles::drop_fourFilesAreRefusedThreeGo()
{
    auto chat = Chat(0);
    QList<QUrl> four;
    for (int i = 0; i < 4; ++i)
        four << QUrl::fromLocalFile(MakeFile(QStringLiteral("d%1.txt").arg(i), 10 + i));
    QMimeData data;
    data.setUrls(four);
    QDropEvent refused(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    chat->dropEvent(&refused);
    QCOMPARE(chat->PromptText(), QStringLiteral("您传送的文件个数已达到最大限度！"));
    QVERIFY(FileRequests().isEmpty());
    QCOMPARE(ChatDialog::FileSendCount(), 0);

    data.setUrls(four.mid(0, 3));
    QDropEvent accepted(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    chat->dropEvent(&accepted);
    const QList<QByteArray> sent = RequestsOf(1);
    QCOMPARE(sent.size(), 3);
    // In the order dropped.
    for (int i = 0; i < 3; ++i)
        QVERIFY(Text(sent.at(i), kFileName, 256).endsWith(QStringLiteral("d%1.txt").arg(i).toUtf8()));
    QCOMPARE(ChatDialog::FileSendCount(), 3);
}

void TestChatFiles::answers_followTheTable_data()
{
    QTest::addColumn<int>("message");
    QTest::addColumn<int>("operation");
    QTest::addColumn<int>("packCount");
    QTest::addColumn<int>("answer"); // -1: none
    QTest::newRow("28 op 1 peer to peer") << 28 << 1 << 0 << -1;
    QTest::newRow("28 op 1 pack 1") << 28 << 1 << 1 << 0;
    QTest::newRow("28 op 1 pack 2") << 28 << 1 << 2 << 0;
    QTest::newRow("28 op 6") << 28 << 6 << 0 << 7;
    QTest::newRow("28 op 9") << 28 << 9 << 0 << 9;
    QTest::newRow("28 op 10") << 28 << 10 << 0 << 10;
    QTest::newRow("28 op 11") << 28 << 11 << 0 << 11;
    QTest::newRow("28 other") << 28 << 40 << 0 << 0;
    QTest::newRow("29 op 2") << 29 << 2 << 0 << 4;
    QTest::newRow("29 op 3") << 29 << 3 << 0 << 6;
    QTest::newRow("29 op 7") << 29 << 7 << 0 << 6;
    QTest::newRow("29 op 8") << 29 << 8 << 0 << 6;
    QTest::newRow("29 op 10") << 29 << 10 << 0 << 10;
    QTest::newRow("29 op 11") << 29 << 11 << 0 << 11;
    QTest::newRow("29 other") << 29 << 5 << 0 << -1;
}

void TestChatFiles::answers_followTheTable()
{
    QFETCH(int, message);
    QFETCH(int, operation);
    QFETCH(int, packCount);
    QFETCH(int, answer);
    auto chat = Chat(0);
    CapturedLog::Scope log;
    const QByteArray body = RequestBody(quint8(operation), QStringLiteral("x.txt"), quint32(packCount));
    if (message == 28) {
        chat->HandleFileRequestMsg(body);
    } else {
        const bool handled = chat->HanleFileSendMsg(body);
        QCOMPARE(handled, answer >= 0);
    }
    const QList<QByteArray> requests = FileRequests();
    if (answer < 0) {
        QVERIFY(requests.isEmpty());
        if (message == 29)
            QVERIFY(log.Contains(QStringLiteral("default. pBodyData->ucOperType error:")));
        else
            QVERIFY(chat->Transfers()->isFileExist(QStringLiteral("x.txt")));
        return;
    }
    QCOMPARE(requests.size(), 1);
    QCOMPARE(U32At(requests.first(), kOp), quint32(answer));
}

void TestChatFiles::answers_echoTheReceivedFields()
{
    auto chat = Chat(0);
    chat->HandleFileRequestMsg(RequestBody(6, QStringLiteral("echo.dat"), 9, (qint64(3) << 32) | 5,
                                           QStringLiteral("2025-12-14 19:00:00")));
    QCOMPARE(FileRequests().size(), 1);
    const QByteArray r = FileRequests().first();
    QCOMPARE(U32At(r, kOp), 7u);
    QCOMPARE(Text(r, kDstId, 12), QByteArray(kPeerId));
    QCOMPARE(Text(r, kSendTime, 20), QByteArray("2025-12-14 19:00:00"));
    QCOMPARE(Text(r, kFileName, 256), QByteArray("echo.dat"));
    QCOMPARE(U32At(r, kSizeLow), 5u);
    QCOMPARE(U32At(r, kSizeHigh), 3u);
    QCOMPARE(U32At(r, kTransLow), 77u);
    QCOMPARE(Text(r, kExtra, 16), QByteArray("extra-text"));
    QCOMPARE(LeReader(r, kUsExtra).u16(), quint16(0xBEEF));
    QCOMPARE(U32At(r, kPackCount), 9u);
    QCOMPARE(quint8(r.at(kFileType)), quint8(0));
    QCOMPARE(Text(r, kFilePath, 256), QByteArray());
    QCOMPARE(Text(r, kMd5, 33), QByteArray());
}

void TestChatFiles::progress_twoRecordsOfOneFileLeaveTheNewer()
{
    auto chat = Chat(0);
    chat->MergeProgressRecords({Record(2, QStringLiteral("a.bin"), 11, 10),
                                Record(2, QStringLiteral("b.bin"), 11),
                                Record(2, QStringLiteral("a.bin"), 11, 60)});
    const QList<QByteArray> pending = chat->PendingProgress();
    QCOMPARE(pending.size(), 2);
    QCOMPARE(Text(pending.at(0), 25, 256), QByteArray("a.bin"));
    QCOMPARE(LeReader(pending.at(0), 602).u64(), quint64(60));
    QCOMPARE(Text(pending.at(1), 25, 256), QByteArray("b.bin"));
}

void TestChatFiles::progress_cancelledNameDropsItsRecordOnce()
{
    auto chat = Chat(0);
    Offer(*chat, QStringLiteral("gone.bin"));
    FileTransferControl *row = chat->Transfers()->FindRow(QStringLiteral("gone.bin"));
    QVERIFY(row);
    row->AgreeButton()->click();
    row->RefuseButton()->click(); // cancel after accepting
    QVERIFY(!chat->Transfers()->isFileExist(QStringLiteral("gone.bin")));
    QVERIFY(Shows(*chat, QStringLiteral(" 取消接收文件: gone.bin")));
    // A record that was on its way is dropped once; the next one is looked at again.
    m_scheduler->DispatchRecvMsg(WINDOW_CHAT_FILE_RECORD, QString::fromLatin1(kPeerId),
                                 Record(2, QStringLiteral("gone.bin"), 11));
    chat->GetFilesInfo();
    QVERIFY(chat->PendingProgress().isEmpty());
    m_scheduler->DispatchRecvMsg(WINDOW_CHAT_FILE_RECORD, QString::fromLatin1(kPeerId),
                                 Record(2, QStringLiteral("gone.bin"), 11));
    chat->GetFilesInfo();
    QCOMPARE(chat->PendingProgress().size(), 1);
}

void TestChatFiles::progress_sendingStatesEndTheRow_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("text");
    QTest::newRow("0 refused") << 0 << "  发送文件: s.txt 失败，对方拒绝接收!";
    QTest::newRow("3 done") << 3 << "  发送文件: s.txt 成功!";
    QTest::newRow("4 failed") << 4 << "  发送文件: s.txt 失败!";
    QTest::newRow("8 busy") << 8 << "  发送文件: s.txt文件正在发送中!";
}

void TestChatFiles::progress_sendingStatesEndTheRow()
{
    QFETCH(int, state);
    QFETCH(QString, text);
    auto chat = Chat(0);
    chat->chosen << MakeFile(QStringLiteral("s.txt"), 9);
    chat->actSendFile();
    chat->Transfers()->setTransferStarted(QStringLiteral("s.txt"), 1);
    QCOMPARE(ChatDialog::FileSendCount(), 1);
    m_scheduler->DispatchRecvMsg(WINDOW_CHAT_FILE_RECORD, QString::fromLatin1(kPeerId),
                                 Record(1, QStringLiteral("s.txt"), quint8(state)));
    chat->GetFilesInfo();
    QVERIFY(!chat->Transfers()->isFileExist(QStringLiteral("s.txt")));
    QVERIFY2(Shows(*chat, text), qPrintable(chat->ViewText()));
    QCOMPARE(ChatDialog::FileSendCount(), 0);
    QVERIFY(m_db->Flush());
    QList<QStringList> rows;
    m_db->SqlSelect(QStringLiteral("SELECT content FROM ChatHistory"), rows);
    QCOMPARE(rows.size(), 1);
    QVERIFY(rows.first().first().startsWith(QStringLiteral("<body")));
    QVERIFY(rows.first().first().contains(QStringLiteral("发送文件")));
    QVERIFY(!rows.first().first().contains(QStringLiteral("</html>")));
}

void TestChatFiles::progress_stateSevenOffersTheFileOffline()
{
    auto chat = Chat(0);
    const QString path = MakeFile(QStringLiteral("far.txt"), 9);
    chat->chosen << path;
    chat->actSendFile();
    QCOMPARE(RequestsOf(1).size(), 1);
    m_scheduler->DispatchRecvMsg(WINDOW_CHAT_FILE_RECORD, QString::fromLatin1(kPeerId),
                                 Record(1, QStringLiteral("far.txt"), 7, 0, 9, 0, path));
    chat->GetFilesInfo();
    FileTransferControl *row = chat->Transfers()->FindRow(QStringLiteral("far.txt"));
    QVERIFY(row);
    QCOMPARE(row->getOnline(), quint8(0));
    QCOMPARE(row->SendButton()->text(), QStringLiteral(" 发送离线文件 "));
    row->SendButton()->click();
    QCOMPARE(RequestsOf(14).size(), 1);
    QCOMPARE(Text(RequestsOf(14).first(), kFilePath, 256), path.toUtf8());
    QCOMPARE(ChatDialog::FileSendCount(), 1);
}

void TestChatFiles::progress_receivingStatesShowTheirTexts_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("text");
    QTest::newRow("16 sender cancelled") << 16 << false << "  接收文件: r.txt  失败,对方取消发送！";
    QTest::newRow("15 cancelled") << 15 << true << " 取消接收文件: r.txt";
    QTest::newRow("17 refused") << 17 << true << " 拒绝接收文件: r.txt";
}

void TestChatFiles::progress_receivingStatesShowTheirTexts()
{
    QFETCH(int, state);
    QFETCH(bool, accept);
    QFETCH(QString, text);
    auto chat = Chat(0);
    Offer(*chat, QStringLiteral("r.txt"));
    if (accept)
        chat->Transfers()->FindRow(QStringLiteral("r.txt"))->AgreeButton()->click();
    QCOMPARE(ChatDialog::FileSendCount(), 1);
    m_scheduler->DispatchRecvMsg(WINDOW_CHAT_FILE_RECORD, QString::fromLatin1(kPeerId),
                                 Record(2, QStringLiteral("r.txt"), quint8(state)));
    chat->GetFilesInfo();
    QVERIFY2(Shows(*chat, text), qPrintable(chat->ViewText()));
    QVERIFY(!chat->Transfers()->isFileExist(QStringLiteral("r.txt")));
    QCOMPARE(ChatDialog::FileSendCount(), 0);
}

void TestChatFiles::received_finishedFileIsMovedWithBothLinks()
{
    auto chat = Chat(0);
    Offer(*chat, QStringLiteral("done.txt"), 4);
    chat->Transfers()->FindRow(QStringLiteral("done.txt"))->AgreeButton()->click();
    QCOMPARE(RequestsOf(5).size(), 1);
    // Parvane wrote the file into the receive folder; a file of that name is there already.
    QFile arrived(RecvFolder() + QStringLiteral("/done.txt"));
    QVERIFY(arrived.open(QIODevice::WriteOnly));
    arrived.write("data");
    arrived.close();
    const QString saveFolder = m_dir->filePath(QStringLiteral("keep.d"));
    QDir().mkpath(saveFolder);
    QFile taken(saveFolder + QStringLiteral("/done.txt"));
    QVERIFY(taken.open(QIODevice::WriteOnly));
    taken.close();
    m_config->SetSaveAsFilePath(saveFolder);
    QVERIFY(m_config->WriteConfig());
    m_scheduler->DispatchRecvMsg(WINDOW_CHAT_FILE_RECORD, QString::fromLatin1(kPeerId),
                                 Record(2, QStringLiteral("done.txt"), 3, 4, 4));
    chat->GetFilesInfo();
    const QString target = saveFolder + QStringLiteral("/done(1).txt");
    QVERIFY(QFileInfo::exists(target));
    QVERIFY(!QFileInfo::exists(RecvFolder() + QStringLiteral("/done.txt")));
    QVERIFY(Shows(*chat, QStringLiteral("  接收文件: done.txt  成功!")));
    const QString html = chat->ViewHtml();
    QVERIFY2(html.contains(QStringLiteral("file:///%1SEND_FILE").arg(target)), qPrintable(html));
    QVERIFY(html.contains(QStringLiteral("file:///%1OPEN*FILE").arg(target)));
    QVERIFY(html.contains(QStringLiteral("打开所在文件夹")));
}

void TestChatFiles::received_saveAsThroughTheRowOverwritesTheChosenFile()
{
    auto chat = Chat(0);
    Offer(*chat, QStringLiteral("photo.png"), 3);
    // The user saves it as a file that is there already, in a dotted folder.
    const QString folder = m_dir->filePath(QStringLiteral("my.pictures"));
    QDir().mkpath(folder);
    QFile mine(folder + QStringLiteral("/mine.png"));
    QVERIFY(mine.open(QIODevice::WriteOnly));
    mine.write("old picture");
    mine.close();
    FileTransferControl *row = chat->Transfers()->FindRow(QStringLiteral("photo.png"));
    QVERIFY(row);
    QStringList asked;
    row->SetSaveAsChooser([&](const QString &from, const QString &name) {
        asked << from << name;
        return folder + QStringLiteral("/mine.png");
    });
    row->SaveAsButton()->click();
    QCOMPARE(asked.value(1), QStringLiteral("photo.png"));
    QCOMPARE(RequestsOf(5).size(), 1);
    QCOMPARE(
        QSettings(m_config->GetIniPath(), QSettings::IniFormat).value("LOGINUSER/SaveAsFilePath").toString(),
        folder);

    QFile arrived(RecvFolder() + QStringLiteral("/photo.png"));
    QVERIFY(arrived.open(QIODevice::WriteOnly));
    arrived.write("new");
    arrived.close();
    m_scheduler->DispatchRecvMsg(WINDOW_CHAT_FILE_RECORD, QString::fromLatin1(kPeerId),
                                 Record(2, QStringLiteral("photo.png"), 3, 3, 3));
    chat->GetFilesInfo();
    QVERIFY(mine.open(QIODevice::ReadOnly));
    QCOMPARE(mine.readAll(), QByteArray("new"));
    QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/mine(1).png")));
    QVERIFY(!QFileInfo::exists(RecvFolder() + QStringLiteral("/photo.png")));
    QVERIFY(Shows(*chat, QStringLiteral("  接收文件: mine.png  成功!")));
    QVERIFY(chat->ViewHtml().contains(QStringLiteral("file:///%1/mine.pngSEND_FILE").arg(folder)));
    QVERIFY(!chat->Transfers()->isFileExist(QStringLiteral("photo.png")));
}

void TestChatFiles::received_pictureRecordMakesItsThumbnail()
{
    auto chat = Chat(0);
    Offer(*chat, QStringLiteral("keep.txt")); // the file page is there
    // A picture of a chat text arrived in the temp folder, larger than a thumbnail.
    const QString name = QStringLiteral("4f0c-picture.png");
    QImage picture(600, 300, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(m_config->GetClientTempPath() + QLatin1Char('/') + name));
    const QString shown = m_config->GetClientImagePath() + QLatin1Char('/') + name;
    // Still arriving: nothing is made yet.
    m_scheduler->DispatchRecvMsg(WINDOW_CHAT_FILE_RECORD, QString::fromLatin1(kPeerId),
                                 Record(2, name, 11, 10, 100, 1));
    chat->GetFilesInfo();
    QVERIFY(!QFileInfo::exists(shown));
    m_scheduler->DispatchRecvMsg(WINDOW_CHAT_FILE_RECORD, QString::fromLatin1(kPeerId),
                                 Record(2, name, 3, 100, 100, 1));
    chat->GetFilesInfo();
    const QImage thumbnail(shown);
    QVERIFY2(!thumbnail.isNull(), qPrintable(shown));
    QCOMPARE(thumbnail.size(), QSize(128, 64));
    QVERIFY(chat->PendingProgress().isEmpty());
    // A record of a picture that is not there logs and makes nothing.
    m_scheduler->DispatchRecvMsg(WINDOW_CHAT_FILE_RECORD, QString::fromLatin1(kPeerId),
                                 Record(2, QStringLiteral("gone.png"), 3, 100, 100, 1));
    chat->GetFilesInfo();
    QVERIFY(!QFileInfo::exists(m_config->GetClientImagePath() + QStringLiteral("/gone.png")));
}

void TestChatFiles::received_peerNamesThatAreNoPlainNameAreRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("serverRows"); // the file server's offer keeps only the name part of its path
    QTest::newRow("parent") << ".." << 0;
    QTest::newRow("dot") << "." << 0;
    QTest::newRow("up and down") << "../x" << 1;
    QTest::newRow("folder") << "a/b" << 1;
    QTest::newRow("windows folder") << "a\\b" << 1;
}

void TestChatFiles::received_peerNamesThatAreNoPlainNameAreRefused()
{
    QFETCH(QString, name);
    QFETCH(int, serverRows);
    auto chat = Chat(0);
    CapturedLog::Scope log;
    // A peer's offer names a plain file: one that is not is refused whole, not cut to a name.
    Offer(*chat, name);
    QCOMPARE(RequestsOf(10).size(), 1);
    QCOMPARE(Text(RequestsOf(10).first(), kFileName, 256), name.toUtf8());
    QCOMPARE(chat->Transfers()->getTransferCount(), 0);
    QVERIFY(log.Contains(QStringLiteral("an offered file name is refused")));
    // The file-server path: its folder part never reaches a path of ours.
    chat->HandleFileMsgNotice(
        NoticeBody(53, QStringLiteral("2*10*%1*0123456789abcdef0123456789abcdef").arg(name)));
    QCOMPARE(chat->Transfers()->getTransferCount(), serverRows);
}

void TestChatFiles::received_senderCancelBeforeAcceptEndsTheRow()
{
    auto chat = Chat(0);
    Offer(*chat, QStringLiteral("r.txt"));
    QCOMPARE(ChatDialog::FileSendCount(), 1);
    chat->HandleFileRequestMsg(RequestBody(6, QStringLiteral("r.txt")));
    QCOMPARE(RequestsOf(7).size(), 1);
    QVERIFY(!chat->Transfers()->isFileExist(QStringLiteral("r.txt")));
    QCOMPARE(ChatDialog::FileSendCount(), 0);
    QVERIFY2(Shows(*chat, QStringLiteral("  接收文件: r.txt  失败,对方取消发送！")),
             qPrintable(chat->ViewText()));
    // Only a receiving row ends so: a file of the same name this user sends stays.
    chat->chosen << MakeFile(QStringLiteral("mine.txt"), 5);
    chat->actSendFile();
    chat->HandleFileRequestMsg(RequestBody(6, QStringLiteral("mine.txt")));
    QVERIFY(chat->Transfers()->isFileExist(QStringLiteral("mine.txt")));
    QCOMPARE(ChatDialog::FileSendCount(), 1);
}

void TestChatFiles::received_secondOfferOfANameLeavesTheFirstRowAlone()
{
    auto chat = Chat(0);
    const QString md5 = QStringLiteral("0123456789abcdef0123456789abcdef");
    chat->HandleFileMsgNotice(NoticeBody(53, QStringLiteral("2*4096*same.bin*") + md5));
    FileTransferControl *first = chat->Transfers()->FindRow(QStringLiteral("same.bin"));
    QVERIFY(first);
    CapturedLog::Scope log;
    // Rows are found by name: a second row of it would take the first one's records.
    Offer(*chat, QStringLiteral("same.bin"), 999);
    chat->HandleFileMsgNotice(
        NoticeBody(53, QStringLiteral("2*77*same.bin*ffffffffffffffffffffffffffffffff")));
    QCOMPARE(chat->Transfers()->getTransferCount(), 1);
    QCOMPARE(chat->Transfers()->FindRow(QStringLiteral("same.bin")), first);
    QCOMPARE(first->getFileSize(), qint64(4096));
    QCOMPARE(ChatDialog::FileSendCount(), 1);
    QCOMPARE(CapturedLog::Text().count(QStringLiteral("a second offer of same.bin")), 2);
    QVERIFY(FileRequests().isEmpty());
    // The first offer keeps its own check.
    first->AgreeButton()->click();
    QCOMPARE(RequestsOf(15).size(), 1);
    QCOMPARE(Text(RequestsOf(15).first(), kMd5, 33), md5.toUtf8());
}

void TestChatFiles::move_givesFreeNames_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("expected");
    QTest::newRow("free") << "in"
                          << "a.txt" << QStringList{} << "a.txt";
    QTest::newRow("taken") << "in"
                           << "a.txt" << QStringList{"a.txt"} << "a(1).txt";
    QTest::newRow("taken twice") << "in"
                                 << "a.txt" << QStringList{"a.txt", "a(1).txt"} << "a(2).txt";
    QTest::newRow("no extension") << "in"
                                  << "report" << QStringList{"report"} << "report(1)";
    QTest::newRow("dotted folder") << "a.b"
                                   << "report" << QStringList{"report"} << "report(1)";
}

void TestChatFiles::move_givesFreeNames()
{
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QFETCH(QStringList, existing);
    QFETCH(QString, expected);
    const QString dir = m_dir->filePath(folder);
    QDir().mkpath(dir);
    for (const QString &e : existing) {
        QFile f(dir + QLatin1Char('/') + e);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    const QString source = MakeFile(QStringLiteral("incoming"), 3);
    QString target = dir + QLatin1Char('/') + name;
    QVERIFY(ChatDialog::MoveReceivedFile(target, source, false));
    QCOMPARE(target, dir + QLatin1Char('/') + expected);
    QFile moved(target);
    QVERIFY(moved.open(QIODevice::ReadOnly));
    QCOMPARE(moved.readAll(), QByteArray("xxx"));
    QVERIFY(!QFileInfo::exists(source));
}

void TestChatFiles::move_saveAsOverwrites()
{
    const QString dir = m_dir->filePath(QStringLiteral("over"));
    QDir().mkpath(dir);
    QFile old(dir + QStringLiteral("/a.txt"));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    QString target = dir + QStringLiteral("/a.txt");
    QVERIFY(ChatDialog::MoveReceivedFile(target, MakeFile(QStringLiteral("new"), 5), true));
    QCOMPARE(target, dir + QStringLiteral("/a.txt"));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("xxxxx"));
    QVERIFY(!QFileInfo::exists(dir + QStringLiteral("/a(1).txt")));
    // A missing source fails; empty or equal paths count as done.
    QString missing = target;
    QVERIFY(!ChatDialog::MoveReceivedFile(missing, m_dir->filePath(QStringLiteral("none")), false));
    QString same = target;
    QVERIFY(ChatDialog::MoveReceivedFile(same, target, false));
}

void TestChatFiles::offline_fourPartNoticeKeepsTheMd5AndAddsARow()
{
    auto chat = Chat(2);
    const QString md5 = QStringLiteral("0123456789abcdef0123456789abcdef");
    chat->HandleFileMsgNotice(NoticeBody(53, QStringLiteral("2*4096*/srv/store/off.zip*") + md5));
    QCOMPARE(chat->OfflineMd5(QStringLiteral("off.zip")), md5);
    FileTransferControl *row = chat->Transfers()->FindRow(QStringLiteral("off.zip"));
    QVERIFY(row);
    QCOMPARE(row->getOnline(), quint8(0));
    QVERIFY(FileRequests().isEmpty());
    row->AgreeButton()->click();
    QCOMPARE(RequestsOf(15).size(), 1);
    const QByteArray r = RequestsOf(15).first();
    QCOMPARE(Text(r, kMd5, 33), md5.toUtf8());
    QCOMPARE(Text(r, kFileName, 256), QByteArray("off.zip"));
    QCOMPARE(U32At(r, kSizeLow), 4096u);
}

void TestChatFiles::offline_pictureIsFetchedAtOnce_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("0") << 0;
    QTest::newRow("1") << 1;
}

void TestChatFiles::offline_pictureIsFetchedAtOnce()
{
    QFETCH(int, kind);
    auto chat = Chat(2);
    chat->HandleFileMsgNotice(
        NoticeBody(53, QStringLiteral("%1*77*pic.png*ffffffffffffffffffffffffffffffff").arg(kind)));
    QCOMPARE(RequestsOf(15).size(), 1);
    const QByteArray r = RequestsOf(15).first();
    QCOMPARE(quint8(r.at(kFileType)), quint8(1));
    QCOMPARE(Text(r, kSendTime, 20), QByteArray("2025-12-14 18:01:00"));
    QCOMPARE(Text(r, kFileName, 256), QByteArray("pic.png"));
    QCOMPARE(Text(r, kMd5, 33), QByteArray("ffffffffffffffffffffffffffffffff"));
    QCOMPARE(chat->Transfers()->getTransferCount(), 0);
}

void TestChatFiles::offline_acceptWithoutMd5SendsNothing()
{
    auto chat = Chat(2);
    chat->HandleFileMsgNotice(NoticeBody(53, QStringLiteral("2*10*nomd5.txt*abc")));
    FileTransferControl *row = chat->Transfers()->FindRow(QStringLiteral("nomd5.txt"));
    QVERIFY(row);
    row->AgreeButton()->click(); // takes the MD5 out
    QCOMPARE(RequestsOf(15).size(), 1);
    // A second offer of the same file whose MD5 never came again.
    chat->Transfers()->removeTransferFile(QStringLiteral("nomd5.txt"));
    chat->Transfers()->addTransferFile(2, QStringLiteral("nomd5.txt"), 10, QString(), QString(), false, 0);
    CapturedLog::Scope log;
    chat->Transfers()->FindRow(QStringLiteral("nomd5.txt"))->AgreeButton()->click();
    QVERIFY(log.Contains(QStringLiteral("Send offline file failed and md5 is empty!")));
    QCOMPARE(RequestsOf(15).size(), 1);
}

void TestChatFiles::offline_noticesOfThreeAndFourParts_data()
{
    QTest::addColumn<QString>("tail");
    QTest::newRow("three parts") << "";
    QTest::newRow("four parts") << "*0123456789abcdef0123456789abcdef";
}

void TestChatFiles::offline_noticesOfThreeAndFourParts()
{
    QFETCH(QString, tail);
    auto chat = Chat(0);
    Offer(*chat, QStringLiteral("n.txt"));
    // Kind 0 from the peer leaves the row; kind 2 ends it; the own echo does nothing.
    chat->HandleFileMsgNotice(NoticeBody(52, QStringLiteral("0*10*C:/x/n.txt") + tail));
    QVERIFY(chat->Transfers()->isFileExist(QStringLiteral("n.txt")));
    chat->HandleFileMsgNotice(
        NoticeBody(52, QStringLiteral("2*10*C:/x/n.txt") + tail, QString::fromLatin1(kOwnId)));
    QVERIFY(chat->Transfers()->isFileExist(QStringLiteral("n.txt")));
    chat->HandleFileMsgNotice(NoticeBody(52, QStringLiteral("2*10*/home/b/n.txt") + tail));
    QVERIFY(!chat->Transfers()->isFileExist(QStringLiteral("n.txt")));
    QCOMPARE(ChatDialog::FileSendCount(), 0);
    // A 53 needs its MD5.
    CapturedLog::Scope log;
    chat->HandleFileMsgNotice(NoticeBody(53, QStringLiteral("2*10*m.txt") + tail));
    QCOMPARE(chat->Transfers()->isFileExist(QStringLiteral("m.txt")), !tail.isEmpty());
    if (tail.isEmpty())
        QVERIFY(log.Contains(QStringLiteral("without its MD5 dropped")));
}

void TestChatFiles::count_refuseAndCancelEndTheRowsAndTheCountStaysAtZero()
{
    auto chat = Chat(0);
    Offer(*chat, QStringLiteral("no.txt"));
    chat->chosen << MakeFile(QStringLiteral("mine.txt"), 4);
    chat->actSendFile();
    QCOMPARE(ChatDialog::FileSendCount(), 2);
    chat->Transfers()->FindRow(QStringLiteral("no.txt"))->RefuseButton()->click();
    QCOMPARE(RequestsOf(10).size(), 1);
    QVERIFY(Shows(*chat, QStringLiteral(" 拒绝接收文件: no.txt")));
    chat->confirmCancel = false;
    chat->Transfers()->FindRow(QStringLiteral("mine.txt"))->CancelButton()->click();
    QCOMPARE(RequestsOf(9).size(), 0);
    chat->confirmCancel = true;
    chat->Transfers()->FindRow(QStringLiteral("mine.txt"))->CancelButton()->click();
    QCOMPARE(RequestsOf(9).size(), 1);
    QVERIFY(Shows(*chat, QStringLiteral(" 取消发送文件：mine.txt")));
    QCOMPARE(chat->Transfers()->getTransferCount(), 0);
    QCOMPARE(ChatDialog::FileSendCount(), 0);
    // A late end of a row that is gone never takes the count below zero.
    chat->HandleFileMsgNotice(NoticeBody(52, QStringLiteral("2*10*mine.txt")));
    QCOMPARE(ChatDialog::FileSendCount(), 0);
}

QTEST_MAIN(TestChatFiles)
#include "tst_chatfiles.moc"
