/*
 * Computes MD5 through nettle, in one call for a block in memory or piece by piece for data that
 * arrives in parts. FileDigest opens a file and DigestDevicePieces feeds it to a CMd5, whose
 * ToString gives the hex text.
 */
#include "md5.h"

#include <QDebug>
#include <QFile>

#include <nettle/md5.h>

#include <cstring>

unsigned char *MD5Digest(const void *data, quint32 length, unsigned char *digest)
{
    std::memset(digest, 0, MD5_DIGEST_SIZE);
    md5_ctx context;
    md5_init(&context);
    md5_update(&context, length, static_cast<const uint8_t *>(data));
    md5_digest(&context, MD5_DIGEST_SIZE, digest);
    return digest;
}

// A null expected digest gives false after the hash is done, so a caller without one gets a
// mismatch instead of a crash.
bool MD5Verify(const void *data, quint32 length, const unsigned char *expected)
{
    unsigned char digest[MD5_DIGEST_SIZE];
    MD5Digest(data, length, digest);
    return expected != nullptr && std::memcmp(digest, expected, MD5_DIGEST_SIZE) == 0;
}

struct CMd5::State
{
    md5_ctx context;
};

CMd5::CMd5() : m_state(new State)
{
    Reset();
}

CMd5::~CMd5()
{
    delete m_state;
}

void CMd5::Reset()
{
    md5_init(&m_state->context);
    std::memset(m_digest, 0, sizeof m_digest);
    m_finalized = false;
}

// Clearing the flag makes the next ToString digest again instead of returning the text from before
// these bytes.
void CMd5::Update(const void *data, quint32 length)
{
    md5_update(&m_state->context, length, static_cast<const uint8_t *>(data));
    m_finalized = false;
}

QString CMd5::ToString()
{
    if (!m_finalized) {
        md5_ctx copy = m_state->context; // digesting resets a context; keep the running one
        md5_digest(&copy, MD5_DIGEST_SIZE, m_digest);
        m_finalized = true;
    }
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(m_digest), sizeof m_digest).toHex());
}

// The digest is not reset first, so the bytes add to what md5 already holds. A 2500-byte file
// gives pieces of 1024, 1024 and 452.
void DigestDevicePieces(QIODevice &device, CMd5 &md5, QVector<int> *pieces)
{
    char buffer[kFileDigestPiece];
    for (;;) {
        const qint64 n = device.read(buffer, sizeof buffer);
        if (n <= 0)
            break;
        md5.Update(buffer, quint32(n));
        if (pieces != nullptr)
            pieces->append(int(n));
    }
}

QString FileDigest(const QString &path)
{
    if (path.isEmpty()) {
        qWarning() << "FileDigest filed and filename is null!";
        return QString();
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // An empty file that opens still yields 32 characters, the MD5 of no bytes.
    CMd5 md5;
    DigestDevicePieces(file, md5);
    return md5.ToString();
}
