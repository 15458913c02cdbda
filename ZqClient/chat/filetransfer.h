#pragma once

#include <QLabel>
#include <QList>
#include <QMutex>
#include <QWidget>

#include <functional>

class IMChatSch;
class MyPushButton;
class QProgressBar;
class QVBoxLayout;

/**
 * @brief One file offered in a conversation: direction and name, size, a
 * thin progress bar and the buttons of its direction. Buttons become the
 * row's signals; the chat window does the transferring.
 */
class FileTransferControl : public QLabel
{
    Q_OBJECT

public:
    enum Type : unsigned char
    {
        TypeSend = 1,
        TypeReceive = 2
    };
    /** @brief Asks where to save (folder, file name); the chosen path, empty when cancelled. */
    using SaveAsChooser = std::function<QString(const QString &folder, const QString &fileName)>;

    FileTransferControl(unsigned char type, const QString &fileName, qint64 fileSize, QWidget *parent,
                        const QString &sendTime);

    void initUI();
    void updatePrgBar(qint64 done, qint64 total, unsigned char state);
    void applySendMode(bool online, int sendMode);
    static QString formatFileSize(qint64 bytes);

    QString getFileName() const { return m_fileName; }
    QString getSendTime() const { return m_sendTime; }
    qint64 getFileSize() const { return m_fileSize; }
    QString getFilePath() const { return m_filePath; }
    void setFilePath(const QString &path) { m_filePath = path; }
    unsigned char getStarted() const { return m_started; }
    void setStarted(unsigned char started) { m_started = started; }
    unsigned char getOnline() const { return m_online; }
    void setOnline(unsigned char online) { m_online = online; }
    QString getSaveAsName() const { return m_saveAsName; }
    unsigned char getSavedAs() const { return m_savedAs; }
    unsigned char getType() const { return m_type; }

    void SetSaveAsChooser(SaveAsChooser chooser) { m_chooser = std::move(chooser); }

    // Parts the tests and the screenshots look at.
    QProgressBar *ProgressBar() const { return m_progress; }
    QLabel *FileNameLabel() const { return m_labFileName; }
    QLabel *FinishedLabel() const { return m_labFinished; }
    MyPushButton *SendButton() const { return m_btnSend; }
    MyPushButton *AgreeButton() const { return m_btnAgree; }
    MyPushButton *RefuseButton() const { return m_btnRefuse; }
    MyPushButton *SaveAsButton() const { return m_btnSaveAs; }
    MyPushButton *CancelButton() const { return m_btnCancle; }
    QLabel *OfflineNote() const { return m_offlineNote; }

signals:
    void transferCancle(FileTransferControl *row);
    void transferAgree(FileTransferControl *row);
    void transferRefuse(FileTransferControl *row);
    void transferSend(FileTransferControl *row);

public slots:
    void btnTransferCancle();
    void btnTransferSend();
    void btnTransferAgree();
    void btnTransferRefuse();
    void btnTransferSaveAs();

private:
    QProgressBar *m_progress = nullptr;
    QLabel *m_labBar = nullptr;
    QLabel *m_labFileName = nullptr;
    QLabel *m_labFileSize = nullptr;
    QLabel *m_labFinished = nullptr;
    MyPushButton *m_btnCancle = nullptr;
    MyPushButton *m_btnAgree = nullptr;
    MyPushButton *m_btnSend = nullptr;
    MyPushButton *m_btnRefuse = nullptr;
    MyPushButton *m_btnSaveAs = nullptr;
    QLabel *m_offlineNote = nullptr;
    qint64 m_fileSize = 0;
    QString m_fileName;
    QString m_sendTime;
    unsigned char m_type = 0;
    unsigned char m_started = 0;
    QString m_filePath;
    unsigned char m_online = 0;
    QString m_saveAsName;
    unsigned char m_savedAs = 0;
    SaveAsChooser m_chooser;
};

/**
 * @brief The list of a conversation's file rows, newest last. Lives on the
 * GUI thread; the lock keeps the list consistent across nested calls and is
 * never held while a signal is emitted. A row removed while its own button's
 * signal is still running leaves the list at once and is deleted later.
 */
class FileTransfer : public QWidget
{
    Q_OBJECT

public:
    explicit FileTransfer(QWidget *parent = nullptr);
    ~FileTransfer() override;

    bool addTransferFile(unsigned char type, const QString &fileName, qint64 fileSize,
                         const QString &filePath, const QString &sendTime, bool online, int sendMode);
    bool isFileExist(const QString &fileName);
    void removeTransferFile(const QString &fileName);
    bool updateTransferProgress(const QString &fileName, qint64 done, qint64 total, unsigned char state);
    unsigned char getTransferStarted(const QString &fileName);
    void setTransferStarted(const QString &fileName, unsigned char started);
    void clearTransferFiles();
    void cancelAllTransfer(const QString &peerId);
    int getTransferCount();
    /** @brief The row of @p fileName (trimmed), or null. */
    FileTransferControl *FindRow(const QString &fileName);

    /** @brief The scheduler whose queued progress cancelAllTransfer drops; default the process's. */
    void SetScheduler(IMChatSch *scheduler) { m_scheduler = scheduler; }
    /** @brief The save-as question given to every new row; default the file dialog. */
    void SetSaveAsChooser(FileTransferControl::SaveAsChooser chooser) { m_chooser = std::move(chooser); }
    /** @brief Shows the "未定义发送类型" notice; tests replace it. */
    void SetTypeErrorNotice(std::function<void()> notice) { m_typeErrorNotice = std::move(notice); }

signals:
    void Agree(FileTransferControl *row);
    void Send(FileTransferControl *row);
    void Refuse(FileTransferControl *row);
    void Cancel(FileTransferControl *row);
    void hideRight();

public slots:
    void fileCancel(FileTransferControl *row);
    void fileAgree(FileTransferControl *row);
    void fileRefuse(FileTransferControl *row);
    void fileSend(FileTransferControl *row);
    void hideRightUI();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    FileTransferControl *FindLocked(const QString &name) const;
    static void DropRow(FileTransferControl *row);

    QList<FileTransferControl *> m_rows;
    QMutex m_lock;
    unsigned char m_currentType = 0;
    QVBoxLayout *m_rowLay = nullptr;
    IMChatSch *m_scheduler = nullptr;
    FileTransferControl::SaveAsChooser m_chooser;
    std::function<void()> m_typeErrorNotice;
};
