#pragma once

#include <QMap>
#include <QString>
#include <QtGlobal>

/**
 * @brief One file of a Flash package's manifest, as the downloader keeps it:
 * texts as zero-filled UTF-8, cut without splitting a character.
 */
struct FlashFileRecord
{
    char path[256];    ///< the manifest path without its first 9 characters ("resource/"), at most 255 bytes
    char checksum[33]; ///< the file's MD5 as hexadecimal text
    char time[20];     ///< "yyyy-MM-dd hh:mm:ss"
    char version[33];
    quint32 reserved; ///< stays 0
    quint32 size;     ///< bytes; the manifest's decimal value cut to 32 bits
};

/** @brief Length of the fixed prefix ("resource/") that manifest paths carry. */
constexpr int kFlashListPathPrefix = 9;

/**
 * @brief Reads the manifest @p file (a root element whose children each
 * describe one file by the attributes path, checksum, version, time and
 * size) into @p records, keyed by the stored path; a later entry with the
 * same key replaces the earlier one.
 * @return the sum of all sizes (32-bit, duplicates included); 0, with
 * @p records untouched, when the name is empty or the file is missing,
 * refused or unreadable as XML.
 */
quint32 ParseFlashListXml(const QString &file, QMap<QString, FlashFileRecord> &records);
