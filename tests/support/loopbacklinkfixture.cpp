/*
 * Readies a link for a loopback peer; the recorder is emptied in place, so its address stays good
 * as context.
 */
#include "loopbacklinkfixture.h"

#include "tcplinkbase.h"

void AttachToLoopback(TcpLinkBase &link, quint16 port, CallbackRecorder &recorder)
{
    link.SetConnectRetryMs(kLoopbackRetryMs);
    link.SetReconnectMs(kLoopbackRetryMs);
    link.SetSeverIPAndPort(QStringLiteral("127.0.0.1"), port);
    recorder = CallbackRecorder();
    link.SetCallBack(recorder.Context(), &CallbackRecorder::Record);
}
