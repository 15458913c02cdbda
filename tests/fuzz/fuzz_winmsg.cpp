// The window-message link's receive side in ZqClient: the local-socket
// stream split by the window-message frame, each message queued by
// RecWindowsMessage and handled on its tick, with a main window that reads
// every text and record it is handed. Sends go to a recording endpoint,
// which ZqBrimle's greeting (0x10000C) in an input makes reachable.

#include "fuzzsupport.h"

#include "core/iwinmsgmainwindow.h"
#include "core/recwindowsmessage.h"
#include "recordingwinmsgendpoint.h"
#include "winmsgframe.h"

namespace {

// Converting to UTF-8 walks the whole text, and Touch() then reads each resulting byte.
void Read(const QString &text)
{
    fuzz::Touch(text.toUtf8());
}

// The receiver hands this window texts and records; each override joins its text arguments and
// reads them in one go. Numbers and flags are dropped, so UpdateBrimleRole(), which gets nothing
// else, does nothing.
class FuzzMainWindow : public IWinMsgMainWindow
{
public:
    void ShowSearchDlg(bool, const QString &id, int, unsigned, const QString &text) override
    {
        Read(id + text);
    }
    void OpenChatFromBrimle(const QString &ownId, const QString &peerId) override { Read(ownId + peerId); }
    void ShowBrimleFriendInfo(const QString &roomId, const QString &ownId, const QString &friendId) override
    {
        Read(roomId + ownId + friendId);
    }
    void ApplyRoomFromBrimle(const QByteArray &roomInfo) override { fuzz::Touch(roomInfo); }
    void BrimleUpdateIcon(const QString &roomId, const QString &picture) override { Read(roomId + picture); }
    void BrimleExit(const QString &roomId, const QString &ownId) override { Read(roomId + ownId); }
    void BrimleExit(const QString &roomId, const QString &ownId, int) override { Read(roomId + ownId); }
    void SendRoomNotify(const QString &ownId, quint32, const QString &roomName, quint32, quint32,
                        const QString &text, const QList<QString> &ids, quint32) override
    {
        Read(ownId + roomName + text + QStringList(ids).join(QLatin1Char(',')));
    }
    void SendChatFromBrimle(const QString &peerId, const QString &text) override { Read(peerId + text); }
    void BrimleUpdateName(const QString &roomId, const QString &name) override { Read(roomId + name); }
    void UploadRoomPicture(quint32, const QString &path, const QString &name, quint32, quint32) override
    {
        Read(path + name);
    }
    void DownloadRoomPicture(quint32, const QString &path, const QString &accountId,
                             const QString &md5) override
    {
        Read(path + accountId + md5);
    }
    void HandleBrimleRoomApply(int, const QString &applicant, const QString &text,
                               const QString &extra) override
    {
        Read(applicant + text + extra);
    }
    void UpdateRoomPubTalk(int, const QString &notice) override { Read(notice); }
    void HandleBrimleKickOut(int, const QString &manager) override { Read(manager); }
    void UpdateBrimleRole(int, int) override {}
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::Init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    {
        // The receiver holds pointers to the window and the endpoint. It is declared after both,
        // so it is destroyed before them.
        FuzzMainWindow mainWindow;
        RecordingWinMsgEndpoint endpoint;
        // This must be the account the receiver is built with below.
        endpoint.SetAccountAlive(QStringLiteral("10001"));
        for (quint32 id = 0; id < 4; ++id)
            endpoint.SetEndpointAlive(id, true);
        RecWindowsMessage receiver(&mainWindow, QStringLiteral("10001"), nullptr, &endpoint);

        // The first byte picks the piece size the stream arrives in (0: one piece).
        const QByteArray input = fuzz::Bytes(data, size);
        // The cast keeps a byte such as 0xFF at 255; as a signed char it would be -1, and the loop
        // below would step backwards. An empty input gives piece 0 and an empty stream, so only
        // construction and destruction run.
        const int piece = input.isEmpty() ? 0 : static_cast<unsigned char>(input.at(0));
        const QByteArray stream = input.mid(1);
        WinMsgFrame frames;
        QByteArray payload;
        // With piece 0 the step is the whole stream, so the loop runs once. Ten bytes with piece 4
        // arrive as 4, 4 and 2, because mid() cuts the last one short. An empty stream does not
        // enter the loop, and a broken frame ends it early.
        for (int at = 0; at < stream.size() && !frames.IsBroken(); at += piece ? piece : stream.size()) {
            frames.Append(piece ? stream.mid(at, piece) : stream);
            while (frames.Next(&payload))
                endpoint.Deliver(payload);
        }
        // Delivery only queues messages, so the tick's handler is called by hand here. The count
        // is read again each round, which also covers messages queued during handling.
        while (receiver.QueuedCount() > 0)
            receiver.HandleRecWindowMessage();
        for (const RecordingWinMsgEndpoint::Sent &sent : endpoint.SentMessages())
            fuzz::Touch(sent.message);
    }
    // Outside the block, so that events posted by the destructors are delivered too.
    fuzz::Settle();
    return 0;
}
