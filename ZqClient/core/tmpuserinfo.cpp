#include "tmpuserinfo.h"

void TmpUserInfo::Reset()
{
    const QString placeholder = QStringLiteral("-");
    for (QString *text : {&account, &signature, &name, &nick, &sex, &age, &birthday, &occupation, &phone,
                          &tel, &email, &address})
        *text = placeholder;
    remark.clear();
    provinceId = 0;
    cityId = 0;
    countyId = 0;
    lunar = 0;
}
