#pragma once

#include <QString>

/**
 * @brief Collects every message of every thread while installed, for tests
 * that look at what was logged; messages still reach the handler that was
 * installed before.
 */
namespace CapturedLog {
void Install();
void Uninstall();
/** @brief The messages so far, one a line. */
QString Text();
void Clear();

/** @brief Captures from construction to destruction, starting empty: the log lines of one step. */
struct Scope
{
    Scope()
    {
        Install();
        Clear();
    }
    ~Scope() { Uninstall(); }
    Scope(const Scope &) = delete;
    Scope &operator=(const Scope &) = delete;
    bool Contains(const QString &line) const { return Text().contains(line); }
};
} // namespace CapturedLog
