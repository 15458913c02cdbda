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
} // namespace CapturedLog
