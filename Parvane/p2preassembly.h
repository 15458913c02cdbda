#pragma once

#include <QByteArray>

#include <functional>

/**
 * @brief Cuts the byte stream of one link into messages. It keeps at most
 * 20480 unconsumed bytes; bytes that cannot start a message, and a message
 * that declares more than that, reset it with a log line.
 */
class P2PReassembly
{
public:
    using Dispatch = std::function<void(const char *msg, int len)>;

    /** @brief Takes one read and dispatches every message it completes, in order. */
    void Feed(const char *data, int len, const Dispatch &dispatch);
    /** @brief Bytes held for a message not yet complete. */
    int Held() const { return m_held.size(); }

private:
    bool Drain(const char *data, int len, int &consumed, const Dispatch &dispatch);

    QByteArray m_held;
};
