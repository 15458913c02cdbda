#pragma once

/** @brief Timing of the Brimle pump; tests shorten it. */
struct BrimlePumpTimings
{
    int sendIdleMs = -1;    ///< send thread's wait on an empty queue; negative: until a frame or the stop
    int sendPauseMs = 2;    ///< pause after each frame sent
    int epollWaitMs = 100;  ///< longest single wait of a round that reads after packets arrived
    int recvPauseMs = 0;    ///< receive thread's pause after each wait (0: none)
    int linkCheckMs = 1000; ///< how often the links are looked at for one the server closed
};
