/*
 * Keeps one atomic pointer that the constructor sets, Instance() reads and the destructor clears.
 */
#include "izqclientmsgentry.h"

#include <atomic>

namespace {
std::atomic<IZqClientMsgEntry *> g_clientEntry{nullptr};
}

IZqClientMsgEntry *IZqClientMsgEntry::Instance()
{
    return g_clientEntry.load();
}

IZqClientMsgEntry::IZqClientMsgEntry()
{
    g_clientEntry.store(this);
}

IZqClientMsgEntry::~IZqClientMsgEntry()
{
    IZqClientMsgEntry *self = this;
    // Leaves the pointer alone when a later entry has replaced this one.
    g_clientEntry.compare_exchange_strong(self, nullptr);
}
