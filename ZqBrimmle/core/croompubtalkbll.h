#pragma once

#include "cfunctionmodule.h"

class ZqRoomBaseInfo;

/** @brief What the public-notice logic needs of its editor. */
class IRoomPubTalkView
{
public:
    virtual ~IRoomPubTalkView() = default;
    /** @brief The notice as typed (line breaks as blanks). */
    virtual QString GetPubTalkText() const = 0;
    /** @brief The server took @p text: it becomes the room's notice. */
    virtual void NotifyPubTalkChanged(const QString &text) = 0;
};

/**
 * @brief The logic of the public-notice editor, feature module 18: sends a
 * new notice (request 59, simplified) and, when the server takes it (answer
 * 4155 with result 0), hands the editor's text to the editor.
 *
 * It lives exactly as long as its editor; when it goes, the module's slot is
 * withdrawn, so a late answer reaches nothing. Holds no widgets.
 */
class CRoomPubTalkBll : public CFunctionModule
{
    Q_OBJECT

public:
    static constexpr quint32 kPubTalkAnswer = 4155;

    CRoomPubTalkBll(const ZqRoomBaseInfo &info, IRoomPubTalkView *view, const QList<CModuleRouter *> &routers,
                    const FunctionModuleTimings &timings = FunctionModuleTimings{100, 1},
                    QObject *parent = nullptr);
    ~CRoomPubTalkBll() override;

    /** @brief Sends @p text, simplified, as the room's new notice. */
    void SendPubTalk(const QString &text);
    void HandelMsgBrimlePubTalk(const QByteArray &message);

protected:
    bool DispatchModuleMsg(quint32 msgId, const QByteArray &message) override;
    const char *UnknownIdLogWords() const override { return "MsgId Error, MsgId="; }

private:
    const ZqRoomBaseInfo &m_info;
    IRoomPubTalkView *m_view;
};
