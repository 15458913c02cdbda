#include "lotteryresources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside any namespace.
static void InitLotteryResourceFile()
{
    Q_INIT_RESOURCE(lottery);
}

void InitLotteryResources()
{
    static const bool done = (InitLotteryResourceFile(), true);
    Q_UNUSED(done);
}
