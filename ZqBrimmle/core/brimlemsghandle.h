#pragma once

#include "croommsghandle.h"
#include "roomlinkport.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QSet>

#include <memory>
#include <mutex>

class ZqRoomBaseInfo;

/**
 * @brief ZqBrimle's handle of the Brimle server: owns the Brimle link, stamps
 * and remembers each request, keeps a copy of the requests whose answers carry
 * only a result, and routes each answer to the module that sent its request.
 * Chat answers and notices go to room chat (6), magic-face notices to 19,
 * common notices of the recommendation kinds to 4; the rest without a known
 * request to module 1.
 *
 * The link answers on its receive thread; the handle hands each answer to the
 * thread it lives on (the GUI thread) and routes it there, so registration,
 * routing and the destruction of modules happen on one thread.
 *
 * The handle is the process-wide instance of its kind from construction to
 * destruction; the request senders find it there.
 */
class BrimleMsgHandle : public CRoomMsgHandle
{
    Q_OBJECT

public:
    /** @brief The Brimle link as shipped. */
    static BrimleLinkFactory DefaultLinkFactory();

    explicit BrimleMsgHandle(const ZqRoomBaseInfo &info,
                             const BrimleLinkFactory &factory = DefaultLinkFactory(),
                             QObject *parent = nullptr);
    ~BrimleMsgHandle() override;

    /** @brief The process-wide handle, or null. */
    static BrimleMsgHandle *Instance();

    /** @brief Asks the link to connect the room's server with the address of the room record. */
    bool ConnectBrimleSever();

    /** @brief The request entry: stamps @p message and hands it to the link. */
    void IEntryObjMsg2Handler(unsigned int module, QByteArray message, int msgId);
    /** @brief The answer entry, on the handle's thread: checks @p message and routes it. */
    void PushMsgRespFromTarnelDll(unsigned int &seq, QByteArray &message);

    /**
     * @brief True the first time it is asked for @p msgId in the handle's life
     * (one run); false afterwards. Request 83 is sent only once per run.
     */
    bool TakeOncePerRun(quint32 msgId);

    bool HasLink() const { return m_link != nullptr; }

    /** @brief Answers that may wait for the handle's thread; far beyond what a room sends while the
     * thread is busy for a moment. Later ones are dropped with a log line. */
    static constexpr int kMaxHandedOverAnswers = 50000;

protected:
    int FixedRoute(quint32 msgId, const QByteArray &message, int mapped) override;

private slots:
    /** @brief Routes every answer the link's receive thread handed over. */
    void TakeHandedOverAnswers();

private:
    static void OnLinkAnswer(void *context, unsigned int seq, const QByteArray &message);
    void CreateDllObject(const BrimleLinkFactory &factory);
    int HandleCommonNotifyFromBrimle(const QByteArray &message, int mapped);

    const ZqRoomBaseInfo &m_info;
    // Answers from the link's receive thread, waiting for the handle's
    // thread; declared before the link, so they outlive its threads.
    std::mutex m_answerLock;
    QList<QPair<unsigned int, QByteArray>> m_answers;
    int m_answersDropped = 0; // since the handle's thread last took the list
    std::unique_ptr<IBrimleLinkPort> m_link;
    QSet<quint32> m_sentOnce;
};
