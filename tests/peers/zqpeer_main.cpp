// Hosts the loopback peers for manual runs. Without a protocol it records
// the frames it receives and, with --echo, sends each payload back.
#include "loopbackpeer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDebug>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Loopback peer host");
    parser.addHelpOption();
    QCommandLineOption portOption("port", "Port on 127.0.0.1 (0 picks one).", "port", "0");
    QCommandLineOption echoOption("echo", "Send every received payload back.");
    parser.addOption(portOption);
    parser.addOption(echoOption);
    parser.process(app);

    LoopbackPeer peer;
    if (!peer.Listen(quint16(parser.value(portOption).toUInt()))) {
        qCritical() << "zqpeer: cannot listen on port" << parser.value(portOption);
        return 1;
    }
    qInfo() << "zqpeer: listening on 127.0.0.1 port" << peer.Port();
    const bool echo = parser.isSet(echoOption);
    peer.SetFrameHandler([echo](LoopbackPeer& p, const QByteArray& payload) {
        qInfo() << "zqpeer: frame of" << payload.size() << "bytes:" << payload.left(64).toHex(' ');
        if (echo)
            p.SendFrame(payload);
    });
    return app.exec();
}
