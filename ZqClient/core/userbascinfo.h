#pragma once

#include <QString>
#include <QtGlobal>

/**
 * @brief Basic record of one user: the logged-in user, a friend, a search
 * hit, a room member or the own profile. A plain value class.
 */
class UserBascInfo
{
public:
    /** @brief Shown, and kept, in place of an empty signature. */
    static inline const QString DefaultSignature = QStringLiteral("<单击此处输入签名>");
    /**
     * @brief The remark sent and stored for a friend added without one (the
     * brand word): it marks a missing remark and is never a name.
     */
    static inline const QString NoRemarkMarker = QStringLiteral("Zq");

    /** @brief Offline; the value of a record nobody has seen online yet. */
    static constexpr qint32 kStatusOffline = 2;

    void SetZqId(const QString &id) { m_zqId = id; }
    QString GetZqId() const { return m_zqId; }
    void SetPhone(const QString &phone) { m_phone = phone; }
    QString GetPhone() const { return m_phone; }
    void SetEmail(const QString &email) { m_email = email; }
    QString GetEmail() const { return m_email; }
    void SetNameText(const QString &name) { m_name = name; }
    QString GetNameText() const { return m_name; }
    void SetNickName(const QString &nick) { m_nickName = nick; }
    /** @brief The nick name; an empty one is replaced, in the record too, by the account id. */
    QString GetNickName();
    void SetRemark(const QString &remark) { m_remark = remark; }
    QString GetRemark() const { return m_remark; }
    void SetSignature(const QString &signature) { m_signature = signature; }
    /** @brief The signature; an empty one is replaced, in the record too, by DefaultSignature. */
    QString GetSignature();
    /** @brief Stores the head-picture number as decimal text. */
    void SetHeadPic(int number) { m_headPic = QString::number(number); }
    QString GetHeadPic() const { return m_headPic; }
    void SetFlag(qint32 flag) { m_flag = flag; }
    qint32 GetFlag() const { return m_flag; }
    void SetStatus(qint32 status) { m_status = status; }
    qint32 GetStatus() const { return m_status; }
    void SetUserNum(qint32 number) { m_userNum = number; }
    qint32 GetUserNum() const { return m_userNum; }

    /** @brief Remark if set, else nick name if set, else account id; the record is left as it is. */
    QString GetShowName() const;
    /**
     * @brief The name to show or pass on: GetShowName, but where that is the
     * missing-remark marker the nick name, else the account id. The record
     * is left as it is.
     */
    QString GetNameShown() const;

private:
    QString m_zqId;
    QString m_phone;
    QString m_email;
    QString m_name;
    QString m_nickName;
    QString m_remark;
    QString m_signature;
    QString m_headPic;
    qint32 m_flag = 0;
    qint32 m_status = kStatusOffline;
    qint32 m_userNum = 0;
};
