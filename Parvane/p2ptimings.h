#pragma once

/** @brief A link that has not offered a file this long after it came is closed. */
constexpr int kNamelessLinkSeconds = 30;
/** @brief Most links kept at once that have not offered a file; the oldest go first. */
constexpr int kMaxNamelessLinks = 32;

/** @brief Periods of the peer-to-peer path; tests shorten them. */
struct P2PTimings
{
    int linkCheckMs = 10000;     ///< the P2P server link is checked this often
    int waitMs = 100;            ///< longest epoll wait of the accept and receive loops
    int connectTimeoutMs = 2000; ///< longest wait for one UDT connect (2000 at most)
    int sendTimeoutMs = 1000;    ///< one blocking send waits this long before it looks at the stop flag
    int maxRounds = 20;          ///< rounds of a sender's connection procedure
    int firstQueryWaitMs = 500;  ///< after the first address query
    int queryPollMs = 200;       ///< per round while the addresses are unknown
    int refreshWaitMs = 1000;    ///< after the repeated query in the first round with addresses
    int holeRequests = 4;        ///< rounds that send a hole-punching request
    int holeWaitMs = 2000;       ///< after each hole-punching request
    int holeRounds = 10;         ///< rounds with addresses before the sender gives up
    int roundWaitMs = 1000;      ///< after each further round without a request
    int maxReverseConnects = 8;  ///< reverse connects under way at once
    int closeLingerMs = 1000;    ///< longest wait for a last answer to leave before its link closes
    int namelessLinkSeconds = kNamelessLinkSeconds; ///< an accepted link must offer a file within this
    int maxNamelessLinks = kMaxNamelessLinks;       ///< links without an offer kept at once
};
