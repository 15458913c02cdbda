#pragma once

#include "core/_st_likemeninfo.h"
#include "core/_st_roominfo.h"
#include "core/friend.h"

#include "WidgetKit/basedialog.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

class ISearchMainWindow;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTextEdit;
class QTimer;
class SearchContentDialog;

/**
 * @brief The wizard through which the user adds one person as a friend or
 * applies to join one room: who or what is added, a verification text when
 * the other side must approve, the friend group and remark of a new friend,
 * the request, and a finish page with recommendation cards.
 *
 * Person modes: 0 opened from a card or a look-up (verification page when the
 * person's friend-check rule is above 0, else the group page), 1, 2 and 5
 * opened by the main window on the group page; in mode 2 a preset group id
 * other than 0 sends the preset group and remark without a page.
 *
 * A sent add request (9) awaits its 4105. Finish before it arrives hides the
 * wizard (callers that ran it with exec() get control back; it deletes
 * itself through its close signal's receiver) and the wizard closes once the
 * reply is handled or, with a log line, after the reply wait. Answers are
 * taken from one list shared by all wizards; each takes only the 4105 of
 * its own person.
 */
class AddFriendAndRoomDialog : public BaseDialog
{
    Q_OBJECT

public:
    static constexpr int kFormWidth = 447;
    static constexpr int kFormHeight = 388;
    static constexpr int kPollMs = 500;
    /** @brief How long a hidden wizard waits for the answer to its add request. */
    static constexpr int kReplyWaitMs = 10000;

    /** @brief The person form; the last two values are the preset group id and remark (mode 2). */
    AddFriendAndRoomDialog(int mode, const _st_LikeMenInfo &person, ISearchMainWindow *mainWindow,
                           int presetGroupId, const QString &presetRemark, QWidget *parent = nullptr);
    /** @brief The room form. */
    AddFriendAndRoomDialog(const _st_RoomInfo &room, ISearchMainWindow *mainWindow,
                           QWidget *parent = nullptr);
    ~AddFriendAndRoomDialog() override;

    /** @brief 0 "彩票", 1 "同事朋友", 2 "游戏", 3 "兴趣爱好"; another value logs "房间类型错误！" and gives
     * "". */
    static QString GetRoomType(int roomType);

    /** @brief Recommended people, less friends and the wizard's own person, stored under 0, 1, 2 …. */
    void SetRecommendFriendMap(QMap<int, _st_LikeMenInfo> people);
    /** @brief Recommended rooms, less the user's and the wizard's own, stored under 0, 1, 2 …. */
    void SetRecommendRoomMap(QMap<int, _st_RoomInfo> rooms);
    /** @brief Shows the cards from key @p first on (two rooms or four people). */
    void SetRecommendContentResult(int first);
    void ClearRecommendContentResult();

    /**
     * @brief For callers that ran @p wizard with exec(): deletes it now, or, while it waits hidden for
     * its answer, once it closes.
     */
    static void ReleaseAfterExec(AddFriendAndRoomDialog *wizard);

    /** @brief Replaces the reply wait (tests). */
    void SetReplyWaitMs(int ms) { m_replyWaitMs = ms; }

    bool IsPersonForm() const { return m_roomMode == 0; }
    int Mode() const { return m_mode; }
    int PresetGroupId() const { return m_presetGroupId; }
    QString PresetRemark() const { return m_presetRemark; }
    const _st_LikeMenInfo &Person() const { return m_person; }
    const _st_RoomInfo &Room() const { return m_room; }
    ISearchMainWindow *MainWindowOf() const { return m_mainWindow; }
    QMap<int, _st_LikeMenInfo> RecommendFriends() const { return m_recommendFriends; }
    QMap<int, _st_RoomInfo> RecommendRooms() const { return m_recommendRooms; }
    QList<SearchContentDialog *> Cards() const { return m_cards; }
    int PageCount() const { return m_pageCount; }
    int PageIndex() const { return m_pageIndex; }
    int Step() const { return m_step; }
    /** @brief Presses of Next so far. */
    int NextCount() const { return m_nextCount; }
    bool IsReplyDone() const { return m_replyDone; }
    /** @brief Finish was pressed while the reply was awaited: the wizard is hidden until it comes. */
    bool IsClosePending() const { return m_closePending; }
    const Friend &FriendRecord() const { return m_friend; }

public slots:
    void OnBtnNext();
    void OnBtnClose();
    void OnBtnFinish();
    void OnBtnCreatFriendGroup();
    void OnBtnNextFriend();
    void TextLengthJudge();
    void OnTextChanged(QString text);
    void RecvMessageHandle();

signals:
    /** @brief The wizard closes; the account id of its person (room id in room mode) as text. */
    void CloseFriendAndRoomDialog(QString account);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void done(int result) override;

private:
    void BuildForm();
    void Init();
    void ShowFirstPage();
    void ShowInformation();
    void InitFriendGroup();
    void ShowFinishPage();
    void HandleAddFriendRecData(const QByteArray &body);
    void AddFriendShowMainWindow(int state);
    void SendNotify(quint32 type, const QString &text, const QString &remark, quint32 groupId);
    void OnReplyWaitOver();
    /** @brief The next buffer of the shared list that is this wizard's; orphans are dropped. */
    bool TakeOwnBuffer(QByteArray &out);

    // Form
    QLabel *m_labelTitle = nullptr;
    QPushButton *m_btnClose = nullptr;
    QLabel *m_labelHeadPic = nullptr;
    QLabel *m_labelName = nullptr;
    QLabel *m_labelId = nullptr;
    QLabel *m_labelFirst = nullptr;
    QLabel *m_labelSecond = nullptr;
    QLabel *m_labelRemake = nullptr;
    QStackedWidget *m_stack = nullptr;
    QWidget *m_pageProving = nullptr;
    QWidget *m_pageGroup = nullptr;
    QWidget *m_pageFinish = nullptr;
    QTextEdit *m_editProving = nullptr;
    QLineEdit *m_editNickName = nullptr;
    QComboBox *m_comboGroup = nullptr;
    QPushButton *m_btnNewGroup = nullptr;
    QLabel *m_labelTipsFirst = nullptr;
    QLabel *m_labelTipsSecond = nullptr;
    QLabel *m_labelTips = nullptr;
    QPushButton *m_btnNextFriend = nullptr;
    QWidget *m_friendContent = nullptr;
    QPushButton *m_btnNext = nullptr;
    QPushButton *m_btnCancel = nullptr;
    QPushButton *m_btnClose2 = nullptr;
    QPushButton *m_btnFinish = nullptr;

    ISearchMainWindow *m_mainWindow = nullptr;
    int m_roomMode = 0;
    int m_groupCountAtStart = 0;
    Friend m_friend;
    _st_LikeMenInfo m_person;
    _st_RoomInfo m_room;
    int m_pageCount = 0;
    int m_pageIndex = 0;
    int m_step = 0;
    int m_lastGroupId = 0;
    QMap<int, QString> m_groups;
    QMap<int, _st_RoomInfo> m_recommendRooms;
    QMap<int, _st_LikeMenInfo> m_recommendFriends;
    QList<SearchContentDialog *> m_cards;
    QHBoxLayout *m_cardLayout = nullptr;
    QTimer *m_pollTimer = nullptr;
    QTimer *m_replyWait = nullptr;
    int m_replyWaitMs = kReplyWaitMs;
    QString m_ownId;
    int m_mode = 0;
    int m_presetGroupId = 0;
    QString m_presetRemark;
    bool m_provingHint = true;
    bool m_remarkHint = true;
    bool m_replyDone = true;
    bool m_closePending = false;
    int m_nextCount = 0;
    bool m_closeSent = false;
};
