#pragma once

#include "ZqClient/core/recwindowsmessage.h"
#include "lewriter.h"
#include "recordingwinmsgendpoint.h"
#include "recordingwinmsgmainwindow.h"

/**
 * @brief ZqClient's own receiver of the window-message link with a recording
 * main window, greeted as ZqBrimle greets it (the greeting written field by
 * field), so a test hands it what ZqBrimle sent and sees the calls it makes.
 */
struct ZqClientSide
{
    static constexpr quint32 kBrimleEndpoint = 5;

    RecordingMainWindow window;
    RecordingWinMsgEndpoint endpoint;
    RecWindowsMessage receiver;

    ZqClientSide(const QString &ownId, quint32 roomId) : receiver(&window, ownId, nullptr, &endpoint)
    {
        endpoint.SetEndpointAlive(kBrimleEndpoint, true);
        endpoint.Deliver(Hello(ownId, roomId));
        receiver.HandleRecWindowMessage();
    }

    /** @brief Hands ZqBrimle's framed @p message to the receiver under the link's sequence number @p seq. */
    void Receive(QByteArray message, quint8 seq = 9)
    {
        message[0] = char(seq);
        endpoint.Deliver(message);
        receiver.HandleRecWindowMessage();
    }

    static QByteArray Hello(const QString &ownId, quint32 roomId)
    {
        LeWriter w;
        w.u32(0).u8(0xAA).u8(0).u8(1).u32(0x10000C).u8(1).u32(0).u32(0).u32(0).u32(20);
        w.u32(kBrimleEndpoint).u32(roomId).text(ownId, 12);
        return w.data();
    }
};
