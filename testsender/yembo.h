#pragma once

#include <QtGlobal>

#if defined(YEMBO_BUILD)
#define YEMBO_EXPORT Q_DECL_EXPORT
#else
#define YEMBO_EXPORT Q_DECL_IMPORT
#endif

/** @brief Size of the one frame SendBuff sends, its length field included. */
constexpr int kYemboFrameSize = 1048;
/** @brief Frame offset of the text. */
constexpr int kYemboTextOffset = 24;
/** @brief Longest text SendBuff sends: it and its zero byte end the frame. */
constexpr int kYemboMaxTextLength = kYemboFrameSize - kYemboTextOffset - 1;
/** @brief Longest wait for the connection to come up. */
constexpr int kYemboConnectTimeoutMs = 1500;

extern "C" {

/**
 * @brief Sends @p text in one 1048-byte frame to the authentication server
 * of "./loginMsg.ini" (group "AUTHTCPSEVER", keys "PORT" and "REGION").
 *
 * The frame is the length 1048 (u32, little-endian) and a zero-filled block
 * with the text and its zero byte at frame byte 24. A null text or one longer
 * than kYemboMaxTextLength bytes is refused, and a failed resolution or
 * connect stops the send; each is logged. The result is 0 in every case.
 * Blocks the caller at most about kYemboConnectTimeoutMs plus the name
 * lookup.
 */
YEMBO_EXPORT int SendBuff(const char *text, int unused);

/**
 * @brief Logs @p caption and @p text where a message box would have shown
 * them; returns 1, the answer of a box closed with its OK button.
 */
YEMBO_EXPORT int YemboFunc(void *window, const char *text, const char *caption, unsigned int type);
}
