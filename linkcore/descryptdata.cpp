#include "descryptdata.h"

#include "platform/ciphrel/ciphrel.h"

#include <cstring>

void DesKeyMaterial::Clear()
{
    memset(authInfo, 0, sizeof authInfo);
    memset(key, 0, sizeof key);
    memset(crcInfo, 0, sizeof crcInfo);
}

bool MakeDesKeyMaterial(const QByteArray &passPhrase, quint16 number, DesKeyMaterial &material)
{
    static_assert(sizeof(DesKeyMaterial::authInfo) == kCiphrelAuthBlockSize, "auth block");
    static_assert(sizeof(DesKeyMaterial::key) == kCiphrelKeySize, "key");
    static_assert(sizeof(DesKeyMaterial::crcInfo) == kCiphrelCheckBlockSize, "check block");

    material.Clear();
    char randText[kCiphrelRandSize] = {};
    GetRand(randText);
    // The key maker reads the phrase up to its terminator.
    char phrase[kCiphrelPassPhraseMax + 1] = {};
    memcpy(phrase, passPhrase.constData(), size_t(qMin(passPhrase.size(), kCiphrelPassPhraseMax)));
    return Mak_DesKey(phrase, number, randText, material.authInfo, material.key, material.crcInfo);
}

bool DesCryptData(const QByteArray &input, QByteArray &output, int mode, int &length, const char *key)
{
    if (input.isEmpty())
        return true;
    if ((mode != kDesCryptEncrypt && mode != kDesCryptDecrypt) || !key)
        return false;
    const int padded = (input.size() + kCiphrelBlockSize - 1) / kCiphrelBlockSize * kCiphrelBlockSize;
    output = QByteArray(padded, '\0');
    long outLength = padded;
    // Ciphrel takes non-const input; it only reads it.
    char *in = const_cast<char *>(input.constData());
    if (mode == kDesCryptEncrypt)
        Des_Encrypt(output.data(), in, input.size(), outLength, key);
    else
        Des_Decrypt(output.data(), in, input.size(), outLength, key);
    length = int(outLength);
    return true;
}
