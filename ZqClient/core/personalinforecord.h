#pragma once

#include <QtGlobal>

#include <cstring>

#pragma pack(push, 1)
/**
 * @brief The profile record that the profile window fills and the profile
 * change request (message 18) carries behind the account id. The window
 * decides what each number and text means; texts are UTF-8, zero-padded.
 */
struct PersonalInfoRecord
{
    quint32 Numbers[5]; ///< the profile window writes 86 into the first
    char Text1[32];
    char Text2[32];
    char Text3[20];
    char Text4[12];
    char Text5[22];
    char Text6[128];
    char Text7[128];

    PersonalInfoRecord() { std::memset(this, 0, sizeof(*this)); }
};
#pragma pack(pop)

static_assert(sizeof(PersonalInfoRecord) == 394, "PersonalInfoRecord is 394 bytes");
