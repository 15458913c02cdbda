#include "userbascinfo.h"

QString UserBascInfo::GetNickName()
{
    if (m_nickName.isEmpty())
        m_nickName = m_zqId;
    return m_nickName;
}

QString UserBascInfo::GetSignature()
{
    if (m_signature.isEmpty())
        m_signature = DefaultSignature;
    return m_signature;
}

QString UserBascInfo::GetShowName() const
{
    if (!m_remark.isEmpty())
        return m_remark;
    if (!m_nickName.isEmpty())
        return m_nickName;
    return m_zqId;
}

QString UserBascInfo::GetNameShown() const
{
    const QString shown = GetShowName();
    if (shown != NoRemarkMarker)
        return shown;
    return m_nickName.isEmpty() ? m_zqId : m_nickName;
}
