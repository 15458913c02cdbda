#include "brimlemsghandle.h"

#include "roommessagecheck.h"
#include "BaseClass/utf8text.h"
#include "zqroombaseinfo.h"

#include "BaseClass/bytereader.h"
#include "BaseClass/utility.h"
#include "BrimleDll/brimledll.h"
#include "BrimleServerMsg.pro.pb.h"
#include "roommsgbinding.h"

#include <QDebug>
#include <QMetaObject>

#include <atomic>
#include <cstring>

namespace {

std::atomic<BrimleMsgHandle *> g_brimleHandle{nullptr};

// Answers to these carry only a result; the module reads the request back.
QSet<quint32> BrimleCachedIds()
{
    using namespace RoomMsg;
    return {BmqSetBaseInfo,      BmqSetFlashOk,   BmqSetSeting, BmqGetUserZqidList, BmqSetUserSpeak,
            BmqGetLastPubNote,   BmqSetPubNote,   BmqChatMsg,   BmqUploadComplete,  BmqSetManager,
            BmqSetRoleLimits,    BmqRemoveMember, BmqModAlias,  BmqSetTips,         BmqGetVipMsgRecordNum,
            BmqChangeUserStatus, BmqSetHeadPic};
}

constexpr quint32 kChatAnswer = RoomMsg::AnswerId(RoomMsg::BmqGetOfflineMsg);       // 4170
constexpr quint32 kChatNotice = RoomMsg::NoticeId(RoomMsg::BmqChatMsg);             // 65596
constexpr quint32 kChatNoticeOther = RoomMsg::NoticeId(RoomMsg::BmqUploadComplete); // 65597
constexpr quint32 kMagicFaceNotice = RoomMsg::NoticeId(RoomMsg::BmqMagicFace);      // 65616
constexpr quint32 kCommonNotice = RoomMsg::NoticeId(RoomMsg::BmqCommonNotify);      // 65618
static_assert(kChatAnswer == 4170 && kChatNotice == 65596 && kMagicFaceNotice == 65616 &&
                  kCommonNotice == 65618,
              "fixed routes");
constexpr int kRoomNameWidth = 32;
constexpr int kAddressWidth = 16;

} // namespace

BrimleLinkFactory BrimleMsgHandle::DefaultLinkFactory()
{
    return []() -> std::unique_ptr<IBrimleLinkPort> {
        return std::make_unique<BrimleLinkAdapter<BrimleDll>>(std::make_unique<BrimleDll>());
    };
}

BrimleMsgHandle::BrimleMsgHandle(const ZqRoomBaseInfo &info, const BrimleLinkFactory &factory,
                                 QObject *parent)
    : CRoomMsgHandle(QStringLiteral("BrimleMsgHandle"), BrimleCachedIds(), parent), m_info(info)
{
    g_brimleHandle.store(this);
    CreateDllObject(factory);
}

BrimleMsgHandle::~BrimleMsgHandle()
{
    BrimleMsgHandle *self = this;
    g_brimleHandle.compare_exchange_strong(self, nullptr);
    // The link's threads end here, before anything of the handle goes; answers
    // already handed over die with the handle's pending events.
    m_link.reset();
}

BrimleMsgHandle *BrimleMsgHandle::Instance()
{
    return g_brimleHandle.load();
}

void BrimleMsgHandle::CreateDllObject(const BrimleLinkFactory &factory)
{
    if (factory)
        m_link = factory();
    if (!m_link) {
        qWarning().noquote() << "Create TarnelDllObj Fail";
        return;
    }
    m_link->RegisterMsgFilter(this, &BrimleMsgHandle::OnLinkAnswer);
    m_link->SetUserZqId(m_info.GetUserZqId());
}

bool BrimleMsgHandle::ConnectBrimleSever()
{
    const QString address = m_info.GetRoomIP();
    const int port = m_info.GetRoomPort();
    // The record holds 15 characters: an address is checked whole before it is put there, so that a
    // longer text never becomes the address of another host.
    if (!Utility::ParseIPv4Address(address) || port <= 0 || port > 0xFFFF) {
        qWarning() << "IP Or Port Error, IP=" << address << ", Port=" << port;
        return false;
    }
    if (!m_link)
        return false;
    _BRIMLE_INFO_ info;
    std::memset(&info, 0, sizeof info);
    fixedfield::Set(info.RoomName, Utf8Text::Prefix(m_info.GetRoomName(), kRoomNameWidth));
    fixedfield::Set(info.ServerAddress, address.toLatin1().left(kAddressWidth - 1));
    info.ServerPort = quint16(port);
    info.RoomId = quint32(m_info.GetRoomId());
    info.OnlineState = quint32(m_info.GetUserState());
    info.BusinessState = 0;
    return m_link->HandleRoomConnect(info);
}

void BrimleMsgHandle::OnLinkAnswer(void *context, unsigned int seq, const QByteArray &message)
{
    if (!context)
        return;
    auto *handle = static_cast<BrimleMsgHandle *>(context);
    // From the link's receive thread to the handle's thread through a list of
    // our own; the queued call carries nothing and is dropped with the handle.
    // One call is posted for a list that was empty: the handle's thread takes
    // all that came meanwhile in one turn, so a fast sender cannot bury its
    // event loop under a posted call per answer. The list is bounded too.
    bool post = false;
    {
        const std::lock_guard<std::mutex> lock(handle->m_answerLock);
        if (handle->m_answers.size() >= kMaxHandedOverAnswers) {
            if (handle->m_answersDropped++ == 0)
                qWarning().noquote() << "BrimleMsgHandle:" << kMaxHandedOverAnswers
                                     << "answers wait for the handle's thread; dropping further answers";
            return;
        }
        post = handle->m_answers.isEmpty();
        handle->m_answers.append(qMakePair(seq, message));
    }
    if (post)
        QMetaObject::invokeMethod(handle, "TakeHandedOverAnswers", Qt::QueuedConnection);
}

void BrimleMsgHandle::TakeHandedOverAnswers()
{
    QList<QPair<unsigned int, QByteArray>> answers;
    int dropped = 0;
    {
        const std::lock_guard<std::mutex> lock(m_answerLock);
        answers.swap(m_answers);
        std::swap(dropped, m_answersDropped);
    }
    if (dropped > 0)
        qWarning().noquote() << "BrimleMsgHandle: dropped" << dropped
                             << "answers the handle's thread could not keep up with";
    for (auto &answer : answers)
        PushMsgRespFromTarnelDll(answer.first, answer.second);
}

void BrimleMsgHandle::IEntryObjMsg2Handler(unsigned int module, QByteArray message, int msgId)
{
    if (message.isEmpty())
        return;
    qInfo().noquote() << "SendMsg From ZqCLientMsgHandle, MsgId=" << msgId;
    if (!StampRequest(module, message, quint32(msgId)))
        return;
    if (m_link)
        m_link->IEntryObjMsgHandler(message);
}

void BrimleMsgHandle::PushMsgRespFromTarnelDll(unsigned int &seq, QByteArray &message)
{
    if (message.isEmpty()) {
        qWarning().noquote() << "Msg From Tarnel Is Empty";
        return;
    }
    RoomMessageCheck::Head head;
    if (!RoomMessageCheck::Check(message, &head, "BrimleMsgHandle"))
        return;
    RouteAnswer(seq, message, head.msgId);
}

bool BrimleMsgHandle::TakeOncePerRun(quint32 msgId)
{
    if (m_sentOnce.contains(msgId))
        return false;
    m_sentOnce.insert(msgId);
    return true;
}

int BrimleMsgHandle::FixedRoute(quint32 msgId, const QByteArray &message, int mapped)
{
    switch (msgId) {
    case kChatAnswer:
    case kChatNotice:
    case kChatNoticeOther:
        return E_MODULE_ROOMCHAT;
    case kMagicFaceNotice:
        return E_MODULE_MAGICFACE;
    case kCommonNotice:
        return HandleCommonNotifyFromBrimle(message, mapped);
    default:
        return mapped;
    }
}

int BrimleMsgHandle::HandleCommonNotifyFromBrimle(const QByteArray &message, int mapped)
{
    BMQ_CommonNotifyReq_PRO_MSG notice;
    if (!RoomMessageCheck::ParseBody(message, notice)) {
        qWarning().noquote() << "Handle common msg failed!" << kCommonNotice;
        return mapped;
    }
    if (notice.msgtype() == 0 || notice.msgtype() == 1)
        return E_MODULE_RECOMMENDPLAN;
    qWarning().noquote() << "msg type is wrong!" << notice.msgtype();
    return mapped;
}
