#pragma once

/**
 * @brief Writes one of the library's own messages (printf format, the texts
 * end in a newline) into the host's log through the Qt message stream, with
 * the trailing line break removed.
 */
void WexlinLog(const char *format, ...) __attribute__((format(printf, 1, 2)));
