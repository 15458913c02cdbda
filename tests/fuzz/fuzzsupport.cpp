/*
 * Gives the fuzz targets one process-wide Qt application, splits their inputs into frames and
 * reads the bytes that come out. A target calls Init() once; for each input, ForEachStreamFrame()
 * or ForEachFrame() fills a splitter and Drain() passes its payloads to the target's function.
 * Settle() comes last, when the target's objects are gone.
 */
#include "fuzzsupport.h"

#include "linkcore/lengthprefixframe.h"

#include <QCoreApplication>
#include <QtGlobal>

#include <cstdlib>

namespace fuzz {

namespace {

void Quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

} // namespace

void Init(int *argc, char ***argv)
{
    static QCoreApplication *app = nullptr;
    if (app)
        return;
    // QCoreApplication keeps references to its arguments, so they have to outlive this call.
    static int appArgc = 1;
    static char name[] = "zqfuzz";
    static char *appArgv[] = {name, nullptr};
    (void)argc;
    (void)argv;
    app = new QCoreApplication(appArgc, appArgv);
    const char *log = std::getenv("ZQ_FUZZ_LOG");
    if (!log || *log != '1')
        qInstallMessageHandler(Quiet);
}

QByteArray Bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), int(size));
}

namespace {

// Returns with an unfinished frame still in the splitter, ready for the next Append(). A bad
// length would be reported again on each call, so it sets broken to stop the caller's loop.
void Drain(LengthPrefixFrame &frames, bool &broken, const std::function<void(const QByteArray &)> &frame)
{
    QByteArray payload;
    for (;;) {
        const LengthPrefixFrame::Status status = frames.Next(payload);
        if (status == LengthPrefixFrame::Status::NeedMore)
            return;
        if (status == LengthPrefixFrame::Status::BadLength) {
            broken = true;
            return;
        }
        frame(payload);
    }
}

} // namespace

void ForEachStreamFrame(const QByteArray &input, const std::function<void(const QByteArray &)> &frame)
{
    if (input.isEmpty())
        return;
    // 0 delivers the stream in one piece; otherwise pieces of 1..255 bytes.
    const int piece = static_cast<unsigned char>(input.at(0));
    const QByteArray stream = input.mid(1);
    LengthPrefixFrame frames;
    bool broken = false;
    if (piece == 0) {
        frames.Append(stream);
        Drain(frames, broken, frame);
        return;
    }
    for (int at = 0; at < stream.size() && !broken; at += piece) {
        // The pointer overload cannot clamp the length itself, hence qMin() for the last piece.
        frames.Append(stream.constData() + at, qMin(piece, stream.size() - at));
        Drain(frames, broken, frame);
    }
}

void ForEachFrame(const QByteArray &input, const std::function<void(const QByteArray &)> &frame)
{
    LengthPrefixFrame frames;
    frames.Append(input);
    bool broken = false;
    Drain(frames, broken, frame);
}

IMChatSch *Context()
{
    static char stand_in;
    return reinterpret_cast<IMChatSch *>(&stand_in);
}

void LinkCallback(IMChatSch *, unsigned int, QString key, QByteArray message)
{
    Touch(key.toUtf8());
    Touch(message);
}

void RoomCallback(IMChatSch *, unsigned int, int, QByteArray message)
{
    Touch(message);
}

void Settle()
{
    // processEvents() leaves deferred deletes alone, so they are sent explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void Touch(const QByteArray &bytes)
{
    // Volatile keeps the compiler from dropping the reads.
    volatile unsigned sum = 0;
    for (char c : bytes)
        sum = sum + static_cast<unsigned char>(c);
    (void)sum;
}

} // namespace fuzz
