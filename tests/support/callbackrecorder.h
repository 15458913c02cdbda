#pragma once

#include "iimmsg.h"

#include <QByteArray>
#include <QList>
#include <QString>

/**
 * @brief Records what a link delivers through its keyed callback. The
 * recorder is itself the callback's context:
 * `link.SetCallBack(rec.Context(), &CallbackRecorder::Record)`.
 * For links that call back on the thread that owns the recorder.
 */
class CallbackRecorder
{
public:
    struct Delivery
    {
        unsigned int windowCode;
        QString key;
        QByteArray bytes;
    };

    QList<Delivery> got;

    IMChatSch *Context() { return reinterpret_cast<IMChatSch *>(this); }
    static void Record(IMChatSch *context, unsigned int windowCode, QString key, QByteArray message);
};
