#pragma once

#include <QtGlobal>

#include <cstddef>
#include <cstring>

#pragma pack(push, 1)
/**
 * @brief The 630-byte file record of every file-transfer request. A request
 * is a u32 operation code followed by this record (634 bytes, no message
 * head). The meaning of the unnamed numbers and texts belongs to the windows
 * that fill them; the builders only place them.
 */
struct STRUCT_TRANSFILES
{
    quint8 Reserved0;     // 0
    char Reserved1[12];   // 1
    char IdText[12];      // 13: account id or room number text
    char FilePath[256];   // 25
    char FileName[256];   // 281: file name, or the account id in a download
    char TimeText[20];    // 537
    char Md5Text[32];     // 557
    quint8 Reserved2;     // 589
    quint32 Number590;    // 590
    quint32 FileSizeLow;  // 594: the file size, low word
    quint32 FileSizeHigh; // 598: the file size, high word
    quint32 Number602;    // 602
    quint32 Reserved606;  // 606
    quint8 Kind;          // 610: 5, or 18 for some operations of a user whose status is 2
    char Text611[16];     // 611
    quint16 Number627;    // 627
    quint8 Number629;     // 629

    STRUCT_TRANSFILES()
    {
        std::memset(static_cast<void *>(this), 0, sizeof(*this));
        Kind = kDefaultKind;
    }

    static constexpr quint8 kDefaultKind = 5;
    static constexpr quint8 kOfflineTransferKind = 18;
};
#pragma pack(pop)

static_assert(sizeof(STRUCT_TRANSFILES) == 630, "file record is 630 bytes");
static_assert(offsetof(STRUCT_TRANSFILES, IdText) == 13, "file record layout");
static_assert(offsetof(STRUCT_TRANSFILES, FileName) == 281, "file record layout");
static_assert(offsetof(STRUCT_TRANSFILES, Md5Text) == 557, "file record layout");
static_assert(offsetof(STRUCT_TRANSFILES, FileSizeLow) == 594, "file record layout");
static_assert(offsetof(STRUCT_TRANSFILES, Kind) == 610, "file record layout");
static_assert(offsetof(STRUCT_TRANSFILES, Number627) == 627, "file record layout");

/** @brief A file-transfer request: u32 operation, then the record. */
constexpr int kFileTransRequestSize = 4 + static_cast<int>(sizeof(STRUCT_TRANSFILES));
static_assert(kFileTransRequestSize == 634, "file-transfer request is 634 bytes");
