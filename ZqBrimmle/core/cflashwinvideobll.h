#pragma once

#include "cfunctionmodule.h"
#include "flashinfo.h"

class IFlashVideoView;
class ZqRoomBaseInfo;

/**
 * @brief The logic of the Flash video panel and feature module 7: the
 * record of the movie to play (FlashInfo) and the room's Flash choice as the
 * room-list server answers it (4109). Reads "FLASHINFO/Name" and
 * "FLASHINFO/Log" of "Brimle.ini" when it is made; registers with the
 * room-list handle only.
 */
class CFlashWinVideoBll : public CFunctionModule
{
    Q_OBJECT

public:
    static constexpr quint32 kFlashInfoAnswer = 4109; ///< answer to request 13

    /**
     * @param view the panel (not owned; may be null: answers are recorded, nothing is shown)
     * @param routers the handles to register with (the room-list handle; null entries skipped)
     */
    CFlashWinVideoBll(const ZqRoomBaseInfo &info, IFlashVideoView *view,
                      const QList<CModuleRouter *> &routers,
                      const FunctionModuleTimings &timings = FunctionModuleTimings{100, 1},
                      QObject *parent = nullptr);
    ~CFlashWinVideoBll() override;

    FlashInfo GetFlashInfo() const { return m_info; }
    void SetFlashInfo(const FlashInfo &info) { m_info = info; }
    /** @brief Records the pair as the movie's and as the process's current Flash choice. */
    void SetFlashId(int flashId, int lotteryId);

    /** @brief Answer 4109 (22-byte head and body): the room's Flash choice. */
    void HandelRoomFlashResp(const QByteArray &message);

    /** @brief Forgets the panel (it is going). */
    void DetachView() { m_view = nullptr; }

protected:
    bool DispatchModuleMsg(quint32 msgId, const QByteArray &message) override;
    const char *UnknownIdLogWords() const override { return "MsgId Error, MsgId="; }

private:
    IFlashVideoView *m_view;
    FlashInfo m_info;
};
