#include "noticesink.h"

namespace {

INoticeSink *g_sink = nullptr;

} // namespace

INoticeSink *NoticeSink::Current()
{
    return g_sink;
}

void NoticeSink::SetCurrent(INoticeSink *sink)
{
    g_sink = sink;
}
