#pragma once

#include "lereader.h"

#include "core/cfunctionmodule.h"

#include <QByteArray>
#include <QList>
#include <QSet>

#include <functional>

/**
 * @brief A feature module that records what its queue hands it: the ids in
 * @p known are handled (recorded, then @p onHandle runs), others are refused
 * as an unknown id would be. Created with a long tick by default, so a test
 * drives the ticks itself with OnQueueTick().
 */
class RecordingModule : public CFunctionModule
{
public:
    RecordingModule(_FUNCTION_MODULE_ID_ module, const QList<CModuleRouter *> &routers,
                    const QSet<quint32> &known, int tickMs = 3600 * 1000)
        : CFunctionModule(module, this, routers, FunctionModuleTimings{tickMs}), m_known(known)
    {
    }

    /** @brief The messages handled so far, in order. */
    QList<QByteArray> handled;
    /** @brief Runs inside the handler, after recording. */
    std::function<void(const QByteArray &)> onHandle;

    QList<quint32> HandledIds() const
    {
        QList<quint32> ids;
        for (const QByteArray &m : handled)
            ids << LeReader(m, 1).u32();
        return ids;
    }
    QList<quint32> HandledSeqs() const
    {
        QList<quint32> seqs;
        for (const QByteArray &m : handled)
            seqs << LeReader(m, 10).u32();
        return seqs;
    }

protected:
    bool DispatchModuleMsg(quint32 msgId, const QByteArray &message) override
    {
        if (!m_known.contains(msgId))
            return false;
        handled << message;
        if (onHandle)
            onHandle(message);
        return true;
    }

private:
    QSet<quint32> m_known;
};
