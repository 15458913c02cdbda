#pragma once

#include <QByteArray>
#include <QtGlobal>

/**
 * @file
 * @brief The body cipher of the TCP links over Ciphrel, and the key material
 * that each connect request renews.
 *
 * Each link library keeps one DesKeyMaterial (module-wide, as its server
 * expects) and hands its key to DesCryptData for every body of the link.
 */

/** @brief The 16-bit number every link passes to the key maker. */
constexpr quint16 kDesKeyMakingNumber = 0x5A17;

/** @brief Direction of DesCryptData. */
constexpr int kDesCryptEncrypt = 0;
constexpr int kDesCryptDecrypt = 1;

/** @brief The three outputs of the key maker: sent blocks and the body key. */
struct DesKeyMaterial
{
    char authInfo[30];
    char key[16];
    char crcInfo[20];

    DesKeyMaterial() { Clear(); }
    void Clear();
};

/**
 * @brief Zeroes @p material and makes it anew from @p passPhrase (at most 16
 * bytes are used), @p number and a fresh random text. False when the key
 * maker fails; the buffers then hold what it left in them.
 */
bool MakeDesKeyMaterial(const QByteArray &passPhrase, quint16 number, DesKeyMaterial &material);

/**
 * @brief Encrypts (@p mode 0) or decrypts (@p mode 1) @p input with the
 * 16-byte @p key.
 *
 * An empty input returns true and leaves @p output and @p length as they are.
 * Otherwise @p output becomes the input length rounded up to a multiple of 8,
 * zero-filled; @p length starts at that value and is returned as the cipher
 * leaves it (negative on failure). Any other mode, or a null key, returns false.
 */
bool DesCryptData(const QByteArray &input, QByteArray &output, int mode, int &length, const char *key);
