#include "zqclientsqlresources.h"

#include <QtGlobal>

#include <mutex>

// Q_INIT_RESOURCE may not be used inside a namespace.
static void RegisterZqClientSql()
{
    Q_INIT_RESOURCE(zqclientsql);
}

void InitZqClientSqlResources()
{
    static std::once_flag once;
    std::call_once(once, RegisterZqClientSql);
}
