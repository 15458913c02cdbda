#include "crecommendplainbll.h"

#include "brimlemsghandle.h"
#include "cbuildmsgtosever.h"
#include "irecommendplainview.h"
#include "roommessagecheck.h"
#include "tarnelmsghandle.h"
#include "zqroombaseinfo.h"

#include "BrimleServerMsg.pro.pb.h"
#include "roommsgbinding.h"
#include "utility.h"

#include <QDebug>

namespace {

constexpr quint32 kCatalogueAnswer = RoomMsg::AnswerId(RoomMsg::TnGetAllPlans); // 4105
constexpr quint32 kSetVipAnswer = RoomMsg::AnswerId(RoomMsg::TnSetVipPlans);    // 4106
constexpr quint32 kVipListAnswer = RoomMsg::AnswerId(RoomMsg::TnGetVipPlans);   // 4107
constexpr quint32 kNotifyAnswer = RoomMsg::AnswerId(RoomMsg::BmqCommonNotify);  // 4178
constexpr quint32 kNotice = RoomMsg::NoticeId(RoomMsg::BmqCommonNotify);        // 65618

enum ApplyField
{
    kFileId = 0,
    kFileName = 1,
    kPath = 2,
    kChecksum = 4,
    kApplyFields = 6
};

// The last page: its entries and those sent before it reach the total.
bool IsLastPage(const TN_GetRoomRecommendListResp_PRO_MSG &page)
{
    return quint64(page.info_size()) + page.sent() >= page.total();
}

// Forgets the pending request of @p seq at the handle that sent it.
void DoneAtTarnel(quint32 seq)
{
    if (TarnelMsgHandle *handle = TarnelMsgHandle::Instance())
        handle->RemoveRequest(seq);
}

void DoneAtBrimle(quint32 seq)
{
    if (BrimleMsgHandle *handle = BrimleMsgHandle::Instance())
        handle->RemoveRequest(seq);
}

// An answer that carries only a result: its request is forgotten first, then the body is checked and
// parsed into @p body; false when it does not parse. @p msgId gets the head's message id.
bool TakeAnswer(const QByteArray &message, google::protobuf::Message &body, void (*done)(quint32),
                const char *where, quint32 *msgId = nullptr)
{
    RoomMessageCheck::Head head;
    const bool checked = RoomMessageCheck::Check(message, &head, where);
    done(head.seqId);
    if (msgId)
        *msgId = head.msgId;
    return checked && RoomMessageCheck::ParseBody(message, body);
}

bool IsListResult(int result)
{
    return result == 0 || result == CRecommendPlainBll::kResultEmpty;
}

} // namespace

CRecommendPlainBll::CRecommendPlainBll(ZqRoomBaseInfo &info, IRecommendPlainView *view,
                                       const QList<CModuleRouter *> &routers,
                                       const RecommendPlainTimings &timings, QObject *parent)
    : CFunctionModule(E_MODULE_RECOMMENDPLAN, view, routers, timings.queue, parent), m_info(info),
      m_view(view), m_timings(timings)
{
    ReadApplyXml();
    InitReleaseApps();
    InitLotteryApps();
    m_reloadTimer.setSingleShot(true);
    connect(&m_reloadTimer, &QTimer::timeout, this, &CRecommendPlainBll::SendGetPlanMsg);
    m_pauseTimer.setSingleShot(true);
    connect(&m_pauseTimer, &QTimer::timeout, this, [this] {
        CBuildMsgToSever::BuildCommonNotifyReq(E_MODULE_RECOMMENDPLAN, quint32(m_info.GetRoomId()),
                                               m_info.GetUserZqId(), 0);
    });
}

CRecommendPlainBll::~CRecommendPlainBll() = default;

// ---- catalogue from apply.xml ---------------------------------------------

void CRecommendPlainBll::ReadApplyXml()
{
    m_applyReader.LoadFile(Utility::GetAppDirPath() + QStringLiteral("/apply.xml"));
    m_applyContent = m_applyReader.GetAppMap();
}

BMQ_RecommendPlanInfo_PRO CRecommendPlainBll::FromApplyEntry(const QStringList &entry, unsigned long id,
                                                             int type) const
{
    BMQ_RecommendPlanInfo_PRO plan;
    plan.set_planid(quint32(id));
    plan.set_picture_id(quint32(id));
    plan.set_planname(entry.at(kFileName).toStdString());
    plan.set_picture_md5(entry.at(kChecksum).toStdString());
    plan.set_planurl(entry.at(kPath).toStdString());
    plan.set_type(e_RecommendType_PRO(type));
    return plan;
}

void CRecommendPlainBll::InitReleaseApps()
{
    const QMap<QString, QStringList> tools = m_applyContent.value(QStringLiteral("release"));
    unsigned long id = kFirstToolId;
    for (const QStringList &entry : tools) {
        if (entry.size() < kApplyFields) {
            qWarning().noquote() << "apply.xml: release entry with" << entry.size() << "fields skipped";
            continue;
        }
        const BMQ_RecommendPlanInfo_PRO plan = FromApplyEntry(entry, id, kTypeTool);
        m_all.insert(id, plan);
        m_tools.insert(id, plan);
        ++id;
    }
}

void CRecommendPlainBll::InitLotteryApps()
{
    const QMap<QString, QStringList> pages = m_applyContent.value(QStringLiteral("lottery"));
    for (const QStringList &entry : pages) {
        bool ok = false;
        const unsigned long id = entry.isEmpty() ? 0 : entry.at(kFileId).toULong(&ok);
        if (entry.size() < kApplyFields || !ok || id > 0xFFFFFFFFul) {
            qWarning().noquote() << "apply.xml: lottery entry without a sound fileId skipped";
            continue;
        }
        const BMQ_RecommendPlanInfo_PRO plan = FromApplyEntry(entry, id, kTypeData);
        m_all.insert(id, plan);
        m_data.insert(id, plan);
    }
}

// ---- maps ---------------------------------------------------------------

CRecommendPlainBll::PlanMap CRecommendPlainBll::GetAppMapByType(int kind) const
{
    switch (kind) {
    case kTypePlan:
        return m_plans;
    case kTypeData:
        return m_data;
    case kTypeTool:
        return m_tools;
    default:
        return PlanMap();
    }
}

void CRecommendPlainBll::GetAppUrl(int kind, unsigned long id, QString &url) const
{
    url.clear();
    const PlanMap *map = kind == kTypeTool ? &m_tools : kind == kTypeData ? &m_data : nullptr;
    if (!map)
        return;
    const auto found = map->constFind(id);
    if (found != map->constEnd())
        url = QString::fromStdString(found->planurl());
}

void CRecommendPlainBll::AddAllMapData(const BMQ_RecommendPlanInfo_PRO &plan)
{
    switch (int(plan.type())) {
    case kTypePlan:
        m_plans.insert(plan.planid(), plan);
        break;
    case kTypeData:
        m_data.insert(plan.planid(), plan);
        break;
    case kTypeTool:
        m_tools.insert(plan.planid(), plan);
        break;
    default:
        qWarning().noquote() << "AddAllMapData failed and type = " << int(plan.type());
        break;
    }
}

void CRecommendPlainBll::DeleteAllMapData(int kind, unsigned long id)
{
    switch (kind) {
    case kTypePlan:
        m_plans.remove(id);
        break;
    case kTypeData:
        m_data.remove(id);
        break;
    case kTypeTool:
        m_tools.remove(id);
        break;
    default:
        qWarning().noquote() << "DeleteAllMapData failed and type = " << kind;
        break;
    }
}

bool CRecommendPlainBll::MergeNewApps()
{
    bool added = false;
    for (auto it = m_fresh.constBegin(); it != m_fresh.constEnd(); ++it) {
        if (m_all.contains(it.key()))
            continue;
        m_all.insert(it.key(), *it);
        AddAllMapData(*it);
        added = true;
    }
    return added;
}

bool CRecommendPlainBll::RemoveDeletedApps()
{
    bool removed = false;
    for (auto it = m_all.begin(); it != m_all.end();) {
        if (!m_fresh.contains(it.key()) && int(it->type()) == kTypePlan) {
            DeleteAllMapData(kTypePlan, it.key());
            it = m_all.erase(it);
            removed = true;
        } else {
            ++it;
        }
    }
    return removed;
}

// ---- requests -------------------------------------------------------------

void CRecommendPlainBll::SendGetVipRecommendMsg()
{
    CBuildMsgToSever::BuildGetRoomRecommendListReq(E_MODULE_RECOMMENDPLAN, quint32(m_info.GetRoomId()),
                                                   m_info.GetUserZqId());
}

void CRecommendPlainBll::SendMsgToRoomhost()
{
    const QString host = m_info.GetHostZqId();
    if (host.isEmpty()) {
        qWarning() << "Connect Roomhost failed and strRoomhostId is NULL";
        return;
    }
    CBuildMsgToSever::BuildZqClientUserReq(E_MODULE_RECOMMENDPLAN, CBuildMsgToSever::kMsgChatWithUser,
                                           quint32(m_info.GetRoomId()), m_info.GetUserZqId(), host);
}

void CRecommendPlainBll::StartGetPlanTimer()
{
    m_reloadTimer.start(m_timings.reloadMs);
}

void CRecommendPlainBll::SendGetPlanMsg()
{
    m_reloadTimer.stop();
    const quint32 room = quint32(m_info.GetRoomId());
    const QString own = m_info.GetUserZqId();
    CBuildMsgToSever::BuildTarnelCommonReq(E_MODULE_RECOMMENDPLAN, room, own);
    CBuildMsgToSever::BuildCommonNotifyReq(E_MODULE_RECOMMENDPLAN, room, own, 1);
    // The VIP-list notice follows a moment later, without holding the GUI thread.
    m_pauseTimer.start(m_timings.notifyPauseMs);
}

// ---- answers and notices --------------------------------------------------

bool CRecommendPlainBll::DispatchModuleMsg(quint32 msgId, const QByteArray &message)
{
    switch (msgId) {
    case kCatalogueAnswer:
        HandleGetAllApplicatioResp(message);
        return true;
    case kSetVipAnswer:
        HandleSetVipRecommendAppMsg(message);
        return true;
    case kVipListAnswer:
        HandleGetVipRecommendMsg(message);
        return true;
    case kNotifyAnswer:
        HandleBrimleSetVipRecommendNotify(message);
        return true;
    case kNotice:
        HandleSetVipRecommendNotify(message);
        return true;
    default:
        return false;
    }
}

bool CRecommendPlainBll::OwnRoom(quint32 roomId) const
{
    if (roomId == quint32(m_info.GetRoomId()))
        return true;
    qWarning().noquote() << "this is not my room msg and room id is " << roomId;
    return false;
}

void CRecommendPlainBll::HandleGetAllApplicatioResp(const QByteArray &message)
{
    RoomMessageCheck::Head head;
    TN_GetRoomRecommendListResp_PRO_MSG page;
    if (!RoomMessageCheck::Check(message, &head, "HandleGetAllApplicatioResp") ||
        !RoomMessageCheck::ParseBody(message, page)) {
        DoneAtTarnel(head.seqId);
        qWarning().noquote() << "HandleGetAllApplicatioResp failed, Result=" << int(page.result());
        return;
    }
    if (!IsListResult(page.result())) {
        DoneAtTarnel(head.seqId);
        qWarning().noquote() << "GetAllApplicatioResp Result Is Error and Result=" << int(page.result());
        return;
    }
    if (!OwnRoom(page.roomid()))
        return;
    const bool last = IsLastPage(page);
    if (last)
        DoneAtTarnel(head.seqId);
    if (!m_all.isEmpty() && page.sent() == 0)
        m_reload = true;
    if (m_reload) {
        // A reload gathers the server's whole catalogue from its first page on.
        if (page.sent() == 0)
            m_fresh.clear();
        for (const BMQ_RecommendPlanInfo_PRO &entry : page.info())
            m_fresh.insert(entry.planid(), entry);
        if (!last)
            return;
        m_reload = false;
        const bool added = MergeNewApps();
        const bool removed = RemoveDeletedApps();
        m_fresh.clear();
        if (m_view && (added || removed))
            m_view->RefreshAppCenterDlg();
        if (m_view)
            m_view->RefreshManagerPlainDlg();
        return;
    }
    for (const BMQ_RecommendPlanInfo_PRO &entry : page.info()) {
        m_all.insert(entry.planid(), entry);
        AddAllMapData(entry);
    }
    if (last && m_view) {
        m_view->RefreshAppCenterDlg();
        m_view->RefreshManagerPlainDlg();
    }
}

void CRecommendPlainBll::HandleGetVipRecommendMsg(const QByteArray &message)
{
    RoomMessageCheck::Head head;
    TN_GetRoomRecommendListResp_PRO_MSG page;
    if (!RoomMessageCheck::Check(message, &head, "HandleGetVipRecommendMsg") ||
        !RoomMessageCheck::ParseBody(message, page)) {
        DoneAtTarnel(head.seqId);
        qWarning().noquote() << "HandleGetVipRecommendMsg->"
                             << "ParseFromArray Is Fail ->MsgId:" << head.msgId;
        return;
    }
    if (!IsListResult(page.result())) {
        DoneAtTarnel(head.seqId);
        qWarning().noquote() << "HandleGetVipRecommendMsgResp result is Error and Result="
                             << int(page.result());
        return;
    }
    if (!OwnRoom(page.roomid()))
        return;
    const bool last = IsLastPage(page);
    if (last)
        DoneAtTarnel(head.seqId);
    if (m_view)
        m_view->ShowVipRecommendList(page, last);
}

void CRecommendPlainBll::HandleSetVipRecommendAppMsg(const QByteArray &message)
{
    TN_SetRoomRecommendListResp_PRO_MSG answer;
    quint32 msgId = 0;
    if (!TakeAnswer(message, answer, DoneAtTarnel, "HandleSetVipRecommendAppMsg", &msgId)) {
        qWarning().noquote() << "set recommend app failed result is " << msgId;
        return;
    }
    if (!OwnRoom(answer.roomid()))
        return;
    if (answer.result() != 0) {
        qWarning().noquote() << "set recommend app failed result is " << int(answer.result());
        return;
    }
    // Every member of the room reloads the VIP list.
    CBuildMsgToSever::BuildCommonNotifyReq(E_MODULE_RECOMMENDPLAN, quint32(m_info.GetRoomId()),
                                           m_info.GetUserZqId(), 0);
}

void CRecommendPlainBll::HandleSetVipRecommendNotify(const QByteArray &message)
{
    BMQ_CommonNotifyReq_PRO_MSG notice;
    if (!TakeAnswer(message, notice, DoneAtBrimle, "HandleSetVipRecommendNotify")) {
        qWarning() << "Handle room chat msg faile!";
        return;
    }
    if (!OwnRoom(notice.roomid()))
        return;
    if (notice.msgtype() == 0)
        SendGetVipRecommendMsg();
    else if (notice.msgtype() == 1)
        CBuildMsgToSever::BuildTarnelCommonReq(E_MODULE_RECOMMENDPLAN, quint32(m_info.GetRoomId()),
                                               m_info.GetUserZqId());
}

void CRecommendPlainBll::HandleBrimleSetVipRecommendNotify(const QByteArray &message)
{
    TN_CommonResp_PRO_MSG answer;
    if (!TakeAnswer(message, answer, DoneAtBrimle, "HandleBrimleSetVipRecommendNotify")) {
        qWarning() << "send vip recommend msg failed!";
        return;
    }
    if (answer.result() != 0)
        qWarning().noquote() << "send set vip recommend msg failed result is " << int(answer.result());
}
