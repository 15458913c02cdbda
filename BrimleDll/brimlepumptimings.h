#pragma once

/** @brief Timing of the Brimle pump; tests shorten it. */
struct BrimlePumpTimings
{
    int sendIdleMs = 10;    ///< send thread's longest wait on an empty queue
    int sendPauseMs = 2;    ///< pause after each frame sent
    int epollWaitMs = 100;  ///< longest single epoll wait, so that a stop is seen
    int recvPauseMs = 5;    ///< receive thread's pause after each wait
    int linkCheckMs = 1000; ///< how often the links are looked at for one the server closed
};
