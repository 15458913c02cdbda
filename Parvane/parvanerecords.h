#pragma once

#include "linkcore/transfilerecords.h"

#include <QtGlobal>

#include <cstring>

/**
 * @brief The send record of one transfer, copied by value between the
 * library's classes; its layout is not seen outside the library.
 */
struct _SendFileInfo
{
    char szSrcZqId[12];
    char szDstZqId[12];
    char szFileName[256];
    char szFilePath[256];
    qint64 i64FileSize;
    qint64 i64TransSize;
    quint32 ulPackCount;
    quint8 ucTransState;
    quint8 ucFileType;

    _SendFileInfo() { std::memset(static_cast<void *>(this), 0, sizeof(*this)); }
};

/** @brief The receive record of one transfer: the common fields of the send record. */
struct _RecvFileInfo
{
    char szSrcZqId[12];
    char szDstZqId[12];
    char szFileName[256];
    char szFilePath[256];
    qint64 i64FileSize;
    qint64 i64TransSize;
    quint32 ulPackCount;
    quint8 ucTransState;
    quint8 ucFileType;

    _RecvFileInfo()
    {
        std::memset(static_cast<void *>(this), 0, sizeof(*this));
        ucTransState = TransState::RecvCreated;
    }
};

/** @brief Copies a text into a fixed field, bounded, zero-filled; a full field has no terminator. */
template <size_t N> void CopyFileField(char (&field)[N], const char *text, size_t width = N)
{
    std::memset(field, 0, N);
    if (text != nullptr)
        std::memcpy(field, text, strnlen(text, qMin(width, N)));
}

/** @brief The text of a fixed field, never read past its width. */
template <size_t N> QByteArray FieldText(const char (&field)[N])
{
    return QByteArray(field, int(strnlen(field, N)));
}
