#pragma once

#include <QtGlobal>

#include <cstddef>
#include <cstring>

#pragma pack(push, 1)
/**
 * @brief The profile record that the profile window fills and the profile
 * change request (message 18) carries behind the account id. The window
 * decides what each number and text means; texts are UTF-8, zero-padded.
 */
struct PersonalInfoRecord
{
    /// country code (86 when sent), area id, sex code, lunar flag (1 lunar), reserved (0)
    quint32 Numbers[5];
    char Text1[32];  ///< nick
    char Text2[32];  ///< name
    char Text3[20];  ///< birthday "yyyy-MM-dd"
    char Text4[12];  ///< phone
    char Text5[22];  ///< tel, 22 bytes without a terminator when full
    char Text6[128]; ///< e-mail
    char Text7[128]; ///< signature

    PersonalInfoRecord() { std::memset(this, 0, sizeof(*this)); }
};
#pragma pack(pop)

static_assert(sizeof(PersonalInfoRecord) == 394, "PersonalInfoRecord is 394 bytes");
static_assert(offsetof(PersonalInfoRecord, Text5) == 116, "tel lies at 116");
static_assert(offsetof(PersonalInfoRecord, Text7) == 266, "signature lies at 266");
