#pragma once

#include <QString>

/**
 * @brief One user's detailed profile as the profile window shows it:
 * thirteen texts, then four integers.
 */
struct TmpUserInfo
{
    TmpUserInfo() { Reset(); }

    /** @brief Texts 0 to 11 become "-", the remark empty, the integers 0. */
    void Reset();

    QString account;
    QString signature;
    QString name;
    QString nick;
    QString sex;
    QString age;
    QString birthday;
    QString occupation;
    QString phone;
    QString tel;
    QString email;
    QString address;
    QString remark;
    int provinceId = 0;
    int cityId = 0;
    int countyId = 0;
    int lunar = 0;
};
