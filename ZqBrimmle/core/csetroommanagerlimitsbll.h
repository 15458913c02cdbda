#pragma once

#include "cfunctionmodule.h"
#include "isetroommanagerlimitsview.h"

#include <QStringList>

class ZqRoomBaseInfo;

/**
 * @brief The logic of the role permissions dialog and feature module 13:
 * fetches each role's permission word (request 63, answer 4159) as sets of
 * permission texts, and stores the edited sets (request 64, answer 4160).
 *
 * Only bits 0 to 6 of a word mean anything; the others are dropped when a
 * word is read and sent back as 0. A 4159 that reports a failure is dropped,
 * so an empty table never stands in for the server's words.
 *
 * Messages are queued (any thread) and handled on the GUI thread. Holds no
 * widgets: the dialog is an ISetRoomManagerLimitsView, and it detaches
 * itself when it goes, after which a late answer is logged and dropped.
 */
class CSetRoomManagerLimitsBll : public CFunctionModule
{
    Q_OBJECT

public:
    static constexpr quint32 kLimitsAnswer = 4159;    ///< answer to request 63
    static constexpr quint32 kSetLimitsAnswer = 4160; ///< answer to request 64
    static constexpr int kPermissionCount = 7;        ///< bits 0 to 6
    static constexpr quint32 kPermissionMask = 0x7F;

    /** @brief The permission text of bit @p bit (0 to 6). */
    static QString PermissionText(int bit);
    /** @brief The texts of the bits set in @p word (its bits 0 to 6), in bit order. */
    static QStringList PermissionTexts(quint32 word);
    /** @brief The word of @p texts: the sum of their bit values; unknown texts count nothing. */
    static quint32 PermissionWord(const QStringList &texts);

    /**
     * @param view the dialog (not owned; may be null)
     * @param routers the handles to register with (the Brimle handle; null entries skipped)
     */
    CSetRoomManagerLimitsBll(ZqRoomBaseInfo &info, ISetRoomManagerLimitsView *view,
                             const QList<CModuleRouter *> &routers,
                             const FunctionModuleTimings &timings = FunctionModuleTimings{100, 1},
                             QObject *parent = nullptr);
    ~CSetRoomManagerLimitsBll() override;

    /** @brief Answer 4159: the role table, handed to the dialog. */
    void InitLimitsTypeLst(const QByteArray &message);
    /** @brief Request 64 with one record per role of @p table. */
    void SetRoleTypeLimits(const RoleLimitsTable &table);
    /** @brief Answer 4160: saved, refused or unreadable. */
    void HandelMsgSetRoomUserLimitResp(const QByteArray &message);

    /** @brief Forgets the dialog (it is going). */
    void DetachDialog() { m_view = nullptr; }

protected:
    bool DispatchModuleMsg(quint32 msgId, const QByteArray &message) override;
    const char *UnknownIdLogWords() const override { return "MsgId Error, MsgId="; }

private:
    ZqRoomBaseInfo &m_info;
    ISetRoomManagerLimitsView *m_view;
};
