#pragma once

#include "logindialog.h"
#include "selectnumbertool.h"

class FilterEngine;

/** @brief What the program holds while it runs: the main dialog, then the login form it never shows. */
struct SievoStartup
{
    explicit SievoStartup(FilterEngine &engine) : tool(engine) {}

    SelectNumberTool tool;
    Sievo::LoginDialog login;
};

namespace Sievo {

/** @brief The key under which only one Sievo runs. */
inline const char *const kSingleInstanceKey = "ZqToolSievo";

/**
 * @brief Receives the account id and password text the starter passes. The
 * tool uses neither: they are not kept, logged or shown.
 */
void AcceptLoginArguments(const QString &account, const QString &password);

} // namespace Sievo
