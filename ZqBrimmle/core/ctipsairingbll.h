#pragma once

#include "cfunctionmodule.h"

class ZqRoomBaseInfo;

/** @brief What the tips logic needs of its compose dialog. */
class ITipsAiringView
{
public:
    virtual ~ITipsAiringView() = default;
    /** @brief The tips that may still be sent today. */
    virtual void SetTipsNum(int count) = 0;
    /** @brief The server took @p text. */
    virtual void TipsSendSucceed(const QString &text) = 0;
};

/**
 * @brief The logic of the broadcast-tip dialog, feature module 16: asks for
 * the day's remaining count (request 73) when it is made, sends a tip
 * (request 71) and hands both answers (4169, 4167) to its dialog.
 *
 * It lives exactly as long as its dialog; when it goes, the module's slot is
 * withdrawn, so a late answer reaches nothing. Holds no widgets.
 */
class CTipsAiringBll : public CFunctionModule
{
    Q_OBJECT

public:
    static constexpr quint32 kSendTipsAnswer = 4167;
    static constexpr quint32 kTipsNumAnswer = 4169;

    CTipsAiringBll(const ZqRoomBaseInfo &info, ITipsAiringView *view, const QList<CModuleRouter *> &routers,
                   const FunctionModuleTimings &timings = FunctionModuleTimings{100, 1},
                   QObject *parent = nullptr);
    ~CTipsAiringBll() override;

    /** @brief Sends @p text as a tip and keeps it for the confirmation; returns it. */
    QString SendTips(const QString &text);
    void RespBrimleTipsNum(const QByteArray &message);
    void RespBrimleSendTips(const QByteArray &message);

    int TipsNum() const { return m_count; }
    QString LastTips() const { return m_lastTips; }

protected:
    bool DispatchModuleMsg(quint32 msgId, const QByteArray &message) override;
    const char *UnknownIdLogWords() const override { return "MsgId Error, MsgId="; }

private:
    const ZqRoomBaseInfo &m_info;
    ITipsAiringView *m_view;
    int m_count = 0;
    QString m_lastTips;
};
