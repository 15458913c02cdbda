#pragma once

#include "BrimleDll/brimleheader.h"
#include "cbasedll.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

/**
 * @brief The room-list link as its handle uses it: the room link interface
 * plus the calls of TarnelDll's own. The handle owns it.
 */
class ITarnelLinkPort
{
public:
    virtual ~ITarnelLinkPort() = default;
    virtual void SetUserZqId(const QString &userId) = 0;
    virtual bool IEntryObjMsgHandler(const QByteArray &message) = 0;
    virtual void SetSeverIPAndPort(const QString &address, int port) = 0;
    virtual void RegisterMsgFilter(void *context, PFN_ROOMLINK_CALLBACK callback) = 0;
    virtual void ConnectTcp() = 0;
};

/** @brief The Brimle link as its handle uses it; the handle owns it. */
class IBrimleLinkPort
{
public:
    virtual ~IBrimleLinkPort() = default;
    virtual void SetUserZqId(const QString &userId) = 0;
    virtual bool IEntryObjMsgHandler(const QByteArray &message) = 0;
    virtual void RegisterMsgFilter(void *context, PFN_ROOMLINK_CALLBACK callback) = 0;
    virtual bool HandleRoomConnect(const _BRIMLE_INFO_ &info) = 0;
};

/** @brief Owns a link of type @p Link (TarnelDll or a stand-in) behind ITarnelLinkPort. */
template <typename Link> class TarnelLinkAdapter : public ITarnelLinkPort
{
public:
    explicit TarnelLinkAdapter(std::unique_ptr<Link> link) : m_link(std::move(link)) {}
    void SetUserZqId(const QString &userId) override { m_link->SetUserZqId(userId); }
    bool IEntryObjMsgHandler(const QByteArray &message) override
    {
        return m_link->IEntryObjMsgHandler(message);
    }
    void SetSeverIPAndPort(const QString &address, int port) override
    {
        m_link->SetSeverIPAndPort(address, port);
    }
    void RegisterMsgFilter(void *context, PFN_ROOMLINK_CALLBACK callback) override
    {
        m_link->RegisterMsgFilter(context, callback);
    }
    void ConnectTcp() override { m_link->ConnectTcp(); }

private:
    std::unique_ptr<Link> m_link;
};

/** @brief Owns a link of type @p Link (BrimleDll or a stand-in) behind IBrimleLinkPort. */
template <typename Link> class BrimleLinkAdapter : public IBrimleLinkPort
{
public:
    explicit BrimleLinkAdapter(std::unique_ptr<Link> link) : m_link(std::move(link)) {}
    void SetUserZqId(const QString &userId) override { m_link->SetUserZqId(userId); }
    bool IEntryObjMsgHandler(const QByteArray &message) override
    {
        return m_link->IEntryObjMsgHandler(message);
    }
    void RegisterMsgFilter(void *context, PFN_ROOMLINK_CALLBACK callback) override
    {
        m_link->RegisterMsgFilter(context, callback);
    }
    bool HandleRoomConnect(const _BRIMLE_INFO_ &info) override { return m_link->HandleRoomConnect(info); }

private:
    std::unique_ptr<Link> m_link;
};

/** @brief Creates a handle's link; null when creation failed. */
using TarnelLinkFactory = std::function<std::unique_ptr<ITarnelLinkPort>()>;
using BrimleLinkFactory = std::function<std::unique_ptr<IBrimleLinkPort>()>;
