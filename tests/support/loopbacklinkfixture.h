#pragma once

#include "callbackrecorder.h"

#include <QtGlobal>

class TcpLinkBase;

/** @brief Connect and reconnect periods of a link under test: short, so that tests never wait long. */
constexpr int kLoopbackRetryMs = 40;

/**
 * @brief Points @p link at a loopback peer on @p port with short connect and
 * reconnect periods, and its callback at a fresh @p recorder.
 */
void AttachToLoopback(TcpLinkBase &link, quint16 port, CallbackRecorder &recorder);
