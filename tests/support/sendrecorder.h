#pragma once

#include <QByteArray>

#include <vector>

/**
 * @brief Stands in for the links behind the scheduler: attached as its send
 * sink, it records each message the scheduler would send and to which link.
 * Header-only, so that tests of the client core use it without more to link.
 */
class SendRecorder
{
public:
    struct Sent
    {
        unsigned link;
        QByteArray bytes;
    };

    /** @brief Forgets what was recorded and becomes @p scheduler's send sink. */
    template <class Scheduler> void Attach(Scheduler &scheduler)
    {
        sent.clear();
        scheduler.SetSendSink([this](unsigned link, const QByteArray &bytes) {
            sent.push_back({link, bytes});
        });
    }

    std::vector<Sent> sent;
};
