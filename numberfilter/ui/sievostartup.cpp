#include "sievostartup.h"

namespace Sievo {

void AcceptLoginArguments(const QString &account, const QString &password)
{
    Q_UNUSED(account)
    Q_UNUSED(password)
}

} // namespace Sievo
