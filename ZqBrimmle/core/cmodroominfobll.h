#pragma once

#include "cfunctionmodule.h"

#include <QString>

class ZqRoomBaseInfo;

/** @brief What the room edit logic asks of its dialog when a save is over. */
class IModRoomInfoView
{
public:
    virtual ~IModRoomInfoView() = default;
    virtual void StopWaitAnnimation() = 0;
    /** @brief The dialog closes. */
    virtual void AcceptSave() = 0;
};

/**
 * @brief The logic of the room edit dialog, feature module 11: builds the
 * request that changes the room's name, type, introduction and description
 * (51, sent under module 1, whose logic handles the answer and then ends the
 * dialog's wait through SaveFinished). Nothing is ever sent under module 11,
 * so it handles no message.
 */
class CModRoomInfoBll : public CFunctionModule
{
    Q_OBJECT

public:
    /** @param view the dialog (not owned; may be null) */
    CModRoomInfoBll(ZqRoomBaseInfo &info, IModRoomInfoView *view, QObject *parent = nullptr);
    ~CModRoomInfoBll() override;

    /**
     * @brief Request 51 with the room's number and picture and the texts as
     * given (the caller simplifies and escapes the name).
     */
    void SendModRoomInfo(int roomType, const QString &name, const QString &intro, const QString &description);
    /** @brief Ends the dialog's wait and closes it. */
    void SaveFinished();
    void DetachView() { m_view = nullptr; }

protected:
    bool DispatchModuleMsg(quint32 msgId, const QByteArray &message) override;
    const char *UnknownIdLogWords() const override { return "MsgId Error, MsgId="; }

private:
    ZqRoomBaseInfo &m_info;
    IModRoomInfoView *m_view;
};
