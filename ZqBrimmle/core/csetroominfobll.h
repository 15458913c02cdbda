#pragma once

#include "cfunctionmodule.h"

#include <QString>

class ISetRoomInfoView;
class ZqRoomBaseInfo;

/**
 * @brief The logic of the room information dialog and feature module 15:
 * the dialog's copy of the room data, the three room settings (join rule,
 * visitor rule, card rule) as the server reported them and as the user has
 * them now, and the member actions of the member page.
 *
 * At construction it asks for the settings (request 54, answer 4150 to this
 * module); on close the dialog hands back the working values and only a
 * change against the server's values is sent (55). The member actions go
 * out under module 1 (the main logic handles their answers), the user
 * information request to the main client under module 2.
 *
 * Messages are queued (any thread) and handled on the GUI thread, one per
 * tick. Holds no widgets: the dialog is an ISetRoomInfoView.
 */
class CSetRoomInfoBll : public CFunctionModule
{
    Q_OBJECT

public:
    static constexpr quint32 kSettingAnswer = 4150; ///< answer to request 54
    static constexpr int kManagerLimit = 10;
    // Defaults of the settings until the server reports them.
    static constexpr int kDefaultIdentity = 0;
    static constexpr int kDefaultVisit = 2;
    static constexpr int kDefaultCardRule = 0;
    /** @brief Permission bit of removing a member. */
    static constexpr quint32 kRemoveMemberBit = 8;

    /**
     * @param view the dialog (not owned; may be null: the settings are kept, nothing is shown)
     * @param routers the handles to register with (the Brimle handle; null entries skipped)
     */
    CSetRoomInfoBll(ZqRoomBaseInfo &info, ISetRoomInfoView *view, const QList<CModuleRouter *> &routers,
                    const FunctionModuleTimings &timings = FunctionModuleTimings{100, 1},
                    QObject *parent = nullptr);
    ~CSetRoomInfoBll() override;

    /** @brief Answer 4150 (22-byte head and body): the room's three settings. */
    void HandelMsgInitRoomBaseSettingInfo(const QByteArray &message);
    /** @brief Sends request 55 with all five fields unless the three values equal the server's. */
    void SendRoomSettingReq(int identity, int visit, int cardRule);

    // Member actions, with the own id and room as the room record holds them at the call.
    void SendSetUserRoleReq(const QString &memberId, int role);
    /** @brief Request 62 with role 0; nothing unless the user is the room's host. */
    void SendTransferRoomReq(const QString &memberId);
    void SendDeleteUserReq(const QString &memberId);
    /** @brief Request 66: the member id simplified and escaped, the card as typed. */
    void SendAlterUserCardReq(const QString &memberId, const QString &card);
    /** @brief Message 0x100003 to the main client: it shows the member's information. */
    void SendLookUserInfoReq(const QString &memberId);

    /** @brief Whether the user's current role may remove members (value 8 of its word). */
    bool CanRemoveMembers() const;
    /** @brief The room type's text; empty for a number outside 0 to 3. */
    static QString RoomTypeText(int roomType);

    int OwnRole() const { return m_ownRole; }
    void SetOwnRole(int role) { m_ownRole = role; }
    int ManagerCount() const { return m_managerCount; }
    int ManagerLimit() const { return m_managerLimit; }
    int MemberLimit() const { return m_memberLimit; }
    QString OwnId() const { return m_ownId; }
    int StartPage() const { return m_startPage; }

    int Identity() const { return m_identity; }
    void SetIdentity(int value) { m_identity = value; }
    int Visit() const { return m_visit; }
    void SetVisit(int value) { m_visit = value; }
    int CardRule() const { return m_cardRule; }
    void SetCardRule(int value) { m_cardRule = value; }
    int ServerIdentity() const { return m_serverIdentity; }
    int ServerVisit() const { return m_serverVisit; }
    int ServerCardRule() const { return m_serverCardRule; }

    /** @brief Forgets the dialog (it is going). */
    void DetachView() { m_view = nullptr; }

protected:
    bool DispatchModuleMsg(quint32 msgId, const QByteArray &message) override;
    const char *UnknownIdLogWords() const override { return "MsgId Error, MsgId="; }

private:
    ZqRoomBaseInfo &m_info;
    ISetRoomInfoView *m_view;
    int m_ownRole;
    const int m_managerCount;
    const int m_managerLimit = kManagerLimit;
    const int m_memberLimit;
    const QString m_ownId;
    const int m_startPage = 0;
    int m_identity = kDefaultIdentity;
    int m_visit = kDefaultVisit;
    int m_cardRule = kDefaultCardRule;
    int m_serverIdentity = kDefaultIdentity;
    int m_serverVisit = kDefaultVisit;
    int m_serverCardRule = kDefaultCardRule;
};
