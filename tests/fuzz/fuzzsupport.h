#pragma once

#include "linkcore/iimmsg.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>

class QCoreApplication;

namespace fuzz {

/**
 * @brief Once per process: the application object the parsers' Qt classes
 * need, and a message handler that drops their log lines (a rejected input
 * logs, and writing that out would dominate the run time). Set
 * ZQ_FUZZ_LOG=1 to see the lines when looking into a finding.
 */
void Init(int *argc, char ***argv);

/** @brief The input as a byte array that shares nothing with the caller. */
QByteArray Bytes(const uint8_t *data, size_t size);

/**
 * @brief Splits @p input as a length-prefixed TCP stream (the links' own
 * splitter) and hands each frame's payload to @p frame. The first byte picks
 * the size of the pieces the stream arrives in, so split and joined frames
 * are covered as well. Stops at a bad length, as a link drops the line.
 */
void ForEachStreamFrame(const QByteArray &input, const std::function<void(const QByteArray &)> &frame);

/** @brief Splits @p input into length-prefixed records without the piece size byte. */
void ForEachFrame(const QByteArray &input, const std::function<void(const QByteArray &)> &frame);

/** @brief A stand-in scheduler pointer for the links' callbacks; never dereferenced. */
IMChatSch *Context();

/** @brief A link callback that reads every byte it is handed. */
void LinkCallback(IMChatSch *context, unsigned int windowCode, QString key, QByteArray message);

/** @brief A room link callback that reads every byte it is handed. */
void RoomCallback(IMChatSch *context, unsigned int windowCode, int roomId, QByteArray message);

/** @brief Delivers the events an input posted (deferred deletes, queued calls), so none pile up. */
void Settle();

/** @brief Reads every byte of @p bytes, so that a view past its end shows up under ASan. */
void Touch(const QByteArray &bytes);

} // namespace fuzz
