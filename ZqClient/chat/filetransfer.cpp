/*
 * Shows file transfers as a column of rows and reports what the user does with them; it moves no
 * file data itself. A FileTransferControl turns button clicks into signals that carry the row, and
 * FileTransfer relays them outwards. Progress and state come back by file name through FindRow, so
 * the name is the key and the first match wins. m_lock guards the list of rows, not the widgets in
 * it. When removeTransferFile leaves no row, hideRight tells the owner.
 */
#include "filetransfer.h"

#include "BaseClass/dialogstartfolder.h"
#include "core/imchatsch.h"
#include "core/loginuserconfig.h"

#include "WidgetKit/literaltext.h"
#include "WidgetKit/mypushbutton.h"

#include <QDebug>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QMutexLocker>
#include <QProgressBar>
#include <QScrollArea>
#include <QSpacerItem>
#include <QTextDocument>
#include <QVBoxLayout>

// Q_INIT_RESOURCE must be used outside any namespace.
static void InitTransferResources()
{
    // Registers the chat resources explicitly, which is needed when they are linked in from a
    // static library. The FileTransfer constructor runs this before it opens its :/qss sheet.
    Q_INIT_RESOURCE(chat);
}

namespace {

// The %1 stands for the border colour. It occurs three times, and the single arg() call in
// RowButton replaces all of them.
const char kButtonStyle[] =
    "QPushButton{font-family:'微软雅黑';font-size:9pt;color:#0088d7;border:0px solid %1;border-radius:9px;"
    "background:#ffffff;}"
    "QPushButton:hover{font-family:'微软雅黑';font-size:9pt;color:#0088d7;border:0px solid %1;"
    "border-radius:9px;background:#ffffff;}"
    "QPushButton:pressed{font-family:'微软雅黑';font-size:9pt;color:#0088d7;border:0px solid %1;"
    "border-radius:9px;background:#ffffff;}";

MyPushButton *RowButton(const QString &name, const QString &text, const char *border, QWidget *parent)
{
    auto *button = new MyPushButton(text, parent);
    button->setObjectName(name);
    button->setFlat(true);
    button->setDefault(false);
    // An auto-default button inside a QDialog could be clicked by Enter; a transfer must start or
    // end only by a deliberate click.
    button->setAutoDefault(false);
    button->setStyleSheet(QString::fromUtf8(kButtonStyle).arg(QLatin1String(border)));
    return button;
}

QFont YaHei(int pointSize)
{
    QFont font(QStringLiteral("微软雅黑"));
    font.setPointSize(pointSize);
    return font;
}

// Returns an empty string when the user cancels, which btnTransferSaveAs takes as no choice. It is
// used only when no chooser was set on the row.
QString DefaultSaveAsChooser(const QString &folder, const QString &fileName)
{
    return QFileDialog::getSaveFileName(nullptr, QStringLiteral("另存为"),
                                        DialogStartFolder::FileIn(folder, fileName),
                                        QStringLiteral("所有文件(*.*)"));
}

} // namespace

// ---- FileTransferControl ---------------------------------------------------------

FileTransferControl::FileTransferControl(unsigned char type, const QString &fileName, qint64 fileSize,
                                         QWidget *parent, const QString &sendTime)
    : QLabel(parent), m_fileSize(fileSize), m_fileName(fileName), m_sendTime(sendTime), m_type(type),
      m_saveAsName(fileName)
{
    // Needs m_type, m_fileName and m_fileSize, which the initialiser list has set by now.
    // m_saveAsName starts as the sent name, so a plain accept keeps that name.
    initUI();
    setFixedSize(330, 50);
}

void FileTransferControl::initUI()
{
    m_progress = new QProgressBar(this);
    m_progress->setRange(0, 100);
    m_progress->setOrientation(Qt::Horizontal);
    m_progress->setTextVisible(false);
    m_progress->setFixedSize(270, 3);
    m_progress->setStyleSheet(QStringLiteral("QProgressBar{background:#dbe0e4;border:none;border-radius:5px;}"
                                             "QProgressBar::chunk{background:#1d92eb;width:20px;}"));
    m_labBar = new QLabel(this);
    m_labBar->setObjectName(QStringLiteral("labBar"));
    m_labBar->setFixedSize(40, 40);
    m_labBar->setStyleSheet(QStringLiteral("#labBar{border-image:url(:/images/chatimages/tranSend.png);}"));
    m_labFileName = new QLabel(this);
    m_labFileName->setObjectName(QStringLiteral("labFileName"));
    m_labFileName->setTextFormat(Qt::PlainText); // a peer's name must not render as markup
    m_labFileName->setFont(YaHei(10));
    m_labFileName->setStyleSheet(QStringLiteral("QLabel#labFileName{color:#5e5e5e;}"));
    m_labFileName->setFixedHeight(18);
    m_labFileSize = new QLabel(this);
    m_labFileSize->setObjectName(QStringLiteral("labFileSize"));
    m_labFileSize->setTextFormat(Qt::PlainText);
    m_labFileSize->setFont(YaHei(10));
    m_labFileSize->setStyleSheet(QStringLiteral("QLabel#labFileSize{color:#5e5e5e;}"));
    m_labFileSize->setFixedHeight(15);
    m_labFinished = new QLabel(QStringLiteral("完成%100"), this);
    m_labFinished->setTextFormat(Qt::PlainText);
    m_labFinished->setFont(YaHei(10));
    m_labFinished->setStyleSheet(QStringLiteral("color:#dedede;"));
    m_labFinished->hide();
    m_btnAgree = RowButton(QStringLiteral("btnAgree"), QStringLiteral("接收"), "#0dafef", this);
    m_btnRefuse = RowButton(QStringLiteral("btnRefuse"), QStringLiteral("取消"), "#dedede", this);
    m_btnSaveAs = RowButton(QStringLiteral("btnSaveAs"), QStringLiteral("另存为"), "#dedede", this);
    m_btnSend = RowButton(QStringLiteral("btnSend"), QStringLiteral("发送"), "#dedede", this);
    m_btnCancle = RowButton(QStringLiteral("btnCancle"), QStringLiteral("取消"), "#dedede", this);
    for (MyPushButton *b : {m_btnAgree, m_btnRefuse, m_btnSaveAs, m_btnCancle})
        b->setFixedSize(40, 18);
    m_btnSend->setFixedHeight(18);
    m_offlineNote = new QLabel(QStringLiteral("用户不在线"), this);
    m_offlineNote->setFont(YaHei(8));
    m_offlineNote->hide();

    connect(m_btnCancle, &QPushButton::clicked, this, &FileTransferControl::btnTransferCancle);
    connect(m_btnSend, &QPushButton::clicked, this, &FileTransferControl::btnTransferSend);
    connect(m_btnAgree, &QPushButton::clicked, this, &FileTransferControl::btnTransferAgree);
    connect(m_btnRefuse, &QPushButton::clicked, this, &FileTransferControl::btnTransferRefuse);
    connect(m_btnSaveAs, &QPushButton::clicked, this, &FileTransferControl::btnTransferSaveAs);

    // A type that is neither send nor receive leaves a row without layout, names or usable
    // buttons. The members still exist, so later calls such as updatePrgBar find valid pointers.
    if (m_type != TypeSend && m_type != TypeReceive) {
        qWarning().noquote() << "文件传输类型出错因此进度条创建失败";
        for (QWidget *w : std::initializer_list<QWidget *>{m_btnAgree, m_btnRefuse, m_btnSaveAs, m_btnSend,
                                                           m_btnCancle, m_progress, m_labBar})
            w->hide();
        return;
    }
    const QString prefix = m_type == TypeSend ? QStringLiteral("发送: ") : QStringLiteral("接收: ");
    const QString fullName = prefix + m_fileName;
    m_labFileName->setToolTip(WidgetKit::LiteralText(fullName));
    // The label shows at most 150 pixels of the name; the tooltip above carries it in full.
    m_labFileName->setText(QFontMetrics(m_labFileName->font()).elidedText(fullName, Qt::ElideRight, 150));
    m_labFileSize->setText(QStringLiteral("(") + formatFileSize(m_fileSize) + QStringLiteral(")"));

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    auto *grid = new QGridLayout;
    grid->setContentsMargins(5, 0, 0, 25);
    grid->addWidget(m_labBar, 0, 0, 4, 4);
    row->addLayout(grid);
    auto *right = new QVBoxLayout;
    right->setContentsMargins(5, 0, 0, 0);
    right->setSpacing(3);
    auto *title = new QHBoxLayout;
    title->setSpacing(5);
    auto *labelTran = new QLabel(this);
    labelTran->setObjectName(QStringLiteral("labelTran"));
    labelTran->setFixedSize(13, 11);
    labelTran->setStyleSheet(m_type == TypeReceive
                                 ? QStringLiteral("QLabel#labelTran{border-image:url(:/images/chatimages/"
                                                  "LabelTranRec.png);}")
                                 : QStringLiteral("QLabel#labelTran{border-image:url(:/images/chatimages/"
                                                  "LabelTranSend.png);}"));
    title->addWidget(labelTran);
    title->addWidget(m_labFileName);
    title->addWidget(m_labFileSize);
    title->addStretch();
    right->addLayout(title);
    right->addWidget(m_progress);
    auto *bottom = new QHBoxLayout;
    bottom->setSpacing(0);
    bottom->addStretch();
    bottom->addWidget(m_labFinished);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(4);
    // All five buttons exist in either kind of row. Only the fitting ones enter the layout and the
    // others are hidden, so the button handlers need no null checks.
    if (m_type == TypeReceive) {
        buttons->addStretch();
        buttons->addWidget(m_btnAgree);
        buttons->addWidget(m_btnSaveAs);
        buttons->addWidget(m_btnRefuse);
        m_btnSend->hide();
        m_btnCancle->hide();
    } else {
        buttons->addWidget(m_offlineNote);
        buttons->addWidget(m_btnSend);
        buttons->addWidget(m_btnCancle);
        m_btnAgree->hide();
        m_btnSaveAs->hide();
        m_btnRefuse->hide();
    }
    bottom->addLayout(buttons);
    right->addLayout(bottom);
    right->addStretch();
    row->addLayout(right);
    row->addStretch();
}

// Divides by 1024 until the value fits the unit, with two decimals: 1536 becomes 1.5 after one
// step and gives "1.50 KB".
QString FileTransferControl::formatFileSize(qint64 bytes)
{
    static const char *const units[] = {" Byte", " KB", " MB", " GB", " TB"};
    double value = double(bytes);
    int unit = 0;
    // The comparison is strict, so exactly 1024 stays "1024.00 Byte". The limit of 4 is the last
    // index of units, so larger values stay in TB.
    while (value > 1024 && unit < 4) {
        value /= 1024;
        ++unit;
    }
    return QStringLiteral("%1%2").arg(value, 0, 'f', 2).arg(QLatin1String(units[unit]));
}

void FileTransferControl::updatePrgBar(qint64 done, qint64 total, unsigned char state)
{
    // Computed before the range check below, so a total of zero has to be kept out of the division
    // here.
    const qint64 percent = total == 0 ? 1 : done * 100 / total;
    if (total == 0 || done > total || done < 0 || total < 0)
        return;
    // For 512 of 2048 bytes the bar is set to 25 and the text reads "512.00 Byte/2.00 KB". The
    // integer division rounds down, so 100 appears only when done equals total.
    m_progress->setValue(int(done * 100 / total));
    m_labFinished->setText(formatFileSize(done) + QLatin1Char('/') + formatFileSize(total));
    m_labFinished->adjustSize();
    if (state != 2 && state != 11) {
        m_btnRefuse->setText(QStringLiteral("接收完成"));
        m_btnRefuse->setEnabled(true);
    }
    qDebug().noquote() << QStringLiteral("进度 = ") + QString::number(percent);
}

// Decides how a new row starts. Mode 3 sends at once and marks the row as started, an online peer
// gets the file at once, and otherwise the button offers offline sending and waits for the user.
// The row's signals must be connected before this call.
void FileTransferControl::applySendMode(bool online, int sendMode)
{
    if (sendMode == 3) {
        // Emitting clicked runs btnTransferSend at once, the same path as a click by the user.
        // That handler ignores rows that do not send.
        emit m_btnSend->clicked(false);
        m_btnSend->setText(QStringLiteral(" 发送离线文件 "));
        m_started = 1;
    } else if (online) {
        emit m_btnSend->clicked(false);
    } else {
        m_btnSend->setText(QStringLiteral(" 发送离线文件 "));
        m_started = 1;
    }
}

void FileTransferControl::btnTransferSend()
{
    if (m_type != TypeSend)
        return; // receiving rows do not wire the send button
    emit transferSend(this);
    // Hidden after the first send, so the user cannot request the same transfer twice from this
    // row.
    m_btnSend->hide();
}

void FileTransferControl::btnTransferCancle()
{
    emit transferCancle(this);
}

// After acceptance the refuse button stays as the way to cancel. It still emits transferRefuse, so
// the receiver gets the same signal before and during a transfer and has to tell the two apart
// itself. The wider size makes room for the longer text.
void FileTransferControl::btnTransferAgree()
{
    m_btnAgree->hide();
    m_btnSaveAs->hide();
    m_btnRefuse->setFixedSize(60, 18);
    m_btnRefuse->setText(QStringLiteral("取消接收"));
    emit transferAgree(this);
}

void FileTransferControl::btnTransferRefuse()
{
    emit transferRefuse(this);
}

// Asks for a target, stores its folder as the next starting point and then accepts the file.
// Cancelling the chooser leaves the row as it was, with its accept buttons still there.
void FileTransferControl::btnTransferSaveAs()
{
    QString folder;
    if (g_LoginUserConfig) {
        g_LoginUserConfig->ReadConfig();
        folder = g_LoginUserConfig->GetSaveAsFilePath();
    }
    const QString chosen =
        m_chooser ? m_chooser(folder, m_fileName) : DefaultSaveAsChooser(folder, m_fileName);
    if (chosen.isEmpty())
        return;
    // Splits the path at the last slash: "D:/a//b.txt" gives the folder "D:/a/" and the name
    // "b.txt", and the loop below trims the folder to "D:/a".
    const int slash = chosen.lastIndexOf(QLatin1Char('/'));
    QString chosenFolder = slash < 0 ? QString() : chosen.left(slash);
    const QString name = chosen.mid(slash + 1);
    while (chosenFolder.endsWith(QLatin1Char('/')))
        chosenFolder.chop(1);
    // A path without a slash has no folder and one ending in a slash has no name; neither is
    // accepted.
    if (chosenFolder.isEmpty() || name.isEmpty())
        return;
    m_saveAsName = name;
    if (g_LoginUserConfig) {
        g_LoginUserConfig->SetSaveAsFilePath(chosenFolder);
        // Only this key: a setting another window saved meanwhile stays.
        if (!g_LoginUserConfig->WriteKey(QStringLiteral("SaveAsFilePath"), chosenFolder))
            qWarning() << "FileTransferControl: the save-as folder could not be stored";
    }
    // The name and both flags are set before btnTransferAgree, because that emits transferAgree
    // and a directly connected slot may read them at once.
    m_started = 1;
    m_savedAs = 1;
    btnTransferAgree();
}

// ---- FileTransfer ---------------------------------------------------------------

FileTransfer::FileTransfer(QWidget *parent) : QWidget(parent)
{
    InitTransferResources();
    setObjectName(QStringLiteral("FileTransfer"));
    resize(400, 300);
    setWindowTitle(QStringLiteral("Form"));
    auto *verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    auto *scrollArea = new QScrollArea(this);
    scrollArea->setObjectName(QStringLiteral("scrollArea"));
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea->setWidgetResizable(true);
    auto *contents = new QWidget;
    contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    contents->setGeometry(0, 0, 397, 297);
    contents->setStyleSheet(QStringLiteral("#scrollAreaWidgetContents{background-color:#ffffff;}"));
    // The contents get their layout before setWidget is called, so the scroll area can size them.
    // They are created without a parent, and the scroll area takes ownership there.
    auto *verticalLayout_2 = new QVBoxLayout(contents);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2->setSpacing(0);
    verticalLayout_2->setContentsMargins(0, 0, 0, 0);
    m_rowLay = new QVBoxLayout;
    m_rowLay->setObjectName(QStringLiteral("VBoxAllLay"));
    m_rowLay->setSpacing(10);
    m_rowLay->setContentsMargins(10, 10, 0, 0);
    verticalLayout_2->addLayout(m_rowLay);
    // Takes up the free height below the rows, so a few rows stay at the top instead of spreading
    // out.
    verticalLayout_2->addItem(new QSpacerItem(20, 293, QSizePolicy::Minimum, QSizePolicy::Expanding));
    scrollArea->setWidget(contents);
    verticalLayout->addWidget(scrollArea);
    QFile qss(QStringLiteral(":/qss/transferfile.qss"));
    if (qss.open(QIODevice::ReadOnly))
        setStyleSheet(QString::fromUtf8(qss.readAll()));
}

FileTransfer::~FileTransfer() = default;

void FileTransfer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
}

// Adds one row and starts it as the mode demands. It returns false only for type 0, after telling
// the user through the notice hook or a message box. The same name can be added twice; lookups
// then find the older row, so callers can ask isFileExist first.
bool FileTransfer::addTransferFile(unsigned char type, const QString &fileName, qint64 fileSize,
                                   const QString &filePath, const QString &sendTime, bool online,
                                   int sendMode)
{
    m_currentType = type;
    if (type == 0) {
        if (m_typeErrorNotice)
            m_typeErrorNotice();
        else
            QMessageBox::warning(this, QString(), QStringLiteral("未定义发送类型"));
        return false;
    }
    // The parent is the scroll area's contents widget, found through the layout, so the row is
    // deleted with the panel if it is never removed.
    auto *row = new FileTransferControl(type, fileName, fileSize, m_rowLay->parentWidget(), sendTime);
    row->setFilePath(filePath);
    row->setOnline(online ? 1 : 0);
    row->setObjectName(QStringLiteral("TransferFile"));
    row->setStyleSheet(QStringLiteral("#TransferFile{background-color:#ffffff;}"));
    row->setFixedSize(330, 50);
    if (m_chooser)
        row->SetSaveAsChooser(m_chooser);
    {
        // The lock covers only the append. It is released before applySendMode, whose signal can
        // lead a slot back into methods that take the same lock.
        QMutexLocker locker(&m_lock);
        m_rows.append(row);
    }
    connect(row, &FileTransferControl::transferCancle, this, &FileTransfer::fileCancel);
    if (type == FileTransferControl::TypeSend)
        connect(row, &FileTransferControl::transferSend, this, &FileTransfer::fileSend);
    if (type == FileTransferControl::TypeReceive) {
        connect(row, &FileTransferControl::transferAgree, this, &FileTransfer::fileAgree);
        connect(row, &FileTransferControl::transferRefuse, this, &FileTransfer::fileRefuse);
    }
    m_rowLay->addWidget(row);
    // Comes last because it may emit transferSend at once: by now the row is in the list,
    // connected and in the layout, so a slot can look it up by name.
    row->applySendMode(online, sendMode);
    return true;
}

// Takes no lock itself, so the caller must hold m_lock. Surrounding blanks in the argument are
// ignored: " a.txt " finds the row "a.txt".
FileTransferControl *FileTransfer::FindLocked(const QString &name) const
{
    const QString key = name.trimmed();
    for (FileTransferControl *row : m_rows)
        if (row->getFileName() == key)
            return row;
    return nullptr;
}

// Holds the lock only for the search. The returned row is used without it, so it must not be
// removed from another thread meanwhile.
FileTransferControl *FileTransfer::FindRow(const QString &fileName)
{
    QMutexLocker locker(&m_lock);
    return FindLocked(fileName);
}

bool FileTransfer::isFileExist(const QString &fileName)
{
    return FindRow(fileName) != nullptr;
}

void FileTransfer::DropRow(FileTransferControl *row)
{
    // The row may be inside its own button's signal: it goes later.
    row->hide();
    // Takes the row out of the panel at once, while the object itself lives until the event loop
    // deletes it.
    row->setParent(nullptr);
    row->deleteLater();
}

void FileTransfer::removeTransferFile(const QString &fileName)
{
    bool emptyNow = false;
    {
        QMutexLocker locker(&m_lock);
        FileTransferControl *found = nullptr;
        for (FileTransferControl *row : qAsConst(m_rows)) {
            if (row->getFileName() == fileName) {
                found = row;
                break;
            }
        }
        if (found) {
            // Removed from the list and the layout before DropRow, so no later lookup can return a
            // row that is waiting to be deleted.
            m_rows.removeOne(found);
            m_rowLay->removeWidget(found);
            DropRow(found);
        }
        // Read whether or not a row matched, so a call on an already empty list emits hideRight as
        // well.
        emptyNow = m_rows.isEmpty();
    }
    // Emitted without the lock: an answer may ask for the count.
    if (emptyNow)
        emit hideRight();
}

// Returns false when no row has this name, for example after the user removed it. True means only
// that the row was found, since updatePrgBar ignores figures out of range.
bool FileTransfer::updateTransferProgress(const QString &fileName, qint64 done, qint64 total,
                                          unsigned char state)
{
    FileTransferControl *row = FindRow(fileName);
    if (!row)
        return false;
    row->updatePrgBar(done, total, state);
    return true;
}

unsigned char FileTransfer::getTransferStarted(const QString &fileName)
{
    FileTransferControl *row = FindRow(fileName);
    // An unknown name gives 0, the same answer as a row whose flag is 0; isFileExist tells the two
    // apart.
    return row ? row->getStarted() : 0;
}

void FileTransfer::setTransferStarted(const QString &fileName, unsigned char started)
{
    if (FileTransferControl *row = FindRow(fileName))
        row->setStarted(started);
}

// Removes all rows without emitting hideRight, unlike removeTransferFile; a caller that wants the
// panel hidden calls hideRightUI.
void FileTransfer::clearTransferFiles()
{
    QList<FileTransferControl *> rows;
    {
        QMutexLocker locker(&m_lock);
        // The swap empties m_rows in one step under the lock, so the widgets can be taken down
        // after it is released.
        rows.swap(m_rows);
    }
    for (FileTransferControl *row : rows) {
        m_rowLay->removeWidget(row);
        DropRow(row);
    }
}

// Deletes the scheduler's messages for each row, identified by the peer and the file name, and
// then drops the rows. This order is needed because the names are read from the rows.
void FileTransfer::cancelAllTransfer(const QString &peerId)
{
    // A scheduler set on this object takes precedence over the global one. With neither, the rows
    // are still cleared.
    IMChatSch *scheduler = m_scheduler ? m_scheduler : g_IMChatSch;
    {
        QMutexLocker locker(&m_lock);
        if (scheduler)
            for (FileTransferControl *row : qAsConst(m_rows))
                scheduler->DeleteFileTransRecvMessage(10, peerId, row->getFileName());
    }
    // Called after the block above has released m_lock, because clearTransferFiles takes it again.
    clearTransferFiles();
}

int FileTransfer::getTransferCount()
{
    QMutexLocker locker(&m_lock);
    return m_rows.size();
}

void FileTransfer::fileCancel(FileTransferControl *row)
{
    // This relay and the three below let the owner connect once to the panel instead of to each
    // new row.
    emit Cancel(row);
}

void FileTransfer::fileAgree(FileTransferControl *row)
{
    emit Agree(row);
}

void FileTransfer::fileRefuse(FileTransferControl *row)
{
    emit Refuse(row);
}

void FileTransfer::fileSend(FileTransferControl *row)
{
    emit Send(row);
}

void FileTransfer::hideRightUI()
{
    emit hideRight();
}
