// The chat window's file offers: offering files (menu, drop, pasted URLs),
// the rows' buttons, Parvane's requests and replies (28, 29), the common
// notices of the file server (21 types 52 and 53), the progress records of
// code 10, the finish notices and moving a received file into place.

#include "chatdialog.h"

#include "chatshistory.h"
#include "filetransfer.h"

#include "BaseClass/bytereader.h"
#include "BaseClass/dialogstartfolder.h"
#include "WidgetKit/chatfolders.h"
#include "WidgetKit/chattextconvert.h"
#include "WidgetKit/noticedialog.h"
#include "WidgetKit/textgif.h"
#include "WidgetKit/widgethelpers.h"
#include "core/cbuildmessage.h"
#include "core/dbsqlitelogin.h"
#include "core/imchatsch.h"
#include "core/loginuserconfig.h"
#include "core/mailboxkey.h"
#include "mainwindow/mainwindow.h"

#include <QDebug>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMimeData>
#include <QMutexLocker>
#include <QStandardPaths>

namespace {

constexpr int kHeadBytes = 28;
constexpr int kStatusOffline = 2;
constexpr int kMaxDroppedFiles = 3;

// Body of messages 28 and 29.
constexpr int kRequestBodyBytes = 595;
constexpr int kReqPeerId = 12;
constexpr int kReqFileName = 24;
constexpr int kReqSendTime = 536;
constexpr int kReqSizeLow = 556;
constexpr int kReqSizeHigh = 560;
constexpr int kReqTransLow = 564;
constexpr int kReqOperation = 572;
constexpr int kReqPackCount = 573;
constexpr int kReqExtra = 577;
constexpr int kReqUsExtra = 593;

// The 630-byte progress record of code 10.
constexpr int kRecordBytes = 630;
constexpr int kRecDirection = 0;
constexpr int kRecFileName = 25;
constexpr int kRecFilePath = 281;
constexpr int kRecSendTime = 537;
constexpr int kRecFileSize = 594;
constexpr int kRecTransSize = 602;
constexpr int kRecState = 610;
constexpr int kRecFileType = 629;

// Body of message 21.
constexpr int kNoticeFixedBytes = 48;
constexpr int kNoticeSender = 0;
constexpr int kNoticeTime = 24;
constexpr int kNoticeType = 44;
constexpr int kNoticeContent = 48;
constexpr int kNoticeContentSize = 1023;

const char *const kNoticeTextColour = "#5e5e5e";
const char *const kTimeColour = "#c5c5c5";
const char *const kOwnColour = "#61b501";

int g_fileSendCount = 0;

QString FileNamePart(const QString &path)
{
    const int cut = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return cut >= 0 ? path.mid(cut + 1) : path;
}

QByteArray Local8(const QString &text)
{
    return text.toUtf8();
}

} // namespace

// ---- Count of file sends -----------------------------------------------------------------

int ChatDialog::FileSendCount()
{
    return g_fileSendCount;
}

void ChatDialog::SetFileSendCountForTest(int count)
{
    g_fileSendCount = count;
}

void ChatDialog::FileRowEnded(const QString &fileName)
{
    if (FileTransfer *transfers = m_history ? m_history->GetFileTransfer() : nullptr)
        transfers->removeTransferFile(fileName);
    EndFileSends(1);
}

void ChatDialog::EndFileSends(int rows)
{
    // Every end lowers the count once; it never goes below nothing running.
    g_fileSendCount = qMax(0, g_fileSendCount - qMax(0, rows));
}

// ---- Offering -------------------------------------------------------------------------------

FileTransfer *ChatDialog::Transfers()
{
    if (!m_history) {
        m_history = new ChatsHistory(m_mainWindow.data(), this);
        m_body->addWidget(m_history);
        connect(m_history, &ChatsHistory::CloseHisDlg, this, &ChatDialog::onbtnChatHistoryClicked);
        connect(m_history, &ChatsHistory::CloseTranDlg, this, &ChatDialog::onbtnFileTransferCancelClicked);
    }
    FileTransfer *transfers = m_history->GetFileTransfer();
    if (transfers && !transfers->property("zqChatConnected").toBool()) {
        transfers->setProperty("zqChatConnected", true);
        connect(transfers, &FileTransfer::Send, this, &ChatDialog::fileSend);
        connect(transfers, &FileTransfer::Agree, this, &ChatDialog::fileAgree);
        connect(transfers, &FileTransfer::Refuse, this, &ChatDialog::fileRefuse);
        connect(transfers, &FileTransfer::Cancel, this, &ChatDialog::fileCancel);
        connect(transfers, &FileTransfer::hideRight, this, &ChatDialog::hideRightExUI);
    }
    return transfers;
}

qint64 ChatDialog::getFileLength(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        qWarning().noquote() << QStringLiteral("发送的文件不存在") << path;
        return -2;
    }
    if (info.isDir()) {
        qWarning().noquote() << QStringLiteral("暂不支持文件夹发送") << path;
        return -1;
    }
    return info.size();
}

void ChatDialog::ShowFilePage()
{
    if (!m_history)
        return;
    m_rightColumn->hide();
    m_body->setContentsMargins(0, 0, 0, 0);
    m_history->ShowFileTransferPage();
    m_history->AdjustOwnerWidth(this, m_maximized);
}

bool ChatDialog::AddFileRow(unsigned char type, const QString &fileName, qint64 size, const QString &path,
                            const QString &time, bool online, int sendMode)
{
    FileTransfer *transfers = Transfers();
    if (!transfers)
        return false;
    if (!m_history->IsFileTransferPageShown())
        ShowFilePage();
    // Counted first: a row that starts at once may end before this returns.
    ++g_fileSendCount;
    const bool added = transfers->addTransferFile(type, fileName, size, path, time, online, sendMode);
    if (!added)
        EndFileSends(1);
    return added;
}

void ChatDialog::sendTranferFile(const QString &path, int online, int sendMode)
{
    FileTransfer *transfers = Transfers();
    if (!transfers)
        return;
    const QString name = QFileInfo(path).fileName();
    if (transfers->isFileExist(name)) {
        ShowPrompt(QStringLiteral("文件正在发送，不能重复发送"), 2000);
        return;
    }
    const qint64 size = getFileLength(path);
    if (size <= 0) {
        qWarning() << "file is not exist  or  is folder";
        ShowPrompt(QStringLiteral("文件大小不能为0"), 2000);
        return;
    }
    ShowFilePage();
    m_lastSendOk = false;
    AddFileRow(1, name, size, QFileInfo(path).absoluteFilePath(), GetServerTimeText(), online != 0, sendMode);
}

QString ChatDialog::ChooseSendFile()
{
    return QFileDialog::getOpenFileName(this, QString(),
                                        DialogStartFolder::Of(QStandardPaths::DocumentsLocation));
}

QString ChatDialog::PickFileToSend()
{
    if (OwnStatus() == kStatusOffline) {
        ShowPrompt(QStringLiteral("您处于离线状态，请上线后再发送文件!"), 2000);
        return QString();
    }
    return ChooseSendFile();
}

void ChatDialog::actSendFile()
{
    const QString path = PickFileToSend();
    if (path.isEmpty())
        return;
    m_peerOnlineForFiles = m_peer.GetStatus() == 0;
    sendTranferFile(path, m_peerOnlineForFiles ? 1 : 0, 2);
    activateWindow();
    m_input->FocusInput();
}

void ChatDialog::actSendOffFile()
{
    const QString path = PickFileToSend();
    if (path.isEmpty())
        return;
    sendTranferFile(path, 0, 3);
    activateWindow();
    m_input->FocusInput();
}

void ChatDialog::dragEnterEvent(QDragEnterEvent *event)
{
    const QMimeData *dropped = event->mimeData();
    if (!dropped || !dropped->hasFormat(QStringLiteral("text/uri-list")))
        return;
    for (const QUrl &url : dropped->urls()) {
        const QString path = url.toLocalFile().trimmed();
        if (!path.isEmpty() && !QFileInfo(path).isFile())
            return;
    }
    event->acceptProposedAction();
}

void ChatDialog::dropEvent(QDropEvent *event)
{
    if (event->mimeData())
        DropFiles(event->mimeData()->urls());
    event->acceptProposedAction();
}

void ChatDialog::DropFiles(const QList<QUrl> &urls)
{
    if (OwnStatus() == kStatusOffline) {
        ShowPrompt(QStringLiteral("您处于离线状态，请上线后再发送文件!"), 2000);
        return;
    }
    const int n = urls.size();
    if (n > kMaxDroppedFiles || g_fileSendCount + n > kMaxDroppedFiles) {
        qWarning() << "It is the MAX Count transfer file";
        ShowPrompt(QStringLiteral("您传送的文件个数已达到最大限度！"), 1000);
        m_input->FocusInput();
        return;
    }
    m_peerOnlineForFiles = m_peer.GetStatus() == 0;
    // One after the other, in order; each offer is complete when it returns.
    for (const QUrl &url : urls) {
        const QString path = url.toLocalFile().trimmed();
        if (!path.isEmpty())
            sendTranferFile(path, m_peerOnlineForFiles ? 1 : 0, 0);
    }
}

void ChatDialog::onbtnFileTransferCancelClicked()
{
    FileTransfer *transfers = m_history ? m_history->GetFileTransfer() : nullptr;
    if (transfers && transfers->getTransferCount() > 0) {
        ShowSystemNotice(QStringLiteral("请先取消正在传输的文件！"));
        return;
    }
    if (m_history && m_history->HideFileTransferPage())
        m_history->AdjustOwnerWidth(this, m_maximized);
}

void ChatDialog::hideRightExUI()
{
    if (!m_history)
        return;
    m_history->HideFileTransferPage();
    m_history->AdjustOwnerWidth(this, m_maximized);
    if (!m_history->IsAnyPageShown()) {
        m_body->setContentsMargins(1, 0, 0, 0);
        m_rightColumn->show();
    }
}

// ---- Row buttons ------------------------------------------------------------------------------

void ChatDialog::fileSend(FileTransferControl *row)
{
    if (!row)
        return;
    const qint64 size = row->getFileSize();
    const QByteArray path = Local8(row->getFilePath());
    CBuildMessage::BuildFileTransRequest(row->getOnline() == 1 ? 1 : 14, Local8(PeerId()).constData(),
                                         Local8(row->getSendTime()).constData(), path.constData(),
                                         quint32(quint64(size) & 0xFFFFFFFFu), quint32(quint64(size) >> 32),
                                         0, nullptr, 0, 0, 0, path.constData(), nullptr);
}

void ChatDialog::fileAgree(FileTransferControl *row)
{
    if (!row)
        return;
    const QString name = row->getFileName();
    SaveRecvFileInfo(name, row->getSaveAsName(), row->getSavedAs() != 0);
    if (FileTransfer *transfers = m_history ? m_history->GetFileTransfer() : nullptr)
        transfers->setTransferStarted(name, 1);
    const qint64 size = row->getFileSize();
    const QByteArray bytes = Local8(name);
    const quint32 low = quint32(quint64(size) & 0xFFFFFFFFu);
    const quint32 high = quint32(quint64(size) >> 32);
    if (row->getOnline() == 1) {
        CBuildMessage::BuildFileTransRequest(5, Local8(PeerId()).constData(),
                                             Local8(row->getSendTime()).constData(), bytes.constData(), low,
                                             high, 0, nullptr, 0, 0, 0, bytes.constData(), nullptr);
        return;
    }
    QString md5;
    {
        QMutexLocker lock(&m_md5Lock);
        md5 = m_offlineMd5.take(name);
    }
    if (md5.isEmpty()) {
        qWarning() << "Send offline file failed and md5 is empty!";
        return;
    }
    CBuildMessage::BuildFileTransRequest(15, Local8(PeerId()).constData(),
                                         Local8(row->getSendTime()).constData(), bytes.constData(), low, high,
                                         0, nullptr, 0, 0, 0, bytes.constData(), Local8(md5).constData());
}

void ChatDialog::fileRefuse(FileTransferControl *row)
{
    if (!row)
        return;
    const QString name = row->getFileName();
    {
        QMutexLocker lock(&m_md5Lock);
        m_offlineMd5.remove(name);
    }
    FileTransfer *transfers = m_history ? m_history->GetFileTransfer() : nullptr;
    if (!transfers)
        return;
    {
        QMutexLocker lock(&m_progressLock);
        m_cancelledNames << name;
    }
    showTransferFinishState(2, name, transfers->getTransferStarted(name) == 1 ? 15 : 17);
    const QByteArray bytes = Local8(name);
    CBuildMessage::BuildFileTransRequest(10, Local8(PeerId()).constData(), nullptr, bytes.constData(), 0, 0,
                                         0, nullptr, 0, 0, 0, nullptr, nullptr);
    if (g_IMChatSch)
        g_IMChatSch->DeleteFileTransRecvMessage(WINDOW_CHAT_FILE_RECORD, PeerId(), name);
    DropPendingProgress(name);
    FileRowEnded(name);
}

bool ChatDialog::ConfirmCancelSend()
{
    NoticeDialog question(9, 1, this);
    question.SetTitle(QStringLiteral("文件传输"));
    question.SetContent(QStringLiteral("您确定要取消发送该文件吗？"));
    return question.exec() == 1;
}

void ChatDialog::fileCancel(FileTransferControl *row)
{
    if (!row)
        return;
    const QString name = row->getFileName();
    if (!ConfirmCancelSend() || m_lastSendOk)
        return;
    showTransferFinishState(1, name, 9);
    if (!(m_history && m_history->GetFileTransfer()))
        return;
    {
        QMutexLocker lock(&m_progressLock);
        m_cancelledNames << name;
    }
    const QByteArray bytes = Local8(name);
    CBuildMessage::BuildFileTransRequest(9, Local8(PeerId()).constData(), nullptr, bytes.constData(), 0, 0, 0,
                                         nullptr, 0, 0, 0, nullptr, nullptr);
    if (g_IMChatSch)
        g_IMChatSch->DeleteFileTransRecvMessage(WINDOW_CHAT_FILE_RECORD, PeerId(), name);
    DropPendingProgress(name);
    FileRowEnded(name);
}

// ---- Messages 28 and 29 -------------------------------------------------------------------------

bool ChatDialog::ReadFileRequest(const QByteArray &body, FileRequestFields &fields)
{
    ByteReader reader(body);
    if (!reader.Has(0, kRequestBodyBytes)) {
        qWarning() << "ChatDialog: file request body of" << body.size() << "bytes dropped";
        return false;
    }
    fields.peerId = reader.FieldBytes(kReqPeerId, 12);
    fields.fileName = reader.FieldBytes(kReqFileName, 256);
    fields.time = reader.FieldBytes(kReqSendTime, 20);
    fields.sizeLow = reader.U32(kReqSizeLow);
    fields.sizeHigh = reader.U32(kReqSizeHigh);
    fields.transLow = reader.U32(kReqTransLow);
    fields.operation = reader.U8(kReqOperation);
    fields.packCount = reader.U32(kReqPackCount);
    fields.extra = reader.FieldBytes(kReqExtra, 16);
    fields.usExtra = reader.U16(kReqUsExtra);
    return reader.Ok();
}

void ChatDialog::SendFileAnswer(quint8 operation, const FileRequestFields &fields)
{
    CBuildMessage::BuildFileTransRequest(operation, fields.peerId.constData(), fields.time.constData(),
                                         fields.fileName.constData(), fields.sizeLow, fields.sizeHigh,
                                         fields.transLow, fields.extra.constData(), fields.usExtra,
                                         fields.packCount, 0, nullptr, nullptr);
}

void ChatDialog::HandleFileRequestMsg(const QByteArray &body)
{
    if (body.isEmpty()) {
        qWarning() << "CMD_TRANS_FILE_REQUEST ChatDialog pBodyData is Empty";
        return;
    }
    FileRequestFields fields;
    if (!ReadFileRequest(body, fields))
        return;
    switch (fields.operation) {
    case 1: {
        if (fields.packCount == 1 || fields.packCount == 2) {
            SendFileAnswer(0, fields);
            return;
        }
        // An offer names a file, never a path: "../x" or "a/b" is refused whole, not cut to a name.
        const QString name = QString::fromUtf8(fields.fileName);
        if (!ChatFolderPaths::IsPlainFileName(name)) {
            qWarning().noquote()
                << QStringLiteral("ChatDialog: an offered file name is refused: %1").arg(name);
            SendFileAnswer(10, fields);
            return;
        }
        if (!OfferHasNoRow(name))
            return;
        FlashTaskbarWindow(isActiveWindow());
        const qint64 size = qint64((quint64(fields.sizeHigh) << 32) | fields.sizeLow);
        AddFileRow(2, name, size, QString(), QString(), true, 0);
        return;
    }
    case 6:
        // The sender cancelled: a file not accepted yet gets no record after this.
        EndOfferCancelledBySender(QString::fromUtf8(fields.fileName));
        SendFileAnswer(7, fields);
        return;
    case 9:
    case 10:
    case 11:
        SendFileAnswer(fields.operation, fields);
        return;
    default:
        SendFileAnswer(0, fields);
    }
}

bool ChatDialog::HanleFileSendMsg(const QByteArray &body)
{
    if (body.isEmpty()) {
        qWarning() << "CMD_TRANS_FILE_REPLY ChatDialog pBodyData is Empty";
        return false;
    }
    FileRequestFields fields;
    if (!ReadFileRequest(body, fields))
        return false;
    const QString name = QString::fromUtf8(fields.fileName);
    switch (fields.operation) {
    case 2:
        if (FileTransfer *transfers = m_history ? m_history->GetFileTransfer() : nullptr)
            transfers->setTransferStarted(name, 1);
        SendFileAnswer(4, fields);
        return true;
    case 3: {
        // The peer refused: the sending side ends as a record in state 0 would end it.
        QByteArray record(kRecordBytes, '\0');
        record[kRecDirection] = 1;
        const QByteArray bytes = name.toUtf8().left(255);
        record.replace(kRecFileName, bytes.size(), bytes);
        record[kRecState] = 0;
        HandleSendTransferFile(record);
        SendFileAnswer(6, fields);
        return true;
    }
    case 7:
    case 8:
        SendFileAnswer(6, fields);
        return true;
    case 10:
        SendFileAnswer(10, fields);
        return true;
    case 11:
        m_progressTimer.stop();
        if (FileTransfer *transfers = m_history ? m_history->GetFileTransfer() : nullptr) {
            const int before = transfers->getTransferCount();
            transfers->cancelAllTransfer(QString::fromUtf8(fields.peerId));
            EndFileSends(before - transfers->getTransferCount());
        }
        if (m_pollsOn)
            m_progressTimer.start();
        hideRightExUI();
        SendFileAnswer(11, fields);
        return true;
    default:
        qWarning() << "default. pBodyData->ucOperType error:" << fields.operation;
        return false;
    }
}

// ---- Message 21 -----------------------------------------------------------------------------------

void ChatDialog::HandleFileMsgNotice(const QByteArray &body)
{
    ByteReader reader(body);
    if (!reader.Has(0, kNoticeFixedBytes)) {
        qWarning() << "ChatDialog: common notice of" << body.size() << "bytes dropped";
        return;
    }
    const QString sender = reader.Utf8Field(kNoticeSender, 12);
    const QByteArray time = reader.FieldBytes(kNoticeTime, 20);
    const quint32 type = reader.U32(kNoticeType);
    const int contentBytes = qMin(kNoticeContentSize, body.size() - kNoticeContent);
    const QString content = reader.Utf8Field(kNoticeContent, contentBytes);
    const QStringList parts = content.split(QLatin1Char('*'));
    // The file link's text has three parts (kind, size, path); the file
    // server's offline offer adds the MD5 as a fourth.
    if (parts.size() != 3 && parts.size() != 4) {
        qInfo() << "ChatDialog: a file notice of" << parts.size() << "parts ignored";
        return;
    }
    bool isNumber = false;
    const int kind = parts.at(0).toInt(&isNumber);
    const QString name = FileNamePart(parts.at(2));
    if (type == 52) {
        FileTransfer *transfers = m_history ? m_history->GetFileTransfer() : nullptr;
        if (isNumber && kind != 0 && kind != 1 && transfers && sender != OwnId() &&
            transfers->isFileExist(name))
            FileRowEnded(name);
        return;
    }
    if (type != 53)
        return;
    if (parts.size() != 4) {
        qWarning() << "ChatDialog: an offline file notice without its MD5 dropped";
        return;
    }
    if (!ChatFolderPaths::IsPlainFileName(name)) {
        qWarning().noquote()
            << QStringLiteral("ChatDialog: an offline file name is refused: %1").arg(parts.at(2));
        const QByteArray bytes = parts.at(2).toUtf8();
        CBuildMessage::BuildFileTransRequest(10, Local8(PeerId()).constData(), nullptr, bytes.constData(), 0,
                                             0, 0, nullptr, 0, 0, 0, nullptr, nullptr);
        return;
    }
    // Before its MD5 is kept: a second file of the name must not change the first one's check.
    if (isNumber && kind == 2 && !OfferHasNoRow(name))
        return;
    {
        QMutexLocker lock(&m_md5Lock);
        m_offlineMd5.insert(name, parts.at(3));
    }
    if (!isNumber || kind < 0)
        return;
    const qint64 size = parts.at(1).toLongLong();
    if (kind == 0 || kind == 1) {
        const QByteArray path = parts.at(2).toUtf8();
        CBuildMessage::BuildFileTransRequest(15, Local8(PeerId()).constData(), time.constData(),
                                             path.constData(), quint32(quint64(size) & 0xFFFFFFFFu),
                                             quint32(quint64(size) >> 32), 0, nullptr, 0, 0, 1,
                                             path.constData(), parts.at(3).toUtf8().constData());
    } else if (kind == 2) {
        AddFileRow(2, name, size, QString(), QString(), false, 0);
    }
}

bool ChatDialog::OfferHasNoRow(const QString &name)
{
    // Rows, progress records and the transfer library all know a file by its
    // name: a second row of the same name would take the first one's progress.
    FileTransfer *transfers = m_history ? m_history->GetFileTransfer() : nullptr;
    if (transfers && transfers->isFileExist(name)) {
        qWarning().noquote()
            << QStringLiteral("ChatDialog: a second offer of %1 while its row is there is dropped").arg(name);
        return false;
    }
    return true;
}

void ChatDialog::EndOfferCancelledBySender(const QString &name)
{
    FileTransfer *transfers = m_history ? m_history->GetFileTransfer() : nullptr;
    FileTransferControl *row = transfers ? transfers->FindRow(name) : nullptr;
    if (!row || row->getType() != FileTransferControl::TypeReceive)
        return;
    {
        QMutexLocker lock(&m_md5Lock);
        m_offlineMd5.remove(name);
    }
    showTransferFinishState(2, name, 16);
    if (g_IMChatSch)
        g_IMChatSch->DeleteFileTransRecvMessage(WINDOW_CHAT_FILE_RECORD, PeerId(), name);
    DropPendingProgress(name);
    FileRowEnded(name);
}

// ---- Progress -----------------------------------------------------------------------------------

void ChatDialog::MergeProgressRecords(const QList<QByteArray> &records)
{
    for (const QByteArray &record : records) {
        if (record.size() < kRecordBytes) {
            qWarning() << "ChatDialog: progress record of" << record.size() << "bytes dropped";
            continue;
        }
        ByteReader reader(record);
        const QByteArray name = reader.FieldBytes(kRecFileName, 256);
        bool merged = false;
        for (QByteArray &listed : m_progress) {
            if (ByteReader(listed).FieldBytes(kRecFileName, 256) == name) {
                listed = record.left(kRecordBytes);
                merged = true;
                break;
            }
        }
        if (!merged)
            m_progress.append(record.left(kRecordBytes));
    }
}

void ChatDialog::DropPendingProgress(const QString &fileName)
{
    QMutexLocker lock(&m_progressLock);
    const QByteArray name = fileName.toUtf8();
    for (int i = m_progress.size() - 1; i >= 0; --i)
        if (ByteReader(m_progress.at(i)).FieldBytes(kRecFileName, 256) == name)
            m_progress.removeAt(i);
}

QList<QByteArray> ChatDialog::PendingProgress()
{
    QMutexLocker lock(&m_progressLock);
    return m_progress;
}

void ChatDialog::GetFilesInfo()
{
    WatchMailbox();
    if (m_mode == 2 && IsPeerBlocked())
        return;
    QList<QByteArray> records;
    if (g_IMChatSch)
        g_IMChatSch->TakeWindowMsgs(WINDOW_CHAT_FILE_RECORD, PeerId(), records);
    QList<QByteArray> work;
    {
        QMutexLocker lock(&m_progressLock);
        MergeProgressRecords(records);
        // A cancelled name drops its record once.
        for (int i = m_progress.size() - 1; i >= 0; --i) {
            const QString name = ByteReader(m_progress.at(i)).Utf8Field(kRecFileName, 256);
            if (m_cancelledNames.removeOne(name))
                m_progress.removeAt(i);
        }
        work = m_progress;
        m_progress.clear();
    }
    // The handlers may end rows and drop records; the list is walked from a
    // copy and what stays goes back in front of what arrived meanwhile.
    QList<QByteArray> kept;
    for (const QByteArray &record : work) {
        ByteReader reader(record);
        const quint8 direction = reader.U8(kRecDirection);
        if (direction == 1) {
            if (!HandleSendTransferFile(record))
                kept << record;
        } else if (direction == 2) {
            if (HandleRecvTransferFile(record) == 0)
                kept << record;
        } else {
            kept << record;
        }
    }
    {
        QMutexLocker lock(&m_progressLock);
        m_progress = kept + m_progress;
        if (m_progress.isEmpty() && records.isEmpty())
            m_progressTimer.stop();
    }
}

bool ChatDialog::HandleSendTransferFile(const QByteArray &record)
{
    m_lastSendOk = false;
    ByteReader reader(record);
    if (!reader.Has(0, kRecordBytes))
        return true;
    FileTransfer *transfers = m_history ? m_history->GetFileTransfer() : nullptr;
    const QString name = reader.Utf8Field(kRecFileName, 256);
    if (!transfers || !transfers->isFileExist(name))
        return true;
    const quint8 state = reader.U8(kRecState);
    if (transfers->getTransferStarted(name) != 1 && state != 0 && state != 7)
        return false;
    const qint64 total = reader.I64(kRecFileSize);
    switch (state) {
    case 0:
    case 3:
    case 4:
    case 8:
        FileRowEnded(name);
        showTransferFinishState(1, name, state);
        return true;
    case 7:
        // The peer cannot be reached directly: the same file goes through the file server.
        FileRowEnded(name);
        AddFileRow(1, name, total, reader.Utf8Field(kRecFilePath, 256), reader.Utf8Field(kRecSendTime, 20),
                   false, 0);
        return true;
    default:
        transfers->updateTransferProgress(name, reader.I64(kRecTransSize), total, state);
        return true;
    }
}

int ChatDialog::HandleRecvTransferFile(const QByteArray &record)
{
    ByteReader reader(record);
    FileTransfer *transfers = m_history ? m_history->GetFileTransfer() : nullptr;
    if (!transfers || !reader.Has(0, kRecordBytes))
        return 0;
    const quint8 fileType = reader.U8(kRecFileType);
    const quint8 state = reader.U8(kRecState);
    const QString name = reader.Utf8Field(kRecFileName, 256);
    if (fileType != 0) {
        // A picture of a chat text: once it is there its thumbnail replaces
        // the placeholder the message shows, and the view lays out again.
        if (state != 11) {
            const ChatFolders folders = Folders();
            if (MakePictrueThumbnail(name, folders) &&
                ChatFolderPaths::FileSuffix(name) == QLatin1String("gif")) {
                const QString shown = ChatFolderPaths::JoinFileName(folders.imagesPath, FileNamePart(name));
                m_view->addAnimation(QUrl(shown), shown);
            }
            m_view->setLineWrapColumnOrWidth(m_view->lineWrapColumnOrWidth());
            m_view->viewport()->update();
            autoScroll();
        }
        qInfo() << "pMsgBody->ucFileType = : " << fileType;
        return 1;
    }
    if (!transfers->isFileExist(name))
        return 0;
    const bool started = transfers->getTransferStarted(name) == 1;
    if (state == 11) {
        if (!started)
            return 0;
        transfers->updateTransferProgress(name, reader.I64(kRecTransSize), reader.I64(kRecFileSize), 11);
        return 1;
    }
    if (state == 16) {
        FileRowEnded(name);
        showTransferFinishState(2, name, 16);
        DropPendingProgress(name);
        return 2;
    }
    if (!started)
        return 0;
    FileRowEnded(name);
    showTransferFinishState(2, name, state);
    return 1;
}

// ---- Finish notices -------------------------------------------------------------------------------

void ChatDialog::showTransferFinishState(unsigned char direction, const QString &fileName,
                                         unsigned char state)
{
    const QString time = GetServerTimeText();
    m_view->AppendChatHtml(MakeTitleHtml(OwnNick(), time, QLatin1String(kOwnColour),
                                         QLatin1String(kTimeColour), QString(), 11, 10),
                           true);
    QString text;
    QString links;
    if (direction == 1)
        ShowSendFileState(fileName, state, text);
    else if (direction == 2)
        ShowRecvFileState(fileName, state, text, links);
    else
        qWarning() << "file transfer has problem.";
    QString html = MakeTitleHtml(text, QString(), QLatin1String(kNoticeTextColour),
                                 QLatin1String(kTimeColour), QString(), 9, 10);
    if (!links.isEmpty())
        html.replace(QStringLiteral("</body></html>"), links + QStringLiteral("</body></html>"));
    m_view->AppendChatHtml(html, false);
    QString stored = html.mid(qMax(0, html.indexOf(QLatin1String("<body"))));
    stored.remove(QStringLiteral("</html>"));
    if (DBSqliteLogin *db = GetDBSqliteLogin())
        db->InsertChatHistory(OwnId(), PeerId(), time, stored, QStringLiteral("ChatHistory"), 0, 0, 0);
}

void ChatDialog::ShowSendFileState(const QString &fileName, unsigned char state, QString &text)
{
    m_lastSendOk = false;
    text = QStringLiteral("  发送文件: ") + fileName;
    switch (state) {
    case 3:
        text += QStringLiteral(" 成功!");
        m_lastSendOk = true;
        break;
    case 4:
        text += QStringLiteral(" 失败!");
        break;
    case 0:
        text += QStringLiteral(" 失败，对方拒绝接收!");
        break;
    case 8:
        text += QStringLiteral("文件正在发送中!");
        break;
    case 9:
        text = QStringLiteral(" 取消发送文件：") + fileName;
        break;
    default:
        break;
    }
}

void ChatDialog::ShowRecvFileState(const QString &fileName, unsigned char state, QString &text,
                                   QString &links)
{
    QString saveName;
    bool savedAs = false;
    GetSaveFileNameAndState(fileName, saveName, savedAs);
    const QString shown = saveName.isEmpty() ? fileName : saveName;
    text = QStringLiteral("  接收文件: ") + shown;
    switch (state) {
    case 11:
        return;
    case 16:
        text += QStringLiteral("  失败,对方取消发送！");
        return;
    case 15:
        text = QStringLiteral(" 取消接收文件: ") + fileName;
        return;
    case 17:
        text = QStringLiteral(" 拒绝接收文件: ") + fileName;
        return;
    default:
        break;
    }
    text += QStringLiteral("  成功!");
    if (!g_LoginUserConfig)
        return;
    g_LoginUserConfig->ReadConfig();
    const QString receive = g_LoginUserConfig->GetSaveFilePath();
    QString folder = g_LoginUserConfig->GetSaveAsFilePath();
    if (folder.isEmpty())
        folder = receive;
    const QString source = ChatFolderPaths::JoinFileName(receive, fileName);
    const QString target = ChatFolderPaths::JoinFileName(folder, FileNamePart(shown));
    if (source.isEmpty() || target.isEmpty() || !ChatFolderPaths::IsInsideFolderOnDisk(source, receive)) {
        qWarning() << "ShowRecvFileState: the received file stays where it is";
        return;
    }
    QString placed = target;
    if (!MoveReceivedFile(placed, source, savedAs))
        return;
    g_LoginUserConfig->SetSaveAsFilePath(folder);
    g_LoginUserConfig->WriteKey(QStringLiteral("SaveAsFilePath"), folder);
    links = MakeOpenFileLinks(placed);
}

QString ChatDialog::MakeOpenFileLinks(const QString &target)
{
    const QString span = QStringLiteral("<span style=\"font-family:'微软雅黑'; font-size:9pt; "
                                        "text-decoration: underline; color:#0088d7;\">%1</span>");
    const QString escaped = target.toHtmlEscaped();
    return QStringLiteral("<a href=\"file:///%1SEND_FILE\">%2</a>&nbsp;&nbsp;<a href=\"file:///%3\">%4</a>")
        .arg(escaped, span.arg(QStringLiteral("打开文件")), escaped + QStringLiteral("OPEN*FILE"),
             span.arg(QStringLiteral("打开所在文件夹")));
}

void ChatDialog::SaveRecvFileInfo(const QString &fileName, const QString &saveName, bool savedAs)
{
    if (fileName.isEmpty()) {
        qWarning() << "SaveRecvFileInfo and strFileName is empty!";
        return;
    }
    QMutexLocker lock(&m_saveLock);
    m_saveMap.insert(fileName, qMakePair(saveName, QString::number(savedAs ? 1 : 0)));
}

bool ChatDialog::GetSaveFileNameAndState(const QString &fileName, QString &saveName, bool &savedAs)
{
    if (fileName.isEmpty()) {
        qWarning() << "GetSaveFileNameAndState failed and strFileName is empty!";
        return false;
    }
    QMutexLocker lock(&m_saveLock);
    if (!m_saveMap.contains(fileName))
        return false;
    const QPair<QString, QString> entry = m_saveMap.take(fileName);
    saveName = entry.first;
    savedAs = entry.second == QLatin1String("1");
    return true;
}

QString ChatDialog::OfflineMd5(const QString &fileName)
{
    QMutexLocker lock(&m_md5Lock);
    return m_offlineMd5.value(fileName);
}

// ---- Moving a received file ---------------------------------------------------------------------

void ChatDialog::RenameFile(QString &path)
{
    if (path.isEmpty()) {
        qWarning() << "File name is Empty.";
        return;
    }
    // The extension is taken from the file name only: a dotted folder stays whole.
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash >= 0 ? path.left(slash) : QString();
    const QString name = slash >= 0 ? path.mid(slash + 1) : path;
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot >= 0 ? name.left(dot) : name;
    const QString extension = dot >= 0 ? name.mid(dot) : QString();
    const QString prefix = slash >= 0 ? folder + QLatin1Char('/') : QString();
    for (int n = 1; QFileInfo::exists(path); ++n)
        path = prefix + base + QLatin1Char('(') + QString::number(n) + QLatin1Char(')') + extension;
}

bool ChatDialog::MoveReceivedFile(QString &target, const QString &source, bool overwrite)
{
    if (target.isEmpty() || source.isEmpty() || target == source)
        return true;
    if (!QFileInfo::exists(source))
        return false;
    const QString folder = QFileInfo(target).absolutePath();
    if (!QDir().mkpath(folder))
        return false;
    if (QFileInfo::exists(target)) {
        if (overwrite)
            QFile::remove(target);
        else
            RenameFile(target);
    }
    if (!QFile::copy(source, target)) {
        qWarning().noquote() << QStringLiteral("MoveReceivedFile: %1 could not be copied").arg(target);
        return false;
    }
    QFile::remove(source);
    return true;
}
