#pragma once

#include "cfunctionmodule.h"

#include <QHash>

class IFlashVideoSetView;

/**
 * @brief The logic of the Flash choice dialog and feature module 8: the
 * preview and lottery tables, the request of a new choice to the room-list
 * server (TN 12) and, once the server accepted it (4108), the notice to the
 * room (BMQ 53 under module 1) and the hand-over to the dialog.
 *
 * The pair compared before sending is the last pair the server accepted (at
 * first the current Flash choice): a refused choice is asked for again, never
 * applied unasked. Registered with both room handles; the queue is filled
 * from either thread under the base's lock. The dialog owns the object, so it
 * leaves both handles when the dialog goes and a late answer is dropped.
 */
class CFlashWinVideoSetBll : public CFunctionModule
{
    Q_OBJECT

public:
    static constexpr quint32 kSetFlashAnswer = 4108; ///< answer to request 12

    /**
     * @param view the dialog (not owned; may be null: answers are logged, nothing is shown)
     * @param routers the handles to register with (both room handles; null entries skipped)
     */
    CFlashWinVideoSetBll(IFlashVideoSetView *view, const QList<CModuleRouter *> &routers,
                         const FunctionModuleTimings &timings = FunctionModuleTimings{100, 1},
                         QObject *parent = nullptr);
    ~CFlashWinVideoSetBll() override;

    /** @brief Program folder + "/images/FlashPreview/<Flash id>.gif" for a known pair, else empty. */
    QString GetPreviewPath(int lotteryId, int flashId) const;
    /** @brief The lottery id of a lottery kind's name, 0 when unknown. */
    int GetLotteryId(const QString &name) const;
    /**
     * @brief Asks the room-list server for (@p lotteryId, @p flashId); the
     * pair the server last accepted is applied at once without asking.
     */
    void SetRoomFlash(quint32 roomId, const QString &userId, int lotteryId, int flashId);
    /** @brief Answer 4108 (22-byte head and body). */
    void HandelMsgSetRoomFlashResp(const QByteArray &message);

    /** @brief The pair last sent (the one an answer 4108 accepts). */
    int RequestedLotteryId() const { return m_requestedLottery; }
    int RequestedFlashId() const { return m_requestedFlash; }

    /** @brief Forgets the dialog (it is going). */
    void DetachView() { m_view = nullptr; }

protected:
    bool DispatchModuleMsg(quint32 msgId, const QByteArray &message) override;
    const char *UnknownIdLogWords() const override { return "MsgId Error, MsgId="; }

private:
    IFlashVideoSetView *m_view;
    QHash<QString, QString> m_previews;
    QHash<QString, int> m_lotteries;
    int m_acceptedLottery;
    int m_acceptedFlash;
    int m_requestedLottery;
    int m_requestedFlash;
    bool m_awaiting = false; // a request is out and its answer not yet handled
    quint32 m_roomId = 0;
    QString m_userId;
};
