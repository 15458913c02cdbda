#pragma once

#include "cfunctionmodule.h"

#include <QString>
#include <QStringList>

class ZqRoomBaseInfo;

/** @brief What the mass-message logic needs of its dialog. */
class IPersonalMsgView
{
public:
    virtual ~IPersonalMsgView() = default;
    /** @brief The private messages that may still be sent today. */
    virtual void SetPersonMsgNum(int count) = 0;
};

/**
 * @brief The logic of the mass private-message dialog, feature module 17:
 * asks for the day's remaining count (request 73, private kind) when it is
 * made, hands the text and the recipients to ZqClient (client-link message
 * 0x100009), which carries the private messages, and then tells the room
 * server that private messages went out (request 81).
 *
 * It lives exactly as long as its dialog; when it goes, the module's slot is
 * withdrawn, so a late answer reaches nothing. Holds no widgets.
 */
class CPersonalMsgBll : public CFunctionModule
{
    Q_OBJECT

public:
    static constexpr quint32 kCountNotify = 4168;
    static constexpr quint32 kMsgNumAnswer = 4169;

    CPersonalMsgBll(const ZqRoomBaseInfo &info, IPersonalMsgView *view, const QList<CModuleRouter *> &routers,
                    const FunctionModuleTimings &timings = FunctionModuleTimings{100, 1},
                    QObject *parent = nullptr);
    ~CPersonalMsgBll() override;

    /** @brief Sends @p text to @p recipients, in the order given, then notifies the room server. */
    void SendPersonalMsg(const QString &text, const QStringList &recipients);
    void RespBrimlePersonMsgNum(const QByteArray &message);
    void HandelBrimlePersonMsg(const QByteArray &message);

    int PersonMsgNum() const { return m_count; }

protected:
    bool DispatchModuleMsg(quint32 msgId, const QByteArray &message) override;
    const char *UnknownIdLogWords() const override { return "PersonalMsg failes is"; }

private:
    const ZqRoomBaseInfo &m_info;
    IPersonalMsgView *m_view;
    int m_count = 0;
};
