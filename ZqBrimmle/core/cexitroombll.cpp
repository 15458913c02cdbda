#include "cexitroombll.h"

#include "zqroombaseinfo.h"

#include "BaseClass/monotick.h"
#include "BaseClass/utf8text.h"
#include "BaseClass/utility.h"

#include <QDateTime>
#include <QDebug>
#include <QFileInfo>

_STRUCT_ROOMUSER_INFO_::_STRUCT_ROOMUSER_INFO_(int stripIndex, int picture, const QString &id)
    : index(stripIndex), headPic(picture)
{
    Utf8Text::PutField(userId, kIdBytes, id);
}

QString _STRUCT_ROOMUSER_INFO_::UserId() const
{
    return QString::fromUtf8(userId, int(qstrnlen(userId, kIdBytes)));
}

CExitRoomBll::CExitRoomBll(const ZqRoomBaseInfo &info, IExitRoomView *owner)
    : m_info(info), m_owner(owner), m_createTime(info.GetRoomCreateTime())
{
}

CExitRoomBll::~CExitRoomBll() = default;

void CExitRoomBll::GetRoomUserInfoHash(const QHash<QString, CRoomUserBaseInfo> &users)
{
    if (!m_owner || users.isEmpty()) {
        qWarning().noquote() << "Tarnel From Mainwindow is Empty";
        return;
    }
    m_members.clear();
    int index = 0;
    for (auto it = users.cbegin(); it != users.cend(); ++it, ++index)
        m_members.insert(index, _STRUCT_ROOMUSER_INFO_(index, it.value().headPic, it.value().userId));
    m_memberCount = m_members.size();
    m_owner->AddHeadPicDataToUI(m_members);
}

QDate CExitRoomBll::ParseDate(const QString &text)
{
    if (text.isEmpty())
        return QDate();
    bool yearOk = false, monthOk = false, dayOk = false;
    const int year = text.mid(0, 4).toInt(&yearOk);
    const int month = text.mid(5, 2).toInt(&monthOk);
    const int day = text.mid(8, 2).toInt(&dayOk);
    if (!yearOk || !monthOk || !dayOk)
        return QDate();
    return QDate(year, month, day);
}

QString CExitRoomBll::GetSuggestText() const
{
    const QString text = QStringLiteral("创建%1天以来，该群聚集了%2名成员，为了不使他们彼");
    const quint32 serverTime = m_info.GetServerTime();
    if (serverTime == 0) {
        qWarning().noquote() << "GetTime Fail";
        return text.arg(0).arg(0);
    }
    const quint32 now = serverTime + MonoTick::ElapsedSince(m_info.GetServerTimeTick()) / 1000u;
    const QString nowText =
        QDateTime::fromSecsSinceEpoch(qint64(now)).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    const QDate today = ParseDate(nowText);
    const QDate created = ParseDate(m_createTime);
    qint64 days = 0;
    if (today.isValid() && created.isValid())
        days = qMax<qint64>(0, created.daysTo(today));
    return text.arg(days).arg(m_memberCount);
}

QString CExitRoomBll::GetCreateTimeText()
{
    if (m_createTime.isEmpty()) {
        const QDate today = m_today ? m_today() : QDate::currentDate();
        m_createTime = today.toString(QStringLiteral("yyyy-MM-dd"));
    }
    return QStringLiteral("创建于%1").arg(m_createTime);
}

QString CExitRoomBll::GetRoomIconPath() const
{
    const QString images = Utility::GetImagesPath();
    const QString path = images + QStringLiteral("/roomIcon/%1.png").arg(m_info.GetRoomHeadPic());
    return QFileInfo::exists(path) ? path : images + QStringLiteral("/roomIcon/1.png");
}

QString CExitRoomBll::GetHeadPicPath(int picture)
{
    if (picture == -1)
        return QString();
    const QString images = Utility::GetImagesPath();
    const QString path = images + QStringLiteral("/headpic/%1.png").arg(picture);
    return QFileInfo::exists(path) ? path : images + QStringLiteral("/headpic/0.png");
}
