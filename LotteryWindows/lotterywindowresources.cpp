#include "lotterywindowresources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside any namespace.
static void InitLotteryWindowResourceFile()
{
    Q_INIT_RESOURCE(lotterywindows);
}

void InitLotteryWindowResources()
{
    static const bool done = (InitLotteryWindowResourceFile(), true);
    Q_UNUSED(done);
}
