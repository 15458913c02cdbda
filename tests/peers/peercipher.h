#pragma once

#include <QByteArray>

/**
 * @brief The DES body cipher as the servers apply it, for the loopback peers.
 * Without a 16-byte key the bytes pass unchanged, as before a key was agreed.
 */
namespace PeerCipher {

/** @brief Encrypts @p plain, zero-padded to whole 8-byte blocks. */
QByteArray Encrypt(const QByteArray &key, const QByteArray &plain);
/** @brief Decrypts whole blocks: as many bytes out as in. */
QByteArray Decrypt(const QByteArray &key, const QByteArray &cipher);

} // namespace PeerCipher
