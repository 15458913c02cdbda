#pragma once

#include "BaseClass/queuedlogwriter.h"

#include <QString>

namespace ZqBrimle {

/**
 * @brief The room client's log writer: the shared queued writer with the
 * daily file "ZqBrimle_yyyy-MM-dd.log" in the program's "Log" folder, the
 * room client's noise list and its line format.
 *
 * main creates the one instance and publishes it with SetLog(); the message
 * handler queues every record on it, from any thread, and lines still queued
 * when it goes are written first.
 */
class CLog : public CQueuedLogWriter
{
public:
    /** @brief @p logFolder empty means the program folder + "/Log". */
    explicit CLog(const QString &logFolder = QString());
    ~CLog() override;

    /** @brief Takes the oldest queued line; empty when none waits. */
    QString TakeLog();
    /** @brief True when no line waits. */
    bool IsEmpty() const { return IsQueueEmpty(); }
};

/** @brief The room client's file prefix, noise list ("QLayout", "disconnect", "QFSFileEngine", any case) and
 * line. */
LogLineFormat BrimleLogFormat();

/** @brief The published writer, or null. */
CLog *GetLog();
/** @brief Publishes the writer (null withdraws it); the previous one may be deleted right after. */
void SetLog(CLog *log);
/** @brief The message handler: drops the noise, formats the record and queues it on the published writer. */
void LogMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message);
/** @brief Installs LogMessageHandler, remembering the handler it replaces. */
void InstallLogMessageHandler();
/** @brief Puts back the handler that InstallLogMessageHandler() replaced. */
void RemoveLogMessageHandler();

} // namespace ZqBrimle
