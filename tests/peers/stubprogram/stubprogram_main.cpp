// A stand-in for a program the main client starts, copied by tests under the
// name of the program it stands for (the process table reads that name).
//
// It writes its arguments, byte for byte and one a line, to
// "<ZQ_STUB_DIR>/<own file name>.args". Started with ZqBrimle's 21
// arguments it then listens as a window-message endpoint of its own (its
// process id), greets the main client of argument 0 for the room of
// argument 1, appends the id of every message it receives to
// "<ZQ_STUB_DIR>/<own file name>.received" and runs until it is ended.
// With any other count it ends at once.

#include "brimlewinmsgpeer.h"
#include "lereader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace {

constexpr int kBrimleArgumentCount = 21;

bool WriteWhole(const QString &path, const QByteArray &bytes)
{
    // Written aside and renamed, so a reader never sees half a file.
    const QString part = path + QStringLiteral(".part");
    QFile file(part);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        return false;
    file.close();
    QFile::remove(path);
    return QFile::rename(part, path);
}

} // namespace

int main(int argc, char *argv[])
{
    // The raw bytes, before any locale decodes them.
    QByteArray lines;
    for (int i = 1; i < argc; ++i)
        lines.append(argv[i]).append('\n');

    QCoreApplication app(argc, argv);
    const QString folder = qEnvironmentVariable("ZQ_STUB_DIR");
    if (folder.isEmpty())
        return 2;
    const QString base = QDir(folder).filePath(QFileInfo(QString::fromLocal8Bit(argv[0])).fileName());
    if (!WriteWhole(base + QStringLiteral(".args"), lines))
        return 3;
    if (argc - 1 != kBrimleArgumentCount)
        return 0;

    const QString ownId = QString::fromUtf8(argv[1]);
    const quint32 room = QByteArray(argv[2]).toUInt();
    const quint32 handle = quint32(::getpid());
    BrimleWinMsgPeer peer;
    QFile received(base + QStringLiteral(".received"));
    received.open(QIODevice::WriteOnly | QIODevice::Append);
    QObject::connect(&peer, &BrimleWinMsgPeer::messageReceived, [&received](const QByteArray &message) {
        LeReader head(message);
        head.skip(7);
        received.write(QByteArray::number(head.u32(), 16) + '\n');
        received.flush();
    });
    if (!peer.Listen(handle) || !peer.Connect(ownId))
        return 4;
    peer.Greet(handle, room, ownId);
    return app.exec();
}
