#pragma once

#include "croommsghandle.h"
#include "roomlinkport.h"

#include <QByteArray>
#include <QSet>
#include <QTimer>

#include <memory>

class ZqRoomBaseInfo;

/** @brief Timing of the room-list handle; tests shorten it. */
struct TarnelMsgHandleTimings
{
    int scanMs = 5000;       ///< period of the scan for requests without an answer
    quint32 staleMs = 15000; ///< age at which a cached request counts as unanswered
};

/**
 * @brief ZqBrimle's handle of the room-list server: owns the room-list link,
 * stamps and remembers each request, keeps a copy of requests 10 and 12, and
 * routes each answer to the module that sent its request (module 1 when the
 * request is unknown). Lives on the GUI thread, where the link also answers.
 *
 * The handle is the process-wide instance of its kind from construction to
 * destruction; the request senders find it there.
 */
class TarnelMsgHandle : public CRoomMsgHandle
{
    Q_OBJECT

public:
    /** @brief The room-list link as shipped. */
    static TarnelLinkFactory DefaultLinkFactory();

    TarnelMsgHandle(const ZqRoomBaseInfo &info, const TarnelLinkFactory &factory = DefaultLinkFactory(),
                    const TarnelMsgHandleTimings &timings = TarnelMsgHandleTimings(),
                    QObject *parent = nullptr);
    ~TarnelMsgHandle() override;

    /** @brief The process-wide handle, or null. */
    static TarnelMsgHandle *Instance();

    /** @brief The request entry: stamps @p message and hands it to the link. */
    void IEntryObjMsg2Handler(unsigned int module, QByteArray message, int msgId);
    /** @brief The answer entry: checks @p message and routes it. */
    void PushMsgRespFromTarnelDll(unsigned int &seq, QByteArray &message);

    bool HasLink() const { return m_link != nullptr; }
    /** @brief Sequence numbers of the cached requests reported as unanswered so far. */
    QSet<quint32> ReportedUnanswered() const { return m_reportedStale; }

private:
    static void OnLinkAnswer(void *context, unsigned int seq, const QByteArray &message);
    void CreateDllObject(const TarnelLinkFactory &factory);
    void ScanUnanswered();

    const ZqRoomBaseInfo &m_info;
    const TarnelMsgHandleTimings m_timings;
    std::unique_ptr<ITarnelLinkPort> m_link;
    QTimer m_scanTimer;
    QSet<quint32> m_reportedStale;
};
