#pragma once

#include "WidgetKit/basedialog.h"
#include "core/userbascinfo.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

class ChatsHistory;
class Friend;
class MainWindow;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTextBrowser;

/**
 * @brief The one-to-one chat window with one peer, as the main window's
 * registry drives it: title and signature of the peer, its head picture,
 * the friend-request notice line, the advertisement links, and the close
 * sequence that reports the window's end with dialogClose(peer id).
 *
 * The window copies the peer's record when it is made and never keeps the
 * caller's Friend pointer: the friend list may replace that record at any
 * time, so the window asks the main window for the friend by id when it
 * needs it. Created and deleted by the main window, never by a Qt parent.
 */
class ChatDialog : public BaseDialog
{
    Q_OBJECT

public:
    /** @brief @p peer is copied (null gives an empty peer); @p mode 0 a friend chat, 2 a temporary chat. */
    ChatDialog(Friend *peer, MainWindow *mainWindow, int mode, QWidget *parent = nullptr);
    ~ChatDialog() override;

    QString PeerId() const { return m_peer.GetZqId(); }
    int Mode() const { return m_mode; }
    /** @brief The peer's record as the window shows it (a copy of its own). */
    const UserBascInfo &Peer() const { return m_peer; }
    qint16 PeerGroupId() const { return m_groupId; }

    /** @brief The 60 x 60 head picture of @p pictureNumber in @p status, as window icon and head label. */
    void SetHeadPic(int pictureNumber, int status);
    /** @brief Takes over title, signature and picture of @p peer (its state shown as 0). Null is ignored. */
    void UpdateFriendInfo(Friend *peer);
    /** @brief Appends the grey line that the friend request to the peer went out. */
    void ShowFriendRequestNotice();

    QString TitleText() const;
    QString SignatureText() const;
    /** @brief The plain text of the chat view. */
    QString ViewText() const;
    QList<QUrl> AdvertiseUrls() const { return m_advertiseUrls; }
    /** @brief The side panel with the stored conversation; null until "消息记录" is first used. */
    ChatsHistory *HistoryPanel() const { return m_history; }

signals:
    void dialogMin();
    /** @brief The window closed; emitted once, with the peer's account id. */
    void dialogClose(QString peerId);

public slots:
    /** @brief The close sequence: hidden, closed, then dialogClose once. */
    void onbtnCloseClicked();
    void updateAdvertiseUrl(QUrl first, QUrl second, QUrl third);
    /** @brief "消息记录" (and the panel's own close): shows or hides the stored conversation beside the chat.
     */
    void onbtnChatHistoryClicked();

protected:
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void BuildForm();
    void ShowTitle();

    QPointer<MainWindow> m_mainWindow;
    UserBascInfo m_peer;
    qint16 m_groupId = 0;
    int m_mode = 0;
    bool m_closing = false;
    QList<QUrl> m_advertiseUrls;

    QLabel *m_headLabel = nullptr;
    QLabel *m_nameLabel = nullptr;
    QLabel *m_signLabel = nullptr;
    QTextBrowser *m_view = nullptr;
    QHBoxLayout *m_body = nullptr;
    QPushButton *m_btnMin = nullptr;
    QPushButton *m_btnClose = nullptr;
    QPushButton *m_btnChatHistory = nullptr;
    ChatsHistory *m_history = nullptr;
};
