#pragma once

// The plan-centre panel over the two room handles with recording links: the
// catalogue and VIP list answered with the room-list peer's own writer, the
// notices of the Brimle link, and a wait until the panel's queue is idle.

#include "plancentrefixture.h"

#include "core/brimlemsghandle.h"
#include "core/cbuildmsgtosever.h"
#include "core/tarnelmsghandle.h"

#include "pbwire.h"
#include "recordingroomlink.h"
#include "tarnelpeer.h"

#include <QtTest>

#include <memory>

namespace PlanCentreTest {

using Entry = TarnelPeer::PlanEntry;

inline Entry PlanEntry(quint32 id, int type = 0)
{
    return Entry{id, QStringLiteral("计划%1").arg(id).toUtf8(), id, "md5", "", quint32(type)};
}

inline QList<Entry> Plans(const QList<quint32> &ids, int type = 0)
{
    QList<Entry> out;
    for (quint32 id : ids)
        out << PlanEntry(id, type);
    return out;
}

inline RecommendPlainTimings Fast()
{
    RecommendPlainTimings timings;
    timings.queue = FunctionModuleTimings{1, 50};
    timings.reloadMs = 50;
    timings.notifyPauseMs = 200;
    return timings;
}

/** The panel over the two room handles with recording links and a recording main-client link. */
struct Room
{
    Fixture f;
    RecordingTarnelLink *tarnel = nullptr;
    RecordingBrimleLink *brimle = nullptr;
    std::unique_ptr<TarnelMsgHandle> tarnelHandle;
    std::unique_ptr<BrimleMsgHandle> brimleHandle;
    RecordingClientEntry client;

    explicit Room(int role = 2, const QByteArray &applyXml = DefaultApplyXml()) : f(applyXml, role)
    {
        tarnelHandle = std::make_unique<TarnelMsgHandle>(f.info, RecordingTarnelLink::Factory(&tarnel));
        brimleHandle = std::make_unique<BrimleMsgHandle>(f.info, RecordingBrimleLink::Factory(&brimle));
        f.Panel(Fast());
    }
    ~Room() { f.panel.reset(); }
    CRecommendPlainWidget &Panel() { return *f.panel; }
    CRecommendPlainBll &Bll() { return *f.panel->Bll(); }

    QList<RoomMessageView> Requests(RecordingRoomLink *link, quint32 msgId) const
    {
        QList<RoomMessageView> out;
        for (const RoomMessageView &r : link->Requests())
            if (r.MsgId() == msgId)
                out << r;
        return out;
    }
    /** Sends @p request for module 4 as the start-up does and answers it with @p pages. */
    void Answer(quint32 request, const QList<QByteArray> &pages)
    {
        if (request == 9)
            CBuildMsgToSever::BuildTarnelCommonReq(E_MODULE_RECOMMENDPLAN, kRoom, kOwn);
        else
            CBuildMsgToSever::BuildGetRoomRecommendListReq(E_MODULE_RECOMMENDPLAN, kRoom, kOwn);
        const quint32 seq = Requests(tarnel, request).last().SeqId();
        for (const QByteArray &page : pages)
            tarnel->Deliver(seq, RoomAnswer(4096 + request, seq, page));
        Settle();
    }
    void Catalogue(const QList<Entry> &entries, int pageSize = 0, quint32 room = kRoom)
    {
        TarnelPeer::RecommendLists lists;
        lists.roomId = room;
        lists.pageSize = pageSize;
        Answer(9, TarnelPeer::RecommendPages(lists, entries, kOwn.toUtf8()));
    }
    void Vip(const QList<Entry> &entries, int pageSize = 0, quint32 result = 0, quint32 room = kRoom)
    {
        TarnelPeer::RecommendLists lists;
        lists.roomId = room;
        lists.pageSize = pageSize;
        lists.result = result;
        Answer(11, TarnelPeer::RecommendPages(lists, entries, kOwn.toUtf8()));
    }
    quint32 m_noticeSeq = 0x7000;
    void Notice(quint32 msgType, quint32 room = kRoom)
    {
        const QByteArray body = PbWriter().varint(1, msgType).varint(2, room).bytes(3, "777").data();
        // Each push has a sequence number of its own, as the server numbers them.
        const quint32 seq = ++m_noticeSeq;
        brimle->Deliver(seq, RoomAnswer(65618, seq, body));
        Settle();
    }
    void Settle()
    {
        QTRY_COMPARE_WITH_TIMEOUT(Bll().QueuedCount(), 0, 10000);
        QCoreApplication::processEvents();
    }
    QList<quint32> Ids(int kind) const
    {
        QList<quint32> ids;
        for (auto key : f.panel->Bll()->GetAppMapByType(kind).keys())
            ids << quint32(key);
        return ids;
    }
    QList<quint32> RowIds() const
    {
        QList<quint32> ids;
        for (auto key : f.panel->RowMap().keys())
            ids << quint32(key);
        return ids;
    }
};

} // namespace PlanCentreTest
