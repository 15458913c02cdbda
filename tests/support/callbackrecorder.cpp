/*
 * Turns the context pointer back into its recorder and appends the delivery.
 */
#include "callbackrecorder.h"

void CallbackRecorder::Record(IMChatSch *context, unsigned int windowCode, QString key, QByteArray message)
{
    reinterpret_cast<CallbackRecorder *>(context)->got.append({windowCode, key, message});
}
