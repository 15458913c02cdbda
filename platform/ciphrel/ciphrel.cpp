#include "ciphrel.h"

#include <QRandomGenerator>

#include <nettle/des.h>
#include <nettle/sha1.h>
#include <nettle/sha2.h>

#include <climits>
#include <cstring>

namespace {

void SetTripleKey(des3_ctx *ctx, const char *key)
{
    uint8_t k[DES3_KEY_SIZE];
    std::memcpy(k, key, kCiphrelKeySize);
    std::memcpy(k + kCiphrelKeySize, key, DES_KEY_SIZE);
    // The result only reports a weak sub-key; the schedule is set regardless.
    des3_set_key(ctx, k);
    std::memset(k, 0, sizeof k);
}

// Common argument checks; the length limit keeps the rounding from overflowing.
bool ArgumentsValid(const char *output, const char *input, long inputLength, const char *key)
{
    if (!output || !key || inputLength < 0 || inputLength > LONG_MAX - kCiphrelBlockSize)
        return false;
    return inputLength == 0 || input;
}

} // namespace

void GetRand(char *buffer)
{
    if (!buffer)
        return;
    static const char kAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    const int count = static_cast<int>(sizeof kAlphabet) - 1;
    for (int i = 0; i < kCiphrelRandSize - 1; ++i)
        buffer[i] = kAlphabet[QRandomGenerator::system()->bounded(count)];
    buffer[kCiphrelRandSize - 1] = '\0';
}

bool Mak_DesKey(char *passPhrase, unsigned short number, char *randText, char *authBlock, char *key,
                char *checkBlock)
{
    if (!passPhrase || !randText || !authBlock || !key || !checkBlock)
        return false;
    const size_t phraseLength = strnlen(passPhrase, kCiphrelPassPhraseMax);
    if (phraseLength == 0)
        return false;
    const uint8_t numberBytes[2] = {static_cast<uint8_t>(number & 0xFF), static_cast<uint8_t>(number >> 8)};
    const auto *phrase = reinterpret_cast<const uint8_t *>(passPhrase);
    const auto *rand = reinterpret_cast<const uint8_t *>(randText);

    uint8_t digest[SHA256_DIGEST_SIZE];
    sha256_ctx sha;
    sha256_init(&sha);
    sha256_update(&sha, phraseLength, phrase);
    sha256_update(&sha, sizeof numberBytes, numberBytes);
    sha256_update(&sha, kCiphrelRandSize, rand);
    sha256_digest(&sha, sizeof digest, digest);
    uint8_t newKey[kCiphrelKeySize];
    std::memcpy(newKey, digest, kCiphrelKeySize);

    uint8_t auth[kCiphrelAuthBlockSize];
    std::memcpy(auth, rand, kCiphrelRandSize);
    std::memcpy(auth + kCiphrelRandSize, numberBytes, sizeof numberBytes);
    sha256_init(&sha);
    sha256_update(&sha, phraseLength, phrase);
    sha256_update(&sha, kCiphrelRandSize, rand);
    sha256_digest(&sha, sizeof digest, digest);
    std::memcpy(auth + kCiphrelRandSize + 2, digest, kCiphrelAuthBlockSize - kCiphrelRandSize - 2);

    uint8_t check[SHA1_DIGEST_SIZE];
    static_assert(SHA1_DIGEST_SIZE == kCiphrelCheckBlockSize, "check block is one SHA-1 digest");
    sha1_ctx sha1;
    sha1_init(&sha1);
    sha1_update(&sha1, sizeof newKey, newKey);
    sha1_digest(&sha1, sizeof check, check);

    std::memcpy(authBlock, auth, sizeof auth);
    std::memcpy(key, newKey, sizeof newKey);
    std::memcpy(checkBlock, check, sizeof check);
    std::memset(digest, 0, sizeof digest);
    std::memset(newKey, 0, sizeof newKey);
    return true;
}

bool Des_Encrypt(char *output, char *input, long inputLength, long &outputLength, const char *key)
{
    if (!ArgumentsValid(output, input, inputLength, key)) {
        outputLength = -1;
        return false;
    }
    const long whole = inputLength / kCiphrelBlockSize * kCiphrelBlockSize;
    const long padded = whole + (inputLength > whole ? kCiphrelBlockSize : 0);
    if (outputLength < padded) {
        outputLength = -1;
        return false;
    }
    if (padded > 0) {
        des3_ctx ctx;
        SetTripleKey(&ctx, key);
        auto *dst = reinterpret_cast<uint8_t *>(output);
        const auto *src = reinterpret_cast<const uint8_t *>(input);
        if (whole > 0)
            des3_encrypt(&ctx, static_cast<size_t>(whole), dst, src);
        if (padded > whole) {
            uint8_t last[kCiphrelBlockSize] = {};
            std::memcpy(last, src + whole, static_cast<size_t>(inputLength - whole));
            des3_encrypt(&ctx, kCiphrelBlockSize, dst + whole, last);
        }
        std::memset(&ctx, 0, sizeof ctx);
    }
    outputLength = padded;
    return true;
}

bool Des_Decrypt(char *output, char *input, long inputLength, long &outputLength, const char *key)
{
    if (!ArgumentsValid(output, input, inputLength, key)) {
        outputLength = -1;
        return false;
    }
    const long whole = inputLength / kCiphrelBlockSize * kCiphrelBlockSize;
    const long capacity = outputLength;
    if (capacity < whole) {
        outputLength = -1;
        return false;
    }
    if (whole > 0) {
        des3_ctx ctx;
        SetTripleKey(&ctx, key);
        des3_decrypt(&ctx, static_cast<size_t>(whole), reinterpret_cast<uint8_t *>(output),
                     reinterpret_cast<const uint8_t *>(input));
        std::memset(&ctx, 0, sizeof ctx);
    }
    if (capacity > whole)
        std::memset(output + whole, 0, static_cast<size_t>(capacity - whole));
    outputLength = whole;
    return true;
}

QByteArray Get_SecrectKey(QByteArray &firstPart, QByteArray &secondPart)
{
    static const uint8_t kSeparator = 0x1F;
    uint8_t digest[SHA256_DIGEST_SIZE];
    sha256_ctx sha;
    sha256_init(&sha);
    sha256_update(&sha, static_cast<size_t>(firstPart.size()),
                  reinterpret_cast<const uint8_t *>(firstPart.constData()));
    sha256_update(&sha, 1, &kSeparator);
    sha256_update(&sha, static_cast<size_t>(secondPart.size()),
                  reinterpret_cast<const uint8_t *>(secondPart.constData()));
    sha256_digest(&sha, sizeof digest, digest);
    QByteArray key(reinterpret_cast<const char *>(digest), kCiphrelKeySize);
    std::memset(digest, 0, sizeof digest);
    return key;
}
