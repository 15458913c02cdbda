/*
 * Wraps the block cipher of ciphrel.h for the peers; both directions return the input as it is
 * when it is empty or the key has the wrong length.
 */
#include "peercipher.h"

#include "ciphrel.h"

namespace PeerCipher {

QByteArray Encrypt(const QByteArray &key, const QByteArray &plain)
{
    if (plain.isEmpty() || key.size() != kCiphrelKeySize)
        return plain;
    // Rounds up to whole blocks: 9 bytes become 16, while 8 stay 8.
    long length = (plain.size() + 7) / 8 * 8;
    QByteArray out(int(length), '\0');
    QByteArray in = plain;
    Des_Encrypt(out.data(), in.data(), in.size(), length, key.constData());
    return out.left(int(qMax(0L, length)));
}

QByteArray Decrypt(const QByteArray &key, const QByteArray &cipher)
{
    if (cipher.isEmpty() || key.size() != kCiphrelKeySize)
        return cipher;
    QByteArray in = cipher;
    long length = in.size();
    QByteArray out(in.size(), '\0');
    Des_Decrypt(out.data(), in.data(), in.size(), length, key.constData());
    return out;
}

} // namespace PeerCipher
