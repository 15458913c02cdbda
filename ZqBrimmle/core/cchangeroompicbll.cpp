#include "cchangeroompicbll.h"

#include "brimlemsghandle.h"
#include "cbuildmsgtosever.h"
#include "zqroombaseinfo.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <limits>

namespace {

void Collect(const QString &folder, QStringList &out)
{
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::Files | QDir::AllDirs | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QFileInfo &entry : entries) {
        if (entry.isDir())
            Collect(entry.absoluteFilePath(), out);
        else
            out << entry.absoluteFilePath();
    }
}

} // namespace

QString CChangeRoomPicBll::DefaultFolder()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/images/roomIcon");
}

QStringList CChangeRoomPicBll::CollectPictures(const QString &folder)
{
    QStringList pictures;
    Collect(folder, pictures);
    return pictures;
}

int CChangeRoomPicBll::PictureNumber(const QString &path, bool *ok)
{
    const QString base = QFileInfo(path).fileName().section(QLatin1Char('.'), 0, 0);
    bool number = false;
    // Digits only: no sign, no blanks, no other base.
    const bool digits = !base.isEmpty() && std::all_of(base.cbegin(), base.cend(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
    const uint value = digits ? base.toUInt(&number, 10) : 0;
    const bool good = digits && number && value <= uint(std::numeric_limits<int>::max());
    if (ok)
        *ok = good;
    return good ? int(value) : 0;
}

CChangeRoomPicBll::CChangeRoomPicBll(ZqRoomBaseInfo &info, const QString &folder, QObject *parent)
    : CFunctionModule(E_MODULE_CHANGEROOMPIC, nullptr, {BrimleMsgHandle::Instance()}, FunctionModuleTimings(),
                      parent),
      m_info(info), m_pictures(CollectPictures(folder.isEmpty() ? DefaultFolder() : folder))
{
}

CChangeRoomPicBll::~CChangeRoomPicBll() = default;

void CChangeRoomPicBll::SendChangeHeadPic(int number)
{
    CBuildMsgToSever::BuildSetBrimleHeadPicReq(E_MODULE_BRIMLE, quint32(m_info.GetRoomId()),
                                               m_info.GetUserZqId(), quint32(number));
}

bool CChangeRoomPicBll::SendSelectedPicture()
{
    bool ok = false;
    const int number = PictureNumber(m_selected, &ok);
    if (!ok) {
        // No picture was clicked, or its name names none: no room has such a picture.
        qWarning().noquote() << "ChangeCurRoomHeadPic: no numbered picture chosen, nothing sent:"
                             << m_selected;
        return false;
    }
    SendChangeHeadPic(number);
    return true;
}

bool CChangeRoomPicBll::DispatchModuleMsg(quint32 msgId, const QByteArray &message)
{
    Q_UNUSED(msgId)
    Q_UNUSED(message)
    return false;
}
