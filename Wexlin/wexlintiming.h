#pragma once

/**
 * @brief Periods and time-outs of the library, in milliseconds. The defaults
 * are the system's values; tests shorten them.
 */
struct WexlinTiming
{
    /** @brief Longest wait of the worker's poll when nothing wakes it. */
    int pollMs = 1;
    /** @brief Pause between connection attempts to a refused port. */
    int connectRetryMs = 10;
    /** @brief Attempts to a refused port stop once this long has passed since the first failure. */
    int connectRetryWindowMs = 1000;
    /** @brief At most this many further attempts. */
    int connectMaxRetries = 16;
    /** @brief Bound on one connection attempt to a silent address. */
    int connectTimeoutMs = 10000;
    /** @brief Pause of the accept thread after each accepted or refused connection. */
    int acceptPauseMs = 100;
    /** @brief Longest wait of the accept thread for a connection, so that it notices a stop. */
    int acceptPollMs = 50;
    /** @brief Pause of the dispatcher per pass. */
    int dispatchPauseMs = 1;
    /** @brief Pause of the dispatcher after each closed client. */
    int closePauseMs = 2;
};
