#pragma once

#include <QString>
#include <QVector>
#include <QtGlobal>

class QIODevice;

/**
 * @brief Raw 16-byte MD5 (RFC 1321) of @p length bytes into @p digest;
 * returns @p digest.
 */
unsigned char *MD5Digest(const void *data, quint32 length, unsigned char *digest);

/** @brief True when the MD5 of the bytes equals the 16 bytes at @p expected. */
bool MD5Verify(const void *data, quint32 length, const unsigned char *expected);

/**
 * @brief A running MD5 that gives the 32-character lower-case text form. The
 * text is computed from a copy of the running state, so more bytes may follow.
 */
class CMd5
{
public:
    CMd5();
    ~CMd5();
    CMd5(const CMd5 &) = delete;
    CMd5 &operator=(const CMd5 &) = delete;

    void Reset();
    void Update(const void *data, quint32 length);
    QString ToString();

private:
    struct State;
    State *m_state;
    unsigned char m_digest[16];
    bool m_finalized = false;
};

/** @brief Size of the pieces a file is read in for its digest. */
constexpr int kFileDigestPiece = 1024;

/**
 * @brief Feeds @p device to @p md5 in pieces of kFileDigestPiece bytes (the
 * last may be shorter); the size of each piece goes to @p pieces when given.
 */
void DigestDevicePieces(QIODevice &device, CMd5 &md5, QVector<int> *pieces = nullptr);

/**
 * @brief The text form of a file's digest; empty (with a log line) for an
 * empty path and empty (silently) for a file that cannot be opened.
 */
QString FileDigest(const QString &path);
