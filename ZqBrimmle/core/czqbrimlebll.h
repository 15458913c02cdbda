#pragma once

#include "cfunctionmodule.h"
#include "czqclientmsghandle.h"
#include "roomdbport.h"
#include "roomlinkport.h"
#include "tarnelmsghandle.h"

#include "enum.pro.pb.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

class BrimleMsgHandle;
class IBrimleRoomView;
class IWinMsgEndpoint;
class ZqRoomBaseInfo;

/** @brief Timing of the room logic; tests shorten it. */
struct BrimleBllTimings
{
    int queueTickMs = 100;  ///< one queued message is handled per tick
    int stepPauseMs = 10;   ///< pause between the requests of a start-up sequence
    int joinBatchMs = 2000; ///< joins within this time share one member-details request
    int exitFlushMs = 500;  ///< longest wait for the database before a removal ends the program
    ZqClientMsgHandleTimings clientLink;
    TarnelMsgHandleTimings tarnel;
};

/** @brief Where the room logic's three handles get their links; the defaults are the shipped ones. */
struct BrimleBllLinks
{
    TarnelLinkFactory tarnel;
    BrimleLinkFactory brimle;
    IWinMsgEndpoint *clientEndpoint = nullptr; ///< not owned; a local-socket endpoint when null
};

/**
 * @brief The room logic and feature module 1: fills the room record from
 * the start arguments, creates and owns the three message handles (room
 * list, Brimle server, ZqClient), sends the start-up requests when the
 * connects are answered, and handles every answer and notice no other module
 * takes. Results go to the windows through IBrimleRoomView.
 *
 * The start-up requests are paced by timer steps, never by a nested event
 * loop; a connect answer during its sequence starts that sequence anew, and
 * two sequences never interleave.
 */
class CZqBrimleBll : public CFunctionModule
{
    Q_OBJECT

public:
    /** @brief The online states of the user-state request. */
    static constexpr int kStateOffline = en_STATUS_OFFLINE_PRO;
    /** @brief Public talks asked for at connect. */
    static constexpr int kLastPubNotes = 3;

    CZqBrimleBll(ZqRoomBaseInfo &info, IBrimleRoomView *view, const BrimleBllLinks &links = BrimleBllLinks(),
                 const BrimleBllTimings &timings = BrimleBllTimings(), QObject *parent = nullptr);
    ~CZqBrimleBll() override;

    /**
     * @brief Fills the room record from exactly 21 arguments, creates the
     * handles and sends the room-list connect. Any other count logs
     * "BaseInfo From ZqClient Error", creates nothing and gives false.
     */
    bool SetZqRoomBaseInfo(const QStringList &arguments);
    /** @brief Creates the three handles in order and greets ZqClient; true in every case. */
    bool CreateMsgHandlePointer();
    /** @brief Sends request 77 with @p state (the link drops it when not connected). */
    void SendUserStateMsg(int state);
    /** @brief Sets the database calls (the local room database). */
    void SetRoomDb(const RoomDbPort &db) { m_db = db; }

    TarnelMsgHandle *Tarnel() const { return m_tarnel.get(); }
    BrimleMsgHandle *Brimle() const { return m_brimle.get(); }
    CZqClientMsgHandle *ZqClient() const { return m_client.get(); }
    QStringList PendingMemberIds() const { return m_pendingIds; }
    bool IsSequenceRunning() const { return m_step >= 0; }

    /** @brief The role name shown with role changes; empty for an unknown role. */
    static QString RoleName(int role);

public slots:
    /** @brief Sends one member-details request (78) for every pending member id. */
    void SendGetBrimleUserMsg();

protected:
    bool DispatchModuleMsg(quint32 msgId, const QByteArray &message) override;

private:
    enum class Sequence
    {
        None,
        RoomList,
        Brimle
    };
    struct Step
    {
        int pauseBeforeMs = 0;
        std::function<void()> run;
    };

    void StartSequence(Sequence kind);
    QList<Step> StepsOf(Sequence kind) const;
    void RunNextStep();

    void Forget(quint32 seq, int handle);
    bool OwnRoom(quint32 roomId) const;

    // Answers.
    void HandleBrimleListConnect(const QByteArray &message);
    void HandleBrimleConnectResp(const QByteArray &message);
    void HandleBrimleBaseInfoResp(const QByteArray &message);
    void HandelMsgSetRoomInfoResp(const QByteArray &message);
    void HandelmsgSetRoomSetting(const QByteArray &message);
    void HandelMsgGetShutUpResp(const QByteArray &message);
    void HandelMsgBrimlePubTalkNum(const QByteArray &message);
    void HandelMsgSetUserRoleResp(const QByteArray &message);
    void HandelMsgPickUpOwnShiledSpeakType(const QByteArray &message);
    void HandelMsgRemoveCurUserFromUIResp(const QByteArray &message);
    void HandelMsgAlterRoomUserCardResp(const QByteArray &message);
    void HandelMsgDissolveRoomResp(const QByteArray &message);
    void HandleCommonResultResp(const QByteArray &message, const char *errorWords);
    void HandelMsgAlterRoomHeadPicResp(const QByteArray &message);
    // Notices.
    void HandelMsgRoomFlashSetedFinshedNotify(const QByteArray &message);
    void HandelMsgSetBanSpeakNotify(const QByteArray &message);
    void HandleBrimlePubTalkNotify(const QByteArray &message);
    void HandelMsgSetUserRoleNotice(const QByteArray &message);
    void HandelRoomRoleSettingNotify(const QByteArray &message);
    void HandelMsgRemoveCurUserFromUINotify(const QByteArray &message);
    void HandleModRoomUserCardNotify(const QByteArray &message);
    void HandelMsgExitRoomNotify(const QByteArray &message);
    void HandleBrimleTipsNotify(const QByteArray &message);
    void HandelMsgBrimleAddRoomNotify(const QByteArray &message);
    void HandelMsgUserStateChangeNotify(const QByteArray &message);
    void HandelMsgAlterRoomHeadPicNotify(const QByteArray &message);
    void HandleChangeRoomInfoNotify(const QByteArray &message);
    void HandleUserAddRoomNotify(const QByteArray &message);
    // ZqClient's messages.
    void HandleChangeUserStateResp(const QByteArray &message);
    void HandleZqClientCommonResp(quint32 msgId, const QByteArray &message);

    void SendRoomIcon(quint32 roomId, quint32 picture);
    void ChangeRoomPicture(quint32 roomId, quint32 picture);

    ZqRoomBaseInfo &m_info;
    IBrimleRoomView *m_view;
    const BrimleBllLinks m_links;
    const BrimleBllTimings m_timings;
    RoomDbPort m_db;

    // Handles go in reverse order of creation: ZqClient's link first.
    std::unique_ptr<TarnelMsgHandle> m_tarnel;
    std::unique_ptr<BrimleMsgHandle> m_brimle;
    std::unique_ptr<CZqClientMsgHandle> m_client;

    QStringList m_pendingIds;
    QTimer m_joinTimer;

    Sequence m_sequence = Sequence::None;
    QList<Sequence> m_waiting;
    QList<Step> m_steps;
    int m_step = -1;
    QTimer m_stepTimer;
};
