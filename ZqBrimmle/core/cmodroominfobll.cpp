#include "cmodroominfobll.h"

#include "brimlemsghandle.h"
#include "cbuildmsgtosever.h"
#include "zqroombaseinfo.h"

#include <QDebug>

CModRoomInfoBll::CModRoomInfoBll(ZqRoomBaseInfo &info, IModRoomInfoView *view, QObject *parent)
    : CFunctionModule(E_MODULE_MODROOMINFO, view, {BrimleMsgHandle::Instance()}, FunctionModuleTimings(),
                      parent),
      m_info(info), m_view(view)
{
}

CModRoomInfoBll::~CModRoomInfoBll() = default;

void CModRoomInfoBll::SendModRoomInfo(int roomType, const QString &name, const QString &intro,
                                      const QString &description)
{
    if (!e_ROOMTYPE_PRO_IsValid(roomType)) {
        qWarning().noquote() << "SendModRoomInfo: unknown room type, nothing sent:" << roomType;
        return;
    }
    BMQ_UserBrimleInfo_PRO record;
    record.set_roomid(quint32(m_info.GetRoomId()));
    record.set_name(name.toStdString());
    record.set_picture_id(quint32(m_info.GetRoomHeadPic()));
    record.set_roomtype(e_ROOMTYPE_PRO(roomType));
    record.set_abstract(intro.toStdString());
    record.set_pubnote(description.toStdString());
    CBuildMsgToSever::BuildSetBrimleBaseInfoReq(E_MODULE_BRIMLE, m_info.GetUserZqId(), record);
}

void CModRoomInfoBll::SaveFinished()
{
    if (!m_view)
        return;
    m_view->StopWaitAnnimation();
    m_view->AcceptSave();
}

bool CModRoomInfoBll::DispatchModuleMsg(quint32 msgId, const QByteArray &message)
{
    Q_UNUSED(msgId)
    Q_UNUSED(message)
    return false;
}
