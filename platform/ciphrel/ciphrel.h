#pragma once

#include <QByteArray>
#include <QtGlobal>

#if defined(CIPHREL_BUILD)
#define CIPHREL_EXPORT Q_DECL_EXPORT
#else
#define CIPHREL_EXPORT Q_DECL_IMPORT
#endif

/**
 * @file
 * @brief The DES library of the links and of the stored-password cipher.
 *
 * Calling convention shared by every caller of the two ciphers: for an input
 * of n bytes the caller zero-fills an output buffer of p = n rounded up to a
 * multiple of 8 bytes and presets the output-length variable to p; that value
 * is the capacity the library may write. Decrypting callers pass the received
 * body followed by one zero byte (input length = body length + 1).
 *
 * The cipher is two-key triple DES (EDE, K1 K2 K1) in ECB mode, keyed by 16
 * bytes. Encryption zero-pads a last incomplete block; decryption works on
 * whole blocks only and ignores trailing bytes of an incomplete block.
 *
 * Key making, so that a server (or a test peer) can compute the same values.
 * SHA-256 and SHA-1 below are the standard digests; "||" joins byte strings.
 *   phrase  = the pass phrase bytes up to its zero terminator, at most 16
 *   number  = the key-making number, 2 bytes little-endian
 *   rand    = the 7 bytes of the random text of GetRand
 *   key     = SHA-256(phrase || number || rand)[0..16)
 *   auth    = rand || number || SHA-256(phrase || rand)[0..21)      (30 bytes)
 *   check   = SHA-1(key)                                             (20 bytes)
 * Get_SecrectKey: key = SHA-256(first || 0x1F || second)[0..16).
 */

/** @brief Sizes of the buffers the callers hand over. */
constexpr int kCiphrelRandSize = 7;
constexpr int kCiphrelAuthBlockSize = 30;
constexpr int kCiphrelKeySize = 16;
constexpr int kCiphrelCheckBlockSize = 20;
constexpr int kCiphrelBlockSize = 8;
constexpr int kCiphrelPassPhraseMax = 16;

/**
 * @brief Fills a caller-zeroed 7-byte buffer with a random text: six
 * characters from 0-9, A-Z, a-z and a terminating zero.
 */
CIPHREL_EXPORT void GetRand(char *buffer);

/**
 * @brief Makes the session key and the two blocks the server needs to make
 * the same key. Buffers: @p authBlock 30 bytes, @p key 16, @p checkBlock 20.
 * False (and the buffers untouched) when an argument is null or the pass
 * phrase is empty.
 */
CIPHREL_EXPORT bool Mak_DesKey(char *passPhrase, unsigned short number, char *randText, char *authBlock,
                               char *key, char *checkBlock);

/**
 * @brief Encrypts @p inputLength bytes into @p output. On entry
 * @p outputLength is the output capacity; on success it is the cipher text
 * length (input rounded up to a multiple of 8). On failure it is -1.
 */
CIPHREL_EXPORT bool Des_Encrypt(char *output, char *input, long inputLength, long &outputLength,
                                const char *key);

/**
 * @brief Decrypts the whole 8-byte blocks of @p input into @p output and
 * zero-fills the rest of the capacity. On entry @p outputLength is the output
 * capacity; on success it is the number of plain bytes written. On failure it
 * is -1 and the output is untouched.
 */
CIPHREL_EXPORT bool Des_Decrypt(char *output, char *input, long inputLength, long &outputLength,
                                const char *key);

/** @brief The 16-byte key of the stored-password cipher, made from its two parts. */
CIPHREL_EXPORT QByteArray Get_SecrectKey(QByteArray &firstPart, QByteArray &secondPart);
